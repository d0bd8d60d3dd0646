#!/usr/bin/env bash
# Validates the desktop entry and the AppStream metadata that the package installs:
#
#   bash tests/validate_metadata.sh BUILD-DIR
#
# BUILD-DIR is a configured build folder (cmake -S . -B BUILD-DIR); the metainfo file is the one
# CMake configured there, with the project's version in it. Fails on any error or warning of
# desktop-file-validate (its hints are shown but pass), on any error of
# `appstreamcli validate --no-net` (its warnings and infos are shown but pass), and when the
# entry, the metadata, the icon and the project's version disagree. Needs desktop-file-utils
# and appstream (scripts/setup.sh installs both).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
app_id=org.eqmap.Eqmap
if [ $# -ne 1 ]; then
    echo "usage: bash tests/validate_metadata.sh BUILD-DIR" >&2
    exit 2
fi
build=$(cd "$1" && pwd)
desktop="$root/packaging/$app_id.desktop"
metainfo="$build/packaging/$app_id.metainfo.xml"
if [ ! -f "$metainfo" ]; then
    echo "no $metainfo: configure the build first (cmake -S . -B $1)" >&2
    exit 2
fi

passed=0
failed=0
result() { # result DESCRIPTION STATUS
    if [ "$2" -eq 0 ]; then
        passed=$((passed + 1))
        echo "ok    $1"
    else
        failed=$((failed + 1))
        echo "FAIL  $1"
    fi
}
check() { # check DESCRIPTION COMMAND...: passes when the command succeeds
    local what=$1 status=0
    shift
    "$@" || status=$?
    result "$what" "$status"
}

echo "== desktop-file-validate $desktop"
status=0
out=$(desktop-file-validate "$desktop" 2>&1) || status=$?
[ -z "$out" ] || echo "$out"
if grep -qiE '(error|warning):' <<<"$out"; then status=1; fi
result "desktop-file-validate: no error, no warning" "$status"

echo "== appstreamcli validate --no-net $metainfo"
check "appstreamcli validate --no-net: no error" appstreamcli validate --no-net "$metainfo"

echo "== consistency"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
check "the metainfo's release is the project's version (${version:-unknown})" \
    grep -q "<release version=\"${version:-unknown}\"" "$metainfo"
check "no @VARIABLE@ is left unconfigured in the metainfo" \
    bash -c '! grep -n "@[A-Za-z_]*@" "$1"' _ "$metainfo"
check "the metainfo's id is $app_id" grep -q "<id>$app_id</id>" "$metainfo"
check "the metainfo launches $app_id.desktop" \
    grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo"
check "the desktop entry's icon is $app_id, drawn in packaging/$app_id.svg" \
    bash -c 'grep -qx "Icon=$1" "$2" && [ -f "$3" ]' _ "$app_id" "$desktop" \
    "$root/packaging/$app_id.svg"
check "the desktop entry starts, and the metainfo provides, the eqmap binary" \
    bash -c 'grep -qx "Exec=eqmap %f" "$1" && grep -q "<binary>eqmap</binary>" "$2"' _ \
    "$desktop" "$metainfo"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
