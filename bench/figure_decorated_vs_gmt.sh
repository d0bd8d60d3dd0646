#!/usr/bin/env bash
# Times `eqmap --figure` drawing a figure for a paper (symbols sized by magnitude and coloured by
# depth, frame ticks, scale bar, colour bar, magnitude legend, title and attribution) against
# GMT drawing its equivalent, as whole processes: medians of RUNS runs each (after one untimed
# run, so both read from a warm disk cache), taken turn about.
#
#   bash bench/figure_decorated_vs_gmt.sh path/to/eqmap [RUNS]
#
# 1. Japan in plan view (--region 24,46,122,150), 100,000 events (figure_vs_gmt.sh's, spread
#    evenly, depths 0 to 600 km, magnitudes 1 to 7), as a 1600 x 1200 PNG and as a PDF 170 mm
#    wide at 300 dpi, each beside GMT in the same format: `makecpt -Cviridis -T0/700`, `coast
#    -Dh` (land, sea, coasts, national borders), `plot -Sc -C` with a circle's diameter by
#    magnitude (0.5 mm a unit) and a thin outline, `colorbar` with "Depth (km)", `legend` of M3,
#    M5 and M7 circles, `basemap` with annotated ticks, a graticule, a 500 km scale bar and the
#    title, and the attribution line by `text`. GMT's map is 12.5 cm wide, so that its PNG at
#    254 dpi has about the pixels of eqmap's. GMT's events are put in falling magnitude
#    beforehand (untimed), so that its large circles do not hide the small ones either.
#    Target: eqmap takes at most a tenth of GMT's time, for the PNG and for the PDF.
# 2. The PDF's size for each event: the bytes of the 100,000-event PDF less those of a 1-event
#    PDF of the same frame, over 99,999; eqmap's and GMT's.
# 3. A cross-section of 1,000,000 events (--view section --line 35,135,40,145 --half-width 100,
#    a line across the events), a 1600 x 1200 PNG: its time, no target.
# EQMAP_DECORATED=0 leaves out the options an eqmap built before the figures' decorations lacks
# (--colour, --title; the section is then skipped), so that the rest can be tried with it; its
# times are not then those of the figure above. Needs GMT and Ghostscript (installed from Debian
# when missing); exit code 1 when a target is missed or a program fails.
set -euo pipefail
eqmap=$(realpath "${1:?usage: figure_decorated_vs_gmt.sh path/to/eqmap [RUNS]}")
runs=${2:-3}
decorated=${EQMAP_DECORATED:-1}
cd "$(dirname "$0")/.."
bash scripts/setup.sh gmt gmt-gshhg-full ghostscript
python=/usr/bin/python3
[ -x "$python" ] || python=python3
# shellcheck source=bench/figure_common.sh
source bench/figure_common.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" # GMT leaves its history in the working folder

make_events japan.txt 100000 24 46 122 150
make_events japan1m.txt 1000000 24 46 122 150
head -n 2 japan.txt >one.txt
# GMT's inputs: longitude, latitude, depth (for the colour) and the circle's diameter, largest
# first.
for f in japan one; do
    awk -F'|' 'NR > 1 { printf "%s %s %s %.3fc %s\n", $4, $3, $5, 0.05 * $11, $11 }' "$f.txt" |
        sort -k5,5gr | cut -d' ' -f1-4 >"$f.events"
done
cat >legend.txt <<'EOF'
H 10p,Helvetica-Bold Magnitude
D 0 0.5p
S 0.3c c 0.15c 200 0.25p,gray30 0.7c M3
S 0.3c c 0.25c 200 0.25p,gray30 0.7c M5
S 0.3c c 0.35c 200 0.25p,gray30 0.7c M7
EOF
title="Japan, 100,000 events"

# GMT_JOB NAME EVENTS FORMAT [FORMAT-OPTION]
gmt_job() {
    gmt begin "$1" "${@:3}"
    gmt makecpt -Cviridis -T0/700
    gmt coast -R122/150/24/46 -JQ136/35/12.5c -Dh -G215 -Swhite -W0.4p,110 -N1/0.6p,174
    gmt plot "$2" -Sc -C -W0.25p,gray30
    gmt colorbar -C -DJBC+w10c/0.3c+o0/1.2c+h -Baf+l"Depth (km)"
    gmt legend legend.txt -DjTR+o0.2c -F+p0.5p+gwhite
    gmt basemap -Bafg -B+t"$title" -LjBL+c35+w500k+f+o0.5c+l
    echo "Coastlines: GSHHG" | gmt text -F+cBR+jBR+f6p -D-0.1c/0.1c -Gwhite
    gmt end
}
style=()
((decorated)) && style=(--colour depth --title "$title")
# EQMAP_JOB INPUT OUTPUT SIZE-OPTION...
eqmap_job() {
    "$eqmap" --figure "$1" -o "$2" --view plan --region 24,46,122,150 "${style[@]}" "${@:3}"
}
section_job() {
    "$eqmap" --figure japan1m.txt -o section.png --view section --line 35,135,40,145 \
        --half-width 100 --size 1600x1200 "${style[@]}"
}
# CHECKED COMMAND...: one untimed run that must succeed, its standard error shown when it fails.
checked() {
    if ! "$@" >/dev/null 2>err.txt; then
        echo "failed: $*" >&2
        sed 's/^/  /' err.txt >&2
        ((decorated)) && echo "(an eqmap without the figures' decorations: try EQMAP_DECORATED=0)" >&2
        exit 1
    fi
}
checked eqmap_job one.txt eqmap-one.pdf --width-mm 170 --dpi 300
checked gmt_job gmt-one one.events pdf

echo
echo "== Decorated figures: eqmap --figure (plan view, colour by depth, size by magnitude, every"
echo "   decoration) beside GMT's equivalent, medians of $runs runs"
((decorated)) || echo "   (EQMAP_DECORATED=0: eqmap without --colour and --title, the section skipped)"
read -r e_png g_png < <(compare eqmap_job japan.txt eqmap.png --size 1600x1200 -- gmt_job gmt japan.events png E254)
read -r e_pdf g_pdf < <(compare eqmap_job japan.txt eqmap.pdf --width-mm 170 --dpi 300 -- gmt_job gmt japan.events pdf)
for f in eqmap.png gmt.png eqmap.pdf gmt.pdf eqmap-one.pdf gmt-one.pdf; do
    [ -s "$f" ] || { echo "no $f was written" >&2 && exit 1; }
done
if ((decorated)); then
    checked section_job
    read -r e_section _ < <(compare section_job)
fi
picture() { identify -format '%wx%h' "$1" 2>/dev/null || echo "missing"; }
bytes() { stat -c %s "$1"; }
per_event() { awk -v a="$(bytes "$1")" -v b="$(bytes "$2")" 'BEGIN { printf "%.1f", (a - b) / 99999 }'; }
ratio() { awk -v e="$1" -v g="$2" 'BEGIN { printf "%.3f", e / g }'; }
printf '  %-52s %9s %9s %7s\n' figure eqmap GMT ratio
printf '  %-52s %6s ms %6s ms %7s\n' "Japan, 100,000 events, PNG $(picture eqmap.png) (GMT $(picture gmt.png))" \
    "$e_png" "$g_png" "$(ratio "$e_png" "$g_png")"
printf '  %-52s %6s ms %6s ms %7s\n' "Japan, 100,000 events, PDF 170 mm wide" "$e_pdf" "$g_pdf" "$(ratio "$e_pdf" "$g_pdf")"
printf '  %-52s %9s %9s\n' "PDF bytes for each event (100,000 less 1, / 99,999)" \
    "$(per_event eqmap.pdf eqmap-one.pdf)" "$(per_event gmt.pdf gmt-one.pdf)"
printf '  %-52s %9s %9s\n' "  the 100,000-event PDF, bytes" "$(bytes eqmap.pdf)" "$(bytes gmt.pdf)"
if ((decorated)); then
    printf '  %-52s %6s ms\n' "cross-section of 1,000,000 events, PNG $(picture section.png)" "$e_section"
fi
awk -v ep="$e_png" -v gp="$g_png" -v ed="$e_pdf" -v gd="$g_pdf" 'BEGIN {
    png = ep <= 0.1 * gp
    pdf = ed <= 0.1 * gd
    printf "  targets: PNG eqmap <= 0.1 x GMT %s; PDF eqmap <= 0.1 x GMT %s\n",
        (png ? "met" : "MISSED"), (pdf ? "met" : "MISSED")
    exit (png && pdf ? 0 : 1)
}'
