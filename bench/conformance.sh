#!/usr/bin/env bash
# The HTML switch against the html5lib-tests suites, next to w3m: the share of tokenizer cases
# (Data state) and of tree-construction documents (scripting off) whose text velmara-cli reads
# as HTML5 does, white space aside. See bench/conformance/conformance.py for what is compared.
#
# Usage: bench/conformance.sh [--build DIR] [--tokenizer DIR] [--tree-construction DIR]
#                             [--show N] [--jobs N] [--no-w3m] [--no-oracle]
#   --build DIR              Release build holding cli/velmara-cli (default build/release)
#   --tokenizer DIR          the suite's tokenizer/ folder (default ../shared/html5lib-tests/
#                            tokenizer next to the repository)
#   --tree-construction DIR  the suite's tree-construction/ folder; without it the documents
#                            are reported as not measured (no copy of the suite is kept here)
#   --show N                 print the first N differences of each reader
# Run as root, the script installs w3m and python3-html5lib with apt-get when they are missing.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build="$repo/build/release"
pass=()
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --tokenizer|--tree-construction|--show|--jobs) pass+=("$1" "$2"); shift 2 ;;
    --no-w3m|--no-oracle) pass+=("$1"); shift ;;
    -h|--help) sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "conformance.sh: unknown option $1" >&2; exit 2 ;;
  esac
done

missing=()
command -v w3m > /dev/null || missing+=(w3m)
/usr/bin/python3 -c 'import html5lib' 2> /dev/null || missing+=(python3-html5lib)
if [ ${#missing[@]} -gt 0 ] && [ "$(id -u)" -eq 0 ]; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

exec /usr/bin/python3 "$repo/bench/conformance/conformance.py" --cli "$build/cli/velmara-cli" \
  ${pass[@]+"${pass[@]}"}
