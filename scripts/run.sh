#!/usr/bin/env bash
# Installs what is missing, builds the viewer into build/eqmap and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DEQMAP_BUILD_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)" --target eqmap
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "eqmap is built (build/eqmap) but there is no display to show its window on:" >&2
    echo "run it from a desktop session, or under a virtual one with: xvfb-run build/eqmap" >&2
    exit 1
fi
exec build/eqmap
