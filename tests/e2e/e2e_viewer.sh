#!/usr/bin/env bash
# End to end: the real viewer in a real X server. Installs the executable into a fresh folder,
# pastes a list into the paste box, clicks LOAD(IE), ↑ and COPY at their window positions, and
# reads the picture back from the X clipboard.
set -euo pipefail
exe=${1:?usage: e2e_viewer.sh path/to/eqmap}
for tool in xvfb-run xdotool xclip convert; do
    command -v "$tool" >/dev/null || { echo "missing $tool"; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
install -m 755 "$exe" "$work/eqmap"

cat >"$work/drive.sh" <<'INNER'
set -euo pipefail
cd "$1"
QT_QPA_PLATFORM=xcb ./eqmap >viewer.log 2>&1 &
viewer=$!
trap 'kill $viewer 2>/dev/null || true' EXIT
win=$(timeout 20 xdotool search --sync --name 'TELVORA' | head -n 1)
sleep 1
click() { xdotool mousemove --window "$win" "$1" "$2" click 1; sleep 0.4; }

# Two records; the second at 35.5 N, 139.0 E, 40 km, M 4.2.
printf '1999 12 5 3 14 22.5 35.62 140.03 58 3.4 PLACE-A A\n2000 1 2 3 4 5.6 35.5 139.0 40 4.2 東京湾 B' |
    xclip -selection clipboard -loops 1
click 100 660          # the paste box
xdotool key --window "$win" ctrl+v; sleep 0.5
click 520 640          # LOAD(IE)
click 452 672          # ↓: record 2
click 520 688          # COPY
xclip -selection clipboard -t image/png -o >copied.png
kill $viewer; wait $viewer 2>/dev/null || true
INNER
xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/drive.sh" "$work"

pixel() { convert "$work/copied.png" -format "%[fx:int(255*p{$1,$2}.r)],%[fx:int(255*p{$1,$2}.g)],%[fx:int(255*p{$1,$2}.b)]" info:; }
fail=0
check() {
    local got
    got=$(pixel "$1" "$2")
    if [ "$got" = "$3" ]; then echo "ok   $4 ($1,$2) = $got"; else echo "FAIL $4 ($1,$2) = $got, expected $3"; fail=1; fi
}
size=$(identify -format '%wx%h' "$work/copied.png")
[ "$size" = 800x600 ] && echo "ok   clipboard picture is 800x600" || { echo "FAIL clipboard picture is $size"; fail=1; }
# Surface point (x, y) is pixel (x, 600 - y): cross arms end at (340, 280) and (360, 270),
# the depth line runs from (350, 275) down to (350, 235).
check 340 320 255,0,0 "cross"
check 360 330 255,0,0 "cross"
check 350 345 255,119,119 "depth line"
check 20 585 255,255,255 "footer box"
[ "$(tr -d '\r' <"$work/eqmap.tmp" | wc -l)" = 24 ] && echo "ok   scratch file beside the program" ||
    { echo "FAIL scratch file"; fail=1; }
[ $fail = 0 ] && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
exit $fail
