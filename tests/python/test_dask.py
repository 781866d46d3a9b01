"""examples/dask_convert.py on a cluster of separate processes: a scheduler and two workers on
127.0.0.1, as on many machines. Every output must be velmara-cli's, byte for byte; a file that
fails is reported with its path and counted while the others go on."""

import os
import re
import signal
import socket
import subprocess
import sys
import tempfile
import time
import unittest

from velmara_test_support import (SOURCE_DIR, TIMEOUT, coded_pages, fixture_pages, read_tree,
                                  run_cli, write_tree)

EXAMPLE = os.path.join(SOURCE_DIR, "examples", "dask_convert.py")


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def source_tree():
    """The fixture pages at several depths, with names that collide once shortened."""
    pages = dict(fixture_pages())
    files = {}
    for i, (name, page) in enumerate(sorted(pages.items())):
        files[f"{['', 'sub/', 'sub/deeper/', 'Other/'][i % 4]}{name}.htm"] = page
    files["blog.site.com.htm"] = pages["sjis"]
    files["blog.htm"] = pages["euc"]
    files["sub/page.htm"] = coded_pages()[0][1]
    return files


class Cluster:
    """A dask-scheduler and two dask-worker processes, each in a session of its own so that
    stopping it ends its children too."""

    def __init__(self, tmp):
        self.tmp = tmp
        self.address = f"tcp://127.0.0.1:{free_port()}"
        self.processes = []
        self.log = open(os.path.join(tmp, "cluster.log"), "wb")
        self.start(["dask-scheduler", "--host", "127.0.0.1", "--port",
                    self.address.rsplit(":", 1)[1], "--no-dashboard"])
        for i in range(2):
            self.start(["dask-worker", self.address, "--nworkers", "1", "--nthreads", "1",
                        "--no-dashboard", "--host", "127.0.0.1", "--name", f"worker-{i}",
                        "--local-directory", os.path.join(tmp, f"worker-{i}")])

    def start(self, command):
        self.processes.append(subprocess.Popen(command, stdout=self.log, stderr=self.log,
                                               stdin=subprocess.DEVNULL, cwd=self.tmp,
                                               start_new_session=True))

    def wait_for_workers(self):
        from distributed import Client
        with Client(self.address, timeout=20) as client:
            client.wait_for_workers(2, timeout=30)

    def stop(self):
        for process in self.processes:
            if process.poll() is None:
                os.killpg(process.pid, signal.SIGTERM)
        deadline = time.monotonic() + 10
        for process in self.processes:
            try:
                process.wait(max(0.1, deadline - time.monotonic()))
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
                process.wait(5)
        self.log.close()


class DaskConvertTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        try:
            import distributed  # noqa: F401
        except ImportError:
            raise unittest.SkipTest("no python3-distributed")
        cls.tmp = tempfile.TemporaryDirectory()
        cls.cluster = Cluster(cls.tmp.name)
        try:
            cls.cluster.wait_for_workers()
        except BaseException:
            cls.cluster.stop()
            cls.tmp.cleanup()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.cluster.stop()
        cls.tmp.cleanup()

    def convert_both_ways(self, flags, prepare=lambda out: None):
        """The tree converted by the example on the cluster and by velmara-cli, each into an
        output directory of its own that `prepare` has set up; both results and trees."""
        work = tempfile.mkdtemp(dir=self.tmp.name)
        source = os.path.join(work, "src")
        write_tree(source, source_tree())
        by_dask, by_cli = os.path.join(work, "dask"), os.path.join(work, "cli")
        for out in (by_dask, by_cli):
            os.makedirs(out)
            prepare(out)
        dask = subprocess.run([sys.executable, EXAMPLE, source, by_dask, "--scheduler",
                               self.cluster.address, "--batch", "3"] + flags,
                              capture_output=True, timeout=TIMEOUT * 2)
        cli = run_cli(["-q", "--run", source, "--out-dir", by_cli, "--subdirs", "--copy-tree"]
                      + flags, check=False)
        return dask, cli, read_tree(by_dask), read_tree(by_cli), source

    def test_the_outputs_are_the_command_lines(self):
        for flags in ([], ["--html", "--input-code", "auto", "--output-code", "utf8"],
                      ["--entities", "--keep-names", "--ext", "txt"]):
            with self.subTest(flags=flags):
                dask, cli, got, expected, _ = self.convert_both_ways(flags)
                self.assertEqual(dask.returncode, 0, dask.stderr)
                self.assertEqual(cli.returncode, 0, cli.stderr)
                self.assertEqual(sorted(got), sorted(expected))
                self.assertEqual(got, expected)
                self.assertEqual(len(got), len(source_tree()))
                self.assertIn(f"{len(got)} converted, 0 failed", dask.stderr.decode())

    def test_a_file_that_fails_is_reported_and_the_others_go_on(self):
        def block_sub(out):
            # A file where the outputs of sub/ need their directory.
            with open(os.path.join(out, "sub"), "wb") as f:
                f.write(b"in the way")

        dask, cli, got, expected, source = self.convert_both_ways([], block_sub)
        under_sub = [name for name in source_tree() if name.startswith("sub/")]
        said = dask.stderr.decode()
        self.assertEqual(dask.returncode, 1, said)
        self.assertEqual(cli.returncode, 1)
        for name in under_sub:
            self.assertIn(os.path.join(source, name) + ": ", said)
        counts = re.search(r"(\d+) converted, (\d+) failed", said)
        self.assertEqual(int(counts.group(2)), len(under_sub))
        self.assertEqual(int(counts.group(1)), len(source_tree()) - len(under_sub))
        self.assertEqual(got, expected)


if __name__ == "__main__":
    unittest.main()
