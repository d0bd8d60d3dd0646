#!/usr/bin/env bash
# How faithfully `eqmap --figure` draws land and sea: three plan figures (Japan; the Kurils; the
# Philippines and Taiwan), 1600 x 1200 PNG, each beside GMT's land mask of the same frame.
#
#   bash bench/figure_fidelity.sh path/to/eqmap
#
# The mask: `gmt grdlandmask -Df` (full-resolution GSHHG; ocean, lakes and ponds are water,
# land and islands in lakes land), one node at the centre of each pixel of the figure, placed by
# the figure's own world file (NAME.pgw). A pixel of the figure is land when it has the land
# colour (215, 215, 215) and sea when white; pixels under lines, the graticule, the credits or
# antialiased coasts count as neither and are left out. Compared are the pixels whose 3 x 3
# neighbourhood is all land or all sea in the mask (farther than one pixel from GMT's coast) and
# all of one colour in the figure (a pixel beside a graticule line can be antialiased to the
# land colour exactly). Target: at least 99.5 % of them agree in every figure. Needs GMT
# (installed from Debian when missing, as for the other GMT bench) and ImageMagick; exit code 1
# when a figure misses the target.
set -euo pipefail
eqmap=$(realpath "${1:?usage: figure_fidelity.sh path/to/eqmap}")
cd "$(dirname "$0")/.."
bash scripts/setup.sh gmt gmt-gshhg-full
python=/usr/bin/python3
[ -x "$python" ] || python=python3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" # GMT leaves its history in the working folder

# One event far from every frame: the figures show geography only (a frame does not filter, the
# event is counted outside it on standard error).
printf '%s\n' '#EventID|Time|Latitude|Longitude|Depth/km|Author|Catalog|Contributor|ContributorID|MagType|Magnitude|MagAuthor|EventLocationName' \
    'far|2024-01-01T00:00:00.000|-50.0|-30.0|10.0|us|us|us|far|mb|4.0|us|South Atlantic' >"$work/far.txt"

echo
echo "== Figure fidelity: land and sea of eqmap's plan figures against GMT's full-resolution land mask"
printf '  %-28s %12s %12s %10s   %s\n' figure compared differing agreement target
status=0
while read -r name region; do
    png="$work/$name.png"
    "$eqmap" --figure "$work/far.txt" -o "$png" --view plan --region "$region" --size 1600x1200 --legend none 2>/dev/null
    # The world file: x size, two rotations, y size (negative), the upper-left pixel's centre.
    mapfile -t w <"$work/$name.pgw"
    read -r width height < <(identify -format '%w %h\n' "$png")
    range=$(awk -v a="${w[0]}" -v e="${w[3]}" -v c="${w[4]}" -v f="${w[5]}" -v W="$width" -v H="$height" \
        'BEGIN { printf "%.10f/%.10f/%.10f/%.10f", c - a / 2, c + (W - 0.5) * a, f + (H - 0.5) * e, f - e / 2 }')
    gmt grdlandmask -R"$range" -I"$width"+n/"$height"+n -r -Df -N0/1/0/1/0 -G"$work/$name.nc"
    gmt grd2xyz "$work/$name.nc" -ZTLc >"$work/$name.mask"
    convert "$png" -alpha off -depth 8 "rgb:$work/$name.rgb"
    if ! "$python" - "$work/$name.rgb" "$work/$name.mask" "$width" "$height" "$name" <<'PY'; then status=1; fi
import sys
rgb = open(sys.argv[1], "rb").read()
mask = open(sys.argv[2], "rb").read()
w, h, name = int(sys.argv[3]), int(sys.argv[4]), sys.argv[5]
if len(mask) != w * h or len(rgb) != 3 * w * h:
    sys.exit(f"{name}: the mask has {len(mask)} nodes and the figure {len(rgb) // 3} pixels, not {w * h}")
LAND, SEA = b"\xd7\xd7\xd7", b"\xff\xff\xff"
compared = differing = 0
for y in range(1, h - 1):
    above, row, below = (mask[(y + d) * w:(y + d + 1) * w] for d in (-1, 0, 1))
    line = rgb[3 * y * w:3 * (y + 1) * w]
    for x in range(1, w - 1):
        m = row[x]
        # Farther than a pixel from GMT's coast: the mask is the same all round.
        if not (above[x - 1] == above[x] == above[x + 1] == row[x - 1] == m == row[x + 1]
                == below[x - 1] == below[x] == below[x + 1]):
            continue
        # So is the figure: a pixel beside a line may be antialiased to the land colour itself.
        pixel = line[3 * x:3 * x + 3]
        if pixel != LAND and pixel != SEA:
            continue
        if any(rgb[3 * ((y + dy) * w + x + dx):3 * ((y + dy) * w + x + dx) + 3] != pixel
               for dy in (-1, 0, 1) for dx in (-1, 0, 1)):
            continue
        land = pixel == LAND
        compared += 1
        differing += land != (m == 1)
agreement = 100.0 * (compared - differing) / max(compared, 1)
met = compared > 0 and agreement >= 99.5
print(f"  {name:<28} {compared:>12,} {differing:>12,} {agreement:>9.3f}%   >= 99.5 %  {'met' if met else 'MISSED'}")
sys.exit(0 if met else 1)
PY
done <<'FRAMES'
japan 24,46,122,150
kurils 42,51,145,158
philippines-taiwan 4,26,114,128
FRAMES
exit $status
