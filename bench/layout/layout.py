#!/usr/bin/python3
"""How the HTML switch lays a page out for a reader, next to w3m, over pages of the kinds
Japanese sites hold.

    bench/layout/layout.py [--cli PATH] [--pages N] [--size MB] [--reps N] [--show N]
                           [--jobs N] [--no-w3m]

Two page sets: the real-shaped pages that bench/layout/make_pages.py writes (into a temporary
folder, removed at the end) and the sample pages of the repository (examples/site and
tests/data/html/*.html, Shift-JIS). Each page goes, on stdin, through

  velmara  velmara-cli --html --entities --input-code CODE --output-code utf8 --line-ends lf -
           (an empty profile; with --wrap 40 for the wrap figures when --help offers --wrap)
  w3m      w3m -dump -T text/html -I CODE -O UTF-8 -cols 80 (-cols 40 for the wrap figures)

and each output is measured (the counters are the functions below):

  blank-only lines   lines holding blanks (space, TAB) and nothing else
  blank runs         runs of two or more blank lines in a row (empty or blank-only)
  blank first line   pages whose text starts with a blank line
  <pre> lines        the lines of every <pre> element as html5lib gives its text (the line feed
                     after <pre> dropped, TABs expanded to 8 display columns on both sides);
                     a line is kept when the output holds it exactly, after an indentation of
                     spaces that is the same for the whole block (a <pre> in a list item), on
                     the line after the previous line of its block when that one was kept, else
                     anywhere after the last line found; a blank line of the block is kept by a
                     blank line of the output
  alt texts          the non-empty alt of every <img> as html5lib reads it; kept when the
                     output holds it, white space deleted from both, after the previous one found
  禁則 breaks        in the wrap output, two lines in a row, both not blank, the second starting
                     with a character that may not start a line or the first ending with one
                     that may not end it, where the break falls inside one run of text that
                     html5lib puts between two block boundaries, alt texts in place (so a list
                     mark or a new paragraph at a line's start is no break; quotes and brackets
                     a layout puts around a <q> or an alt are let be); <pre> text is left out
  wide lines         lines of the wrap output wider than 40 display columns (East Asian Width:
                     wide and full-width 2, the rest 1) that a wrap could have broken: not a
                     <pre> line, not a table row (one holding a TAB), not one too wide only by
                     characters that may not start a line (hung at its end), not one holding a
                     Latin word or URL of more than 40 columns; the check that the wrap holds,
                     as no 禁則 break proves nothing of a text that is not wrapped

Then the speed: a large Shift-JIS page (the real-shaped Shift-JIS pages repeated to --size MB)
through delete mode and through the switch, best of --reps, in rounds.
"""
import argparse
import concurrent.futures
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unicodedata

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_pages  # noqa: E402

NOT_FIRST = set("、。，．・：；？！ゝゞーぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ」』）］｝〕〉》】"
                "､｡,.･:;?!ｰｧｨｩｪｫｬｭｮｯ｣)]}")
NOT_LAST = set("「『（［｛〔〈《【｢([{")
BLANKS = " \t"
WHITE_SPACE = re.compile(r"\s+")
WRAP = 40
# Elements whose start and end end a run of text; <br> and <hr> too.
BLOCKS = set("""address article aside blockquote body br caption center dd details dialog dir div
    dl dt fieldset figcaption figure footer form h1 h2 h3 h4 h5 h6 header hr legend li main menu
    nav ol option p pre section select table tbody td textarea tfoot th thead tr ul""".split())
HIDDEN = {"script", "style", "template", "head", "title", "noscript"}
CODES = {"sjis": ("cp932", "SHIFT_JIS"), "euc": ("euc_jp", "EUC-JP"), "utf8": ("utf-8", "UTF-8")}
PAGE_TIMEOUT_S = 20


# --- The counters ------------------------------------------------------------------------

def lines_of(text):
    """The output's lines, without the line feed that ends the last one."""
    lines = text.split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    return lines


def is_blank(line):
    return line.strip(BLANKS) == ""


def blank_only_lines(lines):
    return sum(1 for line in lines if line != "" and is_blank(line))


def blank_runs(lines):
    """How many runs of two or more blank lines in a row the lines hold."""
    runs, length = 0, 0
    for line in lines + ["x"]:
        if is_blank(line):
            length += 1
            continue
        runs += length > 1
        length = 0
    return runs


def width(text):
    return sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in text)


def expand_tabs(line):
    out, column = [], 0
    for c in line:
        if c == "\t":
            spaces = 8 - column % 8
            out.append(" " * spaces)
            column += spaces
        else:
            out.append(c)
            column += width(c)
    return "".join(out)


def indent_before(line, wanted):
    """The blanks the line puts before the wanted text, or None when it holds something else."""
    if not line.endswith(wanted):
        return None
    indent = line[:len(line) - len(wanted)]
    return indent if indent.strip(" ") == "" else None


def pre_lines_kept(blocks, lines):
    """(kept, total, missed): blocks are the <pre> texts' lines, lines the output's. A block may
    stand at an indentation (a <pre> inside a list item or a <dd>), the same for all its lines."""
    lines = [expand_tabs(line) for line in lines]
    kept, total, missed, position = 0, 0, [], 0
    for block in blocks:
        indent = None  # of the block, once a line is found
        previous_kept = False
        for wanted in block:
            total += 1
            found = -1
            if previous_kept and position < len(lines):
                line = lines[position]
                if line == indent + wanted or wanted == "" and is_blank(line):
                    found = position
            elif wanted != "":
                for i in range(position, len(lines)):
                    before = indent_before(lines[i], wanted)
                    if before is not None and (indent is None or before == indent):
                        found, indent = i, before
                        break
            previous_kept = found >= 0
            if previous_kept:
                kept += 1
                position = found + 1
            else:
                missed.append(wanted)
    return kept, total, missed


def squeeze(text):
    return WHITE_SPACE.sub("", text)


def alts_kept(alts, text):
    """(kept, total, missed): each alt looked for after the previous one found."""
    text, kept, missed, position = squeeze(text), 0, [], 0
    for alt in alts:
        found = text.find(squeeze(alt), position)
        if found >= 0:
            kept += 1
            position = found + len(squeeze(alt))
        else:
            missed.append(alt)
    return kept, len(alts), missed


# Marks a layout may put around a text that its run in the tree does not hold: the quotes of a
# <q> and the brackets of an alt text.
MARKS = str.maketrans("", "", "「」“”[]")


def kinsoku_breaks(runs, lines, reach=8):
    """The (line, next line) pairs that break 禁則 inside one run of text. runs are the texts
    between block boundaries, white space deleted; reach characters on each side of the break
    must be found together in one of them (quotes and brackets aside)."""
    joined = "\n".join(runs).translate(MARKS)
    breaks = []
    for first, second in zip(lines, lines[1:]):
        if is_blank(first) or is_blank(second):
            continue
        head, tail = second.lstrip(BLANKS + "\u3000"), first.rstrip(BLANKS + "\u3000")
        if not head or not tail or head[0] not in NOT_FIRST and tail[-1] not in NOT_LAST:
            continue
        # Both sides must keep some text once the marks are let be, or the run is not found.
        before, after = squeeze(first).translate(MARKS), squeeze(second).translate(MARKS)
        if before and after and before[-reach:] + after[:reach] in joined:
            breaks.append((first, second))
    return breaks


LATIN_WORD = re.compile(r"[!-~]+")


def wide_lines(lines, pres):
    """The lines wider than the wrap that a wrap could have broken: not a <pre> line (at any
    indentation), not a table row (a line holding a TAB), not one whose excess is only
    characters that may not start a line (hung at the end), not one holding a Latin word or URL
    wider than the wrap by itself."""
    pre_texts = {line.strip(" ") for block in pres for line in block}

    def too_wide(line):
        if "\t" in line or line.strip(" ") in pre_texts:
            return False
        if width(line.rstrip("".join(NOT_FIRST))) <= WRAP:
            return False
        return all(width(word) <= WRAP for word in LATIN_WORD.findall(line))
    return [line for line in lines if width(line) > WRAP and too_wide(line)]


# --- What html5lib reads in a page -------------------------------------------------------

def oracle(data):
    """(pre blocks, alts, runs) of the page's text as html5lib parses it."""
    import html5lib

    root = html5lib.parse(data, treebuilder="etree", namespaceHTMLElements=False)
    pres, alts, runs, current = [], [], [], []

    def flush():
        run = squeeze("".join(current))
        if run:
            runs.append(run)
        current.clear()

    def walk(element):
        tag = element.tag if isinstance(element.tag, str) else "#other"
        if tag in HIDDEN or tag == "#other":
            return
        if tag == "img" and (element.get("alt") or "").strip():
            alts.append(element.get("alt").strip())
            current.append(alts[-1])  # a layout writes it in place
        block = tag in BLOCKS
        if block:
            flush()
        if tag == "pre":
            text = "".join(element.itertext())
            pres.append([expand_tabs(line) for line in lines_of(text)])
            return
        current.append(element.text or "")
        for child in element:
            walk(child)
            current.append(child.tail or "")
        if block:
            flush()

    for body in root.iter("body"):
        walk(body)
    flush()
    return pres, alts, runs


# --- Running the readers -----------------------------------------------------------------

def run(command, data, env):
    try:
        done = subprocess.run(command, input=data, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, timeout=PAGE_TIMEOUT_S, env=env)
    except subprocess.TimeoutExpired:
        sys.exit("layout: %s took more than %d s" % (command[0], PAGE_TIMEOUT_S))
    if done.returncode != 0:
        sys.exit("layout: %s failed (%d): %s" % (" ".join(command), done.returncode,
                                                  done.stderr.decode("utf-8", "replace")))
    return done.stdout.decode("utf-8", errors="replace").replace("\r\n", "\n")


def measure_page(page, readers, env):
    """One page's figures for each reader: {reader: {metric: value, ...}}."""
    path, code = page
    with open(path, "rb") as f:
        data = f.read()
    pres, alts, runs = oracle(data.decode(CODES[code][0], errors="replace"))
    figures = {}
    for name, (plain, wrapped) in readers.items():
        lines = lines_of(run(plain(code), data, env))
        wrap_lines = lines_of(run(wrapped(code), data, env)) if wrapped else lines
        kept = pre_lines_kept(pres, lines)
        alt = alts_kept(alts, "\n".join(lines))
        breaks = kinsoku_breaks(runs, wrap_lines)
        wide = wide_lines(wrap_lines, pres)
        figures[name] = {
            "blank-only": blank_only_lines(lines), "runs": blank_runs(lines),
            "first": int(bool(lines) and is_blank(lines[0])),
            "pre": kept[0], "pre of": kept[1], "pre missed": kept[2],
            "alt": alt[0], "alt of": alt[1], "alt missed": alt[2],
            "kinsoku": len(breaks), "kinsoku lines": breaks,
            "wide": len(wide), "wide lines": wide,
        }
    return os.path.basename(path), figures


def total(results, reader, metric):
    return sum(figures[reader][metric] for _, figures in results)


def verdict(met):
    """met, MISSED, or why the figure says nothing (a string)."""
    if isinstance(met, str):
        return met
    return "met" if met else "MISSED"


def pad(text, columns):
    return text + " " * max(1, columns - width(text))


def speed(cli, profile, large, reps, variants, env):
    """{name: seconds}: the best of reps for each command, timed in rounds."""
    best = {}
    for _ in range(reps):
        for name, flags in variants.items():
            with open(large, "rb") as source:
                start = time.perf_counter()
                subprocess.run([cli, "--profile", profile] + flags + ["-"], stdin=source,
                               stdout=subprocess.DEVNULL, check=True, env=env)
                seconds = time.perf_counter() - start
            best[name] = min(best.get(name, seconds), seconds)
    return best


def main():
    repo = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--cli", default=os.path.join(repo, "build/release/cli/velmara-cli"))
    parser.add_argument("--pages", type=int, default=40, help="real-shaped pages to write")
    parser.add_argument("--size", type=float, default=50, metavar="MB",
                        help="the large page for the speed figures")
    parser.add_argument("--reps", type=int, default=5)
    parser.add_argument("--show", type=int, default=0, metavar="N",
                        help="print the first N misses of each kind for each reader")
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--no-w3m", action="store_true")
    args = parser.parse_args()

    if not os.access(args.cli, os.X_OK):
        sys.exit("layout: no velmara-cli at %s (build it, or give --cli)" % args.cli)
    try:
        import html5lib
    except ImportError:
        sys.exit("layout: python3-html5lib is needed (apt-get install python3-html5lib)")
    use_w3m = not args.no_w3m and shutil.which("w3m") is not None
    if not args.no_w3m and not use_w3m:
        print("w3m not found (apt-get install w3m): its column is left out\n")

    scratch = tempfile.mkdtemp(prefix="velmara-layout-")
    try:
        profile = os.path.join(scratch, "profile.ini")
        open(profile, "wb").close()
        env = dict(os.environ, HOME=scratch, LC_ALL="C.UTF-8")
        help_text = subprocess.run([args.cli, "--help"], stdout=subprocess.PIPE, env=env,
                                   check=True).stdout.decode("utf-8", "replace")
        has_wrap = re.search(r"^\s*--wrap\b", help_text, re.M) is not None
        has_aligned = re.search(r"^\s*--tables\b", help_text, re.M) is not None

        def velmara(extra):
            return lambda code: [args.cli, "--profile", profile, "--html", "--entities",
                                 "--input-code", code, "--output-code", "utf8",
                                 "--line-ends", "lf"] + extra + ["-"]

        def w3m(cols):
            return lambda code: ["w3m", "-dump", "-T", "text/html", "-I", CODES[code][1],
                                 "-O", "UTF-8", "-cols", str(cols)]

        wrap = ["--wrap", str(WRAP)]
        readers = {"velmara": (velmara([]), velmara(wrap) if has_wrap else None)}
        if has_aligned:
            readers["velmara aligned"] = (velmara(["--tables", "aligned"]),
                                          velmara(["--tables", "aligned"] + wrap)
                                          if has_wrap else None)
        if use_w3m:
            readers["w3m"] = (w3m(80), w3m(WRAP))

        folder = os.path.join(scratch, "pages")
        made = make_pages.write_pages(folder, args.pages, 1)
        real = [(os.path.join(folder, name), name.rsplit("-", 1)[1][:-4]) for name in made]
        samples = sorted(glob.glob(os.path.join(repo, "examples/site/**/*.htm"), recursive=True)
                         + glob.glob(os.path.join(repo, "tests/data/html/*.html")))
        sets = [("real-shaped", real), ("samples", [(path, "sjis") for path in samples])]

        commit = subprocess.run(["git", "-C", repo, "rev-parse", "--short", "HEAD"],
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        if commit.returncode == 0:
            print("sources at commit %s" % commit.stdout.decode().strip())
        print("velmara-cli: %s (--wrap %s, --tables %s); html5lib %s"
              % (args.cli, "offered" if has_wrap else "not offered: its figures are on the "
                 "unwrapped text", "offered" if has_aligned else "not offered",
                 html5lib.__version__))
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            results = {title: list(pool.map(lambda p: measure_page(p, readers, env), pages))
                       for title, pages in sets}

        names = list(readers)
        print("\n" + pad("figure", 44) + pad("pages", 18) + "".join("%16s" % n for n in names)
              + "  target")
        for title, pages in sets:
            rows = results[title]
            label = "%s (%d)" % (title, len(rows))

            def row(figure, cells, target, met):
                print(pad(figure, 44) + pad(label, 18) + "".join("%16s" % c for c in cells)
                      + "  %-7s%s" % (target, "" if met is None else verdict(met)))

            def sums(metric):
                return [total(rows, n, metric) for n in names]

            for metric, figure in (("blank-only", "lines holding only blanks"),
                                   ("runs", "blank-line runs longer than one")):
                peer = total(rows, "w3m", metric) if use_w3m else None
                row(figure, sums(metric), "<= w3m" if use_w3m else "",
                    None if peer is None else total(rows, "velmara", metric) <= peer)
            row("pages starting with a blank line", sums("first"), "0",
                total(rows, "velmara", "first") == 0)
            pre_of = total(rows, "velmara", "pre of")
            row("<pre> lines kept byte for byte (of %d)" % pre_of, sums("pre"), "all",
                total(rows, "velmara", "pre") == pre_of)
            alt_of = total(rows, "velmara", "alt of")
            row("alt texts kept (of %d)" % alt_of, sums("alt"), "all", total(rows, "velmara", "alt")
                == alt_of)
            row("lines breaking 禁則, 40-column wrap", sums("kinsoku"), "0",
                total(rows, "velmara", "kinsoku") == 0 if has_wrap else "no --wrap")
            row("lines a 40-column wrap leaves wider", sums("wide"), "0",
                total(rows, "velmara", "wide") == 0 if has_wrap else "no --wrap")

        for title, pages in sets:
            for name in names:
                for metric, what in (("pre missed", "<pre> line not kept"),
                                     ("alt missed", "alt not kept"),
                                     ("kinsoku lines", "禁則 break"),
                                     ("wide lines", "line the wrap leaves wider")):
                    shown = [(page, miss) for page, figures in results[title]
                             for miss in figures[name][metric]][:args.show]
                    for page, miss in shown:
                        print("  %s, %s, %s: %r" % (name, page, what, miss))

        large = os.path.join(scratch, "large.htm")
        sjis = b""
        for path, code in real:
            if code == "sjis":
                with open(path, "rb") as page:
                    sjis += page.read()
        with open(large, "wb") as f:
            for _ in range(max(1, int(args.size * 1e6 / len(sjis)))):
                f.write(sjis)
        size = os.path.getsize(large)
        variants = {"delete mode": [], "--html": ["--html"]}
        if has_wrap:
            variants["--html --wrap 40"] = ["--html"] + wrap
        if has_aligned:
            variants["--html --tables aligned"] = ["--html", "--tables", "aligned"]
        best = speed(args.cli, profile, large, args.reps, variants, env)
        print("\nspeed on a %.1f MB Shift-JIS page (best of %d; MB = 10^6 bytes)"
              % (size / 1e6, args.reps))
        for name, seconds in best.items():
            ratio = best["delete mode"] / seconds
            print("  %-28s %8.3f s %8.1f MB/s %6.2fx delete mode%s" % (
                name, seconds, size / 1e6 / seconds, ratio, "" if name == "delete mode"
                else "  target >= 0.5x  " + verdict(ratio >= 0.5)))
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
