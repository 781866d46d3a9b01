#!/usr/bin/env bash
# Runs over trees of growing size: for each file count N (default 1,000, 10,000, 100,000 and
# 500,000 pages, 1,000 to a directory), velmara-cli --run converts the whole tree into an output
# tree, every output is counted, and the wall time, the time per file and the peak memory are
# printed and written to DATA/figures-tree.txt, each against the smallest tree: the time per
# file shows whether the time grows linearly, the memory ratio whether it stays within 2 times.
#
# Usage: bench/reliability-tree.sh [--build DIR] [--data DIR] [--sizes "N N ..."] [--reps N]
#   --build DIR  Release build of velmara-cli (default build/reliability)
#   --data DIR   where the trees and outputs go (default $TMPDIR/velmara-reliability); the
#                trees are kept for the next run, the outputs removed
#   --reps N     runs per size, the best time and the largest memory count (default 1)
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build="$repo/build/reliability"
data="${TMPDIR:-/tmp}/velmara-reliability"
sizes="1000 10000 100000 500000"
reps=1
per_dir=1000
usage() { sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//'; }
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --data) data=$2; shift 2 ;;
    --sizes) sizes=$2; shift 2 ;;
    --reps) reps=$2; shift 2 ;;
    -h|--help) usage; exit 0 ;;
    *) echo "reliability-tree.sh: unknown option $1" >&2; usage >&2; exit 2 ;;
  esac
done
for tool in cmake ninja g++ /usr/bin/time split awk; do
  command -v "$tool" >/dev/null || { echo "reliability-tree.sh: $tool is required" >&2; exit 1; }
done

echo "== Building velmara-cli (Release) in $build"
mkdir -p "$build" "$data"
cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMARA_BUILD_UI=OFF \
  -DVELMARA_BUILD_TESTS=OFF > "$build/configure.log" 2>&1 || { tail -20 "$build/configure.log"; exit 1; }
cmake --build "$build" --target velmara-cli > "$build/build.log" 2>&1 || { tail -30 "$build/build.log"; exit 1; }
cli="$build/cli/velmara-cli"

# A tree of N three-line pages, $per_dir to a directory, written by split from one stream.
make_tree() {  # $1 = N, $2 = directory
  local n=$1 tree=$2 d=0 first
  rm -rf "$tree"
  mkdir -p "$tree"
  for (( first = 1; first <= n; first += per_dir, d++ )); do
    local dir
    dir=$(printf '%s/section%04d' "$tree" "$d")
    mkdir "$dir"
    awk -v first="$first" -v last=$(( first + per_dir - 1 < n ? first + per_dir - 1 : n )) 'BEGIN {
      for (i = first; i <= last; i++) {
        print "<html><head><title>Page " i "</title></head><body>"
        print "<h1>Page " i "</h1><p>A page of the reliability tree &amp; its <b>load</b>.</p>"
        print "</body></html>"
      }
    }' | split -l 3 -a 4 --additional-suffix=.htm - "$dir/page"
  done
}

figures="$data/figures-tree.txt"
{
  echo "velmara-cli --run over trees of pages, $(git -C "$repo" rev-parse --short HEAD), $(date -u +%F), best of $reps"
  printf '%9s %9s %12s %12s %12s %14s\n' files seconds "us per file" "time/file x" "peak RSS KB" "RSS x smallest"
} > "$figures"
base_rss="" base_per_file=""
for n in $sizes; do
  tree="$data/tree-$n"
  if [ "$(cat "$tree.stamp" 2>/dev/null)" != "$n/$per_dir" ]; then
    echo "== Writing a tree of $n pages in $tree"
    make_tree "$n" "$tree"
    echo "$n/$per_dir" > "$tree.stamp"
  fi
  out="$data/out-$n"
  profile="$data/tree-$n.ini"
  printf '[Regist]\r\nSubDir=1\r\nDirStructure=1\r\nOutDir=%s/\r\n' "$out" > "$profile"
  find "$tree" -type f -exec cat {} + > /dev/null  # into the page cache
  best="" rss_max=0
  for (( r = 0; r < reps; r++ )); do
    rm -rf "$out"
    mkdir -p "$out"
    echo "== $n pages, run $(( r + 1 ))"
    /usr/bin/time -f '%e %M' -o "$data/time.txt" "$cli" --profile "$profile" -q --run "$tree"
    read -r seconds rss < "$data/time.txt"
    converted=$(find "$out" -type f -name '*.TXT' | wc -l)
    [ "$converted" -eq "$n" ] || { echo "only $converted of $n pages converted" >&2; exit 1; }
    if [ -z "$best" ] || awk -v a="$seconds" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$seconds; fi
    [ "$rss" -gt "$rss_max" ] && rss_max=$rss
  done
  rm -rf "$out"
  per_file=$(awk -v s="$best" -v n="$n" 'BEGIN { printf "%.1f", s * 1e6 / n }')
  [ -n "$base_rss" ] || { base_rss=$rss_max; base_per_file=$per_file; }
  printf '%9s %9s %12s %12s %12s %14s\n' "$n" "$best" "$per_file" \
    "$(awk -v a="$per_file" -v b="$base_per_file" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')" \
    "$rss_max" "$(awk -v a="$rss_max" -v b="$base_rss" 'BEGIN { printf "%.2f", a / b }')" >> "$figures"
done
cat "$figures"
