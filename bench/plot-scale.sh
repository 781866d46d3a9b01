#!/usr/bin/env bash
# Draws the figures of bench/scale.sh as a PNG with gnuplot (Debian's gnuplot-nox):
#   left   the speed-up of `velmara-cli --run --jobs N` over --jobs 1, for the large pages and
#          the tree, against the ideal (N) and the target (0.6 x N);
#   right  the tree run's seconds for each N against `cp -r` of the same tree, with the
#          1.3 x cp -r line.
#
# Usage: bench/plot-scale.sh [TSV [PNG]]
#        (default bench/results/scale.tsv and docs/benchmarks/scale.png)
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
tsv=${1:-$repo/bench/results/scale.tsv}
png=${2:-$repo/docs/benchmarks/scale.png}
command -v gnuplot > /dev/null || { echo "plot-scale.sh: gnuplot is required" >&2; exit 1; }
[ -f "$tsv" ] || { echo "plot-scale.sh: no figures in $tsv (run bench/scale.sh)" >&2; exit 1; }
mkdir -p "$(dirname "$png")"

# The TSV's columns: set, command, jobs, files, bytes, seconds, speedup, vs_cp.
first=$(sed -n 's/^# bench\/scale.sh, //p' "$tsv")
machine=$(sed -n 's/^# machine: //p' "$tsv")
max_jobs=$(awk -F '\t' '!/^#/ && $2 == "velmara-cli" && $3 > n { n = $3 } END { print n + 0 }' "$tsv")
[ "$max_jobs" -ge 1 ] || { echo "plot-scale.sh: no velmara-cli lines in $tsv" >&2; exit 1; }
cp_tree=$(awk -F '\t' '!/^#/ && $1 == "tree" && $2 == "cp" { print $6 }' "$tsv")
[ -n "$cp_tree" ] || { echo "plot-scale.sh: no cp line for the tree in $tsv" >&2; exit 1; }
xmax=$((max_jobs < 2 ? 2 : max_jobs))
files_of() { awk -F '\t' -v set="$1" '!/^#/ && $1 == set && $2 == "cp" { print $4 }' "$tsv"; }
best_of=$(sed -n 's/.*best wall time of \([0-9]*\).*/\1/p' "$tsv")

gnuplot <<EOF
set terminal pngcairo size 1200,520 font "DejaVu Sans,11"
set output "$png"
set datafile separator "\t"
set multiplot layout 1,2 title "velmara-cli --run --jobs N  ($first)\n{/*0.8 $machine}"
set grid
set key top left
set xlabel "--jobs N"
set xrange [0.5:$xmax + 0.5]
set xtics (1, 2, 4, 8)
set pointsize 1.4
pick(set) = (strcol(1) eq set && strcol(2) eq "velmara-cli") ? column(7) : 1/0
set title "Speed-up over --jobs 1"
set ylabel "times as fast"
set yrange [0:$xmax + 0.5]
plot x title "ideal (N)" lc rgb "#999999" dt 2, \
     0.6 * x title "target (0.6 x N)" lc rgb "#cc3333" dt 4, \
     "$tsv" using 3:(pick("large")) with linespoints pt 7 lc rgb "#1f5fa8" title "$(files_of large) large pages", \
     "$tsv" using 3:(pick("large-html")) with linespoints pt 9 lc rgb "#8a2a8a" title "the same, HTML switch", \
     "$tsv" using 3:(pick("tree")) with linespoints pt 5 lc rgb "#2a8a3a" title "tree of $(files_of tree) pages"
set title "The tree: the run against cp -r"
set ylabel "seconds (best of $best_of)"
set yrange [0:*]
set key top right
tree(c) = (strcol(1) eq "tree" && strcol(2) eq "velmara-cli") ? column(c) : 1/0
plot "$tsv" using 3:(tree(6)) with linespoints pt 5 lc rgb "#2a8a3a" title "velmara-cli --run", \
     "$tsv" using 3:(tree(6)):(sprintf("%.2fx", tree(8))) with labels offset 0,1.2 notitle, \
     $cp_tree title "cp -r" lc rgb "#333333" lw 2, \
     1.3 * $cp_tree title "1.3 x cp -r" lc rgb "#cc3333" dt 4
unset multiplot
EOF
echo "plot-scale.sh: $png"
