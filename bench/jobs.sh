#!/usr/bin/env bash
# The speed-up of --jobs N: 8 copies of the bench's 20 MB page (and of its EUC-JP copy) converted
# in delete mode and with the HTML switch, and a tree of about 20,000 pages built from the
# bench's tree, each with N = 1, 2, 4 and 8 (up to the processors the run may use), the best wall
# time of --reps rounds. For the tree it also times the gathering and naming alone (a --dry-run
# into /dev/null, which names every file and converts none): the serial share of a run.
#
# Usage: bench/jobs.sh CLI [--corpus DIR] [--reps N] [--copies N]
#   --corpus DIR   where scripts/compare-builds or bench/run.sh left large.htm and tree/
#                  (default: $TMPDIR/velmara-compare)
#   --copies N     copies of tree/ in the tree (default 10: 20,740 pages)
set -euo pipefail

[ $# -ge 1 ] || { sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }
cli=$(realpath "$1")
shift
corpus="${TMPDIR:-/tmp}/velmara-compare"
reps=3
copies=10
while [ $# -gt 0 ]; do
  case "$1" in
    --corpus) corpus=$2; shift 2 ;;
    --reps) reps=$2; shift 2 ;;
    --copies) copies=$2; shift 2 ;;
    *) echo "jobs.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
[ -f "$corpus/large.htm" ] && [ -d "$corpus/tree" ] || {
  echo "jobs.sh: no large.htm and tree/ in $corpus; run scripts/compare-builds first" >&2
  exit 1
}
work=$(mktemp -d "${TMPDIR:-/tmp}/velmara-jobs.XXXXXX")
trap 'rm -rf "$work"' EXIT
: > "$work/empty.ini"

mkdir "$work/large"
for i in 1 2 3 4 5 6 7 8; do
  cp "$corpus/large.htm" "$work/large/p$i.htm"
  [ -f "$corpus/large-euc.htm" ] && cp "$corpus/large-euc.htm" "$work/large/e$i.htm"
done
mkdir "$work/tree"
for ((i = 0; i < copies; ++i)); do cp -r "$corpus/tree" "$work/tree/copy$i"; done
pages=$(find "$work/tree" -type f | wc -l)
cpus=$(nproc)

# best SECONDS-OF-THE-BEST-ROUND: runs "$@" --reps times into a fresh $work/out.
best() {
  local best="" t0 t1 t
  for ((r = 0; r < reps; ++r)); do
    rm -rf "$work/out"
    mkdir "$work/out"
    t0=$(date +%s%N)
    "$@" > /dev/null
    t1=$(date +%s%N)
    t=$(((t1 - t0) / 1000000))
    if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best=$t; fi
  done
  printf '%d.%03d' $((best / 1000)) $((best % 1000))
}
run() {  # run SRC_DIR EXTRA...
  local src=$1
  shift
  (cd "$src" && "$cli" --profile "$work/empty.ini" --quiet-profile --run . --subdirs \
    --out-dir "$work/out" -q "$@")
}

echo "velmara-cli --jobs: best of $reps; $cpus processors; load $(cut -d' ' -f1-3 /proc/loadavg)"
echo
printf '%-28s' "large pages (16 x 20 MB)"
for n in 1 2 4 8; do printf '%12s' "-j $n"; done
echo
for mode in "delete" "html"; do
  extra=()
  [ "$mode" = html ] && extra=(--set Extended/Html=1)
  printf '%-28s' "  $mode: seconds"
  declare -A secs=()
  for n in 1 2 4 8; do
    [ "$n" -le "$cpus" ] || continue
    secs[$n]=$(best run "$work/large" "${extra[@]}" -j "$n")
    printf '%12s' "${secs[$n]}"
  done
  echo
  printf '%-28s' "  $mode: speed-up (x N)"
  for n in 1 2 4 8; do
    [ -n "${secs[$n]:-}" ] || continue
    printf '%12s' "$(echo "scale=2; s = ${secs[1]} / ${secs[$n]}; s" | bc) ($(echo "scale=2; ${secs[1]} / ${secs[$n]} / $n" | bc))"
  done
  echo
  unset secs
done
echo
printf '%-28s' "tree ($pages pages)"
for n in 1 2 4 8; do printf '%12s' "-j $n"; done
echo
declare -A secs=()
printf '%-28s' "  copy-tree: seconds"
for n in 1 2 4 8; do
  [ "$n" -le "$cpus" ] || continue
  secs[$n]=$(best run "$work/tree" --copy-tree -j "$n")
  printf '%12s' "${secs[$n]}"
done
echo
printf '%-28s' "  copy-tree: speed-up"
for n in 1 2 4 8; do
  [ -n "${secs[$n]:-}" ] || continue
  printf '%12s' "$(echo "scale=2; ${secs[1]} / ${secs[$n]}" | bc)"
done
echo
gather=$(best run "$work/tree" --copy-tree --dry-run)
copy=$(best cp -r "$work/tree" "$work/out/tree")
echo "  gathering and naming alone (--dry-run): $gather s = $(echo "scale=2; 100 * $gather / ${secs[1]}" | bc)% of -j 1"
echo "  cp -r of the tree:                      $copy s"
