#!/usr/bin/env bash
# Installs what is missing, builds the viewer and its tests, and runs every test: the format of
# the sources, clang-tidy's checks over them, the suite built with AddressSanitizer and
# UndefinedBehaviorSanitizer, each fuzz target for 30 seconds, the Debian package made from the
# ordinary build and checked, and last the suite of the ordinary build, two tests at a time (so
# that its summary closes the output), which installs the viewer into a temporary prefix and runs
# it there as an ordinary user.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh clang libclang-rt-14-dev clang-format clang-tidy
echo "== format"
bash scripts/format.sh --check
# The presets (CMakePresets.json) hold every build's settings; the ones used here make warnings
# errors.
cmake --preset default >/dev/null
cmake --build --preset default -j"$(nproc)"
echo "== clang-tidy"
# The checks are in .clang-tidy; each finding is an error, and run-clang-tidy's status says so.
run-clang-tidy -quiet -p build -j2 "^$PWD/src/" >build/clang-tidy.log 2>&1 || { grep -E -A3 '(error|warning): ' build/clang-tidy.log; exit 1; }

echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
bash scripts/sanitize.sh
echo "== fuzzing, 30 seconds a target"
bash fuzz/run.sh 30

echo "== the Debian package"
bash scripts/package.sh --build-dir build

echo "== tests"
cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2
