#!/usr/bin/env bash
# Times velmara-cli next to the usual tools over a generated Japanese corpus, in one run:
#   1. delete mode on one large Shift-JIS file, next to wc -l, sed and html2text;
#   2. the reference pass on the same file, and the EUC-JP copy with "Euc2Sjis" next to iconv and nkf;
#   3. a recursive run over a tree of small pages, next to cp -r and a find ... -exec sed line,
#      with the run's time split into gathering, naming and conversion;
#   4. the "Extended" codes: InputCode=auto on the large file and the tree next to the same lines
#      without it, the UTF-8 copy to Shift-JIS next to iconv and to UTF-8 next to delete mode;
#   5. the HTML switch ("Extended"/"Html" = 1) on the large file and on the tree, next to delete
#      mode, w3m, lynx and html2text (the tree as one stream for the three, which start once per
#      process; lynx, whose time grows faster than its input, on the first 10 MB of each).
# Every line is run --reps times, in rounds of all lines (a line slower than 10 s at most
# twice); the best wall time counts, and the peak memory is the largest seen. All timed programs
# are single-threaded. MB means 10^6 bytes.
#
# Usage: bench/run.sh [--build DIR] [--corpus DIR] [--fresh] [--size MB] [--files N]
#                     [--dirs N] [--reps N] [--cpu N] [--no-profile]
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build="$repo/build/bench"
corpus="${TMPDIR:-/tmp}/velmara-bench"
fresh=0
size_mb=100
tree_files=20000
tree_dirs=200
reps=3
cpu=""
split=1

usage() { sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//'; }
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --corpus) corpus=$2; shift 2 ;;
    --fresh) fresh=1; shift ;;
    --size) size_mb=$2; shift 2 ;;
    --files) tree_files=$2; shift 2 ;;
    --dirs) tree_dirs=$2; shift 2 ;;
    --reps) reps=$2; shift 2 ;;
    --cpu) cpu=$2; shift 2 ;;
    --no-profile) split=0; shift ;;
    -h|--help) usage; exit 0 ;;
    *) echo "run.sh: unknown option $1" >&2; usage >&2; exit 2 ;;
  esac
done
mkdir -p "$build" "$corpus"
build=$(cd "$build" && pwd)
corpus=$(cd "$corpus" && pwd)

# --- Tools -----------------------------------------------------------------------------------
# Debian package for each command; installed with apt-get when missing and running as root.
declare -A package=(
  [cmake]=cmake [ninja]=ninja-build [g++]=g++ [/usr/bin/time]=time [html2text]=html2text
  [nkf]=nkf [iconv]=libc-bin [perf]=linux-perf [w3m]=w3m [lynx]=lynx
)
missing=()
for tool in "${!package[@]}"; do
  command -v "$tool" >/dev/null 2>&1 || missing+=("${package[$tool]}")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  else
    echo "Missing (run as root to install): ${missing[*]}; their lines are left out." >&2
  fi
fi
for tool in cmake ninja g++ /usr/bin/time iconv; do
  command -v "$tool" >/dev/null || { echo "run.sh: $tool is required" >&2; exit 1; }
done
has() { command -v "$1" >/dev/null 2>&1; }

# --- Build -----------------------------------------------------------------------------------
echo "== Building (Release) in $build"
quietly() {  # runs a build step, showing its output only when it fails
  "$@" > "$build/step.log" 2>&1 || { tail -30 "$build/step.log" >&2; exit 1; }
}
quietly_or_not() {  # the same for a step the bench can do without
  "$@" > "$build/step.log" 2>&1 || { echo "  (failed, see $build/step.log: $*)" >&2; return 1; }
}
quietly cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DVELMARA_BUILD_UI=OFF -DVELMARA_BUILD_TESTS=OFF
quietly cmake --build "$build" --target velmara-cli velmara-corpus
cli="$build/cli/velmara-cli"
generator="$build/bench/velmara-corpus"
has_run=0
"$cli" --help | grep -q -- '--run' && has_run=1
# The split of the tree run needs perf and a build with symbols, made now from the same sources.
if [ $has_run -eq 0 ] || ! has perf; then split=0; fi
if [ $split -eq 1 ] && ! quietly_or_not cmake -S "$repo" -B "$build/profile" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMARA_BUILD_UI=OFF -DVELMARA_BUILD_TESTS=OFF \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O3 -DNDEBUG -g -fno-omit-frame-pointer"; then
  split=0
fi
if [ $split -eq 1 ] && ! quietly_or_not cmake --build "$build/profile" --target velmara-cli; then
  split=0
fi

# --- Corpus ----------------------------------------------------------------------------------
big="$corpus/large.htm"
euc="$corpus/large-euc.htm"
tree="$corpus/tree"
tree_cat="$corpus/tree-concatenated.htm"
stamp="$corpus/corpus.stamp"
want="size=$size_mb files=$tree_files dirs=$tree_dirs sources=$(cat "$repo"/bench/corpus/* | sha256sum | cut -c1-16)"
if [ $fresh -eq 1 ] || [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$want" ]; then
  echo "== Generating the corpus in $corpus"
  rm -rf "$big" "$euc" "$tree" "$tree_cat" "$stamp"
  "$generator" large "$big" "$size_mb"
  iconv -f CP932 -t EUC-JP "$big" > "$euc"
  "$generator" tree "$tree" "$tree_files" "$tree_dirs"
  # The tree's pages as one stream, in walk-independent order, for the conversion-only line.
  (cd "$tree" && find . -type f -print0 | sort -z | xargs -0 cat) > "$tree_cat"
  echo "$want" > "$stamp"
else
  echo "== Reusing the corpus in $corpus"
fi
# A scratch directory of this run's own, so that two runs over one corpus never remove each
# other's files.
scratch=$(mktemp -d "$corpus/scratch.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# The UTF-8 copy of the large file, for the lines of the output and input codes.
utf8="$corpus/large-utf8.htm"
if [ ! -f "$utf8" ] || [ "$big" -nt "$utf8" ]; then iconv -f CP932 -t UTF-8 "$big" > "$utf8"; fi

bytes_of() { stat -c %s "$1"; }
big_bytes=$(bytes_of "$big")
euc_bytes=$(bytes_of "$euc")
utf8_bytes=$(bytes_of "$utf8")
tree_bytes=$(find "$tree" -type f -printf '%s\n' | awk '{ n += $1 } END { print n }')
tree_count=$(find "$tree" -type f | wc -l)
cat "$big" "$euc" "$utf8" "$tree_cat" > /dev/null  # into the page cache before the first timing
find "$tree" -type f -exec cat {} + > /dev/null

# --- Profiles --------------------------------------------------------------------------------
# The command line never writes a profile; each line gets a fresh one written here.
p_delete="$scratch/delete.ini"
: > "$p_delete"
p_entities="$scratch/entities.ini"
# The entity table as a user has it after the editor's default button.
"$cli" --profile "$p_entities" --reset-entity-table >/dev/null 2>&1 || true
grep -q '#Diacritics#' "$p_entities" 2>/dev/null ||
  echo "  note: --reset-entity-table wrote no table; table references will find nothing" >&2
printf '[Setting]\r\nConv2Norm=1\r\n' >> "$p_entities"
p_html="$scratch/html.ini"
printf '[Extended]\r\nHtml=1\r\n' > "$p_html"
p_euc="$scratch/euc.ini"
printf '[Regist]\r\nEuc2Sjis=1\r\n' > "$p_euc"
p_auto="$scratch/auto.ini"
printf '[Extended]\r\nInputCode=auto\r\n' > "$p_auto"
p_utf8_sjis="$scratch/utf8-sjis.ini"
printf '[Extended]\r\nInputCode=utf8\r\n' > "$p_utf8_sjis"
p_utf8_utf8="$scratch/utf8-utf8.ini"
printf '[Extended]\r\nInputCode=utf8\r\nOutputCode=utf8\r\n' > "$p_utf8_utf8"
tree_profile() {  # $1 = profile, $2 = output directory
  printf '[Regist]\r\nSubDir=1\r\nDirStructure=1\r\nOutDir=%s/\r\n' "$2" > "$1"
}

# --- Timing ----------------------------------------------------------------------------------
calc() { awk "BEGIN { print ($1) }"; }  # arithmetic and comparisons (1 or 0), in floating point
pin=()
[ -n "$cpu" ] && pin=(taskset -c "$cpu")
declare -A best peak command prepare_of cleanup_of
order=()
# line NAME PREPARE CLEANUP -- COMMAND...: adds a line to the rounds. PREPARE runs before and
# CLEANUP after each timing, untimed ("" for none). The command's output goes to /dev/null
# unless it redirects itself (through sh -c).
line() {
  local name=$1
  prepare_of[$name]=$2
  cleanup_of[$name]=$3
  shift 4
  command[$name]=$(printf '%q ' "$@")
  best[$name]="" peak[$name]=0
  order+=("$name")
}
time_once() {
  local name=$1 start end secs kb
  [ -n "${prepare_of[$name]}" ] && eval "${prepare_of[$name]}"
  start=$EPOCHREALTIME
  if ! eval "\"\${pin[@]}\" /usr/bin/time -v -o \"\$scratch/time.txt\" ${command[$name]}" \
    > /dev/null 2> "$scratch/err.txt"; then
    echo "run.sh: '$name' failed:" >&2
    cat "$scratch/err.txt" >&2
    exit 1
  fi
  end=$EPOCHREALTIME
  [ -n "${cleanup_of[$name]}" ] && eval "${cleanup_of[$name]}"
  secs=$(calc "$end - $start")
  kb=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$scratch/time.txt")
  if [ -z "${best[$name]}" ] || [ "$(calc "$secs < ${best[$name]}")" = 1 ]; then
    best[$name]=$secs
  fi
  if [ "$kb" -gt "${peak[$name]}" ]; then peak[$name]=$kb; fi
}
# Rounds of every line in turn rather than each line's repetitions in a row, so that a busy
# moment of the machine touches all lines alike and the ratios stay fair.
rounds() {
  local round name
  for ((round = 1; round <= reps; round++)); do
    echo "  round $round of $reps"
    for name in "${order[@]}"; do
      if [ "$round" -gt 2 ] && [ "$(calc "${best[$name]} > 10")" = 1 ]; then continue; fi
      time_once "$name"
    done
  done
}
mbps() { calc "$1 / 1000000 / ${best[$2]}"; }

echo "== Machine"
machine="$(lscpu | sed -n 's/^Model name: *//p' | head -1), $(nproc) cores, \
$(free -g | awk '/^Mem:/ {print $2}') GB RAM, Linux $(uname -r), $(g++ --version | head -1), \
corpus on $(df -T "$corpus" | awk 'NR == 2 {print $2}')"
echo "  $machine"
if has git && git -C "$repo" rev-parse HEAD > /dev/null 2>&1; then
  echo "  velmara at commit $(git -C "$repo" rev-parse --short HEAD)\
$(git -C "$repo" diff --quiet HEAD -- platform settings engine batch cli || echo ', with uncommitted changes')"
fi
echo "  corpus: large file $big_bytes bytes, EUC-JP copy $euc_bytes bytes, \
tree $tree_count files in $((tree_dirs)) directories, $tree_bytes bytes; best of $reps"

# Large file (Shift-JIS), issue 2.
line "wc -l" "" "" -- sh -c 'exec wc -l < "$0"' "$big"
line "LC_ALL=C sed -e 's/<[^>]*>//g'" "" "" -- env LC_ALL=C sed -e 's/<[^>]*>//g' "$big"
if has html2text; then line "html2text" "" "" -- html2text "$big"; fi
line "velmara-cli - (delete mode)" "" "" -- sh -c 'exec "$1" --profile "$2" - < "$0"' "$big" "$cli" "$p_delete"

# Passes, issue 3.
line "velmara-cli --entities -" "" "" -- sh -c 'exec "$1" --profile "$2" --entities - < "$0"' "$big" "$cli" "$p_entities"
line "velmara-cli - on the EUC-JP copy, no Euc2Sjis" "" "" -- sh -c 'exec "$1" --profile "$2" - < "$0"' "$euc" "$cli" "$p_delete"
line "velmara-cli - on the EUC-JP copy, Euc2Sjis=1" "" "" -- sh -c 'exec "$1" --profile "$2" - < "$0"' "$euc" "$cli" "$p_euc"
line "iconv -f EUC-JP -t CP932" "" "" -- sh -c 'exec iconv -f EUC-JP -t CP932 < "$0"' "$euc"
if has nkf; then line "nkf -s" "" "" -- sh -c 'exec nkf -s < "$0"' "$euc"; fi
# Not timed: the EUC-JP copy converted should give the bytes the Shift-JIS file gives. A source
# line longer than 2998 bytes is converted in 2998-byte pieces, and such a cut can fall inside
# an EUC character, so the same is also compared with those lines left out.
same_output() {  # $1 = Shift-JIS file, $2 = its EUC-JP copy
  "$cli" --profile "$p_delete" - < "$1" > "$scratch/sjis.txt"
  "$cli" --profile "$p_euc" - < "$2" > "$scratch/euc.txt"
  if cmp -s "$scratch/sjis.txt" "$scratch/euc.txt"; then echo yes; else echo no; fi
  rm -f "$scratch/sjis.txt" "$scratch/euc.txt"
}
euc_same=$(same_output "$big" "$euc")
LC_ALL=C awk 'length($0) <= 2998' "$euc" > "$scratch/short-euc.htm"
iconv -f EUC-JP -t CP932 "$scratch/short-euc.htm" > "$scratch/short-sjis.htm"
long_lines=$(LC_ALL=C awk 'length($0) > 2998' "$euc" | wc -l)
euc_same_short=$(same_output "$scratch/short-sjis.htm" "$scratch/short-euc.htm")
rm -f "$scratch/short-euc.htm" "$scratch/short-sjis.htm"

# The HTML switch, issue 20: the large file, then the tree as one stream, each next to the peers
# that read HTML as browsers do. Their output is Shift-JIS as velmara's is.
line "velmara-cli - (HTML switch)" "" "" -- sh -c 'exec "$1" --profile "$2" - < "$0"' "$big" "$cli" "$p_html"
if has w3m; then
  line "w3m -dump" "" "" -- w3m -dump -T text/html -I SHIFT_JIS -O SHIFT_JIS "$big"
fi
# lynx takes minutes per 10 MB and more than ten for the whole file: it reads a prefix of each.
prefix_of() {  # $1 = file, $2 = its first 10 MB cut at a line end
  head -c 10000000 "$1" | LC_ALL=C sed '$d' > "$2"
}
big_prefix="$scratch/large-10mb.htm"
tree_prefix="$scratch/tree-10mb.htm"
prefix_of "$big" "$big_prefix"
prefix_of "$tree_cat" "$tree_prefix"
if has lynx; then
  line "lynx -dump (first 10 MB)" "" "" -- lynx -dump -force_html -nolist \
    -assume_charset=shift_jis -display_charset=shift_jis "$big_prefix"
fi
line "velmara-cli - over the tree as one stream (HTML switch)" "" "" -- sh -c 'exec "$1" --profile "$2" - < "$0"' "$tree_cat" "$cli" "$p_html"
if has html2text; then line "html2text over the tree as one stream" "" "" -- html2text "$tree_cat"; fi
if has w3m; then
  line "w3m -dump over the tree as one stream" "" "" -- w3m -dump -T text/html -I SHIFT_JIS \
    -O SHIFT_JIS "$tree_cat"
fi
if has lynx; then
  line "lynx -dump over the tree stream (first 10 MB)" "" "" -- lynx -dump -force_html -nolist \
    -assume_charset=shift_jis -display_charset=shift_jis "$tree_prefix"
fi
# Input and output codes, issue 19.
line "velmara-cli - with InputCode=auto" "" "" -- sh -c 'exec "$1" --profile "$2" - < "$0"' "$big" "$cli" "$p_auto"
line "velmara-cli - on the UTF-8 copy, to Shift-JIS" "" "" -- sh -c 'exec "$1" --profile "$2" - < "$0"' "$utf8" "$cli" "$p_utf8_sjis"
line "iconv -f UTF-8 -t CP932" "" "" -- sh -c 'exec iconv -f UTF-8 -t CP932 < "$0"' "$utf8"
line "velmara-cli - on the UTF-8 copy, to UTF-8" "" "" -- sh -c 'exec "$1" --profile "$2" - < "$0"' "$utf8" "$cli" "$p_utf8_utf8"
# Not timed: the UTF-8 copy converted to Shift-JIS should give the bytes the Shift-JIS file gives.
"$cli" --profile "$p_delete" - < "$big" > "$scratch/sjis.txt"
"$cli" --profile "$p_utf8_sjis" - < "$utf8" > "$scratch/utf8.txt"
if cmp -s "$scratch/sjis.txt" "$scratch/utf8.txt"; then utf8_same=yes; else utf8_same=no; fi
# Pieces are 2998 bytes of the working code, and UTF-8 is longer: the same without the lines
# whose UTF-8 is longer than a piece.
LC_ALL=C awk 'length($0) <= 2998' "$utf8" > "$scratch/short-utf8.htm"
iconv -f UTF-8 -t CP932 "$scratch/short-utf8.htm" > "$scratch/short-sjis.htm"
utf8_long_lines=$(LC_ALL=C awk 'length($0) > 2998' "$utf8" | wc -l)
"$cli" --profile "$p_delete" - < "$scratch/short-sjis.htm" > "$scratch/sjis.txt"
"$cli" --profile "$p_utf8_sjis" - < "$scratch/short-utf8.htm" > "$scratch/utf8.txt"
if cmp -s "$scratch/sjis.txt" "$scratch/utf8.txt"; then utf8_same_short=yes; else utf8_same_short=no; fi
rm -f "$scratch/sjis.txt" "$scratch/utf8.txt" "$scratch/short-utf8.htm" "$scratch/short-sjis.htm"

# Tree, issue 4.
out="$scratch/out"
line "cp -r" "rm -rf '$out'" "rm -rf '$out'" -- cp -r "$tree" "$out"
line "find (listing only)" "" "" -- find "$tree"
# shellcheck disable=SC2016
find_sed='cd "$0" && mkdir -p "$1" && find . -type d -exec sh -c '\''cd "$0" && mkdir -p "$@"'\'' "$1" {} + &&
  find . -type f -name "*.htm" -exec sh -c '\''for f; do LC_ALL=C sed -e "s/<[^>]*>//g" "$f" > "$0/${f%.htm}.txt"; done'\'' "$1" {} +'
line "find ... -exec sed" "rm -rf '$out'" "rm -rf '$out'" -- sh -c "$find_sed" "$tree" "$out"
line "velmara-cli - over the tree as one stream" "" "" -- sh -c 'exec "$1" --profile "$2" - < "$0"' "$tree_cat" "$cli" "$p_delete"
run_count=""
if [ $has_run -eq 1 ]; then
  p_tree="$scratch/tree.ini"
  tree_profile "$p_tree" "$out"
  line "velmara-cli --run (SubDir, DirStructure)" "rm -rf '$out'; mkdir '$out'" \
    "run_count=\$(find '$out' -type f | wc -l); rm -rf '$out'" -- \
    "$cli" --profile "$p_tree" --run "$tree" -q
  p_tree_html="$scratch/tree-html.ini"
  tree_profile "$p_tree_html" "$out"
  printf '[Extended]\r\nHtml=1\r\n' >> "$p_tree_html"
  line "velmara-cli --run (HTML switch)" "rm -rf '$out'; mkdir '$out'" "rm -rf '$out'" -- \
    "$cli" --profile "$p_tree_html" --run "$tree" -q
  p_tree_auto="$scratch/tree-auto.ini"
  tree_profile "$p_tree_auto" "$out"
  printf '[Extended]\r\nInputCode=auto\r\n' >> "$p_tree_auto"
  line "velmara-cli --run with InputCode=auto" "rm -rf '$out'; mkdir '$out'" "rm -rf '$out'" -- \
    "$cli" --profile "$p_tree_auto" --run "$tree" -q
else
  echo "  velmara-cli --run: not there yet (velmara-cli --help does not offer it)"
fi
echo "== Timing"
rounds

# Where the run's time goes: perf samples one run (user and kernel time, call chains unwound
# through the C library), and each sample counts for every function on its chain; the three
# steps of the run never call one another, so their shares add up.
declare -A part
parts=(gathering naming conversion "  engine" "  create" "  close" "  open")
declare -A pattern=(
  [gathering]='RunController::Gather'
  [naming]='RunController::Make(Tree)?OutputName|OutputNaming::BeginRun'
  [conversion]='ConversionEngine::ConvertFile'
  ["  engine"]='ConversionEngine::ConvertStream'
  ["  create"]='TextWriter::Create'
  ["  close"]='TextWriter::Close'
  ["  open"]='TextReader::Open'
)
declare -A meaning=(
  [gathering]="the recursive walk that lists the tree"
  [naming]="output names, existence tests, output directories"
  [conversion]="ConvertFile: open, convert, write, close"
  ["  engine"]="the conversion of the text itself"
  ["  create"]="creating the output files"
  ["  close"]="flushing and closing the outputs"
  ["  open"]="opening the sources"
)
if [ $split -eq 1 ]; then
  echo "== Splitting the run with perf (the build with symbols in $build/profile)"
  rm -rf "$out"
  mkdir "$out"
  tree_profile "$scratch/tree.ini" "$out"
  if perf record -q -F 2999 --call-graph dwarf,32768 -o "$scratch/perf.data" \
    "$build/profile/cli/velmara-cli" --profile "$scratch/tree.ini" --run "$tree" -q \
    > /dev/null 2> "$scratch/perf.err"; then
    perf report -i "$scratch/perf.data" --children --stdio -g none --percent-limit 0.1 \
      2> /dev/null | grep '%' > "$scratch/report.txt" || true
    for p in "${parts[@]}"; do
      # Each alternative of the pattern: its largest inclusive share; the alternatives add up.
      total=0
      IFS='|' read -r -a alternatives <<< "${pattern[$p]}"
      for alt in "${alternatives[@]}"; do
        one=$({ grep -E "$alt" "$scratch/report.txt" || true; } |
          awk '{ gsub("%", "", $1); if ($1 > m) m = $1 } END { print m + 0 }')
        total=$(calc "$total + $one")
      done
      part[$p]=$total
    done
    cp "$scratch/report.txt" "$corpus/run-profile.txt"
  else
    echo "  perf could not record (see $scratch/perf.err); no split" >&2
    cp "$scratch/perf.err" "$corpus/perf.err"
  fi
  rm -rf "$out"
fi

# --- Summary ---------------------------------------------------------------------------------
input_of() {
  case "$1" in
    *"tree stream (first 10 MB)"*) bytes_of "$tree_prefix" ;;
    *"(first 10 MB)"*) bytes_of "$big_prefix" ;;
    *UTF-8*) echo "$utf8_bytes" ;;
    *EUC*|iconv*|nkf*) echo "$euc_bytes" ;;
    "cp -r"|find*|*--run*|*tree*) echo "$tree_bytes" ;;
    *) echo "$big_bytes" ;;
  esac
}
echo
echo "== Summary (best of $reps; MB = 10^6 bytes; peak = maximum resident set)"
printf '%-46s %9s %10s %10s\n' "line" "seconds" "MB/s" "peak MB"
for name in "${order[@]}"; do
  rate=$(printf %.1f "$(mbps "$(input_of "$name")" "$name")")
  [ "$name" = "find (listing only)" ] && rate="-"  # reads no file's contents
  printf '%-46s %9.3f %10s %10.1f\n' "$name" "${best[$name]}" "$rate" "$(calc "${peak[$name]} / 1024")"
done

verdict() { [ "$(calc "$1")" = 1 ] && echo "met" || echo "MISSED"; }
ratio() { calc "${best[$2]} / ${best[$1]}"; }  # how many times faster $1 is than $2
v="velmara-cli - (delete mode)"
echo
echo "== Targets"
printf '%-58s %8s  %s\n' "velmara delete vs sed (>= 5x)" "$(printf %.2fx "$(ratio "$v" "LC_ALL=C sed -e 's/<[^>]*>//g'")")" \
  "$(verdict "$(ratio "$v" "LC_ALL=C sed -e 's/<[^>]*>//g'") >= 5")"
printf '%-58s %8s  %s\n' "velmara delete vs wc -l (>= 0.20x)" "$(printf %.3fx "$(ratio "$v" "wc -l")")" \
  "$(verdict "$(ratio "$v" "wc -l") >= 0.2")"
printf '%-58s %8s  %s\n' "velmara delete peak memory (< 16 MB)" "$(printf '%.1f MB' "$(calc "${peak[$v]} / 1024")")" \
  "$(verdict "${peak[$v]} < 16384")"
e="velmara-cli --entities -"
printf '%-58s %8s  %s\n' "reference pass over delete mode, same file (<= +30%)" \
  "$(printf '%+.1f%%' "$(calc "(${best[$e]} / ${best[$v]} - 1) * 100")")" "$(verdict "${best[$e]} <= 1.3 * ${best[$v]}")"
ed="velmara-cli - on the EUC-JP copy, no Euc2Sjis"
ec="velmara-cli - on the EUC-JP copy, Euc2Sjis=1"
printf '%-58s %8s  %s\n' "EUC pass over delete mode, same file (<= +30%)" \
  "$(printf '%+.1f%%' "$(calc "(${best[$ec]} / ${best[$ed]} - 1) * 100")")" "$(verdict "${best[$ec]} <= 1.3 * ${best[$ed]}")"
printf '%-58s %8s\n' "  the same pass over delete mode on the Shift-JIS file" \
  "$(printf '%+.1f%%' "$(calc "(${best[$ec]} / ${best[$v]} - 1) * 100")")"
printf '%-58s %8s  %s\n' "velmara Euc2Sjis vs iconv, same bytes (>= 1x)" \
  "$(printf %.2fx "$(ratio "$ec" "iconv -f EUC-JP -t CP932")")" "$(verdict "$(ratio "$ec" "iconv -f EUC-JP -t CP932") >= 1")"
hs="velmara-cli - (HTML switch)"
printf '%-58s %8s  %s\n' "HTML switch vs delete mode, same file (>= 0.5x the speed)" \
  "$(printf %.2fx "$(ratio "$hs" "$v")")" "$(verdict "$(ratio "$hs" "$v") >= 0.5")"
printf '%-58s %8s  %s\n' "HTML switch peak memory (< 16 MB)" "$(printf '%.1f MB' "$(calc "${peak[$hs]} / 1024")")" \
  "$(verdict "${peak[$hs]} < 16384")"
for peer in "w3m -dump" "html2text"; do
  [ -n "${best[$peer]:-}" ] || continue
  printf '%-58s %8s\n' "  HTML switch vs $peer, same file (speed)" "$(printf %.2fx "$(ratio "$hs" "$peer")")"
done
if [ -n "${best[lynx -dump (first 10 MB)]:-}" ]; then
  printf '%-58s %8s\n' "  HTML switch vs lynx, MB/s (lynx on the first 10 MB)" \
    "$(printf %.1fx "$(calc "$(mbps "$big_bytes" "$hs") / $(mbps "$(bytes_of "$big_prefix")" "lynx -dump (first 10 MB)")")")"
fi
printf '%-58s %8s\n' "EUC-JP copy converts to the same bytes as the Shift-JIS file" "$euc_same"
printf '%-58s %8s\n' "  the same without its $long_lines lines over 2998 bytes" "$euc_same_short"
a="velmara-cli - with InputCode=auto"
printf '%-58s %8s  %s\n' "InputCode=auto over delete mode, same file (<= +5%)" \
  "$(printf '%+.1f%%' "$(calc "(${best[$a]} / ${best[$v]} - 1) * 100")")" "$(verdict "${best[$a]} <= 1.05 * ${best[$v]}")"
us="velmara-cli - on the UTF-8 copy, to Shift-JIS"
printf '%-58s %8s  %s\n' "velmara UTF-8 to Shift-JIS vs iconv, same bytes (>= 1x)" \
  "$(printf %.2fx "$(ratio "$us" "iconv -f UTF-8 -t CP932")")" "$(verdict "$(ratio "$us" "iconv -f UTF-8 -t CP932") >= 1")"
uu="velmara-cli - on the UTF-8 copy, to UTF-8"
uu_rate=$(mbps "$utf8_bytes" "$uu")
v_rate=$(mbps "$big_bytes" "$v")
printf '%-58s %8s  %s\n' "velmara UTF-8 to UTF-8 vs delete mode, MB/s (>= 1x)" \
  "$(printf %.2fx "$(calc "$uu_rate / $v_rate")")" "$(verdict "$uu_rate >= $v_rate")"
printf '%-58s %8s  %s\n' "UTF-8 to UTF-8 peak memory (< 16 MB)" "$(printf '%.1f MB' "$(calc "${peak[$uu]} / 1024")")" \
  "$(verdict "${peak[$uu]} < 16384")"
printf '%-58s %8s\n' "UTF-8 copy converts to the same bytes as the Shift-JIS file" "$utf8_same"
printf '%-58s %8s\n' "  the same without its $utf8_long_lines lines over 2998 bytes in UTF-8" "$utf8_same_short"
if [ $has_run -eq 1 ]; then
  r="velmara-cli --run (SubDir, DirStructure)"
  ra="velmara-cli --run with InputCode=auto"
  printf '%-58s %8s  %s\n' "InputCode=auto over the tree run (<= +5%)" \
    "$(printf '%+.1f%%' "$(calc "(${best[$ra]} / ${best[$r]} - 1) * 100")")" "$(verdict "${best[$ra]} <= 1.05 * ${best[$r]}")"
  printf '%-58s %8s  %s\n' "tree run vs cp -r (<= 1.3x the time)" "$(printf %.2fx "$(ratio "cp -r" "$r")")" \
    "$(verdict "${best[$r]} <= 1.3 * ${best[cp -r]}")"
  printf '%-58s %8s\n' "outputs written by the run (of $tree_count sources)" "$run_count"
  if [ -n "${part[conversion]:-}" ]; then
    echo
    echo "== Where the run's time goes (perf samples of one run, inclusive, user + kernel)"
    for p in "${parts[@]}"; do
      printf '  %-12s %5.1f%%  %5.2f s  %s\n' "$p" "${part[$p]}" \
        "$(calc "${part[$p]} / 100 * ${best[$r]}")" "${meaning[$p]}"
    done
    printf '  %-12s %5.1f%%  %5.2f s  %s\n' "rest" \
      "$(calc "100 - ${part[gathering]} - ${part[naming]} - ${part[conversion]}")" \
      "$(calc "(100 - ${part[gathering]} - ${part[naming]} - ${part[conversion]}) / 100 * ${best[$r]}")" \
      "status lines, per-file settings, start and exit"
    echo "  (seconds: the share times the best run; perf's own run is slower)"
    printf '  For scale: the same bytes converted as one stream took %.3f s, cp -r took %.3f s;\n' \
      "${best[velmara-cli - over the tree as one stream]}" "${best[cp -r]}"
    echo "  the full report is in $corpus/run-profile.txt"
  fi
fi
