#!/usr/bin/env bash
# End to end: the real viewer in a real X server. Installs the executable into a fresh folder,
# pastes a list into the paste box, clicks LOAD(IE), ↑ and COPY at their window positions, and
# reads the picture back from the X clipboard.
set -euo pipefail
exe=${1:?usage: e2e_viewer.sh path/to/eqmap}
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
e2e_require xvfb-run xdotool xclip convert
e2e_setup "$exe"

drive() {
    cd "$1"
    e2e_start_viewer
    # Two records; the second at 35.5 N, 139.0 E, 40 km, M 4.2.
    e2e_clipboard_text $'1999 12 5 3 14 22.5 35.62 140.03 58 3.4 PLACE-A A\n2000 1 2 3 4 5.6 35.5 139.0 40 4.2 東京湾 B'
    e2e_click 100 660 # the paste box
    xdotool key --window "$win" ctrl+v
    e2e_click 520 640 # LOAD(IE)
    e2e_wait_file eqmap.tmp
    e2e_click 452 672 # ↓: record 2
    # Record 2's cross drawn on the picture before COPY, so that the copy is of it.
    e2e_wait 20 "record 2 drawn" e2e_picture_shows 340 320 255,0,0
    e2e_click 520 688 # COPY
    e2e_clipboard_png copied.png
    e2e_stop_viewer
}
e2e_under_xvfb drive "$work" || e2e_fail "the drive stopped (exit $?)"

if [ -f "$work/copied.png" ]; then
    size=$(identify -format '%wx%h' "$work/copied.png")
    [ "$size" = 800x600 ] && e2e_ok "clipboard picture is 800x600" || e2e_fail "clipboard picture is $size"
    # Surface point (x, y) is pixel (x, 600 - y): cross arms end at (340, 280) and (360, 270),
    # the depth line runs from (350, 275) down to (350, 235).
    e2e_check "$work/copied.png" 340 320 255,0,0 "cross"
    e2e_check "$work/copied.png" 360 330 255,0,0 "cross"
    e2e_check "$work/copied.png" 350 345 255,119,119 "depth line"
    e2e_check "$work/copied.png" 20 585 255,255,255 "footer box"
else
    e2e_fail "no picture on the clipboard"
fi
[ -f "$work/eqmap.tmp" ] && [ "$(tr -d '\r' <"$work/eqmap.tmp" | wc -l)" = 24 ] && e2e_ok "scratch file beside the program" ||
    e2e_fail "scratch file"
e2e_summary e2e_viewer
