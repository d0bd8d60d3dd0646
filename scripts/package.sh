#!/usr/bin/env bash
# Builds eqmap's Debian package and checks it.
#
#   bash scripts/package.sh                  build build-pkg/eqmap_<version>_<arch>.deb and check
#                                            its contents and control fields
#   bash scripts/package.sh --install-test   the same, then install the package with apt, check
#                                            the installed program, purge it and check that every
#                                            file it brought is gone (as root or through sudo)
#   bash scripts/package.sh --build-dir DIR  package the build already made in DIR instead (the
#                                            test command packages its own build this way)
#
# Installs what is missing, configures a Release build in build-pkg/ without the tests (the
# preset "package" in CMakePresets.json), builds it and runs cpack there. JOBS sets the build's parallel jobs (2 by default). Ends with a
# "N passed, N failed" line and exits non-zero if any check failed.
set -euo pipefail
cd "$(dirname "$0")/.."

install_test=0
build=build-pkg
own_build=1
while [ $# -gt 0 ]; do
    case "$1" in
        --install-test) install_test=1 ;;
        --build-dir) build=${2:?--build-dir needs a folder}; own_build=0; shift ;;
        -h | --help) sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) echo "package.sh: unknown argument: $1 (try --help)" >&2; exit 2 ;;
    esac
    shift
done

app_id=org.eqmap.Eqmap
icon_sizes=(16 22 24 32 48 64 128 256)
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

passed=0
failed=0
failures=()
pass() { passed=$((passed + 1)); echo "  ok    $1"; }
fail() { failed=$((failed + 1)); failures+=("$1"); echo "  FAIL  $1"; }
check() { # check DESCRIPTION COMMAND...: passes when the command succeeds
    local what=$1
    shift
    if "$@" >/dev/null 2>&1; then pass "$what"; else fail "$what"; fi
}
summary() {
    echo
    if [ "$failed" -eq 0 ]; then
        echo "PACKAGE CHECKS PASSED"
    else
        echo "PACKAGE CHECKS FAILED:"
        printf '  - %s\n' "${failures[@]}"
    fi
    echo "$passed passed, $failed failed"
}
abort() { # a step that the checks cannot go on without
    fail "$1"
    summary
    exit 1
}

echo "== setting up"
bash scripts/setup.sh || abort "installing the build's packages (scripts/setup.sh)"

if [ "$own_build" -eq 1 ]; then
    echo "== building $build (Release, no tests)"
    cmake --preset package >/dev/null || abort "configuring $build (preset package)"
    cmake --build --preset package -j"${JOBS:-2}" || abort "building $build"
fi
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || abort "reading the project version from $build/CMakeCache.txt"
arch=$(dpkg --print-architecture)

echo "== packaging"
rm -f "$build"/eqmap_*.deb
(cd "$build" && cpack --config CPackConfig.cmake) || abort "running cpack in $build"
deb="$build/eqmap_${version}_${arch}.deb"
[ -f "$deb" ] || abort "cpack made $deb"
echo "package: $deb"

echo "== checking the package's files"
expected=(
    /usr/bin/eqmap
    "/usr/share/applications/$app_id.desktop"
    "/usr/share/metainfo/$app_id.metainfo.xml"
    "/usr/share/icons/hicolor/scalable/apps/$app_id.svg"
)
for size in "${icon_sizes[@]}"; do
    expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png")
done
expected+=(
    /usr/share/doc/eqmap/README.md
    /usr/share/doc/eqmap/README.maps.md
    /usr/share/doc/eqmap/LICENSE
    /usr/share/doc/eqmap/copyright
)

contents=$(dpkg-deb --contents "$deb")
# Entries without the leading "."; folders end in "/".
entries=$(awk '{print substr($6, 2)}' <<<"$contents")
files=$(grep -v '/$' <<<"$entries" | sort)
folders=$(grep '/$' <<<"$entries" | sed 's:/$::' | grep . | sort || true)

for path in "${expected[@]}"; do
    check "contains $path" grep -qxF "$path" <<<"$files"
done
unexpected=$(comm -23 <(echo "$files") <(printf '%s\n' "${expected[@]}" | sort))
if [ -z "$unexpected" ]; then
    pass "contains nothing else"
else
    fail "contains nothing else; unexpected: $(echo $unexpected)"
fi
# Named separately so that a failure says what slipped in.
check "no library, header or test (the window is in /usr/bin/eqmap)" \
    bash -c '! grep -E "\.a$|\.so|\.h$|\.hpp$|/include/|/lib/|tst_|test" <<<"$1"' _ "$files"
stray_folders=""
for folder in $folders; do
    printf '%s\n' "${expected[@]}" | grep -q "^$folder/" || stray_folders+=" $folder"
done
if [ -z "$stray_folders" ]; then pass "no folder without a file of the package"; else
    fail "no folder without a file of the package:$stray_folders"; fi
check "/usr/bin/eqmap is executable (rwxr-xr-x)" \
    grep -qE '^-rwxr-xr-x .* \./usr/bin/eqmap$' <<<"$contents"

echo "== checking the control fields"
field() { dpkg-deb -f "$deb" "$1"; }
check "Package: eqmap" test "$(field Package)" = eqmap
check "Version: $version" test "$(field Version)" = "$version"
check "Architecture: $arch" test "$(field Architecture)" = "$arch"
check "Section: science" test "$(field Section)" = science
check "Maintainer: eqmap developers <eqmap@example.org>" \
    test "$(field Maintainer)" = "eqmap developers <eqmap@example.org>"
check "Recommends: fonts-ipafont-gothic" test "$(field Recommends)" = fonts-ipafont-gothic
check "Description has a summary and a long text" \
    test "$(field Description | wc -l)" -gt 2
depends=$(field Depends)
echo "  Depends: $depends"
# The package names alone, one on each line.
depends_names=$(tr ',|' '\n\n' <<<"$depends" | awk '{print $1}')
for lib in libqt6core6 libqt6gui6 libqt6widgets6 libc6 libstdc++6; do
    check "Depends names $lib (from dpkg-shlibdeps)" grep -qxF "$lib" <<<"$depends_names"
done

echo "== checking the packaged metadata and icons"
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb --extract "$deb" "$unpacked"
check "desktop-file-validate: no error, no warning" \
    bash -c '[ -z "$(desktop-file-validate "$1" 2>&1)" ]' _ \
    "$unpacked/usr/share/applications/$app_id.desktop"
check "appstreamcli validate-tree --no-net: no error, no warning" \
    bash -c 'out=$(appstreamcli validate-tree --no-net "$1" 2>&1) && ! grep -qE "^ *[EW]: " <<<"$out"' \
    _ "$unpacked"
check "metainfo carries release $version" \
    grep -q "<release version=\"$version\"" "$unpacked/usr/share/metainfo/$app_id.metainfo.xml"
for size in "${icon_sizes[@]}"; do
    png="$unpacked/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
    check "the ${size}x${size} icon is a ${size} x ${size} PNG" \
        test "$(identify -format '%m %wx%h' "$png" 2>/dev/null)" = "PNG ${size}x${size}"
done
check "the packaged copyright file is packaging/copyright" \
    cmp -s packaging/copyright "$unpacked/usr/share/doc/eqmap/copyright"

if [ "$install_test" -eq 1 ]; then
    echo "== installing the package"
    if dpkg-query -W -f='${Status}' eqmap 2>/dev/null | grep -q 'install ok installed'; then
        abort "eqmap is not installed before the install test (remove it: apt-get purge eqmap)"
    fi
    installed=0
    # Whatever happens from here on, the package does not stay installed.
    trap 'rm -rf "$unpacked"; [ "$installed" -eq 0 ] || $sudo apt-get purge -y -qq eqmap >/dev/null 2>&1 || true' EXIT
    if DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "./$deb" >/dev/null; then
        installed=1
        pass "apt-get install ./$deb"
    else
        installed=1
        abort "apt-get install ./$deb"
    fi
    check "dpkg has eqmap $version installed" \
        test "$(dpkg-query -W -f='${Status} ${Version}' eqmap)" = "install ok installed $version"
    check "command -v eqmap is /usr/bin/eqmap" test "$(command -v eqmap)" = /usr/bin/eqmap
    check "/usr/share/applications/$app_id.desktop is there" \
        test -f "/usr/share/applications/$app_id.desktop"
    check "every library of /usr/bin/eqmap is found" \
        bash -c 'out=$(ldd /usr/bin/eqmap) && ! grep -q "not found" <<<"$out"'
    # Started without a display, the window stays up until it is stopped: timeout's 124 means
    # it got that far.
    smoke=$(mktemp -d)
    check "the installed eqmap starts (3 s, offscreen)" bash -c \
        'cd "$1" && QT_QPA_PLATFORM=offscreen timeout 3 eqmap; [ $? -eq 124 ]' _ "$smoke"
    rm -rf "$smoke"
    check "eqmap --version says $version" bash -c '[ "$(env -u DISPLAY eqmap --version)" = "eqmap $1" ]' _ "$version"

    echo "== purging the package"
    listed=$(dpkg -L eqmap)
    listed_files=()
    while IFS= read -r path; do
        if [ -f "$path" ] || [ -L "$path" ]; then listed_files+=("$path"); fi
    done <<<"$listed"
    check "dpkg -L lists the ${#expected[@]} files of the package" \
        test "${#listed_files[@]}" -eq "${#expected[@]}"
    if $sudo apt-get purge -y -qq eqmap >/dev/null; then
        installed=0
        pass "apt-get purge eqmap"
    else
        fail "apt-get purge eqmap"
    fi
    status=$(dpkg-query -W -f='${Status}' eqmap 2>/dev/null || true)
    check "eqmap is purged, not just removed" \
        bash -c '[ -z "$1" ] || [[ "$1" == *not-installed ]]' _ "$status"
    left=""
    for path in "${listed_files[@]}"; do
        if [ -e "$path" ] || [ -L "$path" ]; then left+=" $path"; fi
    done
    if [ -z "$left" ]; then pass "every file dpkg -L listed is gone"; else
        fail "every file dpkg -L listed is gone; left:$left"; fi
    check "/usr/share/doc/eqmap is gone" test ! -e /usr/share/doc/eqmap
fi

summary
[ "$failed" -eq 0 ]
