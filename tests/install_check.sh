#!/usr/bin/env bash
# The installed viewer, as a desktop finds it and an ordinary user runs it. Installs the build
# into a temporary prefix; validates the desktop entry and the AppStream metadata; checks that
# every file is where the desktop looks for it; then, under Xvfb, as an ordinary user (made for
# the check when run as root) whose program folder is read-only, pastes the worked example,
# presses LOAD(IE) and finds the scratch file with the expected bytes in the user's cache
# folder (mode 0700); and under LANG=ja_JP.UTF-8 reads a failure message in Japanese.
#
#   tests/install_check.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:?usage: install_check.sh BUILD_DIR}" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
id=org.eqmap.Eqmap
fail=0
ok() { echo "ok   $*"; }
bad() { echo "FAIL $*"; fail=1; }

top=$(mktemp -d /tmp/eqmap-install.XXXXXX)
chmod 755 "$top"
trap 'rm -rf "$top"' EXIT
prefix="$top/usr"
cmake --install "$build" --prefix "$prefix" >/dev/null

# Where a desktop looks for each file.
for file in bin/eqmap share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
    share/icons/hicolor/scalable/apps/$id.svg share/doc/eqmap/README.md share/doc/eqmap/LICENSE \
    share/doc/eqmap/copyright share/doc/eqmap/README.maps.md; do
    [ -f "$prefix/$file" ] && ok "installed $file" || bad "missing $file"
done
for size in 16 22 24 32 48 64 128 256; do
    png="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
    [ -f "$png" ] && [ "$(identify -format '%wx%h' "$png")" = "${size}x${size}" ] && ok "icon ${size}x${size}" ||
        bad "icon ${size}x${size}"
done
[ -x "$prefix/bin/eqmap" ] && ok "eqmap is executable" || bad "eqmap is not executable"
# The window is part of the executable: no library of the program's own is installed for it to
# load.
libraries=$(find "$prefix" -name '*.so*' -o -path '*/lib/eqmap*' | sed "s:^$prefix/::")
[ -z "$libraries" ] && ok "no library of the program's own" || bad "libraries installed: $(echo $libraries)"
# (ldd's output is read whole first: grep -q would stop at the match and leave ldd a broken pipe.)
linked=$(ldd "$prefix/bin/eqmap")
grep -q libQt6Widgets <<<"$linked" && ok "eqmap links the widget toolkit itself" ||
    bad "eqmap does not link libQt6Widgets"
grep -qx "Exec=eqmap %f" "$prefix/share/applications/$id.desktop" && ok "the entry starts eqmap from the PATH with the file" ||
    bad "Exec"
grep -q "^MimeType=.*text/plain;" "$prefix/share/applications/$id.desktop" && ok "the entry declares the files it opens" ||
    bad "MimeType"
grep -qx "Icon=$id" "$prefix/share/applications/$id.desktop" && ok "the entry names the installed icon" || bad "Icon"
desktop-file-validate "$prefix/share/applications/$id.desktop" && ok "desktop-file-validate" || bad "desktop-file-validate"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" >/dev/null &&
    ok "appstreamcli validate --no-net" || bad "appstreamcli validate"
version=$(env -u DISPLAY "$prefix/bin/eqmap" --version)
[ "$version" = "eqmap $(sed -n 's/^project(eqmap VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")" ] &&
    ok "eqmap --version: $version" || bad "eqmap --version: $version"

# Root running the installed copy (as root's every access check says yes, the program folder
# included): the scratch file goes to root's own cache folder, private, never beside the program.
if [ "$(id -u)" -eq 0 ]; then
    roothome="$top/root-home"
    mkdir -p "$roothome"
    printf '2000 1 2 3 4 5.6 35.5 139.0 40 4.2 ROOT x\n' >"$top/one.txt"
    env -i HOME="$roothome" PATH=/usr/bin:/bin "$prefix/bin/eqmap" --render "$top/one.txt" -o "$top/one.png" &&
        ok "root renders with the installed copy" || bad "root's render failed"
    [ ! -e "$prefix/bin/eqmap.tmp" ] && ok "root's run wrote nothing beside the installed program" ||
        bad "root's run left $prefix/bin/eqmap.tmp"
    [ "$(stat -c %a "$roothome/.cache/eqmap/eqmap.tmp" 2>&1)" = 600 ] &&
        ok "root's scratch file is in its cache folder, private (0600)" ||
        bad "root's scratch file: $(ls -la "$roothome/.cache/eqmap" 2>&1)"
fi

# An ordinary user, whose program folder (the prefix's bin) is not theirs to write.
if [ "$(id -u)" -eq 0 ]; then
    user=eqmap-check
    id "$user" >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin "$user"
    as_user() { runuser -u "$user" -- "$@"; }
else
    user=$(id -un)
    chmod a-w "$prefix/bin"
    as_user() { "$@"; }
fi
home="$top/home"
mkdir -p "$home"
chown "$user" "$home"
chmod 700 "$home"
as_user test -w "$prefix/bin" && bad "the program folder is writable by $user" || ok "the program folder is read-only for $user"

cat >"$top/drive.sh" <<'INNER'
set -euo pipefail
exe=$1 list=$2
cd "$HOME"
QT_QPA_PLATFORM=xcb "$exe" >viewer.log 2>&1 &
viewer=$!
trap 'kill $viewer 2>/dev/null || true' EXIT
win=$(timeout 20 xdotool search --sync --name 'TELVORA' | head -n 1)
sleep 1
xclip -selection clipboard -loops 1 <"$list"
xdotool mousemove --window "$win" 100 660 click 1; sleep 0.4
xdotool key --window "$win" ctrl+v; sleep 0.5
xdotool mousemove --window "$win" 520 640 click 1; sleep 1
import -window root screen.png
kill $viewer; wait $viewer 2>/dev/null || true
INNER
# The worked example: two records side by side, the first line ending in two spaces.
printf '1999  12  5  3 14 22.5         35.62 140.03   58 3.4  PLACE-A  A  \n1999  12  6 21  7  3.1   36.10 139.80  102 4.0  PLACE-B  B' >"$top/list.txt"
chmod 644 "$top/list.txt" "$top/drive.sh"
run() { as_user env -i HOME="$home" PATH=/usr/bin:/bin LANG="$1" xvfb-run -a -s "-screen 0 1024x768x24" \
    bash "$top/drive.sh" "$prefix/bin/eqmap" "$top/list.txt"; }

run C.UTF-8
cache="$home/.cache/eqmap"
expected="$top/expected"
printf '1999\r\n12\r\n5\r\n3\r\n14\r\n22.5\r\n35.62\r\n140.03\r\n58\r\n3.4\r\nPLACE-A\r\nA\r\n1999\r\n12\r\n6\r\n21\r\n7\r\n3.1\r\n36.10\r\n139.80\r\n102\r\n4.0\r\nPLACE-B\r\nB\r\n' >"$expected"
[ ! -e "$prefix/bin/eqmap.tmp" ] && ok "nothing written beside the installed program" || bad "eqmap.tmp beside the program"
cmp -s "$cache/eqmap.tmp" "$expected" && ok "LOAD(IE) wrote the expected bytes to $cache/eqmap.tmp" ||
    bad "the scratch file in the cache folder: $(od -c "$cache/eqmap.tmp" 2>&1 | head -n 3)"
[ "$(stat -c %a "$cache")" = 700 ] && ok "the cache folder is private (0700)" || bad "cache folder mode $(stat -c %a "$cache")"
[ "$(stat -c %a "$cache/eqmap.tmp")" = 600 ] && ok "the scratch file is private (0600)" ||
    bad "scratch file mode $(stat -c %a "$cache/eqmap.tmp")"

# A failure, in Japanese: the scratch file's name taken by a symbolic link. The message box
# shows it (screen.png) and the viewer's standard error keeps it.
as_user rm -f "$cache/eqmap.tmp"
as_user ln -s "$home/elsewhere" "$cache/eqmap.tmp"
run ja_JP.UTF-8
if grep -q "シンボリックリンク" "$home/viewer.log"; then
    ok "the failure message is in Japanese: $(grep -m1 "シンボリックリンク" "$home/viewer.log" | cut -c1-160)"
else
    bad "no Japanese failure message: $(cat "$home/viewer.log")"
    cp "$home/screen.png" /tmp/install_check-screen.png 2>/dev/null || true
fi
[ ! -e "$home/elsewhere" ] && ok "nothing written through the link" || bad "written through the link"

[ $fail = 0 ] && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
exit $fail
