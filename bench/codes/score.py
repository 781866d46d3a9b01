#!/usr/bin/env python3
"""Scores detectors against the labelled set: bench/codes/score.py DIR NAME=RESULTS...

RESULTS holds one "FILE<TAB>CODE" or "FILE: CODE" line per page (velmara-detect, uchardet,
nkf --guess). Prints a Markdown table of the share each detector gets right: overall, by the
page's size, by its META, on pages with half-width katakana or Windows extras; then the pages
each one gets wrong.
"""
import os
import re
import sys

NAMES = {
    "shift-jis": "sjis", "shift_jis": "sjis", "cp932": "sjis", "windows-31j": "sjis",
    "euc-jp": "euc", "cp51932": "euc", "eucjp-ms": "euc",
    "jis": "jis", "iso-2022-jp": "jis",
    "utf-8": "utf8",
}


def code_of(name):
    name = re.sub(r"\s*\(.*\)$", "", name.strip()).lower()
    return NAMES.get(name, name)


def results(path):
    found = {}
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            line = line.rstrip("\n")
            if "\t" in line:
                file, code = line.split("\t", 1)
            else:
                file, code = line.rsplit(": ", 1)
            found[os.path.basename(file)] = code_of(code)
    return found


def main():
    folder = sys.argv[1]
    detectors = [arg.split("=", 1) for arg in sys.argv[2:]]
    with open(os.path.join(folder, "labels.tsv"), encoding="ascii") as f:
        header = f.readline().rstrip("\n").split("\t")
        rows = [dict(zip(header, line.rstrip("\n").split("\t"))) for line in f]
    found = {name: results(path) for name, path in detectors}
    groups = [("all pages", lambda r: True)]
    groups += [(f"size {s}", lambda r, s=s: r["size"] == s) for s in ("word", "line", "short", "medium", "long")]
    groups += [("pages under 300 bytes", lambda r: int(r["bytes"]) < 300)]
    groups += [(f"META {m}", lambda r, m=m: r["meta"] == m) for m in ("none", "true", "false")]
    groups += [(f"code {c}", lambda r, c=c: r["code"] == c) for c in ("sjis", "euc", "jis", "utf8")]
    groups += [("half-width katakana", lambda r: r["halfwidth"] == "1"),
               ("Windows extras", lambda r: r["extras"] == "1")]
    print("| pages | count | " + " | ".join(name for name, _ in detectors) + " |")
    print("|---|---:|" + "---:|" * len(detectors))
    for label, test in groups:
        chosen = [r for r in rows if test(r)]
        if not chosen:
            continue
        cells = []
        for name, _ in detectors:
            right = sum(1 for r in chosen if found[name].get(r["file"]) == r["code"])
            cells.append(f"{right} ({100.0 * right / len(chosen):.1f}%)")
        print(f"| {label} | {len(chosen)} | " + " | ".join(cells) + " |")
    for name, _ in detectors:
        wrong = [f"{r['file']}={found[name].get(r['file'])}" for r in rows
                 if found[name].get(r["file"]) != r["code"]]
        print(f"\n{name} wrong on {len(wrong)}: " + " ".join(wrong[:40]) + (" ..." if len(wrong) > 40 else ""))


main()
