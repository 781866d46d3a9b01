#!/usr/bin/python3
"""The layout bench's counters (bench/layout/layout.py) on small outputs made by hand.

    /usr/bin/python3 tests/bench/test_layout_counters.py

No converter runs: each case gives an output and the figure a reader of it counts. The cases
that read a page need Debian's python3-html5lib and are skipped without it.
"""
import os
import sys
import unittest

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "bench", "layout"))
import layout  # noqa: E402

try:
    __import__("html5lib")
    HAS_HTML5LIB = True
except ImportError:
    HAS_HTML5LIB = False


class BlankLines(unittest.TestCase):
    def test_blank_only_lines_and_runs(self):
        cases = [  # (output, blank-only lines, runs of two or more blank lines)
            ("a\nb\n", 0, 0),
            ("a\n\nb\n", 0, 0),
            ("a\n  \n\n\nb\n\t\n\nc\n", 2, 2),
            ("a\n\n\n", 0, 1),          # a run at the end counts too
            ("\u3000\n", 0, 0),         # an ideographic space is text here
            ("a\n \n", 1, 0),
        ]
        for text, blank_only, runs in cases:
            lines = layout.lines_of(text)
            self.assertEqual(layout.blank_only_lines(lines), blank_only, repr(text))
            self.assertEqual(layout.blank_runs(lines), runs, repr(text))


class PreLines(unittest.TestCase):
    def kept(self, blocks, text):
        return layout.pre_lines_kept(blocks, layout.lines_of(text))[0]

    def test_lines_are_found_in_their_block_order(self):
        block = [["$ ls", "foo", "", "  bar"]]
        cases = [  # (output, lines kept)
            ("$ ls\nfoo\n\n  bar\n", 4),
            ("intro\n\n    $ ls\n    foo\n\n      bar\n", 4),  # the whole block indented
            ("$ ls foo\n\n  bar\n", 1),    # the first line glued to the second
            ("$ ls\nfoo\n\nbar\n", 3),     # a line's own blanks lost
            ("$ ls\n  foo\n\n  bar\n", 2),  # one line indented unlike the others
            ("    $ ls\nfoo bar\n\n  bar\n", 1),  # after a miss, at another indentation
            ("  bar\n$ ls\nfoo\n", 2),     # found only after the line before it
            ("", 0),
        ]
        for text, kept in cases:
            self.assertEqual(self.kept(block, text), kept, repr(text))

    def test_tabs_count_as_the_columns_they_reach(self):
        self.assertEqual(self.kept([[layout.expand_tabs("all:\tx")]], "all:    x\n"), 1)
        self.assertEqual(self.kept([[layout.expand_tabs("漢字\tx")]], "漢字    x\n"), 1)


class WideLines(unittest.TestCase):
    def test_only_lines_a_wrap_could_break(self):
        pres = [["x = 1  " * 8]]
        cases = [  # (line, counted)
            ("あ" * 20, False),
            ("あ" * 21, True),
            ("ｱ" * 41, True),                       # half-width katakana: one column each
            ("ｱ" * 40, False),
            ("あ" * 20 + "。」", False),            # hung at the end
            ("あ" * 20 + "。x", True),
            ("see https://example.com/" + "a" * 30, False),  # one word wider than 40
            ("word " * 9, True),
            ("    " + "x = 1  " * 8, False),       # a <pre> line, indented
            ("品名\t" + "あ" * 20, False),          # a table row
        ]
        for line, counted in cases:
            self.assertEqual(layout.wide_lines([line], pres) == [line], counted, repr(line))


class Alts(unittest.TestCase):
    def test_each_alt_after_the_one_before(self):
        cases = [  # (alts, output, kept)
            (["ロゴ"], "[ロゴ]\n", 1),
            (["会社 のロゴ"], "[会社の\nロゴ]\n", 1),  # white space aside
            (["A", "B"], "B A\n", 1),
            (["A", "A"], "A\n", 1),
            (["A"], "", 0),
        ]
        for alts, text, kept in cases:
            self.assertEqual(layout.alts_kept(alts, text)[0], kept, repr((alts, text)))


@unittest.skipUnless(HAS_HTML5LIB, "python3-html5lib is not installed")
class ReadPage(unittest.TestCase):
    def test_pre_text_and_alts(self):
        pres, alts, _ = layout.oracle(
            "<p><img alt=' ロゴ '><img alt=''><img src=x><pre>\n$ ls\n\n\tfoo\n</pre>"
            "<pre>\n\nx</pre>")
        self.assertEqual(pres, [["$ ls", "", "        foo"], ["", "x"]])
        self.assertEqual(alts, ["ロゴ"])

    def test_breaks_inside_a_run_of_text_only(self):
        _, _, runs = layout.oracle(
            "<ul><li>一つ目</li><li>二つ目</li></ul><p>あいうえお。かきくけこ（さしす）たち"
            "つ</p><p>ｱｲｳ｡ｴｵ</p><p>前の段落</p><p>」で始まる段落</p><pre>\n」\n</pre>"
            "<p>友達に<q>また来てね</q>と<img alt='桜の写真'>です</p>")
        cases = [  # (output, breaks)
            ("・一つ目\n・二つ目\n", 0),                 # list marks at a block's start
            ("あいうえお\n。かきくけこ\n", 1),
            ("あいうえお。\nかきくけこ\n", 0),
            ("あいうえお。かきくけこ（\nさしす）たちつ\n", 1),
            ("あいうえお。かきくけこ（さしす\n）たちつ\n", 1),
            ("ｱｲｳ\n｡ｴｵ\n", 1),                          # half-width forms
            ("前の段落\n」で始まる段落\n", 0),           # a new paragraph
            ("」で始まる段落\n」\n", 0),                 # <pre> text
            ("あいうえお\n\n。かきくけこ\n", 0),          # a blank line between
            ("友達に「\nまた来てね」と\n", 1),           # the quotes of a <q>
            ("友達に「また来てね\n」と[桜の写真]です\n", 1),
            ("と[桜の写真\n]です\n", 1),                # inside an alt text in place
            ("と[桜の\n写真]です\n", 0),
        ]
        for text, breaks in cases:
            self.assertEqual(len(layout.kinsoku_breaks(runs, layout.lines_of(text))), breaks,
                             repr(text))


if __name__ == "__main__":
    unittest.main()
