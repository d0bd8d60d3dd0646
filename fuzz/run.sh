#!/usr/bin/env bash
# Builds the fuzz targets and runs each for SECONDS seconds, one after the other on one core,
# starting from its seeds: the test fixtures of its kind plus the seeds in fuzz/corpus that are
# no fixture, put together afresh in build-fuzz/seeds/<target> on every run. New inputs go to
# build-fuzz/corpus/<target>, findings to build-fuzz/findings/<target>. Exits non-zero when any
# target finds something.
#
#   fuzz/run.sh SECONDS [target...]
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:?usage: fuzz/run.sh SECONDS [target...]}"
shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_parse fuzz_load fuzz_plot fuzz_import fuzz_fdsn fuzz_csv fuzz_geojson
    fuzz_quakeml fuzz_jma fuzz_table fuzz_mechanisms fuzz_ndk fuzz_meca_planes fuzz_meca_tensors
    fuzz_overlay_geojson fuzz_overlay_gmt fuzz_overlay_table fuzz_stations)
out="$root/build-fuzz"
bash "$root/fuzz/build.sh" "$out" || exit 2

export LSAN_OPTIONS="suppressions=$root/fuzz/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1"
# Allocation stacks of a few frames each, enough to place a finding, are much cheaper to record;
# a quarantine of 16 MB still catches a use after free within thousands of allocations, and
# freed memory comes back before the machine has to hand out fresh pages for every input.
export ASAN_OPTIONS="malloc_context_size=5:quarantine_size_mb=16"
# The in-memory target keeps to pastes of a few kB, so that it explores fast; the one through
# the file takes lists long enough to pass the table's 1000 records.
declare -A max_len=([fuzz_load]=32768 [fuzz_parse]=4096 [fuzz_plot]=2048 [fuzz_import]=4096)

# Each target's seeds: the two list targets share the lists, the import and every reader's target
# share the catalogues, the mechanisms' targets the mechanism files, the overlays' and the
# stations' targets the overlays. Copied into a fresh folder, each named by where it comes from
# (so that a fixture and a seed of the same name both stay); prints how many came from where.
assemble_seeds() {
    local target=$1 dir=$2 file from fixtures=0 others=0
    local -a files
    shopt -s nullglob
    case "$target" in
    fuzz_load | fuzz_parse) files=("$root"/tests/fixtures/list-*.txt "$root"/fuzz/corpus/lists/*) ;;
    fuzz_plot) files=("$root"/fuzz/corpus/plot/*) ;;
    fuzz_mechanisms | fuzz_ndk | fuzz_meca_*) files=("$root"/tests/fixtures/mechanisms/* "$root"/fuzz/corpus/mechanisms/*) ;;
    fuzz_overlay_* | fuzz_stations) files=("$root"/tests/fixtures/overlays/* "$root"/fuzz/corpus/overlays/*) ;;
    *) files=("$root"/tests/fixtures/catalogues/* "$root"/fuzz/corpus/catalogues/*) ;;
    esac
    shopt -u nullglob
    rm -rf "$dir"
    mkdir -p "$dir"
    for file in "${files[@]}"; do
        [ -f "$file" ] && [ ! -L "$file" ] || continue
        from=${file#"$root/"}
        cp "$file" "$dir/${from//\//_}"
        case "$from" in tests/fixtures/*) fixtures=$((fixtures + 1)) ;; *) others=$((others + 1)) ;; esac
    done
    echo "$target: $((fixtures + others)) seeds ($fixtures fixtures, $others from fuzz/corpus)"
    [ $((fixtures + others)) -gt 0 ]
}

status=0
for target in "${targets[@]}"; do
    corpus="$out/corpus/$target"
    findings="$out/findings/$target"
    mkdir -p "$corpus" "$findings"
    echo "== $target for ${seconds}s"
    start=$(date +%s.%N)
    seeds="$out/seeds/$target"
    assemble_seeds "$target" "$seeds" || { echo "no seeds for $target"; status=1; continue; }
    "$out/fuzz/$target" "$corpus" "$seeds" \
        -max_total_time="$seconds" -max_len="${max_len[$target]:-4096}" -timeout=20 -rss_limit_mb=2048 \
        -artifact_prefix="$findings/" -print_final_stats=1 >"$out/$target.log" 2>&1
    rc=$?
    elapsed=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { print b - a }')
    grep -E '^(INFO: seed corpus|#[0-9]+ +DONE|stat::number_of_executed_units|stat::peak_rss_mb|Done [0-9]+ runs)' "$out/$target.log" || true
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/$target.log" | tail -n 1)
    [ -n "$runs" ] && awk -v t="$target" -v n="$runs" -v s="$elapsed" \
        'BEGIN { printf "%s: %d inputs in %.0f s, %.0f inputs a second\n", t, n, s, n / s }'
    if [ $rc -ne 0 ]; then
        echo "FINDING in $target (exit $rc): see $out/$target.log and $findings/"
        grep -E 'ERROR|SUMMARY|runtime error|terminate called|what\(\)|^fuzz_(load|parse|plot|import|mechanisms): ' "$out/$target.log" | head -6
        status=1
    else
        echo "$target: no finding"
    fi
done
exit $status
