#!/usr/bin/env bash
# End to end, as a user tries it in a real X server: a list saved in Shift_JIS dragged from
# another program and dropped on the viewer, loaded, stepped through with the arrow keys on the
# picture, copied with Ctrl+C and saved through the picture's context menu and its file dialog;
# and `eqmap --render` of the same list, with no display, drawing the same picture pixel for
# pixel as the window's copy.
set -euo pipefail
exe=${1:?usage: e2e_files.sh path/to/eqmap path/to/drag_source}
drag=${2:?usage: e2e_files.sh path/to/eqmap path/to/drag_source}
for tool in xvfb-run xdotool xclip convert compare iconv; do
    command -v "$tool" >/dev/null || { echo "missing $tool"; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
install -m 755 "$exe" "$work/eqmap"
install -m 755 "$drag" "$work/drag_source"
# Two records at 139.0 E: the first at 35.5 N, the second at 36.5 N; place names in Japanese.
printf '2000 1 2 3 4 5.6 35.5 139.0 40 4.2 東京湾 B\n2000 1 2 3 4 5.6 36.5 139.0 40 4.2 駿河湾 C\n' |
    iconv -f UTF-8 -t CP932 >"$work/list-sjis.txt"

cat >"$work/drive.sh" <<'INNER'
set -euo pipefail
cd "$1"
QT_QPA_PLATFORM=xcb ./eqmap >viewer.log 2>&1 &
viewer=$!
trap 'kill $viewer $source 2>/dev/null || true' EXIT
win=$(timeout 20 xdotool search --sync --name 'TELVORA' | head -n 1)
QT_QPA_PLATFORM=xcb ./drag_source "$PWD/list-sjis.txt" >drag.log 2>&1 &
source=$!
src=$(timeout 20 xdotool search --sync --name 'drag source' | head -n 1)
sleep 1
click() { xdotool mousemove --window "$win" "$1" "$2" click 1; sleep 0.4; }
at() { xdotool getwindowgeometry --shell "$1" | sed -n "s/^$2=//p"; }

# Drag the file from the other window and drop it on the paste box.
wx=$(at "$win" X); wy=$(at "$win" Y); sx=$(at "$src" X); sy=$(at "$src" Y)
xdotool mousemove $((sx + 60)) $((sy + 40)) mousedown 1
sleep 0.3
for step in 1 2 3 4 5 6 7 8; do
    xdotool mousemove $((sx + 60 + (wx + 100 - sx - 60) * step / 8)) $((sy + 40 + (wy + 660 - sy - 40) * step / 8))
    sleep 0.15
done
xdotool mouseup 1
sleep 0.8
grep -q "read as Shift_JIS" viewer.log || echo "no notice of the list's encoding" >>missing.log
xdotool key Return; sleep 0.4           # closes that notice

click 520 640                          # LOAD(IE)
click 400 300                          # the picture takes the focus
xdotool key --window "$win" Down; sleep 0.4   # record 2
xdotool key --window "$win" Up; sleep 0.4     # record 1
xdotool key --window "$win" ctrl+c; sleep 0.5
xclip -selection clipboard -t image/png -o >copied.png

# The context menu's second entry, "Save picture as…", then the file dialog.
xdotool mousemove --window "$win" 400 300 click 3; sleep 0.6
xdotool key Down Down Return; sleep 1.5
xdotool key ctrl+a; xdotool type --delay 20 "$PWD/saved.png"; xdotool key Return
sleep 1
import -window root screen.png
kill $viewer; wait $viewer 2>/dev/null || true
INNER
xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/drive.sh" "$work"

# The same steps without the window: no display at all.
env -u DISPLAY "$work/eqmap" --render "$work/list-sjis.txt" -o "$work/rendered.png" --record 1

fail=0
pixel() { convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:; }
check() {
    local got
    got=$(pixel "$work/copied.png" "$1" "$2")
    if [ "$got" = "$3" ]; then echo "ok   $4 ($1,$2) = $got"; else echo "FAIL $4 ($1,$2) = $got, expected $3"; fail=1; fi
}
same() {
    local differ
    differ=$(compare -metric AE "$1" "$2" null: 2>&1 || true)
    if [ "$differ" = 0 ]; then echo "ok   $3"; else echo "FAIL $3: $differ pixels differ"; fail=1; fi
}
[ -f "$work/copied.png" ] && [ "$(identify -format '%wx%h' "$work/copied.png")" = 800x600 ] &&
    echo "ok   the picture is on the clipboard" || { echo "FAIL no picture on the clipboard"; fail=1; }
# Surface point (x, y) is pixel (x, 600 - y). Record 1's cross ends at (340, 280); record 2's,
# one degree north, at (440, 330): only record 1 is drawn after Down, Up.
check 340 320 255,0,0 "record 1 drawn, from the dropped Shift_JIS list"
got=$(pixel "$work/copied.png" 440 270)
[ "$got" != 255,0,0 ] && echo "ok   record 2 not drawn (440,270) = $got" || { echo "FAIL record 2 drawn"; fail=1; }
[ -f "$work/eqmap.tmp" ] && grep -q "東京湾" "$work/eqmap.tmp" && echo "ok   the list was decoded from Shift_JIS" ||
    { echo "FAIL the list was not decoded"; fail=1; }
[ ! -e "$work/missing.log" ] && echo "ok   the user was told the list is Shift_JIS" ||
    { echo "FAIL $(cat "$work/missing.log")"; fail=1; }
if [ -f "$work/saved.png" ]; then same "$work/saved.png" "$work/copied.png" "saved picture equals the copy"; else
    echo "FAIL no saved picture"; fail=1; fi
same "$work/rendered.png" "$work/copied.png" "eqmap --render without a display equals the window's copy"
if [ $fail = 0 ]; then echo "1 passed, 0 failed"; else
    cp "$work/screen.png" "${TMPDIR:-/tmp}/e2e_files-screen.png" 2>/dev/null || true
    echo "0 passed, 1 failed (last screen: ${TMPDIR:-/tmp}/e2e_files-screen.png)"; fi
exit $fail
