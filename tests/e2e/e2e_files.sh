#!/usr/bin/env bash
# End to end, as a user tries it in a real X server: a list saved in Shift_JIS dragged from
# another program and dropped on the viewer, loaded, stepped through with the arrow keys on the
# picture, copied with Ctrl+C and saved through the picture's context menu and its file dialog;
# and `eqmap --render` of the same list, with no display, drawing the same picture pixel for
# pixel as the window's copy.
set -euo pipefail
exe=${1:?usage: e2e_files.sh path/to/eqmap path/to/drag_source}
drag=${2:?usage: e2e_files.sh path/to/eqmap path/to/drag_source}
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
e2e_require xvfb-run xdotool xclip convert compare iconv
e2e_setup "$exe" "$drag"
# Two records at 139.0 E: the first at 35.5 N, the second at 36.5 N; place names in Japanese.
printf '2000 1 2 3 4 5.6 35.5 139.0 40 4.2 東京湾 B\n2000 1 2 3 4 5.6 36.5 139.0 40 4.2 駿河湾 C\n' |
    iconv -f UTF-8 -t CP932 >"$work/list-sjis.txt"

drive() {
    cd "$1"
    e2e_start_viewer
    e2e_drop "$PWD/list-sjis.txt" 100 660 # on the paste box
    e2e_close_notice                      # of the list's encoding
    e2e_click 520 640                     # LOAD(IE)
    e2e_wait_file eqmap.tmp
    e2e_click 400 300                     # the picture takes the focus
    xdotool key --window "$win" Down      # record 2
    e2e_wait 20 "record 2 drawn" e2e_picture_shows 440 270 255,0,0
    xdotool key --window "$win" Up        # record 1
    e2e_wait 20 "record 2 wiped" e2e_picture_shows_not 440 270 255,0,0
    xdotool key --window "$win" ctrl+c
    e2e_clipboard_png copied.png

    # The context menu's second entry, "Save picture as…", then the file dialog.
    e2e_click 400 300 3
    xdotool key Down Down Return
    e2e_focused 'Save picture as' >/dev/null
    xdotool key ctrl+a
    xdotool type --delay 20 "$PWD/saved.png"
    xdotool key Return
    e2e_wait_file saved.png
    import -window root screen.png
    e2e_stop_viewer
}
e2e_under_xvfb drive "$work" || e2e_fail "the drive stopped (exit $?)"

# The same steps without the window: no display at all.
env -u DISPLAY "$work/eqmap" --render "$work/list-sjis.txt" -o "$work/rendered.png" --record 1 ||
    e2e_fail "eqmap --render (exit $?)"

grep -q "read as Shift_JIS" "$work/viewer.log" && e2e_ok "the user was told the list is Shift_JIS" ||
    e2e_fail "no notice of the list's encoding"
if [ -f "$work/copied.png" ] && [ "$(identify -format '%wx%h' "$work/copied.png")" = 800x600 ]; then
    e2e_ok "the picture is on the clipboard"
    # Surface point (x, y) is pixel (x, 600 - y). Record 1's cross ends at (340, 280); record 2's,
    # one degree north, at (440, 330): only record 1 is drawn after Down, Up.
    e2e_check "$work/copied.png" 340 320 255,0,0 "record 1 drawn, from the dropped Shift_JIS list"
    got=$(e2e_pixel "$work/copied.png" 440 270)
    [ "$got" != 255,0,0 ] && e2e_ok "record 2 not drawn (440,270) = $got" || e2e_fail "record 2 drawn"
else
    e2e_fail "no picture on the clipboard"
fi
[ -f "$work/eqmap.tmp" ] && grep -q "東京湾" "$work/eqmap.tmp" && e2e_ok "the list was decoded from Shift_JIS" ||
    e2e_fail "the list was not decoded"
if [ -f "$work/saved.png" ] && [ -f "$work/copied.png" ]; then
    e2e_same "$work/saved.png" "$work/copied.png" "saved picture equals the copy"
else
    e2e_fail "no saved picture"
fi
if [ -f "$work/rendered.png" ] && [ -f "$work/copied.png" ]; then
    e2e_same "$work/rendered.png" "$work/copied.png" "eqmap --render without a display equals the window's copy"
else
    e2e_fail "no rendered picture to compare"
fi
e2e_summary e2e_files screen.png
