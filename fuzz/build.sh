#!/usr/bin/env bash
# Builds the fuzz targets with clang into build-fuzz (or the folder given), installing clang and
# its fuzzer runtime first where they are missing. The parts in src/ are compiled once, with the
# sanitizers and the fuzzer's coverage, and each target links the parts it feeds.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/build-fuzz}"
bash "$root/scripts/setup.sh" clang libclang-rt-14-dev
# The compiler and the flags are the preset "fuzz" (CMakePresets.json); -B puts the build elsewhere.
cd "$root"
cmake --preset fuzz -B "$out" >/dev/null
cmake --build "$out" -j"$(nproc)" --target fuzzers >/dev/null
