#!/usr/bin/env bash
# Times `eqmap --figure` against GMT drawing the same figure, as whole processes: medians of RUNS
# runs each (after one untimed run, so both read from a warm disk cache), taken turn about.
#
#   bash bench/figure_vs_gmt.sh path/to/eqmap [RUNS]
#
# 1. Japan in plan view (--region 24,46,122,150), a 1600 x 1200 PNG, 100,000 events (FDSN text),
#    beside GMT: high-resolution shorelines (-Dh), land grey, sea white, coasts, national borders
#    and a 2° graticule, every event as a circle of twice its magnitude in pixels for a radius and
#    a cross, equidistant cylindrical (-JQ136/35, the plan view's projection), 1600 pixels wide;
#    eqmap's map alone (--legend none), as GMT's has no legends (bench/figure_decorated_vs_gmt.sh
#    times both with them). Target: eqmap takes at most a tenth of GMT's time.
# 2. The same figure of 1,000,000 events: eqmap's time grows no faster than the events (at most
#    ten times that of 100,000).
# 3. The whole world, 1600 x 800, 100,000 events spread over it, beside GMT at crude resolution.
# Needs GMT and Ghostscript (installed from Debian when missing); exit code 1 when a target is
# missed.
set -euo pipefail
eqmap=$(realpath "${1:?usage: figure_vs_gmt.sh path/to/eqmap [RUNS]}")
runs=${2:-3}
cd "$(dirname "$0")/.."
bash scripts/setup.sh gmt gmt-gshhg-full ghostscript
python=/usr/bin/python3
[ -x "$python" ] || python=python3
# shellcheck source=bench/figure_common.sh
source bench/figure_common.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

make_events japan.txt 100000 24 46 122 150
make_events japan1m.txt 1000000 24 46 122 150
make_events world.txt 100000 -60 70 -180 180
# GMT's inputs: longitude, latitude and a circle's diameter in inches at 254 dots an inch.
for f in japan world; do
    awk -F'|' 'NR > 1 { printf "%s %s %.4fi\n", $4, $3, 4 * $11 / 254 }' "$f.txt" >"$f.circles"
    awk -F'|' 'NR > 1 { print $4, $3 }' "$f.txt" >"$f.xy"
done

# GMT_JOB NAME REGION PROJECTION RESOLUTION GRATICULE
gmt_job() {
    gmt begin "gmt-$1" png E254
    gmt coast -R"$2" -J"$3" -D"$4" -G215 -Swhite -W0.4p,110 -N1/0.6p,174 -Bg"$5"
    gmt plot "$1.circles" -Sc -W0.75p,255/119/119
    gmt plot "$1.xy" -Sx0.0787i -W0.75p,red
    gmt end
}
eqmap_job() { # INPUT REGION SIZE
    "$eqmap" --figure "$1" -o "eqmap-${1%.txt}.png" --view plan --region "$2" --size "$3" --legend none 2>/dev/null
}
echo
echo "== Figures: eqmap --figure (plan view, PNG) beside GMT, medians of $runs runs"
read -r e_japan g_japan < <(compare eqmap_job japan.txt 24,46,122,150 1600x1200 -- \
    gmt_job japan 122/150/24/46 Q136/35/6.2992i h 2)
read -r e_million _ < <(compare eqmap_job japan1m.txt 24,46,122,150 1600x1200)
read -r e_world g_world < <(compare eqmap_job world.txt -90,90,-180,180 1600x800 -- \
    gmt_job world -180/180/-90/90 Q0/0/6.2992i c 30)
picture() { identify -format '%wx%h' "$1" 2>/dev/null || echo "missing"; }
printf '  %-44s %9s %9s %8s\n' figure eqmap GMT ratio
printf '  %-44s %7s ms %7s ms %8s\n' "Japan, 100,000 events, $(picture eqmap-japan.png) ($(picture gmt-japan.png))" \
    "$e_japan" "$g_japan" "$(awk -v e="$e_japan" -v g="$g_japan" 'BEGIN { printf "%.3f", e / g }')"
printf '  %-44s %7s ms %9s %8s\n' "Japan, 1,000,000 events" "$e_million" "" \
    "$(awk -v e="$e_million" -v s="$e_japan" 'BEGIN { printf "x%.1f", e / s }')"
printf '  %-44s %7s ms %7s ms %8s\n' "World, 100,000 events, $(picture eqmap-world.png) ($(picture gmt-world.png))" \
    "$e_world" "$g_world" "$(awk -v e="$e_world" -v g="$g_world" 'BEGIN { printf "%.3f", e / g }')"
awk -v e="$e_japan" -v g="$g_japan" -v m="$e_million" 'BEGIN {
    fast = e <= 0.1 * g
    linear = m <= 10 * e
    printf "  targets: Japan eqmap <= 0.1 x GMT %s; 1,000,000 events <= 10 x 100,000 %s\n",
        (fast ? "met" : "MISSED"), (linear ? "met" : "MISSED")
    exit (fast && linear ? 0 : 1)
}'
