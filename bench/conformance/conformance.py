#!/usr/bin/python3
"""How closely the HTML switch reads text as an HTML5 parser does, next to w3m.

    bench/conformance/conformance.py [--cli PATH] [--tokenizer DIR] [--tree-construction DIR]
                                     [--show N] [--jobs N] [--no-w3m] [--no-oracle]

Two sets of cases, each run through `velmara-cli --html --entities --input-code utf8
--output-code utf8 --line-ends lf -` (an empty profile in a temporary folder) and through
`w3m -dump -T text/html -I UTF-8 -O UTF-8`, one process a case, the input on stdin:

  tokenizer  the html5lib-tests tokenizer cases (*.test, JSON) that run in the Data state; the
             text expected is the data of the Character tokens, joined.
  tree       the html5lib-tests tree-construction documents (*.dat) parsed as whole documents
             with scripting off; the text expected is that of the text nodes inside <body>,
             leaving out those under <script>, <style> and <template> (no reader shows them),
             with or without the text of the <title> elements outside <body> before it.

A case matches when the output equals the expected text once every white space character
(Unicode White_Space) is deleted from both. With Debian's python3-html5lib installed, the tree
documents' expected texts are checked against html5lib's own parse of each document, and the
disagreements are counted (the suite's tree is the one compared against).

Nothing of the suites is kept in the repository: the tokenizer cases are read from --tokenizer,
the tree documents from --tree-construction; a set whose folder is not given or not there is
reported as "not measured".
"""
import argparse
import concurrent.futures
import glob
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

WHITE_SPACE = re.compile(
    "[\u0009-\u000d\u0020\u0085\u00a0\u1680\u2000-\u200a\u2028\u2029\u202f\u205f\u3000]+")
CASE_TIMEOUT_S = 20

# Causes a difference is put under, the first that holds; each looks at the input and at the
# two texts with white space deleted.
def _reference_middle(expected, got):
    """The parts of the two texts between their common start and common end."""
    start = 0
    while start < min(len(expected), len(got)) and expected[start] == got[start]:
        start += 1
    end = 0
    while (end < min(len(expected), len(got)) - start
           and expected[-1 - end] == got[-1 - end]):
        end += 1
    return expected[start:len(expected) - end], got[start:len(got) - end]


def _another_character(text, expected, got):
    wanted, written = _reference_middle(expected, got)
    return "&" in text and wanted and written and "&" not in wanted + written


CAUSES = [
    ("leading U+FEFF (in bytes, the UTF-8 mark)", lambda s, e, g: s.startswith("\ufeff")),
    ("NUL or Ctrl-Z in the text", lambda s, e, g: "\0" in s or "\x1a" in s),
    ("the same characters in another order (the tree moves text)",
     lambda s, e, g: e != g and sorted(e) == sorted(g)),
    ("CDATA section", lambda s, e, g: "<![cdata[" in s.lower()),
    ("script data escapes (<!-- <script> inside a script)",
     lambda s, e, g: re.search(r"<script[^>]*>.*<!--.*<script", s, re.I | re.S) is not None),
    ("comment closed by --!>", lambda s, e, g: "--!>" in s),
    ("plaintext, xmp, textarea, title (text elements)",
     lambda s, e, g: re.search(r"<(plaintext|xmp|textarea|title)", s, re.I) is not None),
    ("iframe, noembed, noframes (raw text that HTML5 keeps)",
     lambda s, e, g: re.search(r"<(iframe|noembed|noframes)", s, re.I) is not None),
    ("script, style (raw text)", lambda s, e, g: re.search(r"<(script|style)", s, re.I) is not None),
    ("template", lambda s, e, g: re.search(r"<template", s, re.I) is not None),
    ("svg or math", lambda s, e, g: re.search(r"<(svg|math)", s, re.I) is not None),
    ("</ at the end of the input", lambda s, e, g: s.endswith("</")),
    ("comment, doctype or bogus comment (<! <? </x)",
     lambda s, e, g: re.search(r"<[!?]|</[^A-Za-z]", s) is not None),
    ("reference read, another character written (table value, fallback)", _another_character),
    ("reference read to another end, or left as written", lambda s, e, g: "&" in s),
    ("control or noncharacter code points",
     lambda s, e, g: re.search("[\x01-\x08\x0b\x0e-\x1f\x7f-\x9f\ufdd0-\ufdef\ufffe\uffff]",
                               s) is not None),
    ("tag reading (names, attributes, <, >)", lambda s, e, g: "<" in s or ">" in s),
    ("other", lambda s, e, g: True),
]


def squeeze(text):
    return WHITE_SPACE.sub("", text)


def cause_of(text, expected, got):
    expected, got = squeeze(expected), squeeze(got)
    return next(name for name, test in CAUSES if test(text, expected, got))


def has_lone_surrogate(text):
    return any(0xD800 <= ord(c) <= 0xDFFF for c in text)


def unescape_double(text):
    """The second round of unescaping of "doubleEscaped" cases: \\uHHHH to its code point,
    surrogate pairs joined; a lone surrogate stays as one (and the case is skipped)."""
    units = re.sub(r"\\u([0-9A-Fa-f]{4})", lambda m: chr(int(m.group(1), 16)), text)
    return units.encode("utf-16-le", "surrogatepass").decode("utf-16-le", "surrogatepass")


# --- The tokenizer cases ------------------------------------------------------------------

def tokenizer_cases(folder):
    """(cases, skipped): cases as (name, input, [expected]); skipped as {reason: count}."""
    cases, skipped = [], {}

    def skip(reason):
        skipped[reason] = skipped.get(reason, 0) + 1

    for path in sorted(glob.glob(os.path.join(folder, "*.test"))):
        with open(path, encoding="utf-8") as f:
            suite = json.load(f)
        if "tests" not in suite:
            # xmlViolation.test: its output is that of the DOM coerced to an XML infoset.
            for _ in next(iter(suite.values())):
                skip("expected output is the XML-coerced infoset (xmlViolation.test)")
            continue
        for number, test in enumerate(suite["tests"]):
            if "Data state" not in test.get("initialStates", ["Data state"]):
                skip("not run in the Data state")
                continue
            text = test["input"]
            chars = [t[1] for t in test["output"] if t[0] == "Character"]
            expected = "".join(chars)
            if test.get("doubleEscaped"):
                text, expected = unescape_double(text), unescape_double(expected)
            if has_lone_surrogate(text) or has_lone_surrogate(expected):
                skip("lone surrogate (no UTF-8 form)")
                continue
            name = "%s #%d %s" % (os.path.basename(path), number, test["description"])
            cases.append((name, text, [expected]))
    return cases, skipped


# --- The tree-construction documents -----------------------------------------------------

SECTIONS = ("#errors", "#new-errors", "#document-fragment", "#script-off", "#script-on",
            "#document")
HIDDEN = {"script", "style", "template", "svg script", "svg style"}


def dat_tests(path):
    """Each test of a .dat file as {section: [lines]}, "#data" included."""
    with open(path, encoding="utf-8", newline="\n") as f:
        lines = f.read().split("\n")
    tests, current, section = [], None, None
    for line in lines:
        if line == "#data":
            current = {"#data": []}
            tests.append(current)
            section = "#data"
        elif current is not None and line in SECTIONS and section != "#document":
            section = line
            current.setdefault(section, [])
        elif current is not None:
            current[section].append(line)
    for test in tests:
        document = test.get("#document", [])
        while document and document[-1] == "":
            document.pop()
    return tests


def tree_texts(document):
    """(title, body) texts of a #document dump."""
    nodes = []  # (depth, content)
    for line in document:
        if line.startswith("| "):
            body = line[2:]
            depth = (len(body) - len(body.lstrip(" "))) // 2
            nodes.append([depth, body.lstrip(" ")])
        elif nodes:
            nodes[-1][1] += "\n" + line  # a text node's next line
    title, body, stack = [], [], []  # stack: names of the open ancestors
    for depth, content in nodes:
        del stack[depth:]
        if content.startswith('"'):
            text = content[1:-1] if content.endswith('"') else content[1:]
            if "body" in stack[:2] and not HIDDEN.intersection(stack) and "content" not in stack:
                body.append(text)
            elif stack and stack[-1] == "title" and "body" not in stack:
                title.append(text)
            stack.append("#text")
        elif content.startswith("<!"):
            stack.append("#other")
        elif content.startswith("<") and content.endswith(">"):
            stack.append(content[1:-1])
        elif content == "content":
            stack.append("content")
        else:
            stack.append("#attribute")
    return "".join(title), "".join(body)


def oracle_texts(data, scripting=False):
    """(title, body) texts of html5lib's parse of the document."""
    import html5lib

    root = html5lib.parse(data, treebuilder="etree", namespaceHTMLElements=False,
                          scripting=scripting)

    def name(element):
        tag = element.tag if isinstance(element.tag, str) else "#other"
        if tag.startswith("{http://www.w3.org/2000/svg}"):
            return "svg " + tag.split("}", 1)[1]
        return tag.split("}", 1)[-1]

    def visible(element, out):
        if name(element) not in HIDDEN and name(element) != "#other":
            out.append(element.text or "")
            for child in element:
                visible(child, out)
                out.append(child.tail or "")

    title, body = [], []
    for element in root.iter():
        if name(element) == "body":
            visible(element, body)
    for head in root.iter("head"):
        for element in head.iter("title"):
            title.append("".join(element.itertext()))
    return "".join(title), "".join(body)


def tree_cases(folder, use_oracle):
    cases, skipped = [], {}
    oracle = {"checked": 0, "agree": 0, "scripting_on": [], "disagree": []}

    def skip(reason):
        skipped[reason] = skipped.get(reason, 0) + 1

    paths = sorted(glob.glob(os.path.join(folder, "**", "*.dat"), recursive=True))
    for path in paths:
        for number, test in enumerate(dat_tests(path)):
            if "#document-fragment" in test:
                skip("fragment (parsed in a context element)")
                continue
            if "#script-on" in test:
                skip("scripting on")
                continue
            if "#document" not in test:
                skip("no #document")
                continue
            data = "\n".join(test["#data"])
            if has_lone_surrogate(data):
                skip("lone surrogate (no UTF-8 form)")
                continue
            title, body = tree_texts(test["#document"])
            name = "%s #%d" % (os.path.relpath(path, folder), number)
            if use_oracle:
                oracle["checked"] += 1
                suite = (squeeze(title), squeeze(body))
                off = oracle_texts(data)
                if tuple(map(squeeze, off)) == suite:
                    oracle["agree"] += 1
                elif ("#script-off" not in test
                      and tuple(map(squeeze, oracle_texts(data, scripting=True))) == suite):
                    # A test with neither flag whose tree is the scripting-on one (a
                    # <noscript> read as raw text): the scripting-off text is html5lib's.
                    oracle["scripting_on"].append(name)
                    title, body = off
                else:
                    oracle["disagree"].append(name)
            cases.append((name, data, [body, title + body]))
    return cases, skipped, oracle


# --- Running the readers -----------------------------------------------------------------

def run(command, text, env):
    try:
        done = subprocess.run(command, input=text.encode("utf-8"), stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, timeout=CASE_TIMEOUT_S, env=env)
        return done.stdout.decode("utf-8", errors="replace")
    except subprocess.TimeoutExpired:
        return "(timed out after %d s)" % CASE_TIMEOUT_S


def measure(cases, command, env, jobs):
    """[(name, input, expected, got, matched)] in the order of the cases."""
    def one(case):
        name, text, expected = case
        got = run(command, text, env)
        matched = squeeze(got) in {squeeze(e) for e in expected}
        return name, text, expected[0], got, matched

    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        return list(pool.map(one, cases))


def show(text):
    return json.dumps(text, ensure_ascii=False)


def report(title, cases, skipped, results, shown):
    print("== %s" % title)
    for reason, count in sorted(skipped.items()):
        print("   skipped %d: %s" % (count, reason))
    print("   %-8s %6s %8s %8s" % ("reader", "cases", "matches", "rate"))
    for reader, rows in results.items():
        matches = sum(1 for row in rows if row[4])
        print("   %-8s %6d %8d %7.1f%%" % (reader, len(rows), matches,
                                           100.0 * matches / max(1, len(rows))))
    for reader, rows in results.items():
        wrong = [row for row in rows if not row[4]]
        if not wrong:
            continue
        causes = {}
        for row in wrong:
            cause = cause_of(row[1], row[2], row[3])
            causes[cause] = causes.get(cause, 0) + 1
        print("   %s differences by cause:" % reader)
        for cause, count in sorted(causes.items(), key=lambda item: -item[1]):
            print("     %5d  %s" % (count, cause))
        for name, text, expected, got, _ in wrong[:shown]:
            print("   - %s [%s]" % (name, cause_of(text, expected, got)))
            print("       input:    %s" % show(text))
            print("       expected: %s" % show(expected))
            print("       got:      %s" % show(got))
    print()


def main():
    repo = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--cli", default=os.path.join(repo, "build/release/cli/velmara-cli"))
    parser.add_argument("--tokenizer",
                        default=os.path.join(repo, "..", "shared", "html5lib-tests", "tokenizer"))
    parser.add_argument("--tree-construction", dest="tree")
    parser.add_argument("--show", type=int, default=0, metavar="N",
                        help="print the first N differences of each reader")
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--no-w3m", action="store_true")
    parser.add_argument("--no-oracle", action="store_true")
    args = parser.parse_args()

    if not os.access(args.cli, os.X_OK):
        sys.exit("conformance: no velmara-cli at %s (build it, or give --cli)" % args.cli)
    use_w3m = not args.no_w3m and shutil.which("w3m") is not None
    if not args.no_w3m and not use_w3m:
        print("w3m not found (apt-get install w3m): its column is left out\n")
    use_oracle = not args.no_oracle
    if use_oracle:
        try:
            import html5lib  # noqa: F401
        except ImportError:
            print("python3-html5lib not found: the tree texts are not cross-checked\n")
            use_oracle = False

    scratch = tempfile.mkdtemp(prefix="velmara-conformance-")
    try:
        profile = os.path.join(scratch, "profile.ini")
        open(profile, "wb").close()
        env = dict(os.environ, HOME=scratch, LC_ALL="C.UTF-8")
        readers = {"velmara": [args.cli, "--profile", profile, "--html", "--entities",
                               "--input-code", "utf8", "--output-code", "utf8",
                               "--line-ends", "lf", "-"]}
        if use_w3m:
            readers["w3m"] = ["w3m", "-dump", "-T", "text/html", "-I", "UTF-8", "-O", "UTF-8"]

        print("velmara-cli: %s\n" % args.cli)
        if args.tokenizer and os.path.isdir(args.tokenizer):
            cases, skipped = tokenizer_cases(args.tokenizer)
            results = {r: measure(cases, c, env, args.jobs) for r, c in readers.items()}
            report("tokenizer cases, Data state (%s)" % os.path.abspath(args.tokenizer),
                   cases, skipped, results, args.show)
        else:
            print("== tokenizer cases: not measured (no folder %s)\n" % args.tokenizer)

        if args.tree and os.path.isdir(args.tree):
            cases, skipped, oracle = tree_cases(args.tree, use_oracle)
            if use_oracle:
                print("== tree documents' expected texts against html5lib %s: %d of %d agree"
                      % (__import__("html5lib").__version__, oracle["agree"], oracle["checked"]))
                for name in oracle["scripting_on"]:
                    print("   the suite's tree is the scripting-on one, html5lib's text used: %s"
                          % name)
                for name in oracle["disagree"][:max(args.show, 10)]:
                    print("   disagrees (the suite's text used): %s" % name)
                print()
            results = {r: measure(cases, c, env, args.jobs) for r, c in readers.items()}
            report("tree-construction documents, scripting off (%s)" % os.path.abspath(args.tree),
                   cases, skipped, results, args.show)
        else:
            print("== tree-construction documents: not measured (give --tree-construction DIR)\n")
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
