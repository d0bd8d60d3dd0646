#!/usr/bin/env bash
# The catalogue readers on large generated inputs, each beside its yardstick in the same run:
# CPU time (user + system) of `eqmap --convert` as a whole process against
#   FDSN text, 1 M events: a single-pass parse written plainly in C (bench/fdsn_plain.c), <= 1.5 x
#   GeoJSON, 200 k and 1 M: Python's json.load taking the same fields,                   <= 0.33 x
#   QuakeML, 200 k and 1 M: lxml.etree.iterparse taking the same fields,                 <= 0.5 x
# and the peak resident memory above the program's start (`eqmap --version`) for every format,
# <= 2 x the file. Medians of RUNS runs (3 by default; 1 M events once). The inputs are made by
# bench/make_catalogues.py into WORK (kept between runs: making them takes minutes).
#
#   bench/catalogues.sh path/to/eqmap [WORK] [--quick]     (--quick: 200 k events only)
set -euo pipefail
eqmap=${1:?usage: catalogues.sh path/to/eqmap [WORK] [--quick]}
work=${2:-$(dirname "$eqmap")/catalogues}
quick=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
python=/usr/bin/python3
[ -x "$python" ] || python=python3
mkdir -p "$work"
[ -x /usr/bin/time ] || { echo "  GNU time (/usr/bin/time) is missing: no figures"; exit 1; }
cc -O2 -o "$work/fdsn_plain" "$here/fdsn_plain.c"
fixtures="$here/../tests/fixtures/catalogues"

# make FORMAT N: the input's path, made when missing.
make() {
    local file="$work/$1-$2${4:+-$(basename "${4:-}" .txt)}.${3:-txt}"
    if [ ! -s "$file" ]; then # made under another name first, so that a broken-off run leaves none
        "$python" "$here/make_catalogues.py" "$1" "$2" "$file.part" "${@:4}"
        mv "$file.part" "$file"
    fi
    echo "$file"
}
# cpu COMMAND...: "seconds-of-cpu peak-KiB" of one run.
cpu() {
    rm -f "$work/out.txt" # a new list each time, as a conversion usually writes (a list replaced is
    # flushed to the disk first, which is the disk's time, not the reader's)
    /usr/bin/time -f "%U %S %M" -o "$work/time.txt" "$@" >/dev/null 2>&1 || { echo "FAILED: $*" >&2; return 1; }
    awk '{ printf "%.3f %d\n", $1 + $2, $3 }' "$work/time.txt"
}
# median RUNS COMMAND...: the median CPU seconds and the largest peak of RUNS runs.
median() {
    local runs=$1
    shift
    for _ in $(seq "$runs"); do cpu "$@"; done | sort -g |
        awk '{ c[NR] = $1; if ($2 > m) m = $2 } END { printf "%.3f %d\n", c[int((NR + 1) / 2)], m }'
}
base=$(median 3 "$eqmap" --version | awk '{ print $2 }')

row() { # NAME EQMAP-CPU YARDSTICK-NAME YARDSTICK-CPU TARGET
    awk -v n="$1" -v e="$2" -v y="$3" -v c="$4" -v t="$5" 'BEGIN {
        r = e / c
        printf "  %-36s %8.3f s CPU | %-28s %8.3f s | ratio %6.3f  target <= %-5s %s\n", n, e, y, c, r, t,
            (r <= t) ? "met" : "MISSED"
        exit (r <= t) ? 0 : 1 }'
}
memory() { # NAME FILE PEAK-KIB
    local size
    size=$(stat -c %s "$2")
    awk -v n="$1" -v s="$size" -v p="$3" -v b="$base" 'BEGIN {
        r = (p - b) * 1024 / s
        printf "  %-36s %8.1f MB peak above start | the file %8.1f MB | ratio %6.3f  target <= 2     %s\n", n,
            (p - b) * 1024 / 1e6, s / 1e6, r, (r <= 2) ? "met" : "MISSED"
        exit (r <= 2) ? 0 : 1 }'
}

status=0
sizes="200000 1000000"
[ "$quick" = --quick ] && sizes=200000
echo
echo "== Catalogue readers: eqmap --convert, CPU and peak memory, beside their yardsticks"
have_lxml=1
"$python" -c 'import lxml' 2>/dev/null || { have_lxml=0; echo "  lxml is missing (python3-lxml): no QuakeML yardstick"; }
for n in $sizes; do
    runs=3
    [ "$n" -ge 1000000 ] && runs=1
    label="$((n / 1000)) k"
    [ "$n" -ge 1000000 ] && label="$((n / 1000000)) M"

    f=$(make fdsn "$n")
    read -r e ep < <(median "$runs" "$eqmap" --convert "$f" -o "$work/out.txt")
    read -r y _ < <(median "$runs" "$work/fdsn_plain" "$f")
    row "FDSN text, $label events" "$e" "plain C parse (mmap)" "$y" 1.5 || status=1
    memory "  memory, FDSN text $label" "$f" "$ep" || status=1

    f=$(make geojson "$n" geojson)
    read -r e ep < <(median "$runs" "$eqmap" --convert "$f" -o "$work/out.txt")
    read -r y _ < <(median "$runs" "$python" "$here/geojson_python.py" "$f")
    row "GeoJSON, $label events" "$e" "Python json.load" "$y" 0.33 || status=1
    memory "  memory, GeoJSON $label" "$f" "$ep" || status=1

    f=$(make quakeml "$n" xml)
    read -r e ep < <(median "$runs" "$eqmap" --convert "$f" -o "$work/out.txt")
    if [ $have_lxml = 1 ]; then
        read -r y _ < <(median "$runs" "$python" "$here/quakeml_lxml.py" "$f")
        row "QuakeML, $label events" "$e" "lxml.etree.iterparse" "$y" 0.5 || status=1
    else
        printf "  %-36s %8.3f s CPU\n" "QuakeML, $label events" "$e"
    fi
    memory "  memory, QuakeML $label" "$f" "$ep" || status=1

    f=$(make csv "$n")
    read -r e ep < <(median "$runs" "$eqmap" --convert "$f" -o "$work/out.txt")
    memory "USGS CSV, $label events ($e s CPU)" "$f" "$ep" || status=1
done
# JMA records and tables: the fixtures' lines repeated, about 100 MB each.
f=$(make repeat 400000 txt "$fixtures/jma_records.txt" 0)
read -r e ep < <(median 1 "$eqmap" --convert "$f" -o "$work/out.txt")
memory "JMA records ($e s CPU)" "$f" "$ep" || status=1
f=$(make repeat 400000 txt "$fixtures/weblist_with_header.txt" 1)
read -r e ep < <(median 1 "$eqmap" --convert "$f" -o "$work/out.txt")
memory "table text ($e s CPU)" "$f" "$ep" || status=1
exit $status
