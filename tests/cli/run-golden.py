#!/usr/bin/python3
r"""The command-line tool's behaviour as data, run through the real program.

Usage: run-golden.py PEUKERT GOLDEN_DIR [NAME...]

Every GOLDEN_DIR/*.golden file holds the cases of one concern. A NAME picks
a case by its name, or every case of a file by the file's name without
".golden"; with no NAME every case runs. Each case runs in a scratch
directory of its own, with LC_ALL=C unless it names another locale.

A case file reads:

    # Comments go before the first case, and between a case's line and
    # its first section.
    === case NAME
    --- args          one argument a line (an empty line: an empty argument)
    --- stdin         standard input; an empty file when missing
    --- stdout        the expected standard output; empty when missing
    --- stderr        the expected standard error; empty when missing
    --- file NAME     a file the program reads, written into the scratch
                      directory (give it to the program as NAME)
    --- status N      the expected exit status; 0 when missing
    --- expect-file NAME
                      the bytes the file NAME in the scratch directory holds
                      after the run (a file the program wrote, or one it
                      must have left as it was)
    --- expect-listing
                      the names in the scratch directory after the run, one
                      a line, sorted, a link as "NAME -> TARGET" (the
                      runner's own .golden-* files left out): what the
                      program must not have left behind
    --- redirect HOW  stdout-closed, stdout-full or stdin-closed: run with
                      that descriptor closed or on /dev/full
    --- locale NAME   LC_ALL for the program; C when missing

A section's text is its lines up to the next "--- " or "=== " line, each
ending in a newline, exactly as written. Blank lines at the end of a section
only separate it from the next case and are not part of it. Words after a
text section's name say more:

    no-eol   the text's last line has no newline
    escaped  \r, \t, \n, \\ and \xHH stand for those bytes: for a CR, a
             byte that is not UTF-8, a line that begins "--- " or "=== "
             (\x2d-- ...), or a text that ends in empty lines (no-eol, and
             \n for each newline at the end)

Where the data is large, args.sh, stdin.sh, stdout.sh or stderr.sh hold a
shell script, run with sh in the scratch directory, whose output is the text.
Exit status: 0 when every case chosen passed, 1 otherwise, 2 on a case file
that cannot be read.
"""
import os
import re
import subprocess
import sys
import tempfile

TEXTS = ("args", "stdin", "stdout", "stderr")
SCRIPTS = tuple(text + ".sh" for text in TEXTS)
REDIRECTS = ("stdout-closed", "stdout-full", "stdin-closed")
FLAGS = ("no-eol", "escaped")
CASE_LINE = re.compile(rb"=== case (\S+)\n\Z")
SECTION_LINE = re.compile(rb"--- (\S+)(.*)\n\Z")
ESCAPE = re.compile(rb"\\(x[0-9A-Fa-f]{2}|[rtn\\]|.?)")
SIMPLE_ESCAPES = {b"r": b"\r", b"t": b"\t", b"n": b"\n", b"\\": b"\\"}


class FormatError(Exception):
    pass


class Case:
    def __init__(self, name, where):
        self.name = name
        self.where = where
        self.texts = {}      # section name -> bytes, for the text sections
        self.scripts = {}    # "stdin.sh" and the like -> the script's text
        self.files = {}      # file name -> bytes
        self.expected_files = {}  # file name -> the bytes expected after the run
        self.listing = None  # the scratch directory's names expected after the run
        self.status = 0
        self.redirect = None
        self.locale = "C"


def unescape(line, where):
    def one(match):
        code = match.group(1)
        if code.startswith(b"x") and len(code) == 3:
            return bytes([int(code[1:], 16)])
        if code in SIMPLE_ESCAPES:
            return SIMPLE_ESCAPES[code]
        raise FormatError(f"{where}: unknown escape '\\{code.decode(errors='replace')}'")
    return ESCAPE.sub(one, line)


def section_text(lines, flags, path):
    """The bytes a section's lines stand for."""
    while lines and lines[-1][1] == b"\n":
        lines.pop()
    parts = []
    for number, line in lines:
        line = line[:-1] if line.endswith(b"\n") else line
        parts.append(unescape(line, f"{path}:{number}") if "escaped" in flags else line)
    text = b"\n".join(parts)
    if parts and "no-eol" not in flags:
        text += b"\n"
    return text


def read_cases(path):
    """The cases of one .golden file, in order."""
    with open(path, "rb") as stream:
        lines = list(enumerate(stream.readlines(), start=1))
    cases = []
    case = None
    section = None   # (name, words, line number, [(number, line)])

    def close_section():
        if section is None:
            return
        name, words, number, body = section
        if name in TEXTS:
            case.texts[name] = section_text(body, words, path)
        elif name in SCRIPTS:
            try:
                case.scripts[name] = section_text(body, (), path).decode()
            except UnicodeDecodeError:
                raise FormatError(f"{path}:{number}: a script that is not UTF-8") from None
        elif name == "file":
            case.files[words[0]] = section_text(body, words[1:], path)
        elif name == "expect-file":
            case.expected_files[words[0]] = section_text(body, words[1:], path)
        elif name == "expect-listing":
            case.listing = section_text(body, (), path)

    for number, line in lines:
        if not line.endswith(b"\n"):
            line += b"\n"
        where = f"{path}:{number}"
        header = CASE_LINE.match(line)
        if header:
            close_section()
            section = None
            case = Case(header.group(1).decode(), where)
            cases.append(case)
            continue
        header = SECTION_LINE.match(line)
        if header:
            if case is None:
                raise FormatError(f"{where}: a section before the first '=== case' line")
            close_section()
            section = None
            name = header.group(1).decode()
            words = header.group(2).decode().split()
            taken = set(case.texts) | set(case.scripts)
            if name in TEXTS or name in SCRIPTS:
                if name in taken or name.removesuffix(".sh") in taken or name + ".sh" in taken:
                    raise FormatError(f"{where}: a second '{name.removesuffix('.sh')}' section in case {case.name}")
                unknown = [word for word in words if word not in FLAGS or name in SCRIPTS]
                if unknown:
                    raise FormatError(f"{where}: '{' '.join(unknown)}' does not go with '--- {name}'")
                section = (name, words, number, [])
            elif name in ("file", "expect-file"):
                if len(words) < 1 or any(word not in FLAGS for word in words[1:]):
                    raise FormatError(f"{where}: '--- {name} NAME [no-eol] [escaped]' expected")
                taken = case.files if name == "file" else case.expected_files
                if "/" in words[0] or words[0] in taken:
                    raise FormatError(f"{where}: file name '{words[0]}' is not a new plain name")
                section = (name, words, number, [])
            elif name == "expect-listing" and not words and case.listing is None:
                section = (name, words, number, [])
            elif name == "status" and len(words) == 1 and words[0].isdigit():
                case.status = int(words[0])
            elif name == "redirect" and len(words) == 1 and words[0] in REDIRECTS:
                case.redirect = words[0]
            elif name == "locale" and len(words) == 1:
                case.locale = words[0]
            else:
                raise FormatError(f"{where}: unknown section line '{line.decode(errors='replace').rstrip()}'")
            continue
        if section is not None:
            section[3].append((number, line))
        elif line.strip() and not line.startswith(b"#"):
            raise FormatError(f"{where}: text outside a section")
    close_section()
    return cases


def text_of(case, name, scratch):
    """A text section's bytes, from the case or from its script."""
    if name in case.texts:
        return case.texts[name]
    if name + ".sh" in case.scripts:
        return subprocess.run(["sh", "-c", case.scripts[name + ".sh"], f"{case.name}.{name}.sh"],
                              cwd=scratch, stdout=subprocess.PIPE, check=True).stdout
    return b""


def arguments_of(text):
    if text.endswith(b"\n"):
        text = text[:-1]
    return text.split(b"\n") if text else []


def run_case(peukert, case, scratch):
    """The differences between what the program did and what the case expects."""
    for name, content in case.files.items():
        with open(os.path.join(scratch, name), "wb") as stream:
            stream.write(content)
    arguments = arguments_of(text_of(case, "args", scratch))
    expected = {stream: text_of(case, stream, scratch) for stream in ("stdout", "stderr")}
    paths = {stream: os.path.join(scratch, ".golden-" + stream) for stream in ("stdin", "stdout", "stderr")}
    with open(paths["stdin"], "wb") as stream:
        stream.write(text_of(case, "stdin", scratch))

    environment = dict(os.environ, LC_ALL=case.locale)
    with open(paths["stdin"], "rb") as stdin, open(paths["stdout"], "wb") as stdout, \
            open(paths["stderr"], "wb") as stderr, open("/dev/full", "wb") as full:
        closed = None
        if case.redirect == "stdout-closed":
            stdout, closed = None, 1
        elif case.redirect == "stdout-full":
            stdout = full
        elif case.redirect == "stdin-closed":
            stdin, closed = None, 0
        status = subprocess.run([peukert] + arguments, cwd=scratch, env=environment,
                                stdin=stdin, stdout=stdout, stderr=stderr,
                                preexec_fn=(lambda: os.close(closed)) if closed is not None else None
                                ).returncode
    actual = {}
    for stream in ("stdout", "stderr"):
        with open(paths[stream], "rb") as produced:
            actual[stream] = produced.read()

    problems = []
    if status != case.status:
        problems.append(f"exit status {status}, expected {case.status}")
    for stream, name in (("stdout", "standard output"), ("stderr", "standard error")):
        if actual[stream] != expected[stream]:
            problems.append(f"{name} differs")
    for name, content in case.expected_files.items():
        stream = "file " + name
        expected[stream] = content
        try:
            with open(os.path.join(scratch, name), "rb") as written:
                actual[stream] = written.read()
        except OSError as failure:
            actual[stream] = f"(cannot be read: {failure.strerror})\n".encode()
        if actual[stream] != content:
            problems.append(f"file {name} differs")
    if case.listing is not None:
        expected["listing"] = case.listing
        actual["listing"] = listing_of(scratch)
        if actual["listing"] != case.listing:
            problems.append("the directory's listing differs")
    return problems, expected, actual


def listing_of(scratch):
    """The scratch directory's names, one a line, links with their targets."""
    lines = []
    for name in sorted(os.listdir(scratch)):
        if name.startswith(".golden-"):
            continue
        path = os.path.join(scratch, name)
        lines.append(f"{name} -> {os.readlink(path)}" if os.path.islink(path) else name)
    return "".join(line + "\n" for line in lines).encode()


def shown_lines(text):
    """A text's lines for a report: CRs and bytes that are not UTF-8 shown as
    escapes, a missing last newline said, overlong lines cut."""
    if not text:
        return []
    lines = []
    for line in text.removesuffix(b"\n").split(b"\n"):
        shown = line.decode("utf-8", errors="backslashreplace").replace("\r", "\\r")
        lines.append(shown[:200] + ("..." if len(shown) > 200 else ""))
    if not text.endswith(b"\n"):
        lines.append("(no newline at the end)")
    return lines


def print_diff(stream, expected, actual, scratch):
    """diff -u of the two texts, with CRs and bytes that are not UTF-8 made visible."""
    paths = []
    for which, text in (("expected", expected), ("actual", actual)):
        paths.append(os.path.join(scratch, f".golden-{which}-{stream.replace(' ', '-').replace('/', '-')}"))
        with open(paths[-1], "w") as shown:
            shown.writelines(line + "\n" for line in shown_lines(text))
    diff = subprocess.run(["diff", "-u", "--label", "expected", "--label", "actual"] + paths,
                          stdout=subprocess.PIPE, text=True).stdout.splitlines()
    for line in diff[:24]:
        print(f"  {stream}: {line}")
    if len(diff) > 24:
        print(f"  {stream}: ...")


def main(arguments):
    if len(arguments) < 2:
        print("Usage: run-golden.py PEUKERT GOLDEN_DIR [NAME...]", file=sys.stderr)
        return 2
    peukert = os.path.abspath(arguments[0])
    folder = arguments[1]
    wanted = set(arguments[2:])
    chosen = []
    cases = set()
    files = set()
    try:
        for file in sorted(os.listdir(folder)):
            if not file.endswith(".golden"):
                continue
            stem = file.removesuffix(".golden")
            files.add(stem)
            for case in read_cases(os.path.join(folder, file)):
                if case.name in cases:
                    raise FormatError(f"{case.where}: a second case named {case.name}")
                cases.add(case.name)
                if not wanted or case.name in wanted or stem in wanted:
                    chosen.append(case)
    except FormatError as failure:
        print(failure, file=sys.stderr)
        return 2

    failed = 0
    for name in sorted(wanted - cases - files):
        print(f"FAIL {name}: no case or case file of that name")
        failed += 1
    for case in chosen:
        with tempfile.TemporaryDirectory(prefix="golden-") as scratch:
            try:
                problems, expected, actual = run_case(peukert, case, scratch)
            except (subprocess.CalledProcessError, OSError) as failure:
                problems, expected, actual = [f"cannot run: {failure}"], {}, {}
            if not problems:
                print(f"ok   {case.name}")
                continue
            failed += 1
            print(f"FAIL {case.name} ({case.where}): {'; '.join(problems)}")
            for stream in expected:
                if actual[stream] != expected[stream]:
                    print_diff(stream, expected[stream], actual[stream], scratch)
    print(f"{len(chosen)} cases, {failed} failed")
    return 0 if chosen and failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
