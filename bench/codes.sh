#!/usr/bin/env bash
# The input code and the transcoders, measured side by side in one run:
#   1. the labelled set of pages (bench/codes/make-pages.py): the share each of velmara-detect,
#      velmara-cli --run with InputCode=auto (the code its progress lines name), libuchardet and
#      nkf --guess gets right, overall, on short pages, by META and by feature;
#   2. the time each takes over the set, as one process each, and in memory for the two libraries;
#   3. what finding the code would add to delete mode on the 100 MB Shift-JIS file and to the
#      recursive run over the 20,000-file tree (the finding in memory over each file's first
#      64 KB, against the run's best wall time);
#   4. UTF-8 to Shift-JIS and back next to iconv(3) in one process, and next to the iconv program.
# Best of --reps wall times. MB means 10^6 bytes.
#
# Usage: bench/codes.sh [--build DIR] [--corpus DIR] [--pages N] [--size MB] [--files N]
#                       [--dirs N] [--reps N]
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build="$repo/build/bench"
corpus="${TMPDIR:-/tmp}/velmara-bench"
pages=600
size_mb=100
tree_files=20000
tree_dirs=200
reps=3
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --corpus) corpus=$2; shift 2 ;;
    --pages) pages=$2; shift 2 ;;
    --size) size_mb=$2; shift 2 ;;
    --files) tree_files=$2; shift 2 ;;
    --dirs) tree_dirs=$2; shift 2 ;;
    --reps) reps=$2; shift 2 ;;
    -h|--help) sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "codes.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
mkdir -p "$build" "$corpus"
build=$(cd "$build" && pwd)
corpus=$(cd "$corpus" && pwd)

# --- Tools -----------------------------------------------------------------------------------
missing=()
command -v nkf > /dev/null || missing+=(nkf)
command -v uchardet > /dev/null || missing+=(uchardet)
[ -f /usr/include/uchardet/uchardet.h ] || missing+=(libuchardet-dev)
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  else
    echo "Missing (run as root to install): ${missing[*]}; their lines are left out." >&2
  fi
fi
has() { command -v "$1" > /dev/null 2>&1; }

# --- Build -----------------------------------------------------------------------------------
echo "== Building (Release) in $build"
quietly() { "$@" > "$build/step.log" 2>&1 || { tail -30 "$build/step.log" >&2; exit 1; }; }
quietly cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DVELMARA_BUILD_UI=OFF -DVELMARA_BUILD_TESTS=OFF
targets=(velmara-detect velmara-transcode velmara-cli velmara-corpus)
[ -f /usr/include/uchardet/uchardet.h ] && targets+=(velmara-uchardet)
quietly cmake --build "$build" --target "${targets[@]}"
detect="$build/bench/velmara-detect"
lib_uchardet="$build/bench/velmara-uchardet"
[ -x "$lib_uchardet" ] || lib_uchardet=""
cli="$build/cli/velmara-cli"

# --- The labelled set ------------------------------------------------------------------------
set_dir="$corpus/codes-pages"
want="pages=$pages sources=$(sha256sum "$repo/bench/codes/make-pages.py" | cut -c1-16) iconv=$(iconv --version | head -1)"
if [ ! -f "$set_dir/stamp" ] || [ "$(cat "$set_dir/stamp")" != "$want" ]; then
  echo "== Writing $pages labelled pages in $set_dir"
  rm -rf "$set_dir"
  python3 "$repo/bench/codes/make-pages.py" "$set_dir" "$pages"
  echo "$want" > "$set_dir/stamp"
fi
echo "  set: $(find "$set_dir" -name '*.htm' | wc -l) pages, $(cat "$set_dir"/*.htm | wc -c) bytes," \
  "sha256 of the pages $(cat "$set_dir"/*.htm | sha256sum | cut -c1-16)"

scratch=$(mktemp -d "$corpus/codes.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
calc() { awk "BEGIN { print ($1) }"; }
best_of() {  # best_of COMMAND...: the best wall time of --reps runs, output to /dev/null
  local best="" start end secs r
  for ((r = 0; r < reps; r++)); do
    start=$EPOCHREALTIME
    "$@" > /dev/null 2>&1
    end=$EPOCHREALTIME
    secs=$(calc "$end - $start")
    if [ -z "$best" ] || [ "$(calc "$secs < $best")" = 1 ]; then best=$secs; fi
  done
  echo "$best"
}

echo "== Accuracy on the labelled set"
(cd "$set_dir" && "$detect" *.htm > "$scratch/velmara.txt")
detectors=("velmara=$scratch/velmara.txt")
# The product's own choice: a run over the set with InputCode=auto names each file's code in
# its first progress line, "[ PATH ](CODE)==>".
if "$cli" --help | grep -q -- '--run'; then
  mkdir "$scratch/set-out"
  printf '[Regist]\r\nOutDir=%s/\r\n[Extended]\r\nInputCode=auto\r\n' "$scratch/set-out" \
    > "$scratch/auto.ini"
  "$cli" --profile "$scratch/auto.ini" --run "$set_dir" 2>&1 > /dev/null |
    sed -n 's/^\[ \(.*\) \](\(.*\))==>$/\1\t\2/p' > "$scratch/velmara-run.txt"
  rm -rf "$scratch/set-out"
  detectors+=("velmara-cli_auto=$scratch/velmara-run.txt")
fi
if [ -n "$lib_uchardet" ]; then
  (cd "$set_dir" && "$lib_uchardet" *.htm > "$scratch/uchardet.txt")
  detectors+=("uchardet=$scratch/uchardet.txt")
fi
if has nkf; then
  (cd "$set_dir" && nkf --guess *.htm > "$scratch/nkf.txt")
  detectors+=("nkf=$scratch/nkf.txt")
fi
python3 "$repo/bench/codes/score.py" "$set_dir" "${detectors[@]}"

echo
echo "== Time over the set (one process over all $pages pages, best of $reps)"
cd "$set_dir"
echo "| detector | seconds |"
echo "|---|---:|"
echo "| velmara-detect | $(best_of "$detect" *.htm) |"
if has uchardet; then echo "| uchardet (the program) | $(best_of uchardet *.htm) |"; fi
if has nkf; then echo "| nkf --guess | $(best_of nkf --guess *.htm) |"; fi
echo
echo "In memory, each file's first 64 KB, 200 passes:"
"$detect" --repeat 200 *.htm 2>&1 > /dev/null | sed 's/^/  /'
[ -n "$lib_uchardet" ] && "$lib_uchardet" --repeat 200 *.htm 2>&1 > /dev/null | sed 's/^/  /'
cd "$repo"

# --- Cost on the large file and the tree -----------------------------------------------------
big="$corpus/large.htm"
tree="$corpus/tree"
if [ ! -f "$big" ] || [ "$(stat -c %s "$big")" -lt $((size_mb * 1000000)) ]; then
  "$build/bench/velmara-corpus" large "$big" "$size_mb"
fi
if [ ! -d "$tree" ] || [ "$(find "$tree" -type f | wc -l)" -ne "$tree_files" ]; then
  rm -rf "$tree"
  "$build/bench/velmara-corpus" tree "$tree" "$tree_files" "$tree_dirs"
fi
echo
echo "== What finding the code adds (best of $reps)"
: > "$scratch/delete.ini"
t_big=$(best_of sh -c 'exec "$1" --profile "$2" - < "$0"' "$big" "$cli" "$scratch/delete.ini")
d_big=$("$detect" --repeat 1000 "$big" 2>&1 > /dev/null | sed 's/.*, \([0-9.]*\) seconds per pass.*/\1/')
echo "  delete mode on the $(stat -c %s "$big")-byte file: $t_big s; finding its code: $d_big s" \
  "(+$(calc "100 * $d_big / $t_big")%)"
out="$scratch/out"
printf '[Regist]\r\nSubDir=1\r\nDirStructure=1\r\nOutDir=%s/\r\n' "$out" > "$scratch/tree.ini"
t_tree=$(best_of sh -c 'rm -rf "$3"; mkdir "$3"; exec "$1" --profile "$2" --run "$0" -q' \
  "$tree" "$cli" "$scratch/tree.ini" "$out")
rm -rf "$out"
find "$tree" -type f > "$scratch/tree-files.txt"
d_tree=$("$detect" --repeat 3 --files-from "$scratch/tree-files.txt" 2>&1 > /dev/null |
  sed 's/.*, \([0-9.]*\) seconds per pass.*/\1/')
echo "  --run over the $(wc -l < "$scratch/tree-files.txt")-file tree: $t_tree s; finding each file's code:" \
  "$d_tree s (+$(calc "100 * $d_tree / $t_tree")%)"

# --- Transcoders -----------------------------------------------------------------------------
echo
echo "== UTF-8 to Shift-JIS and back, next to iconv"
utf8="$corpus/large-utf8.htm"
[ -f "$utf8" ] && [ "$utf8" -nt "$big" ] || iconv -f CP932 -t UTF-8 "$big" > "$utf8"
"$build/bench/velmara-transcode" "$utf8" "$reps" | sed 's/^/  /'
t_iconv=$(best_of sh -c 'exec iconv -f UTF-8 -t CP932 < "$0"' "$utf8")
echo "  the iconv program -f UTF-8 -t CP932 on the same $(stat -c %s "$utf8") bytes: $t_iconv s" \
  "($(calc "$(stat -c %s "$utf8") / 1000000 / $t_iconv") MB/s)"
