#!/usr/bin/python3
"""Converts a tree of Japanese HTML pages into text on a Dask cluster.

    /usr/bin/python3 examples/dask_convert.py SRC OUT [--scheduler ADDRESS]

The outputs are those of `velmara-cli --run SRC --out-dir OUT --subdirs --copy-tree` (with the
same settings): the names come from velmara.plan, made once here, and the workers read the
sources and write the outputs through the file system every one of them sees. One task converts
one batch of files. A file that fails is reported with its path and counted; the others go on.
Without --scheduler the cluster is a LocalCluster of worker processes on this machine.

The module velmara must be importable on every worker (PYTHONPATH=build/release/python, or
installed with `cmake --install BUILD --component python`).
"""

import argparse
import os
import sys
import tempfile
import time

import velmara

# The conversion settings this script passes on, with their command-line spellings.
SETTING_FLAGS = {
    "html": "--html", "entities": "--entities", "time_mode": "--time-mode",
    "euc": "--euc", "jis": "--jis", "strip_trailing_blanks": "--strip-trailing-blanks",
    "indent": "--indent", "number": "--number",
}
CHOICE_FLAGS = {
    "input_code": "--input-code", "output_code": "--output-code", "line_ends": "--line-ends",
    "unmappable": "--unmappable",
}


def convert_batch(pairs, settings, mode):
    """Converts each (source, output) of one batch; returns the counts and the failures.

    An output is written beside its name and renamed onto it when whole, so that no cut output
    is ever left under the name; it gets the permission bits `mode`."""
    converted, bytes_in, bytes_out, failures = 0, 0, 0, []
    for source, output in pairs:
        try:
            with open(source, "rb") as f:
                data = f.read()
            text = velmara.convert(data, **settings)
            directory = os.path.dirname(output)
            os.makedirs(directory, exist_ok=True)
            fd, pending = tempfile.mkstemp(dir=directory, prefix=".velmara-")
            try:
                with os.fdopen(fd, "wb") as f:
                    f.write(text)
                os.chmod(pending, mode)
                os.replace(pending, output)
            except BaseException:
                os.unlink(pending)
                raise
        except Exception as failure:  # one file's failure never ends the batch
            failures.append((source, f"{type(failure).__name__}: {failure}"))
            continue
        converted += 1
        bytes_in += len(data)
        bytes_out += len(text)
    return converted, bytes_in, bytes_out, failures


def output_mode():
    """The bits a new file gets here: 0666 without the umask's."""
    mask = os.umask(0)
    os.umask(mask)
    return 0o666 & ~mask


def batches(pairs, size):
    return [pairs[i:i + size] for i in range(0, len(pairs), size)]


def parse_arguments(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("src", help="the tree of pages")
    parser.add_argument("out", help="the output directory (the tree is rebuilt below it)")
    parser.add_argument("--scheduler", metavar="ADDRESS",
                        help="the scheduler of a running cluster (tcp://HOST:PORT); "
                             "default: a LocalCluster on this machine")
    parser.add_argument("--local-workers", type=int, default=os.cpu_count(), metavar="N",
                        help="the LocalCluster's worker processes (default: one per core)")
    parser.add_argument("--batch", type=int, default=64, metavar="N",
                        help="files per task (default: 64)")
    parser.add_argument("--pattern", help="the file pattern (default: *.htm)")
    parser.add_argument("--ext", help="the outputs' extension (default: TXT)")
    parser.add_argument("--keep-names", action="store_true",
                        help="output names keep the source's name and case")
    parser.add_argument("--profile", help="a profile the settings come from, as velmara-cli's")
    for name, flag in SETTING_FLAGS.items():
        parser.add_argument(flag, dest=name, action="store_true")
    for name, flag in CHOICE_FLAGS.items():
        parser.add_argument(flag, dest=name, metavar="VALUE")
    arguments = parser.parse_args(argv)
    if arguments.batch < 1 or arguments.local_workers < 1:
        parser.error("--batch and --local-workers need a number from 1")
    return arguments


def main(argv):
    arguments = parse_arguments(argv)
    settings = {name: True for name in SETTING_FLAGS if getattr(arguments, name)}
    settings.update({name: getattr(arguments, name) for name in CHOICE_FLAGS
                     if getattr(arguments, name) is not None})
    naming = {"subdirs": True, "copy_tree": True}
    for name in ("pattern", "ext", "profile"):
        if getattr(arguments, name) is not None:
            naming[name] = getattr(arguments, name)
    if arguments.keep_names:
        naming["keep_names"] = True

    # Imported here, so that --help and a wrong argument need no Dask.
    from dask.distributed import Client, LocalCluster, as_completed

    start = time.monotonic()
    try:
        pairs = velmara.plan(arguments.src, arguments.out, **naming, **settings)
    except (OSError, TypeError, ValueError) as error:
        print(f"dask_convert: {error}", file=sys.stderr)
        return 2

    cluster = None
    if arguments.scheduler:
        client = Client(arguments.scheduler, timeout=30)
    else:
        cluster = LocalCluster(n_workers=arguments.local_workers, threads_per_worker=1,
                               processes=True, dashboard_address=None)
        client = Client(cluster)
    converted = failed = bytes_in = bytes_out = 0
    try:
        submitted = time.monotonic()
        futures = client.map(convert_batch, batches(pairs, arguments.batch), settings=settings,
                             mode=output_mode(), pure=False)
        for future in as_completed(futures):
            done, read, written, failures = future.result()
            converted += done
            bytes_in += read
            bytes_out += written
            for source, message in failures:
                print(f"dask_convert: {source}: {message}", file=sys.stderr)
                failed += 1
        tasks = time.monotonic() - submitted
    finally:
        client.close()
        if cluster is not None:
            cluster.close()
    # The whole run from the plan on, and the tasks alone (from the first handed out to the
    # last result), which is what more workers shorten.
    seconds = time.monotonic() - start
    rate = converted / tasks if tasks > 0 else 0.0
    print(f"dask_convert: {converted} converted, {failed} failed; {bytes_in} bytes in, "
          f"{bytes_out} bytes out; {seconds:.2f} s; tasks {tasks:.2f} s, {rate:.0f} files/s",
          file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
