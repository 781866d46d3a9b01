#!/usr/bin/env bash
# Two builds of velmara-cli side by side on the first 20 MB of the bench's large page, in four
# modes (delete mode, --entities, the EUC pass on the EUC-JP copy, --html): the instructions each
# executes (callgrind, which runs the kernels of the processor it emulates, so both builds are
# forced to the portable kernels) and their wall times, taken in alternation so that both meet
# the same load (the best of --reps rounds).
#
# Usage: bench/paired.sh OLD_CLI NEW_CLI [--corpus DIR] [--reps N] [--no-callgrind]
#   --corpus DIR   where bench/run.sh (or scripts/compare-builds) left large.htm (default:
#                  $TMPDIR/velmara-compare, else $TMPDIR/velmara-bench)
set -euo pipefail

[ $# -ge 2 ] || { sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }
old=$(realpath "$1")
new=$(realpath "$2")
shift 2
corpus=""
reps=9
callgrind=1
while [ $# -gt 0 ]; do
  case "$1" in
    --corpus) corpus=$2; shift 2 ;;
    --reps) reps=$2; shift 2 ;;
    --no-callgrind) callgrind=0; shift ;;
    *) echo "paired.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
if [ -z "$corpus" ]; then
  for dir in "${TMPDIR:-/tmp}/velmara-compare" "${TMPDIR:-/tmp}/velmara-bench"; do
    [ -f "$dir/large.htm" ] && corpus=$dir && break
  done
fi
[ -n "$corpus" ] && [ -f "$corpus/large.htm" ] || {
  echo "paired.sh: no large.htm; run scripts/compare-builds or bench/run.sh first" >&2
  exit 1
}
if [ $callgrind -eq 1 ] && ! command -v valgrind > /dev/null; then
  echo "paired.sh: valgrind is missing (apt-get install valgrind); use --no-callgrind" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
head -c 20000000 "$corpus/large.htm" > "$work/sjis.htm"
if [ -f "$corpus/large-euc.htm" ]; then
  head -c 20000000 "$corpus/large-euc.htm" > "$work/euc.htm"
else
  iconv -f CP932 -t EUC-JP -c "$work/sjis.htm" > "$work/euc.htm" || true
fi
: > "$work/empty.ini"

modes=("delete mode|sjis|" "--entities|sjis|--entities" "EUC pass|euc|--euc" "--html|sjis|--html")

instructions() {  # CLI INPUT FLAGS...
  local cli=$1 input=$2
  shift 2
  VELMARA_KERNELS=portable valgrind --tool=callgrind --callgrind-out-file=/dev/null \
    "$cli" --profile "$work/empty.ini" "$@" - < "$input" 2>&1 > /dev/null |
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}

best_times() {  # INPUT FLAGS...: the best wall time of each build, in alternation
  python3 - "$old" "$new" "$reps" "$work/empty.ini" "$@" <<'EOF'
import subprocess, sys, time
old, new, reps, profile, source = sys.argv[1:6]
flags = sys.argv[6:]
best = {old: float("inf"), new: float("inf")}
for _ in range(int(reps)):
    for cli in (old, new):
        with open(source, "rb") as stdin:
            start = time.perf_counter()
            subprocess.run([cli, "--profile", profile, *flags, "-"], stdin=stdin,
                           stdout=subprocess.DEVNULL, check=True)
            best[cli] = min(best[cli], time.perf_counter() - start)
print(f"{best[old] * 1000:.1f} {best[new] * 1000:.1f}")
EOF
}

printf '%-12s %15s %15s %8s %10s %10s %8s\n' mode "old instr." "new instr." change \
  "old ms" "new ms" ratio
for mode in "${modes[@]}"; do
  IFS='|' read -r name input flags <<< "$mode"
  # shellcheck disable=SC2086
  read -r old_ms new_ms <<< "$(best_times "$work/$input.htm" $flags)"
  if [ $callgrind -eq 1 ]; then
    # shellcheck disable=SC2086
    old_n=$(instructions "$old" "$work/$input.htm" $flags)
    # shellcheck disable=SC2086
    new_n=$(instructions "$new" "$work/$input.htm" $flags)
    change=$(awk -v a="$old_n" -v b="$new_n" 'BEGIN { printf "%+.2f%%", (b - a) * 100 / a }')
  else
    old_n=- new_n=- change=-
  fi
  ratio=$(awk -v a="$old_ms" -v b="$new_ms" 'BEGIN { printf "%.3f", b / a }')
  printf '%-12s %15s %15s %8s %10s %10s %8s\n' "$name" "$old_n" "$new_n" "$change" \
    "$old_ms" "$new_ms" "$ratio"
done
