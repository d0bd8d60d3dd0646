#!/usr/bin/env bash
# A figure's relief from large grids, whole processes: bench/relief_window reads the window of a
# grid that a 1° box needs at 800 x 800 pixels and paints it shaded; CPU time (user + system) and
# peak resident memory from GNU time, beside GDAL's own extraction of the same window
# (gdal_translate -projwin to a small GeoTIFF) in the same run, and beside the same program on a
# grid of 10 x 10 cells (what GDAL's loading and the program cost before any grid is read). The
# grids, made once in WORK from a smooth random field by GMT and gdal_translate:
#   tiled.tif  20000 x 10000 Int16 (400 MB of cells), tiled 256 x 256, DEFLATE, the whole Earth
#   plain.tif  43200 x 21600 Int16 (1.87 GB), in strips, uncompressed: a 30" global grid's size
# and the whole Earth of each at 1600 x 800 (decimated: a cell picked of each block; the tiled
# grid's every tile is read and inflated for it, the plain grid's strips only where rows are picked).
# Medians of RUNS runs (3 by default), taken turn about.
#
#   bench/relief_window.sh path/to/relief_window [WORK] [RUNS]
set -euo pipefail
tool=${1:?usage: relief_window.sh path/to/relief_window [WORK] [RUNS]}
work=${2:-$(dirname "$tool")/relief}
runs=${3:-3}
cd "$(dirname "$0")/.."
bash scripts/setup.sh gmt gdal-bin
[ -x /usr/bin/time ] || { echo "  GNU time (/usr/bin/time) is missing: no figures"; exit 1; }
mkdir -p "$work"
export QT_QPA_PLATFORM=offscreen

# The grids, made under another name first, so that a broken-off run leaves none.
if [ ! -s "$work/seed.nc" ]; then
    gmt grdmath -R-180/180/-90/90 -I0.18 -r -fg 0 1 NRAND = "$work/noise.nc"
    gmt grdfilter "$work/noise.nc" -Fg3 -D4 -G"$work/smooth.nc"
    gmt grdmath "$work/smooth.nc" 20000 MUL 1500 SUB = "$work/seed.part.nc"
    mv "$work/seed.part.nc" "$work/seed.nc"
    rm -f "$work/noise.nc" "$work/smooth.nc" gmt.history
fi
make_grid() { # NAME COLUMNS ROWS OPTIONS...
    local name=$1 columns=$2 rows=$3
    shift 3
    [ -s "$work/$name" ] && return
    gdal_translate -q -ot Int16 -outsize "$columns" "$rows" -r bilinear -a_srs EPSG:4326 -a_nodata none "$@" \
        "$work/seed.nc" "$work/$name.part.tif"
    mv "$work/$name.part.tif" "$work/$name"
}
make_grid tiled.tif 20000 10000 -co TILED=YES -co COMPRESS=DEFLATE
make_grid plain.tif 43200 21600
make_grid small.tif 10 10 -a_ullr 139 36 140 35

# cpu COMMAND...: "cpu-seconds peak-KiB" of one run.
cpu() {
    /usr/bin/time -f "%U %S %M" -o "$work/time.txt" "$@" >"$work/out.txt" 2>&1 || {
        echo "FAILED: $*" >&2
        cat "$work/out.txt" >&2
        return 1
    }
    awk '{ printf "%.3f %d\n", $1 + $2, $3 }' "$work/time.txt"
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

declare -A seconds peak
measure() { # LABEL COMMAND...
    local label=$1
    shift
    local s p
    read -r s p < <(cpu "$@")
    seconds[$label]+="$s "
    [ "${peak[$label]:-0}" -ge "$p" ] || peak[$label]=$p
}
box=(35,36,139,140 800x800)
for ((i = 0; i < runs; i++)); do
    measure small "$tool" "$work/small.tif" "${box[@]}"
    measure tiled "$tool" "$work/tiled.tif" "${box[@]}"
    measure tiled-gdal gdal_translate -q -projwin 139 36 140 35 "$work/tiled.tif" "$work/box.tif"
    measure plain "$tool" "$work/plain.tif" "${box[@]}"
    measure plain-gdal gdal_translate -q -projwin 139 36 140 35 "$work/plain.tif" "$work/box.tif"
    measure world "$tool" "$work/tiled.tif" -90,90,-180,180 1600x800
    measure world-plain "$tool" "$work/plain.tif" -90,90,-180,180 1600x800
done
# The program's own account of one read of each (GDAL's loading apart from the read).
for grid in tiled plain; do
    echo "  $grid.tif, 1° box: $("$tool" "$work/$grid.tif" "${box[@]}")"
done
for grid in tiled plain; do
    echo "  $grid.tif, the whole Earth at 1600 x 800: $("$tool" "$work/$grid.tif" -90,90,-180,180 1600x800)"
done

row() { # LABEL YARDSTICK TEXT
    local a b
    a=$(tr ' ' '\n' <<<"${seconds[$1]}" | grep . | median)
    b=$(tr ' ' '\n' <<<"${seconds[$2]}" | grep . | median)
    awk -v t="$3" -v a="$a" -v b="$b" -v pa="${peak[$1]}" -v pb="${peak[$2]}" -v y="$2" 'BEGIN {
        printf "| %s | %.3f s, %.0f MiB | %s: %.3f s, %.0f MiB | %.2f |\n", t, a, pa / 1024, y, b, pb / 1024, a / b }'
}
echo
echo "| relief, CPU (user + system) and peak memory | eqmap | yardstick | ratio |"
echo "|---|---|---|---|"
row tiled tiled-gdal "1° box of a tiled, compressed 20000 x 10000 grid, read and painted at 800 x 800"
row plain plain-gdal "1° box of a plain 43200 x 21600 grid (1.87 GB), read and painted at 800 x 800"
row tiled small "the same box of the tiled grid"
row plain small "the same box of the 1.87 GB grid"
row world small "the whole Earth of the tiled grid at 1600 x 800"
row world-plain small "the whole Earth of the 1.87 GB grid at 1600 x 800"
echo "  (grids in $work: $(du -sh "$work/tiled.tif" | cut -f1) and $(du -sh "$work/plain.tif" | cut -f1) on disk)"
