#!/usr/bin/env bash
# Times how a tree run scales with its worker threads, next to cp -r of the same files, over two
# generated sets:
#   tree   a site of small pages (velmara-corpus tree: 20,000 pages of 2 to 8 KB in 200
#          directories), where the file system's work counts;
#   large  16 copies of one large page (velmara-corpus large, 16 MB each), where the
#          conversion's own work counts: in delete mode ("large"), and with the HTML switch
#          ("large-html"), whose work per byte keeps even 8 threads busy converting rather
#          than waiting for the page cache.
# For the tree it also times the gathering and naming alone (a --dry-run into /dev/null, which
# names every file and converts none): the serial share of a run, which the run's own thread does
# whatever N is.
# For each set: `cp -r` and `velmara-cli --run` (the tree copied, outputs beside nothing else)
# with `--jobs N` for N = 1, 2, 4, 8 up to the processors the run may use (nproc), or N = 1 alone
# when --help does not list --jobs. The best wall time of --reps rounds counts (each round times
# every line once, so a busy moment touches all lines alike). The outputs of every N are compared
# byte for byte with those of N = 1. The figures go to a TSV, which bench/plot-scale.sh draws.
# The generated files are removed at the end unless --keep.
#
# Usage: bench/scale.sh [--cli PATH] [--corpus DIR] [--files N] [--dirs N] [--large-mb MB]
#                       [--large-files N] [--reps N] [--out TSV] [--keep]
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
cli="$repo/build/release/cli/velmara-cli"
generator="$repo/build/release/bench/velmara-corpus"
corpus="${TMPDIR:-/tmp}/velmara-scale"
tree_files=20000
tree_dirs=200
large_mb=16
large_files=16
reps=3
out_tsv="$repo/bench/results/scale.tsv"
keep=0

usage() { sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'; }
while [ $# -gt 0 ]; do
  case "$1" in
    --cli) cli=$2; shift 2 ;;
    --corpus) corpus=$2; shift 2 ;;
    --files) tree_files=$2; shift 2 ;;
    --dirs) tree_dirs=$2; shift 2 ;;
    --large-mb) large_mb=$2; shift 2 ;;
    --large-files) large_files=$2; shift 2 ;;
    --reps) reps=$2; shift 2 ;;
    --out) out_tsv=$2; shift 2 ;;
    --keep) keep=1; shift ;;
    -h|--help) usage; exit 0 ;;
    *) echo "scale.sh: unknown option $1" >&2; usage >&2; exit 2 ;;
  esac
done

# --- Programs --------------------------------------------------------------------------------
if [ ! -x "$cli" ] || [ ! -x "$generator" ]; then
  echo "== Building velmara-cli and velmara-corpus (release preset)"
  (cd "$repo" && cmake --preset release > /dev/null &&
    cmake --build --preset release --target velmara-cli velmara-corpus -j 4 > /dev/null)
fi
jobs_list=(1)
if "$cli" --help | grep -q -- '--jobs'; then
  jobs_list=()
  for n in 1 2 4 8; do [ "$n" -le "$(nproc)" ] && jobs_list+=("$n"); done
fi

# --- Corpus ----------------------------------------------------------------------------------
mkdir -p "$corpus"
corpus=$(cd "$corpus" && pwd)
scratch=$(mktemp -d "$corpus/scratch.XXXXXX")
cleanup() {
  rm -rf "$scratch"
  if [ $keep -eq 0 ]; then rm -rf "$corpus/tree" "$corpus/large" "$corpus/corpus.stamp"; fi
  rmdir "$corpus" 2> /dev/null || true
}
trap cleanup EXIT
stamp="$corpus/corpus.stamp"
want="files=$tree_files dirs=$tree_dirs large=${large_files}x${large_mb}MB \
sources=$(cat "$repo"/bench/corpus/* | sha256sum | cut -c1-16)"
if [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$want" ]; then
  echo "== Generating the corpus in $corpus"
  rm -rf "$corpus/tree" "$corpus/large" "$stamp"
  "$generator" tree "$corpus/tree" "$tree_files" "$tree_dirs"
  mkdir "$corpus/large"
  "$generator" large "$corpus/large/page00.htm" "$large_mb"
  for ((i = 1; i < large_files; i++)); do
    cp "$corpus/large/page00.htm" "$(printf '%s/large/page%02d.htm' "$corpus" "$i")"
  done
  echo "$want" > "$stamp"
fi
sets=(tree large large-html)
declare -A files bytes source_of
source_of=([tree]=tree [large]=large [large-html]=large)
for set in "${sets[@]}"; do
  files[$set]=$(find "$corpus/${source_of[$set]}" -type f | wc -l)
  bytes[$set]=$(find "$corpus/${source_of[$set]}" -type f -printf '%s\n' |
    awk '{ n += $1 } END { print n }')
  find "$corpus/${source_of[$set]}" -type f -exec cat {} + > /dev/null  # into the page cache
done

# --- Timing ----------------------------------------------------------------------------------
calc() { awk "BEGIN { print ($1) }"; }
# A run's profile: the whole tree, its directories copied under the output directory.
regist=$(printf '[Regist]\r\nSubDir=1\r\nDirStructure=1\r\nOutDir=%s/out/\r\n' "$scratch")
printf '%s' "$regist" > "$scratch/tree.ini"
printf '%s' "$regist" > "$scratch/large.ini"
printf '%s[Extended]\r\nHtml=1\r\n' "$regist" > "$scratch/large-html.ini"
declare -A best
lines=()
for set in "${sets[@]}"; do
  lines+=("$set cp 1")
  for n in "${jobs_list[@]}"; do lines+=("$set velmara-cli $n"); done
done
lines+=("tree naming 1")
# time_once SET COMMAND JOBS: one timing into best[], the outputs left in $scratch/out.
time_once() {
  local set=$1 what=$2 n=$3 start end secs
  rm -rf "$scratch/out"
  if [ "$what" = cp ]; then
    start=$EPOCHREALTIME
    cp -r "$corpus/${source_of[$set]}" "$scratch/out"
    end=$EPOCHREALTIME
  elif [ "$what" = naming ]; then
    mkdir "$scratch/out"
    start=$EPOCHREALTIME
    "$cli" --profile "$scratch/tree.ini" --quiet-profile --dry-run --run "$corpus/tree" \
      > /dev/null 2>&1
    end=$EPOCHREALTIME
  else
    local jobs=()
    [ ${#jobs_list[@]} -gt 1 ] && jobs=(--jobs "$n")
    mkdir "$scratch/out"
    start=$EPOCHREALTIME
    if ! "$cli" --profile "$scratch/$set.ini" --quiet-profile "${jobs[@]}" -q \
      --run "$corpus/${source_of[$set]}" 2> "$scratch/err.txt"; then
      echo "scale.sh: velmara-cli --run ${jobs[*]} over the $set failed:" >&2
      cat "$scratch/err.txt" >&2
      exit 1
    fi
    end=$EPOCHREALTIME
  fi
  secs=$(calc "$end - $start")
  local key="$set $what $n"
  if [ -z "${best[$key]:-}" ] || [ "$(calc "$secs < ${best[$key]}")" = 1 ]; then
    best[$key]=$secs
  fi
}
echo "== Timing (best of $reps; --jobs: ${jobs_list[*]})"
for ((round = 1; round <= reps; round++)); do
  echo "  round $round of $reps"
  for line in "${lines[@]}"; do
    # shellcheck disable=SC2086
    time_once $line
  done
done

# --- Outputs of every N against N = 1 ---------------------------------------------------------
echo "== Outputs"
for set in "${sets[@]}"; do
  time_once "$set" velmara-cli 1
  count=$(find "$scratch/out" -type f | wc -l)
  if [ "$count" -ne "${files[$set]}" ]; then
    echo "scale.sh: the $set run wrote $count outputs for ${files[$set]} sources" >&2
    exit 1
  fi
  mv "$scratch/out" "$scratch/out-1"
  for n in "${jobs_list[@]}"; do
    [ "$n" -eq 1 ] && continue
    time_once "$set" velmara-cli "$n"
    diff -r -q "$scratch/out-1" "$scratch/out" > /dev/null ||
      { echo "scale.sh: the $set outputs of --jobs $n differ from --jobs 1" >&2; exit 1; }
  done
  rm -rf "$scratch/out" "$scratch/out-1"
  echo "  $set: $count outputs, the same with every --jobs"
done

# --- Figures ---------------------------------------------------------------------------------
machine="$(lscpu | sed -n 's/^Model name: *//p' | head -1), $(nproc) processors for the run, \
Linux $(uname -r)"
commit=$(git -C "$repo" rev-parse --short HEAD 2> /dev/null || echo unknown)
mkdir -p "$(dirname "$out_tsv")"
{
  echo "# bench/scale.sh, $(date -u +%Y-%m-%d), velmara at $commit; best wall time of $reps"
  echo "# machine: $machine"
  printf '# set\tcommand\tjobs\tfiles\tbytes\tseconds\tspeedup\tvs_cp\n'
  for set in "${sets[@]}"; do
    cp_secs=${best[$set cp 1]}
    one=${best[$set velmara-cli 1]}
    printf '%s\tcp\t1\t%s\t%s\t%.4f\t-\t1.00\n' "$set" "${files[$set]}" "${bytes[$set]}" "$cp_secs"
    for n in "${jobs_list[@]}"; do
      secs=${best[$set velmara-cli $n]}
      printf '%s\tvelmara-cli\t%s\t%s\t%s\t%.4f\t%.2f\t%.2f\n' "$set" "$n" "${files[$set]}" \
        "${bytes[$set]}" "$secs" "$(calc "$one / $secs")" "$(calc "$secs / $cp_secs")"
    done
  done
  # The gathering and naming alone, and their share of a run of one job.
  printf 'tree\tnaming\t1\t%s\t%s\t%.4f\t-\t%.2f\n' "${files[tree]}" "${bytes[tree]}" \
    "${best[tree naming 1]}" "$(calc "${best[tree naming 1]} / ${best[tree cp 1]}")"
} > "$out_tsv"
echo "== Figures in $out_tsv"
grep '^# [bm]' "$out_tsv" | sed 's/^# /  /'
grep -v '^# [bm]' "$out_tsv" | sed 's/^# //' | column -t -s $'\t' | sed 's/^/  /'
