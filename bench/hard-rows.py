#!/usr/bin/env python3
"""Rows that put the exponent of peukert --csv where its digits are hardest
to get right, for comparing the output of two builds with cmp.

  hard-rows.py rows [N] [SEED]       N rows (default 1000000) after a header
  hard-rows.py search SECONDS [SEED] the rows closest to a rounding step
                                     found in that time, as a table

n = log(t2 / t1) / log(I1 / I2) is shown rounded half away from zero to
hundredths, so the hard rows are those whose 100 n lies next to a half,
k + 0.5. For times t1, t2 and a step k that fixes the ratio the currents must
have, I1 / I2 = (t2 / t1)^(100 / (k + 0.5)), so C1 / C2 must come close to
beta = (t1 / t2) (t2 / t1)^(100 / (k + 0.5)). The closest fractions with
numerator and denominator up to 99999 (the capacities in tenths) are the
convergents and semiconvergents of beta's continued fraction; the search
tries many times and steps and keeps the rows whose 100 n, worked out to 50
digits, lies within 1e-11 of the half. With as few as 10^5 targets a few
come within 1e-12; their distance is on the table.

The rows mode mixes, in a fixed order a seed decides:
  - realistic datasheet rows, as bench/generate.sh makes them;
  - the table tests/core/boundary-rows.csv (the hardest rows found by a long
    search), each in variants that keep the exact exponent: ratings
    swapped, both capacities times m, both times times s;
  - rows found by a short search of its own (near a half, within 1e-7 to
    1e-12);
  - exponents of exactly k + 0.5 hundredths (t2 / t1 = r^a, I1 / I2 = r^b,
    200 a / b odd), which only the extended chain can settle;
  - equal currents (C1 t2 = C2 t1) and currents one tenth apart, where
    n runs to millions;
  - values outside the ranges or not plain (0, 250, 0.05, 100000, -5, 1e3,
    spaces, decimal commas in quotes, two decimals, letters, empty fields);
  - any tenths within the ranges.
"""
import math
import os
import random
import sys
import time
from decimal import Decimal, getcontext

getcontext().prec = 50
LN10 = Decimal(10).ln()
MAX_C = 99999
MAX_T = 2000
HERE = os.path.dirname(os.path.abspath(__file__))
TABLE = os.path.join(HERE, "..", "tests", "core", "boundary-rows.csv")


def text(tenths):
    """The canonical one-decimal text of a value in tenths."""
    whole, tenth = divmod(tenths, 10)
    return str(whole) if tenth == 0 else "%d.%d" % (whole, tenth)


def hundredfold(t1, c1, t2, c2):
    """100 n to 50 digits, for values in tenths with unequal currents."""
    return 100 * (Decimal(t2) / Decimal(t1)).ln() / (Decimal(c1 * t2) / Decimal(c2 * t1)).ln()


def rounded(y):
    """y rounded half away from zero (y is never exactly half here)."""
    return int(y.to_integral_value(rounding="ROUND_HALF_UP")) if y >= 0 else -int((-y).to_integral_value(rounding="ROUND_HALF_UP"))


def best_fractions(beta):
    """Fractions p / q near beta with 1 <= p, q <= MAX_C: the last
    convergents and the largest semiconvergents within the bounds."""
    out = []
    p0, q0, p1, q1 = 0, 1, 1, 0
    x = beta
    for _ in range(40):
        a = int(x)
        p2, q2 = a * p1 + p0, a * q1 + q0
        if p2 > MAX_C or q2 > MAX_C:
            # The largest m with p0 + m p1 and q0 + m q1 within the bounds.
            m = min((MAX_C - p0) // p1 if p1 else a, (MAX_C - q0) // q1 if q1 else a)
            if m >= 1:
                out.append((p0 + m * p1, q0 + m * q1))
            break
        out.append((p2, q2))
        p0, q0, p1, q1 = p1, q1, p2, q2
        frac = x - a
        if frac == 0:
            break
        x = 1 / frac
    return [(p, q) for p, q in out[-3:] if 1 <= p <= MAX_C and 1 <= q <= MAX_C]


def near_half(rng, t1, t2, k, limit):
    """Rows (t1, c1, t2, c2, y) with |y - (k + 0.5)| < limit, y = 100 n."""
    half = Decimal(2 * k + 1) / 2
    ln_t = (Decimal(t2) / Decimal(t1)).ln()
    # ln (C1 t2 / (C2 t1)) = 100 ln (t2 / t1) / (k + 0.5)
    ln_ratio = 100 * ln_t / half
    if abs(ln_ratio) > 25:
        return []
    beta = (ln_ratio.exp()) * Decimal(t1) / Decimal(t2)
    if not (Decimal(1) / MAX_C <= beta <= MAX_C):
        return []
    rows = []
    for c1, c2 in best_fractions(beta):
        if c1 * t2 == c2 * t1:
            continue
        # First order: y moves by -(k + 0.5) / ln_ratio times the relative
        # error of the fraction; only promising ones get the full logs.
        rel = (Decimal(c1) / Decimal(c2)) / beta - 1
        if abs(half / ln_ratio * rel) > 10 * limit:
            continue
        y = hundredfold(t1, c1, t2, c2)
        if abs(y - half) < limit:
            rows.append((t1, c1, t2, c2, y))
    return rows


def random_target(rng):
    t1 = rng.randint(1, MAX_T)
    t2 = rng.randint(1, MAX_T)
    while t2 == t1:
        t2 = rng.randint(1, MAX_T)
    # Mostly the exponents batteries have, some anywhere from -3 to 3.
    n = rng.uniform(0.95, 1.6) if rng.random() < 0.7 else rng.uniform(-3, 3)
    return t1, t2, math.floor(n * 100)


def search(seconds, seed):
    rng = random.Random(seed)
    found = {}
    tried = 0
    stop = time.time() + seconds
    while time.time() < stop:
        t1, t2, k = random_target(rng)
        tried += 1
        for t1_, c1, t2_, c2, y in near_half(rng, t1, t2, k, Decimal("1e-11")):
            found[(t1_, c1, t2_, c2)] = y
    print("# The rows closest to a rounding step of the exponent found by bench/hard-rows.py search")
    print("# (%d targets, seed %s): t1, C1, t2, C2 in tenths; the exponent in hundredths," % (tried, seed))
    print("# rounded half away from zero from its value to 50 digits; 100 n - (k + 0.5).")
    rows = []
    for (t1, c1, t2, c2), y in found.items():
        k_half = (y * 2).to_integral_value(rounding="ROUND_HALF_EVEN") / 2
        rows.append((abs(y - k_half), t1, c1, t2, c2, rounded(y), y - k_half))
    rows.sort()
    for _, t1, c1, t2, c2, h, d in rows:
        print("%d,%d,%d,%d,%d,%.3e" % (t1, c1, t2, c2, h, d))


def table_rows():
    rows = []
    try:
        with open(TABLE) as f:
            for line in f:
                if line.startswith("#") or not line.strip():
                    continue
                t1, c1, t2, c2 = (int(v) for v in line.split(",")[:4])
                rows.append((t1, c1, t2, c2))
    except FileNotFoundError:
        pass
    return rows


def variants(rng, row):
    """The row with the same exact exponent in another form."""
    t1, c1, t2, c2 = row
    if rng.random() < 0.5:
        t1, c1, t2, c2 = t2, c2, t1, c1
    m = rng.randint(1, max(1, MAX_C // max(c1, c2)))
    s = rng.randint(1, max(1, MAX_T // max(t1, t2)))
    return t1 * s, c1 * m, t2 * s, c2 * m


def exact_halves():
    """Rows whose exact exponent is k + 0.5 hundredths."""
    rows = []
    for r in (2, 3, 5, 6, 7, 10):
        for a in range(1, 12):
            for b in range(1, 12):
                if (200 * a) % b or (200 * a // b) % 2 == 0:
                    continue
                if r ** a > MAX_T or r ** b > MAX_C * MAX_T:
                    continue
                for t1 in range(1, MAX_T // r ** a + 1, max(1, MAX_T // r ** a // 7 or 1)):
                    t2 = t1 * r ** a
                    # C1 t2 / (C2 t1) = r^b, so C1 r^a = r^b C2.
                    for c2 in (1, 3, 7, 10, 55, 99):
                        if r ** b % r ** a == 0:
                            c1 = c2 * r ** b // r ** a
                        elif r ** a % r ** b == 0:
                            c1 = c2 // (r ** a // r ** b) if c2 % (r ** a // r ** b) == 0 else 0
                        else:
                            c1 = 0
                        if 1 <= c1 <= MAX_C:
                            rows.append((t1, c1, t2, c2))
                            rows.append((t2, c2, t1, c1))
    return rows


ODD_VALUES = ["0", "250", "0.05", "100000", "-5", "1e3", " 5 ", '"7,3"', "7.25", "12.0", "007", ".5", "5.",
              "abc", "", "0.0", "9999.95", "200.04", "0.1", "2000", '"1,5"', "+20", "1 2"]


def rows_mode(count, seed):
    rng = random.Random(seed)
    table = table_rows()
    halves = exact_halves()
    out = sys.stdout
    out.write("t1,C1,t2,C2\n")
    searched = []
    for i in range(count):
        kind = rng.random()
        if kind < 0.35:
            t1 = rng.choice((1, 2, 3, 5, 8, 10, 20)) * 10
            c1 = rng.randint(200, 5000)
            t2 = rng.choice((10, 20, 100)) * 10
            c2 = c1 * rng.randint(105, 140) // 100
            row = (t1, c1, t2, c2)
        elif kind < 0.55 and table:
            row = variants(rng, rng.choice(table))
        elif kind < 0.65:
            # A short search of its own, topped up as it is used.
            while not searched:
                t1, t2, k = random_target(rng)
                searched = [r[:4] for r in near_half(rng, t1, t2, k, Decimal("1e-7"))]
            row = variants(rng, searched.pop())
        elif kind < 0.72:
            row = rng.choice(halves)
        elif kind < 0.80:
            t1, t2 = rng.randint(1, MAX_T), rng.randint(1, MAX_T)
            c1 = rng.randint(1, MAX_C)
            # C2 t1 = C1 t2 exactly where it can be, else one tenth off.
            c2 = c1 * t2 // t1 if (c1 * t2) % t1 == 0 and c1 * t2 // t1 <= MAX_C else None
            if c2 is None or rng.random() < 0.5:
                c2 = max(1, min(MAX_C, round(c1 * t2 / t1) + rng.choice((-1, 0, 1))))
            row = (t1, c1, t2, c2)
        elif kind < 0.90:
            fields = [text(rng.randint(1, MAX_T)), text(rng.randint(0, MAX_C)), text(rng.randint(1, MAX_T)),
                      text(rng.randint(0, MAX_C))]
            fields[rng.randrange(4)] = rng.choice(ODD_VALUES)
            if rng.random() < 0.3:
                fields[rng.randrange(4)] = rng.choice(ODD_VALUES)
            out.write(",".join(fields) + ("\n" if rng.random() < 0.9 else ",note\n"))
            continue
        else:
            row = (rng.randint(1, MAX_T), rng.randint(0, MAX_C), rng.randint(1, MAX_T), rng.randint(0, MAX_C))
        out.write(",".join(text(v) for v in row) + "\n")


def main():
    if len(sys.argv) >= 2 and sys.argv[1] == "search":
        search(float(sys.argv[2]) if len(sys.argv) > 2 else 60, int(sys.argv[3]) if len(sys.argv) > 3 else 1)
    elif len(sys.argv) >= 2 and sys.argv[1] == "rows":
        rows_mode(int(sys.argv[2]) if len(sys.argv) > 2 else 1000000, int(sys.argv[3]) if len(sys.argv) > 3 else 1)
    else:
        sys.stderr.write(__doc__)
        sys.exit(2)


if __name__ == "__main__":
    main()
