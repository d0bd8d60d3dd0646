#!/bin/bash
# Regenerates maps/map1.gif .. map7.gif, maps/thumb1.gif .. thumb6.gif, the coastline files maps/coast-*.bin
# and the plate boundary file maps/plate-boundaries.bin.
# Run from anywhere inside the repository: bash tools/mapgen/generate.sh
# Installs the inputs with apt-get when they are missing, builds mapgen in build-mapgen/ and runs it.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# The prefecture polygons are not kept in the repository; by default they sit in shared/data beside it.
prefectures=${EQMAP_PREFECTURES:-$root/../shared/data/japan-prefectures.topojson}
# The plate boundary model PB2002 (its .dig and steps files), likewise.
plates=${EQMAP_PLATES:-$root/../shared/data/plate-boundaries}
build="$root/build-mapgen"

# Debian packages: GMT with the full-resolution GSHHG shorelines, giflib, libpng (the viewer's core,
# configured with the rest), Qt and a compiler.
packages=(gmt gmt-gshhg-full libgmt-dev libgif-dev libpng-dev qt6-base-dev cmake g++)
missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed' || missing+=("$package")
done
if ((${#missing[@]})); then
    sudo=$( ((EUID == 0)) || echo sudo)
    $sudo apt-get update
    $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

cmake -S "$root" -B "$build" -DEQMAP_BUILD_MAPGEN=ON -DEQMAP_BUILD_TESTS=OFF -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --target mapgen --parallel "$(nproc)"
# Run inside the build folder so that nothing GMT might write lands in the source tree.
cd "$build"
"$build/tools/mapgen/mapgen" "$prefectures" "$root/maps"
"$build/tools/mapgen/mapgen" --plates "$plates" "$root/maps"
