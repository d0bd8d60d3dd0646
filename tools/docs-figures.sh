#!/usr/bin/env bash
# Draws the README's example figures with eqmap from the synthetic catalogue in docs/: a plan
# figure with the section's line marked, an oblique figure and the section across the Japan
# Trench at 38°N.
#
#   bash tools/docs-figures.sh [path/to/eqmap]      (build/eqmap by default)
#
# docs/synthetic-catalogue.txt is made by tools/docs-catalogue.py (seeded); the script stops when
# the two differ. Each figure is drawn 1000 pixels wide, cut to a palette of at most 256 colours
# by pngquant (less exactly, in up to three passes, until it fits) and recompressed by optipng
# (both installed from Debian when missing), and must come to less than 300 kB; the world files
# eqmap writes beside them are not kept. The commands below are the README's: change both
# together. Fails, naming what is missing, when eqmap lacks an option the figures use, and leaves
# docs/ as it was when any figure fails.
set -euo pipefail
cd "$(dirname "$0")/.."
eqmap=$(realpath "${1:-build/eqmap}")
[ -x "$eqmap" ] || { echo "no eqmap at $eqmap: build it first (cmake --build build --target eqmap)" >&2 && exit 1; }
bash scripts/setup.sh pngquant optipng
catalogue=docs/synthetic-catalogue.txt
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The committed catalogue must be what its seeded script writes, or the README's description of it
# no longer holds.
python3 tools/docs-catalogue.py "$work/catalogue.txt"
if ! cmp -s "$work/catalogue.txt" "$catalogue"; then
    echo "$catalogue is not what tools/docs-catalogue.py writes: run python3 tools/docs-catalogue.py $catalogue" >&2
    exit 1
fi

# The options the figures use, each looked for in eqmap's help.
help=$("$eqmap" --help 2>&1 || true)
missing=()
for option in --view --region --size --colour --labels --title --line --half-width --section-line; do
    grep -q -E -e "(^|[^[:alnum:]-])$option([^[:alnum:]-]|\$)" <<<"$help" || missing+=("$option")
done
if ((${#missing[@]})); then
    echo "$eqmap lacks ${missing[*]}: build it from a tree with the figures' symbols, decorations and sections" >&2
    exit 1
fi

title="Synthetic events, 2024 (not observations)"
# FIGURE NAME OPTION...: docs/NAME.png from the catalogue, or the script stops with eqmap's words.
figure() {
    local name=$1
    shift
    if ! "$eqmap" --figure "$catalogue" -o "$work/$name.png" "$@" 2>"$work/$name.err"; then
        echo "eqmap failed on $name.png:" >&2
        sed 's/^/  /' "$work/$name.err" >&2
        exit 1
    fi
    # Each pass gives up more colour to come under 300 kB; pngquant writes nothing (status 99)
    # when it cannot reach a pass's least quality.
    local quality bytes=0
    for quality in 80-95 60-90 0-80; do
        rm -f "$work/$name.small.png"
        pngquant --quality "$quality" --speed 1 --strip --output "$work/$name.small.png" "$work/$name.png" || continue
        optipng -quiet -o2 "$work/$name.small.png"
        bytes=$(stat -c %s "$work/$name.small.png")
        ((bytes < 300 * 1024)) && break
    done
    if ((bytes == 0 || bytes >= 300 * 1024)); then
        echo "$name.png does not come under 300 kB (${bytes} bytes at pngquant's least quality)" >&2
        exit 1
    fi
    echo "docs/$name.png: $(identify -format '%wx%h' "$work/$name.small.png"), $bytes bytes"
}
figure figure-plan --view plan --region 26,46,128,148 --size 1000 --labels M6 --title "$title" \
    --line 38,139,38,146 --half-width 100 --section-line
figure figure-oblique --view oblique --region 30,44,130,146 --size 1000 --labels M6 --title "$title"
figure figure-section --view section --line 38,139,38,146 --half-width 100 --size 1000 \
    --title "$title"
for name in figure-plan figure-oblique figure-section; do
    mv "$work/$name.small.png" "docs/$name.png"
done
