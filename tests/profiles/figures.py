#!/usr/bin/python3
"""The figures the load-profile tests expect, worked apart from the program.

Each runtime here comes from a plain simulation of a battery monitor: the
profile played second by second (or at its own steps), every step's current
I counted as I * (I / I_H)^(n - 1) ampere-hours an hour until the counted
ampere-hours reach the capacity to use. Run it to see where each literal in
tests/core/tst_profiles.cpp and tests/cli/golden/profiles.golden comes from.
"""
import math


def monitor_runtime(steps, n, hours, capacity, share=1.0):
    """Hours until the counted Ah reach share * capacity; steps: (seconds, amperes), repeated."""
    rating = capacity / hours
    usable = share * capacity
    counted = 0.0
    elapsed = 0.0
    period_counted = sum(s * (a * (a / rating) ** (n - 1) if a > 0 else 0) for s, a in steps) / 3600
    if period_counted == 0:
        return math.inf
    whole = math.floor(usable / period_counted)
    if whole * period_counted >= usable:
        whole -= 1
    counted = whole * period_counted
    elapsed = whole * sum(s for s, _ in steps)
    for seconds, amperes in steps:
        rate = amperes * (amperes / rating) ** (n - 1) / 3600 if amperes > 0 else 0
        if rate > 0 and counted + rate * seconds >= usable:
            return (elapsed + (usable - counted) / rate) / 3600
        counted += rate * seconds
        elapsed += seconds
    return elapsed / 3600


def mean_runtime(steps, n, hours, capacity, share=1.0):
    mean = sum(s * a for s, a in steps) / sum(s for s, _ in steps)
    return share * hours * (capacity / (mean * hours)) ** n


def linear_runtime(steps, n, hours, capacity, share=1.0):
    c20 = capacity * (20 / hours) ** (1 - 1 / n)
    return monitor_runtime(steps, 1.0, 20, c20, share)


def c20_needed(steps, n, days, share):
    """Bisection on C20: the smallest bank whose monitor count over the days stays within share * C20."""
    period = sum(s for s, _ in steps)
    seconds = days * 86400

    def counted(c20):
        rating = c20 / 20
        total, t = 0.0, 0.0
        while t < seconds:
            for s, a in steps:
                take = min(s, seconds - t)
                if take <= 0:
                    break
                if a > 0:
                    total += take * a * (a / rating) ** (n - 1) / 3600
                t += take
        return total

    low, high = 1e-6, 1e7
    for _ in range(200):
        mid = math.sqrt(low * high)
        if counted(mid) <= share * mid:
            high = mid
        else:
            low = mid
    return high


def show(name, value):
    print(f"{name}: {value:.6f}")


half = [(1, 20.0), (1, 0.0)]
show("half 20 A, n 1.25, 20 h 100 Ah: per sample", monitor_runtime(half, 1.25, 20, 100))
show("  through the mean current", mean_runtime(half, 1.25, 20, 100))
show("  linear", linear_runtime(half, 1.25, 20, 100))
show("  per sample at 10 C below 20 C, 0.5 %/C", monitor_runtime(half, 1.25, 20, 100, 0.95))
show("  per sample to 50 %", monitor_runtime(half, 1.25, 20, 100, 0.5))
show("  the same law given by its C5 rating (n 1.25, 5 h, 70.71 Ah): per sample",
     monitor_runtime(half, 1.25, 5, 100 * (5 / 20) ** (1 - 1 / 1.25)))
show("  C20 for 3 days to 50 % at 10 C (share 0.475)", c20_needed(half, 1.25, 3, 0.475))
show("  C20 for 1 day to 100 %", c20_needed(half, 1.25, 1, 1.0))
const8 = [(60, 8.0)]
show("constant 8 A: per sample", monitor_runtime(const8, 1.25, 20, 100))
show("  the law at 8 A, 20 * (100 / 160)^1.25", 20 * (100 / 160) ** 1.25)
show("  linear", linear_runtime(const8, 1.25, 20, 100))
show("half, n 1: per sample", monitor_runtime(half, 1.0, 20, 100))
day = [(3600 * 18, 2.0), (3600 * 1, 50.0), (3600 * 5, 2.0)]
show("a day: 2 A, 50 A for an hour from 18:00: per sample", monitor_runtime(day, 1.2, 20, 200))
show("  through the mean current", mean_runtime(day, 1.2, 20, 200))
show("  linear", linear_runtime(day, 1.2, 20, 200))
show("  C20 for 2 days to 50 %", c20_needed(day, 1.2, 2, 0.5))
fridge = [(1800, 20.0), (1800, 0.0)]
show("a fridge of 20 A on 30 min in every 60, n 1.25, 20 h 100 Ah: per sample", monitor_runtime(fridge, 1.25, 20, 100))
show("  through the mean current", mean_runtime(fridge, 1.25, 20, 100))
show("  linear", linear_runtime(fridge, 1.25, 20, 100))
show("  C20 for 2 days to 50 %", c20_needed(fridge, 1.25, 2, 0.5))
show("100 W at 12 V all day: per sample", monitor_runtime([(60, 100 / 12)], 1.25, 20, 100))


def audit_steps(loads, volts, efficiency=0.9, day_start=0.0):
    """An audit's day as (seconds, amperes) steps, laid out by hand from the rule: a load with a
    start runs from it, every other load is spread over the day (a 24th of its time on at the start of
    each hour from the day's start); a cycling load is on at the start
    of each period; watts at volts, an AC load's through the inverter; qty alike.
    loads: dicts with value, watts (bool), hours, start (or None), on, period, qty, ac."""
    current = [0.0] * 86400
    for load in loads:
        amperes = load["value"] / volts if load.get("watts", True) else load["value"]
        if load.get("ac"):
            amperes /= efficiency
        amperes *= load.get("qty", 1)
        if load.get("start") is None:
            # spread: its seconds on in a day shared out over the 24 hours from the day's start,
            # hour k taking floor((k+1)S/24) - floor(kS/24), each at the hour's beginning
            share = min(load.get("hours", 24), 24) / 24
            if load.get("period"):
                share *= min(1, load["on"] / load["period"])
            total = round(share * 86400)
            start = round(3600 * day_start)
            for k in range(24):
                for t in range((k + 1) * total // 24 - k * total // 24):
                    current[(start + 3600 * k + t) % 86400] += amperes
            continue
        start = round(3600 * load["start"])
        length = round(3600 * load.get("hours", 24))
        period = round(60 * load.get("period", 0))
        on = round(60 * load.get("on", 0))
        for t in range(length):
            if period and t % period >= on:
                continue
            current[(start + t) % 86400] += amperes
    steps = []
    for a in current:
        if steps and abs(steps[-1][1] - a) < 1e-12:
            steps[-1] = (steps[-1][0] + 1, steps[-1][1])
        else:
            steps.append((1, a))
    return steps


readme = [dict(value=60, hours=24, on=20, period=60), dict(value=30, hours=5, start=18),
          dict(value=600, hours=1), dict(value=45, hours=3)]
day = audit_steps(readme, 12)
show("the audit fridge, lights at 18:00, inverter and laptop unstarted, 12 V, n 1.25, 20 h 100 Ah:"
     " per sample to 50 %", monitor_runtime(day, 1.25, 20, 100, 0.5))
show("  through the mean current to 50 %", mean_runtime(day, 1.25, 20, 100, 0.5))
show("  linear to 50 %", linear_runtime(day, 1.25, 20, 100, 0.5))
show("  peak", max(a for _, a in day))
show("  C20 for 2 days to 50 %", c20_needed(day, 1.25, 2, 0.5))
evening = audit_steps([readme[0], readme[1], dict(value=600, hours=1, start=19), readme[3]], 12)
show("  the same with the inverter from 19:00: per sample to 50 %", monitor_runtime(evening, 1.25, 20, 100, 0.5))
show("    through the mean current", mean_runtime(evening, 1.25, 20, 100, 0.5))
show("    linear", linear_runtime(evening, 1.25, 20, 100, 0.5))
show("    C20 for 2 days to 50 %", c20_needed(evening, 1.25, 2, 0.5))
together = audit_steps([dict(value=1, watts=False, hours=20), dict(value=2, watts=False, hours=6)], 12)
show("1 A for 20 h and 2 A for 6 h, both unstarted: per sample", monitor_runtime(together, 1.25, 20, 100))
show("  through the mean current", mean_runtime(together, 1.25, 20, 100))
show("  linear", linear_runtime(together, 1.25, 20, 100))
lamps = audit_steps([dict(value=9, qty=4, hours=5)], 12)
show("4 lamps of 9 W for 5 h at 12 V: Ah a day", sum(s * a for s, a in lamps) / 3600)
show("  per sample, n 1.25, 20 h 100 Ah", monitor_runtime(lamps, 1.25, 20, 100))
show("  through the mean current", mean_runtime(lamps, 1.25, 20, 100))
show("  linear", linear_runtime(lamps, 1.25, 20, 100))
for efficiency in (0.9, 0.8):
    tv = audit_steps([dict(value=100, ac=True, hours=4, start=18)], 12, efficiency)
    show(f"a TV of 100 W AC for 4 h from 18:00 at 12 V through {efficiency:.0%}: Ah a day",
         sum(s * a for s, a in tv) / 3600)
    show("  per sample, n 1.25, 20 h 100 Ah", monitor_runtime(tv, 1.25, 20, 100))
    show("  through the mean current", mean_runtime(tv, 1.25, 20, 100))
    show("  linear", linear_runtime(tv, 1.25, 20, 100))
heater = audit_steps([dict(value=240, hours=24)], 24)
show("240 W all day at 24 V: C20 for 1 day to 50 % (5 of 100 Ah in parallel, 2 of 12 V in series)",
     c20_needed(heater, 1.25, 1, 0.5))
def c20_mean(steps, n, days, share):
    """The law at the mean current of the steps: 20 * mean * (days * 24 h / (share * 20 h))^(1/n)."""
    mean = sum(s * a for s, a in steps) / sum(s for s, _ in steps)
    return 20 * mean * (days * 24 / (share * 20)) ** (1 / n)


def c20_linear(steps, days, share):
    """The ampere-hours drawn over the days, counted as drawn."""
    period = sum(s for s, _ in steps)
    return days * 86400 / period * sum(s * a for s, a in steps) / 3600 / share


def turned(steps, offset):
    """The steps from offset seconds on, then those before it."""
    out, start = [], 0
    for s, a in steps:
        if start + s <= offset:
            start += s
            continue
        cut = max(offset - start, 0)
        out.append((s - cut, a))
        start += s
    head, start = [], 0
    for s, a in steps:
        take = min(s, offset - start)
        if take > 0:
            head.append((take, a))
        start += s
    return out + head


H = 3600
# A monitor's net current over a day, discharge negative: 3 A of loads, 8 A
# from 18:00 to 22:00, the panels charging 12 A net from 08:00 to 17:00.
# Charged 9 h * 12 A = 108 Ah, drawn 8 * 3 + 3 + 4 * 8 + 2 * 3 = 65 Ah: the
# positive sign is charging, whichever hour the log starts at. The loads as
# the profile counts them (charging as no load), from 00:00:
solar = [(8 * H, 3.0), (9 * H, 0.0), (1 * H, 3.0), (4 * H, 8.0), (2 * H, 3.0)]
show("solar day from 00:00, n 1.2, 20 h 200 Ah, to 50 %: per sample", monitor_runtime(solar, 1.2, 20, 200, 0.5))
show("  through the mean current", mean_runtime(solar, 1.2, 20, 200, 0.5))
show("  linear", linear_runtime(solar, 1.2, 20, 200, 0.5))
show("  C20 for 2 days to 50 %", c20_needed(solar, 1.2, 2, 0.5))
show("  C20 for 2 days to 50 % through the mean current", c20_mean(solar, 1.2, 2, 0.5))
show("  C20 for 2 days to 50 % linear", c20_linear(solar, 2, 0.5))
from10 = turned(solar, 10 * H)
show("the same day logged from 10:00, to 50 %: per sample", monitor_runtime(from10, 1.2, 20, 200, 0.5))
show("  linear", linear_runtime(from10, 1.2, 20, 200, 0.5))
show("  C20 for 2 days to 50 % (whole days: the same)", c20_needed(from10, 1.2, 2, 0.5))
# Read the other way round (--discharge positive): the 12 A of charging is
# the load for 9 h, the rest charges.
inverted = [(8 * H, 0.0), (9 * H, 12.0), (7 * H, 0.0)]
show("the day read with discharge positive, to 50 %: per sample", monitor_runtime(inverted, 1.2, 20, 200, 0.5))
show("  C20 for 2 days to 50 %", c20_needed(inverted, 1.2, 2, 0.5))
# The same loads with the panels' 15 A logged beside the battery's current:
# load = discharge + charger = 3 A all day, 8 A from 18:00 to 22:00 (92 Ah).
loads = [(18 * H, 3.0), (4 * H, 8.0), (2 * H, 3.0)]
show("loads from battery + charger columns, to 50 %: per sample", monitor_runtime(loads, 1.2, 20, 200, 0.5))
show("  through the mean current", mean_runtime(loads, 1.2, 20, 200, 0.5))
show("  C20 for 2 days to 50 %", c20_needed(loads, 1.2, 2, 0.5))
show("  C20 for 2 days to 50 % linear", c20_linear(loads, 2, 0.5))
# An audit in amperes: 2 A all day, 2.5 A from 18:00 for 5 h, 50 A from 07:00
# for 1 h; n 1.25, 20 h 100 Ah, full at 00:00, 08:00 or 17:00.
audit = [(7 * H, 2.0), (1 * H, 52.0), (10 * H, 2.0), (5 * H, 4.5), (1 * H, 2.0)]
for start in (0, 8, 17):
    show(f"audit full at {start:02d}:00: per sample", monitor_runtime(turned(audit, start * H), 1.25, 20, 100))
    show("  linear", linear_runtime(turned(audit, start * H), 1.25, 20, 100))
# Ten days of 2 A, three light ones and seven heavy ones (22 A from 18:00 to
# 21:00), in either order: the worst 2 days are two heavy ones.
heavy = [(18 * H, 2.0), (3 * H, 22.0), (3 * H, 2.0)]
show("worst 2 heavy days, n 1.25, 20 h 100 Ah: C20 to 50 %", c20_needed(heavy, 1.25, 2, 0.5))
show("  through the mean current (their mean, 4.5 A)", c20_mean(heavy, 1.25, 2, 0.5))
show("  linear", c20_linear(heavy, 2, 0.5))
light = [(24 * H, 2.0)]
show("  the first 2 days of light-first, as the bank was sized before", c20_needed(light, 1.25, 2, 0.5))
# A log timed from its start, 20 A and 0 A a minute each, the day started a
# minute in: a rest comes first.
minutes = [(60, 20.0), (60, 0.0), (60, 20.0), (60, 0.0)]
show("minutes of 20 A, the day a minute in: per sample", monitor_runtime(turned(minutes, 60), 1.25, 20, 100))
show("  linear", linear_runtime(turned(minutes, 60), 1.25, 20, 100))
