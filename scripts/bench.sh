#!/usr/bin/env bash
# Builds the benchmarks in build-bench (Release) and runs them: eqmap_bench prints each figure
# beside its yardstick, the medians of repeated runs and their ratio, and the targets.
#
#   scripts/bench.sh [--quick] [--only startup|big|load|normalise|all|map|render|frames|convert|catalogues|figure|relief]
#                     [--render-before EARLIER-EQMAP] [--frames-before EARLIER-EQMAP]
#
# Run it on a quiet machine: whatever else runs shows in the figures.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh python3-pandas python3-lxml
cmake --preset bench >/dev/null
cmake --build --preset bench -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
status=0
# The part asked for with --only, if any; the other options go to eqmap_bench as they are.
only=""
arguments=("$@")
for ((i = 0; i < $#; i++)); do
    if [ "${arguments[i]}" = --only ]; then only=${arguments[i + 1]:-}; fi
done
if [ "$only" != convert ] && [ "$only" != catalogues ] && [ "$only" != figure ] && [ "$only" != relief ]; then
    build-bench/bench/eqmap_bench "$@" || status=$?
fi
# The catalogue conversion beside pandas (bench/convert_vs_pandas.sh), whole processes.
if [ -z "$only" ] || [ "$only" = convert ]; then
    bash bench/convert_vs_pandas.sh build-bench/eqmap || status=$?
fi
# The readers on 200 k and 1 M generated events beside their yardsticks (bench/catalogues.sh).
if [ -z "$only" ] || [ "$only" = catalogues ]; then
    quick=""
    for a in "$@"; do [ "$a" = --quick ] && quick=--quick; done
    bash bench/catalogues.sh build-bench/eqmap build-bench/catalogues $quick || status=$?
fi
# Figures of any region beside GMT drawing the same (bench/figure_vs_gmt.sh), the figure for a
# paper, decorated, beside GMT's equivalent (bench/figure_decorated_vs_gmt.sh), and their land and
# sea beside GMT's land mask (bench/figure_fidelity.sh); all install GMT from Debian if missing.
if [ -z "$only" ] || [ "$only" = figure ]; then
    bash bench/figure_vs_gmt.sh build-bench/eqmap || status=$?
    bash bench/figure_decorated_vs_gmt.sh build-bench/eqmap || status=$?
    bash bench/figure_fidelity.sh build-bench/eqmap || status=$?
fi
# A figure's relief from large grids: a 1° box read and painted, beside GDAL's own extraction of
# the same window (bench/relief_window.sh; makes its grids once, 2.3 GB, in build-bench/relief).
if [ -z "$only" ] || [ "$only" = relief ]; then
    bash bench/relief_window.sh build-bench/bench/relief_window build-bench/relief || status=$?
fi

# The children report their own peak (VmHWM); GNU time, where it is installed, reads the same
# figure from the outside.
if [ -x /usr/bin/time ] && [ -z "$only" ]; then
    echo
    echo "== peak memory seen from outside (GNU time, one run each)"
    for exe in startup_form1 startup_bare; do
        /usr/bin/time -f "  $exe: %M KiB maximum resident, %e s" "build-bench/bench/$exe" >/dev/null
    done
fi
exit $status
