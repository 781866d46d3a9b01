#!/usr/bin/env bash
# Files per second of examples/dask_convert.py on a local Dask cluster of 1, 2 and 4 workers
# (separate dask-scheduler and dask-worker processes on 127.0.0.1, one thread each), over a
# generated tree, next to velmara-cli --run over the same tree. docs/scale.md holds the figures.
#
#   bash bench/dask-scale.sh [--build DIR] [--files N] [--dirs N] [--workers "1 2 4"] [--reps N]
#
# The build (default build/release) must hold the module (build/release/python) and
# velmara-corpus. Every process started here is ended when the script ends.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/release files=4000 dirs=40 workers="1 2 4" reps=3
while [ $# -gt 0 ]; do
  case $1 in
    --build) build=$2; shift 2 ;;
    --files) files=$2; shift 2 ;;
    --dirs) dirs=$2; shift 2 ;;
    --workers) workers=$2; shift 2 ;;
    --reps) reps=$2; shift 2 ;;
    *) echo "usage: $0 [--build DIR] [--files N] [--dirs N] [--workers LIST] [--reps N]" >&2; exit 2 ;;
  esac
done
export PYTHONPATH="$PWD/$build/python"
python=/usr/bin/python3
work=$(mktemp -d)
pids=()
stop_cluster() {
  local pid
  for pid in "${pids[@]}"; do kill -TERM -- "-$pid" 2> /dev/null || true; done
  for pid in "${pids[@]}"; do
    for _ in $(seq 50); do kill -0 "$pid" 2> /dev/null || break; sleep 0.1; done
    kill -KILL -- "-$pid" 2> /dev/null || true
  done
  pids=()
}
trap 'stop_cluster; rm -rf "$work"' EXIT

"$build/bench/velmara-corpus" tree "$work/src" "$files" "$dirs" > /dev/null
bytes=$(du -sb "$work/src" | cut -f1)
echo "tree: $files files in $dirs directories, $bytes bytes"

seconds() { "$python" -c 'import time; print(time.monotonic())'; }
best_cli=
for _ in $(seq "$reps"); do
  rm -rf "$work/cli"; mkdir "$work/cli"
  t0=$(seconds)
  "$build/cli/velmara-cli" --profile "$work/none" --quiet-profile -q --run "$work/src" \
    --out-dir "$work/cli" --subdirs --copy-tree
  t=$("$python" -c "import time; print(time.monotonic() - $t0)")
  best_cli=$("$python" -c "print(min(x for x in ($t, ${best_cli:-1e9})))")
done
"$python" -c "print(f'velmara-cli --run: {$best_cli:.2f} s, {$files / $best_cli:.0f} files/s')"

for n in $workers; do
  port=$("$python" -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  address=tcp://127.0.0.1:$port
  setsid dask-scheduler --host 127.0.0.1 --port "$port" --no-dashboard > "$work/cluster.log" 2>&1 &
  pids+=($!)
  for i in $(seq "$n"); do
    setsid dask-worker "$address" --nworkers 1 --nthreads 1 --no-dashboard --host 127.0.0.1 \
      --local-directory "$work/worker-$i" >> "$work/cluster.log" 2>&1 &
    pids+=($!)
  done
  timeout 60 "$python" -c "from distributed import Client
with Client('$address', timeout=30) as c: c.wait_for_workers($n, timeout=30)"
  best= best_tasks=
  for _ in $(seq "$reps"); do
    rm -rf "$work/dask"; mkdir "$work/dask"
    line=$(timeout 600 "$python" examples/dask_convert.py "$work/src" "$work/dask" \
             --scheduler "$address" 2>&1 | tail -1)
    t=$(echo "$line" | sed -n 's/.*bytes out; \([0-9.]*\) s;.*/\1/p')
    tasks=$(echo "$line" | sed -n 's/.*; tasks \([0-9.]*\) s,.*/\1/p')
    best=$("$python" -c "print(min(x for x in ($t, ${best:-1e9})))")
    best_tasks=$("$python" -c "print(min(x for x in ($tasks, ${best_tasks:-1e9})))")
  done
  diff -r "$work/cli" "$work/dask" > /dev/null || { echo "outputs differ from velmara-cli's" >&2; exit 1; }
  "$python" -c "print(f'dask, $n worker(s): {$best:.2f} s, {$files / $best:.0f} files/s; '
                      f'tasks {$best_tasks:.2f} s, {$files / $best_tasks:.0f} files/s')"
  stop_cluster
done
