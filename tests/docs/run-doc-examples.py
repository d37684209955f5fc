#!/usr/bin/env python3
"""Runs the examples of the documentation and compares what they print.

Usage: run-doc-examples.py PEUKERT PATH... [--show]

Every ```console block of every Markdown file named, or under a folder
named, is an example to run:

    ```console
    $ cat loads.csv
    name,watts,hours
    fridge,60,24
    $ peukert --exponent 1.25 20 100 --audit loads.csv --volts 12   # exit status 1
    what it prints, standard output and standard error as a terminal shows them
    ```

A line beginning "$ " is a command, run by sh in a scratch folder with the
program under test first on PATH and LC_ALL=C; the lines after it, up to the
next command or the block's end, are what it prints. "# exit status N" in
the command's comment is the status it must end with (0 when not said). A
line "..." or "…" alone (indented or not) stands for any number of lines, so an example may
show the start and the end of a long report. "$ cat NAME" shows a file: its
lines are written to NAME before any command of the page runs, so a page
shows the files its examples read. The files in docs/guide/examples, too
long to show, are copied into the scratch folder too. The commands of one page run
in order in one folder, so a file one writes is there for the next.

Every link of a page to another file, and to a heading or an anchor in it,
must lead somewhere: the window's help follows the same links offline.

With --show each command's actual output is printed, to write a new example.
Exit status: 0 when every example prints what its page says and every link
leads somewhere, 1 otherwise.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

STATUS = re.compile(r"#.*\bexit status (\d+)")
ELLIPSIS = ("...", "…")


def blocks(text):
    """The console blocks of a page, each a list of its lines."""
    found, current = [], None
    for line in text.split("\n"):
        if current is None:
            if line.strip() == "```console":
                current = []
        elif line.strip() == "```":
            found.append(current)
            current = None
        else:
            current.append(line)
    if current is not None:
        raise ValueError("a console block is not closed")
    return found


def examples(lines):
    """A block's commands, each with the lines it prints."""
    found = []
    for line in lines:
        if line.startswith("$ "):
            found.append((line[2:], []))
        elif found:
            found[-1][1].append(line)
        elif line.strip():
            raise ValueError("output before the first command: " + line)
    return found


def matches(expected, actual):
    """The actual lines against the expected, where "..." stands for any lines."""
    if not expected:
        return not actual
    if expected[0].strip() in ELLIPSIS:
        return any(matches(expected[1:], actual[i:]) for i in range(len(actual) + 1))
    return bool(actual) and expected[0] == actual[0] and matches(expected[1:], actual[1:])


LINK = re.compile(r"\]\(([^)\s]+)\)")


def anchors(path):
    """The anchors a page offers: its headings as GitHub names them, and <a id>s."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    found = set(re.findall(r'<a id="([^"]+)"', text))
    for heading in re.findall(r"^#+ (.*)$", text, re.M):
        slug = re.sub(r"[^\w\- ]", "", heading.lower()).replace(" ", "-")
        found.add(slug)
    return found


def broken_links(page):
    """The links of a page that lead nowhere."""
    with open(page, encoding="utf-8") as f:
        text = f.read()
    broken = []
    for target in LINK.findall(text):
        if re.match(r"[a-z]+:", target):
            continue
        path, _, anchor = target.partition("#")
        where = os.path.normpath(os.path.join(os.path.dirname(page), path)) if path else page
        if not os.path.exists(where):
            broken.append(target)
        elif anchor and where.endswith(".md") and anchor not in anchors(where):
            broken.append(target)
    return broken


def run_page(peukert_dir, page, show):
    with open(page, encoding="utf-8") as f:
        page_examples = [e for b in blocks(f.read()) for e in examples(b)]
    if not page_examples:
        return 0, 0
    failures = 0
    with tempfile.TemporaryDirectory(prefix="doc-examples-") as scratch:
        kept = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "docs", "guide", "examples")
        if os.path.isdir(kept):
            for name in os.listdir(kept):
                shutil.copy(os.path.join(kept, name), scratch)
        for command, printed in page_examples:
            shown = re.fullmatch(r"cat (\S+)\s*(#.*)?", command)
            if shown:
                with open(os.path.join(scratch, shown.group(1)), "w", encoding="utf-8") as f:
                    f.write("".join(line + "\n" for line in printed))
        env = dict(os.environ, LC_ALL="C", PATH=peukert_dir + os.pathsep + os.environ.get("PATH", ""))
        for command, printed in page_examples:
            status = STATUS.search(command)
            want_status = int(status.group(1)) if status else 0
            done = subprocess.run(["sh", "-c", command], cwd=scratch, env=env,
                                  stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
            actual = done.stdout.decode("utf-8", "backslashreplace").split("\n")
            if actual and actual[-1] == "":
                actual.pop()
            expected = list(printed)
            while expected and not expected[-1].strip():
                expected.pop()
            if show:
                print("$ " + command)
                print("\n".join(actual))
                print("(exit status %d)" % done.returncode)
            if done.returncode != want_status or not matches(expected, actual):
                failures += 1
                print("FAIL %s: $ %s" % (page, command))
                print("  exit status %d, expected %d" % (done.returncode, want_status))
                print("  expected:")
                print("".join("    " + line + "\n" for line in expected), end="")
                print("  printed:")
                print("".join("    " + line + "\n" for line in actual), end="")
    return len(page_examples), failures


def main(argv):
    show = "--show" in argv
    args = [a for a in argv[1:] if a != "--show"]
    if len(args) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    peukert = os.path.abspath(args[0])
    peukert_dir = tempfile.mkdtemp(prefix="doc-examples-bin-")
    try:
        os.symlink(peukert, os.path.join(peukert_dir, "peukert"))
        pages = []
        for path in args[1:]:
            pages += [path] if not os.path.isdir(path) else sorted(
                os.path.join(folder, name) for folder, _, names in os.walk(path)
                for name in names if name.endswith(".md"))
        total = failed = 0
        for page in pages:
            for target in broken_links(page):
                print("FAIL %s: the link to %s leads nowhere" % (page, target))
                failed += 1
            count, failures = run_page(peukert_dir, page, show)
            total += count
            failed += failures
        print("%d examples in %d pages, %d failed" % (total, len(pages), failed))
        return 1 if failed or total == 0 else 0
    finally:
        shutil.rmtree(peukert_dir)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
