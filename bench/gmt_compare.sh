#!/usr/bin/env bash
# Times GMT drawing the render bench's list (1000 records over Japan and the seas around it) on
# the Far East, beside one `eqmap --render LIST -o OUT.png --map 7 --all` of the same list.
#
#   bash bench/gmt_compare.sh
#
# The GMT job: full-resolution shorelines (-Df) over the Far East map's bounding box (longitude
# 90..190 E, latitude 10 S..90 N, what map 7's 800x600 surface spans), land grey, water white,
# a 10 degree graticule, every epicentre as a cross and a circle sized by magnitude (twice the
# magnitude in pixels for its radius, as eqmap draws it), a PNG of about 800x600 at 100 dpi.
# Each is run once untimed, so that both read from a warm disk cache, then timed once by the
# wall clock. Runs from the repository root with the bench build (built if missing or stale);
# everything it writes goes to a temporary folder. Exit code 1 when eqmap is not at least 50
# times faster.
set -euo pipefail
cd "$(dirname "$0")/.."
# GMT turns its PostScript into PNG with Ghostscript, which the gmt package only suggests.
bash scripts/setup.sh gmt gmt-gshhg-full ghostscript
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DEQMAP_BUILD_BENCH=ON -DEQMAP_BUILD_TESTS=OFF >/dev/null
cmake --build build-bench -j"$(nproc)" --target benches >/dev/null
eqmap=$PWD/build-bench/eqmap
bench=$PWD/build-bench/bench/eqmap_bench

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$bench" --print-render-list >list.txt
echo "list: $(wc -l <list.txt) records, $(wc -c <list.txt) bytes"

now_ns() { date +%s%N; }

# Fields 7 and 8 are latitude and longitude, field 10 the magnitude. A circle's diameter is
# 4 x M pixels, at 100 dpi 4 x M / 100 inches.
gmt_job() {
    awk '{ print $8, $7 }' list.txt >epicentres.txt
    awk '{ printf "%s %s %.4fi\n", $8, $7, 4 * $10 / 100 }' list.txt >circles.txt
    gmt begin gmt png E100
    gmt coast -R90/190/-10/90 -JX7.4i/5.7i -Df -Ggray -Swhite -W0.25p -B10
    gmt plot circles.txt -Sc -W0.5p,pink
    gmt plot epicentres.txt -Sx0.2c -W0.5p,red
    gmt end
}

eqmap_job() {
    "$eqmap" --render list.txt -o eqmap.png --map 7 --all
}

gmt_job
eqmap_job
rm -f gmt.png eqmap.png

start=$(now_ns)
gmt_job
gmt_ms=$((($(now_ns) - start) / 1000000))
start=$(now_ns)
eqmap_job
eqmap_ms=$((($(now_ns) - start) / 1000000))

picture() { identify -format '%m %wx%h' "$1" 2>/dev/null || echo "missing"; }
echo "GMT   (coast -Df + 2 x plot + end to PNG): ${gmt_ms} ms   picture: $(picture gmt.png)"
echo "eqmap (--render --map 7 --all):            ${eqmap_ms} ms   picture: $(picture eqmap.png)"
awk -v g="$gmt_ms" -v e="$eqmap_ms" 'BEGIN {
    ratio = g / (e > 0 ? e : 1)
    met = ratio >= 50
    printf "ratio GMT / eqmap: %.1f   target >= 50  %s\n", ratio, (met ? "met" : "MISSED")
    exit (met ? 0 : 1)
}'
