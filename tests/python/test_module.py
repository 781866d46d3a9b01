"""The module velmara against velmara-cli: the same bytes for the same settings, the same input
code found, the same run plan; errors as Python exceptions naming what was wrong."""

import os
import subprocess
import sys
import tempfile
import threading
import unittest
import warnings

import velmara
from velmara_test_support import (CLI, SOURCE_DIR, TIMEOUT, fixture_pages, read_tree, run_cli,
                                  write_tree)

# (keywords, the command line's flags for the same settings)
MODES = [
    ({}, []),
    ({"entities": True}, ["--entities"]),
    ({"html": True}, ["--html"]),
    ({"html": True, "wrap": 40, "tables": "aligned", "list_mark": "*"},
     ["--html", "--wrap", "40", "--tables", "aligned", "--list-mark", "*"]),
    ({"html": True, "output_code": "utf8", "line_ends": "lf"},
     ["--html", "--output-code", "utf8", "--line-ends", "lf"]),
    ({"input_code": "auto", "html": True, "unmappable": "reference"},
     ["--input-code", "auto", "--html", "--unmappable", "reference"]),
    ({"input_code": "auto", "entities": True, "unmappable": "question"},
     ["--input-code", "auto", "--entities", "--unmappable", "question"]),
    ({"input_code": "utf8", "output_code": "utf8"}, ["--input-code", "utf8", "--output-code", "utf8"]),
    ({"indent": True, "number": True, "indent_cols": 4, "squeeze_blank_lines": 1,
      "strip_trailing_blanks": True},
     ["--indent", "--number", "--indent-cols", "4", "--squeeze-blank-lines=1",
      "--strip-trailing-blanks"]),
    ({"squeeze_blank_lines": True}, ["--squeeze-blank-lines"]),
    ({"english": 20, "time_mode": True}, ["--english", "20", "--time-mode"]),
    ({"euc": True}, ["--euc"]),
    ({"jis": True, "time_mode": True}, ["--jis", "--time-mode"]),
    ({"input_code": "euc", "euc": False}, ["--input-code", "euc"]),
]


class ConvertTest(unittest.TestCase):
    def test_every_mode_gives_the_command_lines_bytes(self):
        pages = fixture_pages()
        for keywords, flags in MODES:
            for name, page in pages:
                with self.subTest(page=name, flags=flags):
                    expected = run_cli(flags + ["-"], data=page).stdout
                    self.assertEqual(velmara.convert(page, **keywords), expected)

    def test_replacements_give_what_a_replacement_group_gives(self):
        page = b"<html><body><h1>Title</h1><hr><p>one<b>two</b></p><br></body></html>\r\n"
        with tempfile.TemporaryDirectory() as tmp:
            profile = os.path.join(tmp, "groups.ini")
            with open(profile, "wb") as f:
                f.write(b"[Mine]\r\n<H1>=[[\r\n</H1>=]]\\n\r\n<HR>=----\\n\r\n"
                        b"<B>=*\r\n</B>=*\r\n")
            expected = subprocess.run(
                [CLI, "--profile", profile, "--replace=Mine", "-"], input=page,
                capture_output=True, timeout=TIMEOUT, check=True).stdout
        got = velmara.convert(page, replacements=[
            ("<H1>", "[["), ("</H1>", b"]]\n"), ("<HR>", "----\n"), ("<B>", "*"),
            ("</B>", "*")])
        self.assertEqual(got, expected)
        self.assertNotEqual(got, velmara.convert(page))

    def test_bytes_like_inputs_convert_alike(self):
        page = fixture_pages()[0][1]
        expected = velmara.convert(page, html=True)
        self.assertEqual(velmara.convert(bytearray(page), html=True), expected)
        self.assertEqual(velmara.convert(memoryview(page), html=True), expected)
        # A memoryview with strides is read as bytes() reads it.
        self.assertEqual(velmara.convert(memoryview(page)[::2], html=True),
                         velmara.convert(page[::2], html=True))
        self.assertEqual(velmara.detect(bytearray(page)), velmara.detect(page))

    def test_threads_give_the_bytes_of_one_thread(self):
        # Pages large enough that the conversions overlap while the lock is let go.
        pages = [(page * 200, keywords) for _, page in fixture_pages()[:4]
                 for keywords, _ in MODES[:3]]
        expected = [velmara.convert(page, **keywords) for page, keywords in pages]
        results = [[None] * len(pages) for _ in range(4)]

        def work(slot):
            for i, (page, keywords) in enumerate(pages):
                results[slot][i] = velmara.convert(page, **keywords)

        threads = [threading.Thread(target=work, args=(slot,)) for slot in range(4)]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join(TIMEOUT)
        for slot in range(4):
            self.assertEqual(results[slot], expected)


class DetectTest(unittest.TestCase):
    def test_the_code_found_is_the_one_the_command_line_names(self):
        for name, page in fixture_pages() + [("ascii", b"<p>plain</p>\n"), ("empty", b"")]:
            with self.subTest(page=name):
                said = run_cli(["-v", "--input-code", "auto", "-"], data=page).stderr.decode()
                self.assertEqual(said, f"velmara-cli: standard input: {velmara.detect(page)}\n")

    def test_written_codes_are_found(self):
        expected = {"sjis": "Shift-JIS", "euc": "EUC-JP", "jis": "JIS", "utf8": "UTF-8",
                    "utf16le": "UTF-16LE", "utf16be": "UTF-16BE"}
        from velmara_test_support import coded_pages
        for name, page in coded_pages():
            if name in expected:
                with self.subTest(code=name):
                    self.assertEqual(velmara.detect(page), expected[name])


class BadInputTest(unittest.TestCase):
    def test_wrong_calls_raise_naming_what_is_wrong(self):
        cases = [
            (lambda: velmara.convert("text"), TypeError, "data must be bytes, not str"),
            (lambda: velmara.detect(5), TypeError, "data must be bytes, not int"),
            (lambda: velmara.convert(b"", colour=True), TypeError, "'colour'"),
            (lambda: velmara.convert(b"", subdirs=True), TypeError, "'subdirs'"),
            (lambda: velmara.convert(b"", html=1), TypeError, "html must be bool, not int"),
            (lambda: velmara.convert(b"", indent_cols="4"), TypeError, "indent_cols must be int"),
            (lambda: velmara.convert(b"", english=True), TypeError, "english must be int"),
            (lambda: velmara.convert(b"", input_code=8), TypeError, "input_code must be str"),
            (lambda: velmara.convert(b"", input_code="latin1"), ValueError,
             "input_code must be 'auto', 'sjis', 'euc', 'jis' or 'utf8', not 'latin1'"),
            (lambda: velmara.convert(b"", output_code="euc"), ValueError, "output_code"),
            (lambda: velmara.convert(b"", line_ends="cr"), ValueError, "line_ends"),
            (lambda: velmara.convert(b"", unmappable="drop"), ValueError, "unmappable"),
            (lambda: velmara.convert(b"", english=0), ValueError, "english must be from 1"),
            (lambda: velmara.convert(b"", indent_cols=2**40), ValueError, "indent_cols"),
            (lambda: velmara.convert(b"", replacements="<BR>"), TypeError, "replacements"),
            (lambda: velmara.convert(b"", replacements=[("<BR>",)]), TypeError, "replacements"),
            (lambda: velmara.convert(b"", replacements=[("<BR>", "😀")]), ValueError,
             "Shift-JIS"),
            (lambda: velmara.convert(b"", tables="grid"), ValueError, "tables"),
            (lambda: velmara.convert(b"", wrap=-1), ValueError, "wrap"),
            (lambda: velmara.convert(b"", list_mark=3), TypeError, "list_mark"),
            (lambda: velmara.convert(b"", list_mark="😀"), ValueError, "Shift-JIS"),
            (lambda: velmara.plan(SOURCE_DIR, "/tmp/x", recurse=True), TypeError, "'recurse'"),
            (lambda: velmara.plan(SOURCE_DIR, "/tmp/x", html="yes"), TypeError, "html must be"),
            (lambda: velmara.plan(SOURCE_DIR, "/tmp/x", collisions="rename"), ValueError,
             "collisions"),
            (lambda: velmara.plan(SOURCE_DIR, "/tmp/x", ext="t.xt"), ValueError, "ext"),
            (lambda: velmara.plan(SOURCE_DIR, "/tmp/x", mmddyy=True), ValueError, "time_mode"),
            (lambda: velmara.plan(SOURCE_DIR, "/tmp/x", update=True, collisions="number"),
             ValueError, "collisions='number'"),
            (lambda: velmara.plan(os.path.join(SOURCE_DIR, "no-such-dir"), "/tmp/x"),
             FileNotFoundError, "no-such-dir"),
            (lambda: velmara.plan(os.path.join(SOURCE_DIR, "README.md"), "/tmp/x"),
             NotADirectoryError, "README.md"),
        ]
        for call, kind, words in cases:
            with self.subTest(expected=words):
                with self.assertRaises(kind) as caught:
                    call()
                self.assertIn(words, str(caught.exception))


def dry_run_pairs(source, out, flags, tmp):
    result = run_cli(["--dry-run", "-q", "--run", source, "--out-dir", out] + flags, tmp=tmp)
    lines = result.stdout.decode().splitlines()
    return [tuple(line.split(" -> ")) for line in lines]


# A tree with names the naming treats apart: cases, several dots, a shared first part, nested
# directories, a file the pattern leaves out.
TREE = {
    "index.htm": b"<p>top</p>",
    "Mixed.Case.htm": b"<p>mixed</p>",
    "blog.site.com.atom.htm": b"<p>atom</p>",
    "blog.site.com.htm": b"<p>blog</p>",
    "blog.htm": b"<p>short</p>",
    "notes.txt": b"not a page",
    "sub/page.htm": b"<p>sub</p>",
    "sub/deeper/page.htm": b"<p>deeper</p>",
    "Other/PAGE.htm": b"<p>other</p>",
}

# (keywords, flags)
PLAN_MODES = [
    ({}, []),
    ({"subdirs": True}, ["--subdirs"]),
    ({"subdirs": True, "copy_tree": True}, ["--subdirs", "--copy-tree"]),
    ({"subdirs": True, "copy_tree": True, "keep_names": True, "ext": "txt"},
     ["--subdirs", "--copy-tree", "--keep-names", "--ext", "txt"]),
    ({"subdirs": True, "keep_names": True}, ["--subdirs", "--keep-names"]),
    ({"subdirs": True, "collisions": "overwrite"}, ["--subdirs", "--collisions", "overwrite"]),
    ({"subdirs": True, "collisions": "ask"}, ["--subdirs", "--collisions", "ask"]),
    ({"pattern": "*.txt", "ext": "OUT"}, ["--pattern", "*.txt", "--ext", "OUT"]),
    ({"subdirs": True, "copy_tree": True, "update": True},
     ["--subdirs", "--copy-tree", "--update"]),
]


class PlanTest(unittest.TestCase):
    def test_the_plan_is_the_dry_runs(self):
        for taken in (False, True):
            for keywords, flags in PLAN_MODES:
                with self.subTest(flags=flags, outputs_there=taken), \
                        tempfile.TemporaryDirectory() as tmp:
                    source, out = os.path.join(tmp, "src"), os.path.join(tmp, "out")
                    write_tree(source, TREE)
                    os.makedirs(out)
                    if taken:
                        # Outputs of an earlier run, so that names collide.
                        run_cli(["-q", "--run", source, "--out-dir", out] + flags, tmp=tmp)
                    expected = dry_run_pairs(source, out, flags, tmp)
                    got = velmara.plan(source, out, **keywords)
                    self.assertEqual(got, expected)
                    self.assertTrue(got or keywords.get("update"))

    def test_the_plan_writes_nothing_and_takes_paths_of_every_kind(self):
        with tempfile.TemporaryDirectory() as tmp:
            source = os.path.join(tmp, "src")
            write_tree(source, TREE)
            before = read_tree(tmp)
            relative_out = os.path.relpath(os.path.join(tmp, "out"))
            by_str = velmara.plan(source, relative_out, subdirs=True, copy_tree=True)
            by_bytes = velmara.plan(os.fsencode(source), os.fsencode(relative_out),
                                    subdirs=True, copy_tree=True)
            import pathlib
            by_path = velmara.plan(pathlib.Path(source), pathlib.Path(relative_out),
                                   subdirs=True, copy_tree=True)
            self.assertEqual(by_str, by_bytes)
            self.assertEqual(by_str, by_path)
            self.assertEqual(read_tree(tmp), before)
            self.assertFalse(os.path.exists(os.path.join(tmp, "out")))
            self.assertEqual(by_str, dry_run_pairs(source, relative_out,
                                                   ["--subdirs", "--copy-tree"], tmp))

    def test_a_profile_gives_its_settings_under_the_keywords(self):
        with tempfile.TemporaryDirectory() as tmp:
            source, out = os.path.join(tmp, "src"), os.path.join(tmp, "out")
            write_tree(source, TREE)
            profile = os.path.join(tmp, "mine.ini")
            with open(profile, "wb") as f:
                f.write(b"[Regist]\r\nSubDir=1\r\nExt=DOC\r\n")
            expected = subprocess.run(
                [CLI, "--profile", profile, "--dry-run", "-q", "--run", source, "--out-dir", out,
                 "--copy-tree"], capture_output=True, timeout=TIMEOUT, check=True).stdout
            got = velmara.plan(source, out, profile=profile, copy_tree=True)
            self.assertEqual([" -> ".join(pair) for pair in got], expected.decode().splitlines())
            self.assertTrue(all(output.endswith(".DOC") for _, output in got))

    def test_a_run_the_command_line_refuses_is_a_value_error(self):
        with tempfile.TemporaryDirectory() as tmp:
            source = os.path.join(tmp, "src")
            write_tree(source, TREE)
            profile = os.path.join(tmp, "partial.ini")
            with open(profile, "wb") as f:
                f.write(b"[Regist]\r\nPartial=1\r\n")
            refused = subprocess.run([CLI, "--profile", profile, "--dry-run", "-q", "--run",
                                      source], capture_output=True, timeout=TIMEOUT)
            self.assertEqual(refused.returncode, 2)
            with self.assertRaises(ValueError) as caught:
                velmara.plan(source, os.path.join(tmp, "out"), profile=profile)
            self.assertIn("Partial", str(caught.exception))

    def test_an_unlisted_directory_is_a_warning_naming_it(self):
        if os.geteuid() == 0:
            self.skipTest("root lists every directory")
        with tempfile.TemporaryDirectory() as tmp:
            source = os.path.join(tmp, "src")
            write_tree(source, TREE)
            locked = os.path.join(source, "sub")
            os.chmod(locked, 0)
            try:
                with warnings.catch_warnings(record=True) as said:
                    warnings.simplefilter("always")
                    velmara.plan(source, os.path.join(tmp, "out"), subdirs=True)
            finally:
                os.chmod(locked, 0o755)
            self.assertTrue(any(locked in str(w.message) for w in said))


class InstallTest(unittest.TestCase):
    def test_the_installed_module_imports_and_converts(self):
        build = os.environ["VELMARA_BUILD_DIR"]
        with tempfile.TemporaryDirectory() as prefix:
            subprocess.run(["cmake", "--install", build, "--component", "python", "--prefix",
                            prefix], capture_output=True, timeout=TIMEOUT, check=True)
            version = f"python{sys.version_info.major}.{sys.version_info.minor}"
            place = os.path.join(prefix, "lib", version, "dist-packages")
            env = dict(os.environ, PYTHONPATH=place)
            page = fixture_pages()[0][1]
            result = subprocess.run(
                [sys.executable, "-c", "import sys, velmara; print(velmara.__file__); "
                 "sys.stdout.flush(); sys.stdout.buffer.write(velmara.convert(sys.stdin.buffer."
                 "read(), html=True))"], input=page, capture_output=True, env=env,
                timeout=TIMEOUT, check=True)
            where, _, converted = result.stdout.partition(b"\n")
            self.assertTrue(where.decode().startswith(place))
            self.assertEqual(converted, run_cli(["--html", "-"], data=page).stdout)


if __name__ == "__main__":
    unittest.main()
