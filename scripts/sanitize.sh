#!/usr/bin/env bash
# Builds the viewer and its tests with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-asan (the preset "sanitize" in CMakePresets.json holds the flags; warnings are errors)
# and runs the tests labelled unit, e2e and package, two at a time. Any sanitizer report ends
# its test with a failure, undefined behaviour included (-fno-sanitize-recover=all), so any
# report fails this script. GCC leaves float-to-integer overflow (a NaN turned into a pixel) out
# of "undefined": it is asked for too.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j"$(nproc)"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
cd build-asan
# Chosen by label: the unit tests, the end-to-end ones, which run the sanitized viewer itself
# in Xvfb (their pauses leave the slower sanitized build enough time), and the package's
# metadata check. The install check (label install) is about where an installed copy puts its
# files, which the ordinary build's run checks.
ctest --output-on-failure -j2 -L 'unit|e2e|package'

