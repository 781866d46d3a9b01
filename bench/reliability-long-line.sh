#!/usr/bin/env bash
# A file of one single line of SIZE MB (default 1000, the 1 GB case): velmara-cli converts it as
# the file of a run and through the filter, each output is compared byte for byte with what it
# must be (the text between its paragraph's line feeds), and the time, throughput and peak
# memory of each are printed and written to DATA/figures-long-line.txt. MB means 10^6 bytes.
#
# Usage: bench/reliability-long-line.sh [--build DIR] [--data DIR] [--size MB]
#   --build DIR  Release build of velmara-cli (default build/reliability)
#   --data DIR   where the file and the outputs go (default $TMPDIR/velmara-reliability)
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build="$repo/build/reliability"
data="${TMPDIR:-/tmp}/velmara-reliability"
size_mb=1000
usage() { sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'; }
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --data) data=$2; shift 2 ;;
    --size) size_mb=$2; shift 2 ;;
    -h|--help) usage; exit 0 ;;
    *) echo "reliability-long-line.sh: unknown option $1" >&2; usage >&2; exit 2 ;;
  esac
done
for tool in cmake ninja g++ /usr/bin/time cmp; do
  command -v "$tool" >/dev/null || { echo "reliability-long-line.sh: $tool is required" >&2; exit 1; }
done

echo "== Building velmara-cli (Release) in $build"
mkdir -p "$build" "$data"
cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMARA_BUILD_UI=OFF \
  -DVELMARA_BUILD_TESTS=OFF > "$build/configure.log" 2>&1 || { tail -20 "$build/configure.log"; exit 1; }
cmake --build "$build" --target velmara-cli > "$build/build.log" 2>&1 || { tail -30 "$build/build.log"; exit 1; }
cli="$build/cli/velmara-cli"

# The text: words without a line feed. Lines come in pieces of 2998 bytes; the length is chosen
# so that no piece ends inside the closing tag, which would leave that tag open.
bytes=$(( size_mb * 1000000 ))
bytes=$(( bytes - (bytes + 7 + 2998 - 1000) % 2998 ))
# (head ends the pipe early, so the others die of SIGPIPE: not a failure.)
text() { yes 'Velmara reads one very long line ' | tr -d '\n' | head -c "$bytes" || true; }
expected() { printf '\r\n\r\n'; text; printf '\r\n\r\n'; }
source="$data/line.htm"
if [ ! -f "$source" ] || [ "$(stat -c %s "$source")" -ne $(( bytes + 7 )) ]; then
  echo "== Writing $source ($(( bytes + 7 )) bytes, no line feed)"
  { printf '<p>'; text; printf '</p>'; } > "$source"
fi
cat "$source" > /dev/null  # into the page cache before the timing
out="$data/out"
rm -rf "$out"
mkdir -p "$out"
profile="$data/long-line.ini"
printf '[Regist]\r\nOutDir=%s/\r\n' "$out" > "$profile"

figures="$data/figures-long-line.txt"
{
  echo "velmara-cli on one line of $(( bytes + 7 )) bytes, $(git -C "$repo" rev-parse --short HEAD), $(date -u +%F)"
  printf '%-22s %9s %9s %12s  %s\n' way seconds MB/s "peak RSS KB" output
} > "$figures"
measure() {  # $1 = label, $2 = output file, rest = command
  local label=$1 output=$2
  shift 2
  /usr/bin/time -f '%e %M' -o "$data/time.txt" "$@"
  read -r seconds rss < "$data/time.txt"
  local check="differs"
  cmp -s "$output" <(expected) && check="exact"
  printf '%-22s %9s %9s %12s  %s\n' "$label" "$seconds" \
    "$(awk -v b="$bytes" -v s="$seconds" 'BEGIN { printf "%.0f", (s > 0 ? b / s / 1e6 : 0) }')" \
    "$rss" "$check" >> "$figures"
  rm -f "$output"
}
echo "== Converting"
measure "run over the file" "$out/LINE.TXT" "$cli" --profile "$profile" -q "$source"
measure "filter (stdin, stdout)" "$data/filtered.txt" \
  sh -c '"$1" --profile "$2" - < "$3" > "$4"' sh "$cli" "$profile" "$source" "$data/filtered.txt"
cat "$figures"
grep -q differs "$figures" && { echo "An output is not what it must be." >&2; exit 1; }
exit 0
