#!/usr/bin/env bash
# Builds the fuzz targets with clang into build-fuzz (or the folder given), installing clang and
# its fuzzer runtime first where they are missing. The parts in src/ are compiled once, with the
# sanitizers and the fuzzer's coverage, and each target links the parts it feeds.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/build-fuzz}"
bash "$root/scripts/setup.sh" clang libclang-rt-14-dev
flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -fsanitize=fuzzer-no-link"
CC=clang CXX=clang++ cmake -S "$root" -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DEQMAP_BUILD_FUZZ=ON \
    -DEQMAP_BUILD_TESTS=OFF -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$out" -j"$(nproc)" --target fuzzers >/dev/null
