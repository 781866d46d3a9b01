#!/usr/bin/env bash
# Times a tree run of velmara-cli (--run with SubDir and DirStructure, into an output tree) next to
# cp -r of the same tree, side by side in rounds, and counts the system calls a tree run makes per
# file. The tree is the bench's generated one (velmara-corpus tree). Every line is timed --reps
# times in rounds of all lines; the best wall time counts. A second velmara-cli (--before) is timed
# and counted beside the first, for a change's before and after.
#
# Usage: bench/tree.sh [--build DIR] [--before CLI] [--files N] [--dirs N] [--reps N]
#                      [--calls-files N] [--keep]
#   --build DIR        a build tree holding cli/velmara-cli and bench/velmara-corpus
#                      (default: build/release, which must be built)
#   --before CLI       another velmara-cli to time and count beside it
#   --files, --dirs    the timed tree (default 20000 files in 200 directories)
#   --calls-files N    the tree whose calls strace counts (default 1000 files in 10 directories)
#   --keep             keep the generated trees in $TMPDIR/velmara-tree for the next run
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build="$repo/build/release"
before=""
files=20000
dirs=200
reps=3
call_files=1000
keep=0
usage() { sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//'; }
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --before) before=$(realpath "$2"); shift 2 ;;
    --files) files=$2; shift 2 ;;
    --dirs) dirs=$2; shift 2 ;;
    --reps) reps=$2; shift 2 ;;
    --calls-files) call_files=$2; shift 2 ;;
    --keep) keep=1; shift ;;
    -h|--help) usage; exit 0 ;;
    *) echo "tree.sh: unknown option $1" >&2; usage >&2; exit 2 ;;
  esac
done
cli="$build/cli/velmara-cli"
generator="$build/bench/velmara-corpus"
for f in "$cli" "$generator"; do
  [ -x "$f" ] || { echo "tree.sh: $f is missing (build first)" >&2; exit 1; }
done

base="${TMPDIR:-/tmp}/velmara-tree"
mkdir -p "$base"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/velmara-tree-run.XXXXXX")
cleanup() {
  rm -rf "$scratch"
  [ $keep -eq 1 ] || rm -rf "$base"
}
trap cleanup EXIT
tree="$base/tree-$files-$dirs"
small="$base/tree-$call_files"
[ -d "$tree" ] || "$generator" tree "$tree" "$files" "$dirs" > /dev/null
[ -d "$small" ] || "$generator" tree "$small" "$call_files" 10 > /dev/null
out="$scratch/out"
profile="$scratch/tree.ini"
printf '[Regist]\r\nSubDir=1\r\nDirStructure=1\r\nOutDir=%s/\r\n' "$out" > "$profile"

declare -A best
names=("cp -r" "velmara-cli --run")
declare -A command=([cp -r]="cp -r '$tree' '$out'"
                    [velmara-cli --run]="'$cli' --profile '$profile' --run '$tree' -q")
if [ -n "$before" ]; then
  names+=("velmara-cli --run (before)")
  command[velmara-cli --run (before)]="'$before' --profile '$profile' --run '$tree' -q"
fi

echo "== Tree: $(find "$tree" -type f | wc -l) files in $dirs directories, \
$(du -sb "$tree" | cut -f1) bytes, on $(df -T "$base" | awk 'NR == 2 {print $2}'); best of $reps"
find "$tree" -type f -exec cat {} + > /dev/null  # into the page cache before the first timing
for ((round = 1; round <= reps; round++)); do
  for name in "${names[@]}"; do
    rm -rf "$out"
    mkdir "$out"
    [ "$name" = "cp -r" ] && rmdir "$out"  # cp -r makes the directory itself
    start=$EPOCHREALTIME
    eval "${command[$name]}" > /dev/null
    end=$EPOCHREALTIME
    secs=$(awk "BEGIN { print $end - $start }")
    if [ -z "${best[$name]:-}" ] || awk "BEGIN { exit !($secs < ${best[$name]}) }"; then
      best[$name]=$secs
    fi
  done
done
rm -rf "$out"
for name in "${names[@]}"; do
  printf '  %-30s %8.3f s  %5.2fx cp -r\n' "$name" "${best[$name]}" \
    "$(awk "BEGIN { print ${best[$name]} / ${best[cp -r]} }")"
done

# System calls per file: strace -f -c over a tree run of the small tree, divided by its files
# (the calls of starting and ending, a few dozen, are spread over them too).
if command -v strace > /dev/null; then
  count=$(find "$small" -type f | wc -l)
  calls() {  # $1 = the command line; prints "CALL PER-FILE" lines, most frequent first
    rm -rf "$out"
    mkdir "$out"
    eval "strace -f -c -o '$scratch/calls.txt' $1" > /dev/null
    awk -v n="$count" '$NF ~ /^[a-z_0-9]+$/ && $NF != "syscall" && $NF != "total" {
      printf "%s %.2f\n", $NF, $4 / n  # the fourth column is the count, errors or none
    }' "$scratch/calls.txt" | sort -k2 -nr
  }
  echo "== System calls per file, strace -f -c over $count files"
  calls "'$cli' --profile '$profile' --run '$small' -q" > "$scratch/after.txt"
  rm -rf "$out"
  calls "cp -r '$small' '$out'" > "$scratch/cp.txt"
  if [ -n "$before" ]; then
    calls "'$before' --profile '$profile' --run '$small' -q" > "$scratch/before.txt"
  else
    : > "$scratch/before.txt"
  fi
  printf '  %-14s %8s %8s %8s\n' call before now "cp -r"  # calls below 0.01 a file left out
  awk '{ print $1 }' "$scratch/after.txt" "$scratch/before.txt" "$scratch/cp.txt" | sort -u |
    while read -r call; do
      printf '  %-14s %8s %8s %8s\n' "$call" \
        "$(awk -v c="$call" '$1 == c { print $2 }' "$scratch/before.txt")" \
        "$(awk -v c="$call" '$1 == c { print $2 }' "$scratch/after.txt")" \
        "$(awk -v c="$call" '$1 == c { print $2 }' "$scratch/cp.txt")"
    done | awk '{ m = 0; for (i = 2; i <= NF; ++i) if ($i > m) m = $i }
                m >= 0.01 { print m "\t" $0 }' | sort -nr | cut -f2-
  for f in before after cp; do
    total=$(awk '{ n += $2 } END { printf "%.2f", n }' "$scratch/$f.txt")
    printf '  %-14s %s\n' "total ($f)" "$total"
  done
fi
