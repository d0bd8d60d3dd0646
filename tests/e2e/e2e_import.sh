#!/usr/bin/env bash
# End to end, as a user tries it in a real X server: a catalogue in FDSN event text dragged from
# another program and dropped on the viewer opens the import dialog on the window's map; Return
# imports it (the events on the map, in JST), ALL plots them, and Ctrl+C on the picture copies
# what was drawn.
set -euo pipefail
exe=${1:?usage: e2e_import.sh path/to/eqmap path/to/drag_source}
drag=${2:?usage: e2e_import.sh path/to/eqmap path/to/drag_source}
for tool in xvfb-run xdotool xclip convert; do
    command -v "$tool" >/dev/null || { echo "missing $tool"; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
install -m 755 "$exe" "$work/eqmap"
install -m 755 "$drag" "$work/drag_source"
# Two events at 139.0 E, 40 km deep, on map 4: at 35.5 N and at 36.5 N; a third off the map.
cat >"$work/events.txt" <<'LIST'
#EventID|Time|Latitude|Longitude|Depth/km|Author|Catalog|Contributor|ContributorID|MagType|Magnitude|MagAuthor|EventLocationName
a|2000-01-02T03:04:05.6Z|35.5|139.0|40|JMA|JMA|JMA|a|Mj|4.2|JMA|Tokyo Bay
b|2000-01-02T04:04:05.6Z|36.5|139.0|40|JMA|JMA|JMA|b|Mj|4.2|JMA|Suruga Bay
c|2000-01-02T05:00:00Z|24.1|121.7|10|us|us|us|c|mb|5.4|us|Taiwan
LIST

cat >"$work/drive.sh" <<'INNER'
set -euo pipefail
cd "$1"
QT_QPA_PLATFORM=xcb ./eqmap >viewer.log 2>&1 &
viewer=$!
trap 'kill $viewer $source 2>/dev/null || true' EXIT
win=$(timeout 20 xdotool search --sync --name 'TELVORA' | head -n 1)
QT_QPA_PLATFORM=xcb ./drag_source "$PWD/events.txt" >drag.log 2>&1 &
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
sleep 1.5
import -window root dialog.png
xdotool key Return; sleep 1             # "Import", the dialog's default button
xdotool key Return; sleep 0.4           # closes the import's notice
click 392 672                           # ALL
click 400 300                           # the picture takes the focus
xdotool key --window "$win" ctrl+c; sleep 0.5
xclip -selection clipboard -t image/png -o >copied.png
import -window root screen.png
kill $viewer; wait $viewer 2>/dev/null || true
INNER
xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/drive.sh" "$work"

fail=0
pixel() { convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:; }
check() {
    local got
    got=$(pixel "$work/copied.png" "$1" "$2")
    if [ "$got" = "$3" ]; then echo "ok   $4 ($1,$2) = $got"; else echo "FAIL $4 ($1,$2) = $got, expected $3"; fail=1; fi
}
grep -q "Read 3 events from FDSN event text" "$work/viewer.log" && grep -q "2 events passed" "$work/viewer.log" &&
    echo "ok   the import's notice: 3 events read, 2 on the map" ||
    { echo "FAIL no notice of the import: $(cat "$work/viewer.log")"; fail=1; }
if [ -f "$work/copied.png" ]; then
    # Surface point (x, y) is pixel (x, 600 - y): the two crosses end at (340, 280) and (440, 330).
    check 340 320 255,0,0 "the event at 35.5 N drawn by ALL"
    check 440 270 255,0,0 "the event at 36.5 N drawn by ALL"
else
    echo "FAIL no picture on the clipboard"; fail=1
fi
if [ $fail = 0 ]; then echo "1 passed, 0 failed"; else
    cp "$work/screen.png" "${TMPDIR:-/tmp}/e2e_import-screen.png" 2>/dev/null || true
    cp "$work/dialog.png" "${TMPDIR:-/tmp}/e2e_import-dialog.png" 2>/dev/null || true
    echo "0 passed, 1 failed (last screen: ${TMPDIR:-/tmp}/e2e_import-screen.png)"; fi
exit $fail
