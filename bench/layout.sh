#!/usr/bin/env bash
# The HTML switch's layout next to w3m -dump, over pages of the kinds Japanese sites hold (written
# by bench/layout/make_pages.py into a temporary folder) and over the repository's sample pages:
# blank-only lines, runs of blank lines, <pre> lines kept, alt texts kept, 禁則 breaks with a
# 40-column wrap, and the switch's speed beside delete mode's, each with its target. See
# bench/layout/layout.py for how each figure is counted.
#
# Usage: bench/layout.sh [--build DIR] [--pages N] [--size MB] [--reps N] [--show N]
#                        [--jobs N] [--no-w3m]
#   --build DIR   Release build holding cli/velmara-cli (default build/release)
#   --pages N     real-shaped pages to write (default 40)
#   --size MB     the large page of the speed figures (default 50)
#   --reps N      timings of each speed line, the best counting (default 5)
#   --show N      print the first N misses of each kind for each reader
# Run as root, the script installs w3m and python3-html5lib with apt-get when they are missing.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build="$repo/build/release"
pass=()
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --pages|--size|--reps|--show|--jobs) pass+=("$1" "$2"); shift 2 ;;
    --no-w3m) pass+=("$1"); shift ;;
    -h|--help) sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "layout.sh: unknown option $1" >&2; exit 2 ;;
  esac
done

missing=()
command -v w3m > /dev/null || missing+=(w3m)
/usr/bin/python3 -c 'import html5lib' 2> /dev/null || missing+=(python3-html5lib)
if [ ${#missing[@]} -gt 0 ] && [ "$(id -u)" -eq 0 ]; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

exec /usr/bin/python3 "$repo/bench/layout/layout.py" --cli "$build/cli/velmara-cli" \
  ${pass[@]+"${pass[@]}"}
