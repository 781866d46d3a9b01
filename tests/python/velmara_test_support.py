"""What the module's tests share: the command line to compare with, run without a profile, and
the fixture pages of the repository."""

import os
import subprocess
import tempfile

CLI = os.environ["VELMARA_CLI"]
SOURCE_DIR = os.environ["VELMARA_SOURCE_DIR"]
TIMEOUT = 30


def no_profile(tmp):
    """A profile path that names no file: the command line then goes by the defaults, as the
    module does."""
    return os.path.join(tmp, "absent.ini")


def run_cli(args, data=None, tmp=None, check=True):
    with tempfile.TemporaryDirectory() as own:
        profile = no_profile(tmp or own)
        result = subprocess.run([CLI, "--profile", profile, "--quiet-profile", *args],
                                input=data, capture_output=True, timeout=TIMEOUT)
    if check and result.returncode != 0:
        raise AssertionError(f"velmara-cli {args} failed: {result.stderr!r}")
    return result


def fixture_pages():
    """(name, bytes) of the repository's test pages and sample site, and of pages written here
    in each code the engine reads."""
    pages = []
    data_dir = os.path.join(SOURCE_DIR, "tests", "data")
    for name in sorted(os.listdir(data_dir)):
        if name.endswith(".html"):
            with open(os.path.join(data_dir, name), "rb") as f:
                pages.append((name, f.read()))
    with open(os.path.join(SOURCE_DIR, "examples", "site", "index.htm"), "rb") as f:
        pages.append(("index.htm", f.read()))
    for code, body in coded_pages():
        pages.append((code, body))
    return pages


PAGE_TEXT = ("<html><head><title>日本語のページ</title></head><body>\n"
             "<h1>見出し &amp; 記号 &copy; &#x2460;</h1>\n<ul><li>一つ目<li>二つ目</ul>\n"
             "<ol><li>番号つき<li>もう一つ</ol>\n<p>Some English words to wrap at a narrow "
             "column, and more words after them.</p>\n\n\n\n<p>終わり。</p>\n"
             "<script>var x = 1;</script></body></html>\n")


def coded_pages():
    """The page above in Shift-JIS, EUC-JP, JIS, UTF-8, UTF-16 with its byte-order marks, and
    a UTF-8 page with a character Shift-JIS cannot hold."""
    return [
        ("sjis", PAGE_TEXT.encode("cp932")),
        ("euc", PAGE_TEXT.encode("euc_jp")),
        ("jis", PAGE_TEXT.encode("iso2022_jp")),
        ("utf8", PAGE_TEXT.encode("utf-8")),
        ("utf16le", b"\xff\xfe" + PAGE_TEXT.encode("utf-16-le")),
        ("utf16be", b"\xfe\xff" + PAGE_TEXT.encode("utf-16-be")),
        ("utf8-unmappable", (PAGE_TEXT + "<p>顔 😀 &#x1F600; ♞</p>\n").encode("utf-8")),
    ]


def write_tree(root, files):
    """Writes {relative path: bytes} below root."""
    for relative, data in files.items():
        path = os.path.join(root, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)


def read_tree(root):
    """{relative path: bytes} of every file below root."""
    found = {}
    for dirpath, _, names in os.walk(root):
        for name in names:
            path = os.path.join(dirpath, name)
            with open(path, "rb") as f:
                found[os.path.relpath(path, root)] = f.read()
    return found
