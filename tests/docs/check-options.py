#!/usr/bin/env python3
"""The tool's help, its manual page and the user's guide name the same options.

Usage: check-options.py PEUKERT MANPAGE.in DOCS_DIR

`peukert --help` is the one source of each option's short description: the
reference page docs/reference/options.md shows it word for word (the doc
examples run it, so the two cannot part). The manual page says more of each
option, in its own paragraphs, and the guide explains each where its task is.
This check holds the three to one list of options:

- every option of the help has its entry in the manual page's OPTIONS, and
  the manual page has no entry for an option the tool does not know;
- every option of the help is named in a page of the guide or the reference
  (docs/guide, docs/reference, but for the options page), so a user reading
  them meets it where its task is;
- the exit statuses the help lists are those the manual page's EXIT STATUS
  and the reference's exit-status page list.

Exit status: 0 when they agree, 1 with each disagreement named.
"""

import os
import re
import subprocess
import sys


def help_options(help_text):
    """The options of the help's "Options:" list, in order, without "--"."""
    section = help_text.split("\nOptions:\n", 1)[1].split("\n\n", 1)[0]
    return re.findall(r"^\s+(?:-\w, )?--([a-z0-9-]+)", section, re.M)


def help_statuses(help_text):
    line = re.search(r"^Exit status:(.*?)(?:\n\n|\Z)", help_text, re.M | re.S).group(1)
    return sorted(set(re.findall(r"\b(\d) ", line)))


def man_section(man, name):
    return re.search(r"^\.SH %s\n(.*?)(?=^\.SH )" % re.escape(name), man, re.M | re.S).group(1)


def man_options(man):
    """The options the manual page's OPTIONS gives an entry (.TP, then the name)."""
    names = []
    for entry in re.findall(r"^\.TP\n(\.[BIR]+ .*)$", man_section(man, "OPTIONS"), re.M):
        names += re.findall(r"\\-\\-([a-z0-9\\-]+)", entry)
    return [name.replace("\\-", "-") for name in names]


def man_statuses(man):
    return sorted(set(re.findall(r"^\.TP\n\.B (\d)$", man_section(man, "EXIT STATUS"), re.M)))


def main(argv):
    if len(argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    peukert, man_path, docs = argv[1:]
    help_text = subprocess.run([peukert, "--help"], stdout=subprocess.PIPE, check=True,
                               env=dict(os.environ, LC_ALL="C")).stdout.decode()
    with open(man_path, encoding="utf-8") as f:
        man = f.read()
    guide = ""
    for folder in ("guide", "reference"):
        for name in sorted(os.listdir(os.path.join(docs, folder))):
            # The options page is the help itself, word for word.
            if name.endswith(".md") and name != "options.md":
                with open(os.path.join(docs, folder, name), encoding="utf-8") as f:
                    guide += f.read()
    with open(os.path.join(docs, "reference", "exit-status.md"), encoding="utf-8") as f:
        reference_statuses = sorted(set(re.findall(r"^\| (\d) \|", f.read(), re.M)))

    problems = []
    options = help_options(help_text)
    if len(options) < 10:
        problems.append("the help lists %d options: its Options list was not found" % len(options))
    in_man = man_options(man)
    for option in options:
        if option not in in_man:
            problems.append("--%s is in the help but has no entry in the manual page's OPTIONS" % option)
        # Named as an option in the guide's text, not as part of a longer one.
        if option not in ("help", "version") and not re.search(r"--%s(?![a-z-])" % re.escape(option), guide):
            problems.append("--%s is in the help but no page of the guide or the reference names it" % option)
    for option in in_man:
        if option and option not in options:
            problems.append("--%s has an entry in the manual page but the tool's help does not know it" % option)
    statuses = help_statuses(help_text)
    if man_statuses(man) != statuses:
        problems.append("exit statuses: the help lists %s, the manual page %s" % (statuses, man_statuses(man)))
    if reference_statuses != statuses:
        problems.append("exit statuses: the help lists %s, the reference page %s" % (statuses, reference_statuses))

    for problem in problems:
        print("FAIL " + problem)
    print("%d options, %d disagreements" % (len(options), len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
