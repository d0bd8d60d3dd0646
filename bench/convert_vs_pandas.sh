#!/usr/bin/env bash
# `eqmap --convert` of a 100,000-event FDSN text file (about 11 MB), as a whole process, beside
# pandas.read_csv(path, sep="|") reading the same file in a Python that is already running:
# medians of RUNS runs each, taken turn about. Target: eqmap at most half of pandas.
#
#   bench/convert_vs_pandas.sh path/to/eqmap [RUNS]
set -euo pipefail
eqmap=${1:?usage: convert_vs_pandas.sh path/to/eqmap [RUNS]}
runs=${2:-11}
# Debian's Python, which has Debian's pandas (another python3 may come first on the PATH).
python=/usr/bin/python3
[ -x "$python" ] || python=python3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo
echo "== Catalogue conversion: eqmap --convert of 100,000 FDSN text events, beside pandas.read_csv"
# The file: events in time order across Japan, as a service answers, with places of a few words.
"$python" - "$work/events.txt" <<'PY'
import datetime, random, sys
random.seed(7)
places = ["Near Coast of Honshu, Japan", "Off Coast of Fukushima, Japan", "Hokkaido, Japan Region",
          "Izu Islands, Japan Region", "Kyushu, Japan", "Ryukyu Islands, Japan", "Noto Peninsula, Japan"]
with open(sys.argv[1], "w") as f:
    f.write("#EventID|Time|Latitude|Longitude|Depth/km|Author|Catalog|Contributor|ContributorID|"
            "MagType|Magnitude|MagAuthor|EventLocationName\n")
    t = 1672531200.0
    for i in range(100000):
        t += random.uniform(1, 600)
        d = datetime.datetime(1970, 1, 1) + datetime.timedelta(seconds=t)
        f.write("us%07d|%s|%.4f|%.4f|%.2f|us|us|us|us%07d|mb|%.1f|us|%s\n" % (
            i, d.strftime("%Y-%m-%dT%H:%M:%S.") + "%03d" % random.randrange(1000),
            random.uniform(24, 46), random.uniform(122, 150), random.uniform(0, 600), i,
            random.uniform(1, 7), random.choice(places)))
PY
size=$(stat -c %s "$work/events.txt")
echo "  (file: $size bytes)"

if ! "$python" -c 'import pandas' 2>/dev/null; then
    echo "  pandas is missing (Debian's python3-pandas): only eqmap's figure is given"
fi

# pandas in one running Python: it reads the file RUNS times and prints each time in ms.
"$python" - "$work/events.txt" "$runs" >"$work/pandas.txt" 2>/dev/null <<'PY' || true
import sys, time
import pandas
path, runs = sys.argv[1], int(sys.argv[2])
pandas.read_csv(path, sep="|")  # warm: the file in the page cache, pandas' code loaded
for _ in range(runs):
    start = time.perf_counter()
    pandas.read_csv(path, sep="|")
    print((time.perf_counter() - start) * 1000)
PY

# eqmap as a whole process, once to warm, then RUNS times.
"$eqmap" --convert "$work/events.txt" -o "$work/out.txt" 2>/dev/null
: >"$work/eqmap.txt"
for _ in $(seq "$runs"); do
    rm -f "$work/out.txt" # a new list each time, as a conversion usually writes
    start=$(date +%s%N)
    "$eqmap" --convert "$work/events.txt" -o "$work/out.txt" 2>/dev/null
    echo $((($(date +%s%N) - start) / 1000)) | awk '{ print $1 / 1000 }' >>"$work/eqmap.txt"
done
lines=$(wc -l <"$work/out.txt")
[ "$lines" = 100000 ] || { echo "  CHECK FAILED: the converted list holds $lines records, not 100000"; exit 1; }

median() { sort -g "$1" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
e=$(median "$work/eqmap.txt")
if [ -s "$work/pandas.txt" ]; then
    p=$(median "$work/pandas.txt")
    awk -v e="$e" -v p="$p" 'BEGIN {
        r = e / p
        printf "  %-44s %10.3f ms  | %-30s %10.3f ms  | ratio %7.3f  target <= 0.50  %s\n",
            "eqmap --convert, whole process", e, "pandas.read_csv in Python", p, r, (r <= 0.5) ? "met" : "MISSED"
        exit (r <= 0.5) ? 0 : 1 }'
else
    printf "  %-44s %10.3f ms\n" "eqmap --convert, whole process" "$e"
fi

# Memory of a 200 MB catalogue's conversion: the same events repeated to 200 MB (the times run
# backwards at each repeat, which the sort has to mend), peak resident size above the program's
# own start (eqmap --version), as GNU time reports it.
if [ -x /usr/bin/time ]; then
    big="$work/big.txt"
    head -n 1 "$work/events.txt" >"$big"
    while [ "$(stat -c %s "$big")" -lt 200000000 ]; do tail -n +2 "$work/events.txt" >>"$big"; done
    bigsize=$(stat -c %s "$big")
    base=$(/usr/bin/time -f %M "$eqmap" --version 2>&1 >/dev/null | tail -n 1)
    peak=$(/usr/bin/time -f %M "$eqmap" --convert "$big" -o "$work/big-out.txt" 2>&1 >/dev/null | tail -n 1)
    awk -v s="$bigsize" -v b="$base" -v p="$peak" 'BEGIN {
        r = (p - b) * 1024 / s
        printf "  %-44s %10.1f MB  | %-30s %10.1f MB  | ratio %7.3f  target <= 3.00  %s\n",
            "peak memory above the start, 200 MB catalogue", (p - b) * 1024 / 1e6, "the catalogue", s / 1e6, r,
            (r <= 3) ? "met" : "MISSED" }'
else
    echo "  memory of a 200 MB catalogue: not measured (no GNU time at /usr/bin/time)"
fi
