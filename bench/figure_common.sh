# shellcheck shell=bash disable=SC2154
# Shared by the figure benches (sourced, not run): the generated events and the timing of whole
# processes. Expects `python` (a Python 3) and `runs` (how many timed runs a job gets) to be set.

# Events as a service answers them: FDSN text, in time order, magnitudes 1 to 7, depths 0 to
# 600 km, spread evenly over the box. Seeded, so every run and every bench draws the same events.
make_events() { # FILE COUNT SOUTH NORTH WEST EAST
    "$python" - "$@" <<'PY'
import datetime, random, sys
path, count = sys.argv[1], int(sys.argv[2])
south, north, west, east = map(float, sys.argv[3:7])
random.seed(11)
with open(path, "w") as f:
    f.write("#EventID|Time|Latitude|Longitude|Depth/km|Author|Catalog|Contributor|ContributorID|"
            "MagType|Magnitude|MagAuthor|EventLocationName\n")
    t = 1577836800.0
    for i in range(count):
        t += random.uniform(1, 60)
        d = datetime.datetime(1970, 1, 1) + datetime.timedelta(seconds=t)
        f.write("ev%07d|%s.000|%.4f|%.4f|%.1f|us|us|us|ev%07d|mb|%.1f|us|Somewhere\n" % (
            i, d.strftime("%Y-%m-%dT%H:%M:%S"), random.uniform(south, north),
            random.uniform(west, east), random.uniform(0, 600), i, random.uniform(1, 7)))
PY
}

now_ns() { date +%s%N; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# TIME_MS COMMAND...: one run, its wall-clock time in milliseconds.
time_ms() {
    local start
    start=$(now_ns)
    "$@" >/dev/null 2>&1
    echo $((($(now_ns) - start) / 1000000))
}
# Runs two jobs turn about, RUNS times each after an untimed run; prints both medians (0 for a
# missing second job).
compare() { # a-job... -- b-job...
    local a=() b=() seen=0
    for word in "$@"; do
        if [ "$word" = -- ]; then seen=1; elif ((seen)); then b+=("$word"); else a+=("$word"); fi
    done
    "${a[@]}" >/dev/null 2>&1
    ((${#b[@]})) && "${b[@]}" >/dev/null 2>&1
    : >a.ms
    : >b.ms
    for _ in $(seq "$runs"); do
        time_ms "${a[@]}" >>a.ms
        ((${#b[@]})) && time_ms "${b[@]}" >>b.ms
    done
    echo "$(median <a.ms) $( ((${#b[@]})) && median <b.ms || echo 0)"
}
