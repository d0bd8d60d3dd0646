#!/usr/bin/env bash
# Builds the viewer and its tests with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-asan and runs the tests. Any sanitizer report ends its test with a failure, undefined
# behaviour included (-fno-sanitize-recover=all), so any report fails this script. GCC leaves
# float-to-integer overflow (a NaN turned into a pixel) out of "undefined": it is asked for too.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
flags="-O1 -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DEQMAP_BUILD_TESTS=ON \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" -DCMAKE_MODULE_LINKER_FLAGS="$flags" >/dev/null
cmake --build build-asan -j"$(nproc)"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
cd build-asan
# Chosen by label: the unit tests, and the end-to-end ones, which run the sanitized viewer itself
# in Xvfb (their pauses leave the slower sanitized build enough time). The install check (label
# install) is about where an installed copy puts its files, which the ordinary build's run checks.
ctest --output-on-failure -L 'unit|e2e|package'

