# shellcheck shell=bash
# What the end-to-end scripts share: the program installed into a fresh folder, the viewer started
# in an X server of the test's own, waits with a timeout in place of fixed pauses, a file dropped
# from another program, the clipboard's picture, pixel checks and the summary.
#
#   source "$(dirname "$0")/lib.sh"
#
# Every wait polls every 0.1 s and, when what it waits for has not happened in time, says what it
# waited for on standard error and fails, which stops the drive (set -e) and fails the test.

E2E_LIB=$(realpath "${BASH_SOURCE[0]}")
E2E_PIDS=()
fail=0

# e2e_require TOOL...: stops the test when a tool it needs is missing.
e2e_require() {
    local tool
    for tool; do command -v "$tool" >/dev/null || { echo "missing $tool"; exit 1; }; done
}

# e2e_setup FILE...: a fresh folder $work with each FILE installed in it under its own name,
# executable. The folder and every process in E2E_PIDS go at exit.
e2e_setup() {
    local file
    work=$(mktemp -d)
    trap e2e_cleanup EXIT
    for file; do install -m 755 "$file" "$work/$(basename "$file")"; done
}

e2e_cleanup() {
    e2e_kill_started
    [ -z "${work:-}" ] || rm -rf "$work"
}
e2e_kill_started() {
    local pid
    for pid in "${E2E_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
}

# e2e_under_xvfb FUNCTION [ARG...]: runs FUNCTION, defined by the calling script, in a new shell
# with this library, in an X server of its own (a 1024x768 screen, no window manager). Fails
# with FUNCTION; what FUNCTION started is ended when it returns.
e2e_under_xvfb() {
    local fn=$1
    shift
    xvfb-run -a -s "-screen 0 1024x768x24" \
        bash -c "set -euo pipefail; source $(printf %q "$E2E_LIB"); trap e2e_kill_started EXIT; $(declare -f "$fn"); $fn \"\$@\"" "$fn" "$@"
}

# e2e_wait SECONDS WHAT COMMAND [ARG...]: runs COMMAND until it succeeds; fails with "timed out
# waiting for WHAT" after SECONDS (whole seconds).
e2e_wait() {
    local seconds=$1 what=$2
    shift 2
    # The clock in microseconds, whatever the locale's decimal point.
    local start=${EPOCHREALTIME/[.,]/}
    until "$@"; do
        if ((${EPOCHREALTIME/[.,]/} - start > seconds * 1000000)); then
            echo "timed out after ${seconds} s waiting for $what" >&2
            return 1
        fi
        sleep 0.1
    done
}

# e2e_windows NAME: how many windows whose title holds NAME are shown.
e2e_windows() { xdotool search --onlyvisible --name "$1" 2>/dev/null | wc -l; }
e2e_has_windows() { [ "$(e2e_windows "$1")" -ge "$2" ]; }
e2e_has_no_more_windows() { [ "$(e2e_windows "$1")" -le "$2" ]; }

# e2e_focused NAME: waits until a window whose title holds NAME is shown and has the keyboard;
# prints its id. (A key pressed before would go to the window that had it.)
e2e_focused() {
    e2e_wait 20 "a window named \"$1\" with the keyboard" e2e_has_focus "$1"
    xdotool getwindowfocus
}
e2e_has_focus() {
    local focus
    focus=$(xdotool getwindowfocus 2>/dev/null) || return 1
    xdotool search --onlyvisible --name "$1" 2>/dev/null | grep -qx "$focus"
}

# e2e_window_pixel WINDOW X Y: the colour shown at (X, Y) in WINDOW now, as "r,g,b" (0..255).
e2e_window_pixel() { import -window "$1" -crop "1x1+$2+$3" png:- 2>/dev/null | e2e_pixel - 0 0; }
e2e_window_shows() { [ "$(e2e_window_pixel "$1" "$2" "$3")" = "$4" ]; }

# e2e_picture_shows X Y COLOUR: the viewer's picture shows COLOUR at its pixel (X, Y) now (the
# picture's own pixels, as on the clipboard: it sits inside a frame 2 px wide at the window's top
# left). e2e_picture_shows_not: any other colour.
e2e_picture_shows() { e2e_window_shows "$win" $(($1 + 2)) $(($2 + 2)) "$3"; }
e2e_picture_shows_not() { ! e2e_picture_shows "$@"; }

# e2e_start_viewer [NAME=VALUE...]: starts ./eqmap of the current folder on the X server, with
# NAME=VALUE in its environment and its standard error in viewer.log. Sets $viewer (its process)
# and $win (its window) once the window is shown and drawn (the paste box white), so that the
# first click lands on a control.
e2e_start_viewer() {
    env QT_QPA_PLATFORM=xcb "$@" ./eqmap >viewer.log 2>&1 &
    viewer=$!
    E2E_PIDS+=("$viewer")
    e2e_wait 20 "the viewer's window" e2e_has_windows TELVORA 1
    win=$(xdotool search --onlyvisible --name TELVORA | head -n 1)
    e2e_wait 20 "the viewer's window drawn" e2e_window_shows "$win" 100 660 255,255,255
}

# e2e_stop_viewer: ends the viewer and waits for it.
e2e_stop_viewer() {
    kill "$viewer" 2>/dev/null || true
    wait "$viewer" 2>/dev/null || true
}

# e2e_click X Y [BUTTON]: a click at (X, Y) in the viewer's window.
e2e_click() { xdotool mousemove --window "$win" "$1" "$2" click "${3:-1}"; }

# e2e_drop FILE X Y: FILE dragged from a small window of another program (./drag_source) and
# dropped at (X, Y) in the viewer's window. The pointer moves in steps, with the pauses of a hand,
# so that both programs see the drag's every stage; what the drop does is for the caller to wait
# for.
e2e_drop() {
    local file=$1 x=$2 y=$3 src wx wy sx sy step
    QT_QPA_PLATFORM=xcb ./drag_source "$file" >drag.log 2>&1 &
    E2E_PIDS+=("$!")
    e2e_wait 20 "the drag source's window" e2e_has_windows 'drag source' 1
    src=$(xdotool search --onlyvisible --name 'drag source' | head -n 1)
    e2e_wait 20 "the drag source's window drawn" e2e_drawn "$src"
    wx=$(e2e_geometry "$win" X)
    wy=$(e2e_geometry "$win" Y)
    sx=$(e2e_geometry "$src" X)
    sy=$(e2e_geometry "$src" Y)
    xdotool mousemove $((sx + 60)) $((sy + 40)) mousedown 1
    sleep 0.3
    for step in 1 2 3 4 5 6 7 8; do
        xdotool mousemove $((sx + 60 + (wx + x - sx - 60) * step / 8)) $((sy + 40 + (wy + y - sy - 40) * step / 8))
        sleep 0.15
    done
    xdotool mouseup 1
}
e2e_geometry() { xdotool getwindowgeometry --shell "$1" | sed -n "s/^$2=//p"; }
# A window is drawn once its middle shows anything but black, which a fresh window on Xvfb is.
e2e_drawn() {
    local w h
    w=$(e2e_geometry "$1" WIDTH)
    h=$(e2e_geometry "$1" HEIGHT)
    [ "$(e2e_window_pixel "$1" $((w / 2)) $((h / 2)))" != 0,0,0 ]
}

# e2e_close_notice: waits for the viewer's notice (a message box with the window's title) to
# have the keyboard, closes it with Return and waits until it is gone.
e2e_close_notice() {
    e2e_wait 20 "the viewer's notice" e2e_has_windows TELVORA 2
    e2e_focused TELVORA >/dev/null
    xdotool key Return
    e2e_wait 20 "the notice to close" e2e_has_no_more_windows TELVORA 1
}

# e2e_wait_log PATTERN [SECONDS]: waits for a line of viewer.log matching PATTERN.
e2e_wait_log() { e2e_wait "${2:-20}" "\"$1\" in the viewer's log" grep -q "$1" viewer.log; }

# e2e_wait_file FILE [SECONDS]: waits for FILE to be there and not empty.
e2e_wait_file() { e2e_wait "${2:-20}" "the file $1" test -s "$1"; }

# e2e_clipboard_text TEXT: puts TEXT on the clipboard (xclip keeps serving it until another
# program takes the clipboard) and waits until the clipboard gives it back.
e2e_clipboard_text() {
    printf '%s' "$1" | xclip -selection clipboard
    e2e_wait 10 "the text on the clipboard" e2e_clipboard_holds "$1"
}
e2e_clipboard_holds() { [ "$(xclip -selection clipboard -t UTF8_STRING -o 2>/dev/null)" = "$1" ]; }

# e2e_clipboard_png FILE: waits for a PNG picture on the clipboard and writes it to FILE. (The
# picture is there once the window has served the copy.)
e2e_clipboard_png() { e2e_wait 20 "a picture on the clipboard" e2e_clipboard_gives_png "$1"; }
e2e_clipboard_gives_png() {
    xclip -selection clipboard -t image/png -o >"$1" 2>/dev/null && [ -s "$1" ]
}

# e2e_pixel FILE X Y: the colour of the picture FILE (- for standard input) at (X, Y), "r,g,b".
e2e_pixel() {
    convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}

e2e_ok() { echo "ok   $*"; }
e2e_fail() {
    echo "FAIL $*"
    fail=1
}

# e2e_check FILE X Y COLOUR WHAT: the pixel of FILE at (X, Y) is COLOUR ("r,g,b").
e2e_check() {
    local got
    got=$(e2e_pixel "$1" "$2" "$3")
    if [ "$got" = "$4" ]; then e2e_ok "$5 ($2,$3) = $got"; else e2e_fail "$5 ($2,$3) = $got, expected $4"; fi
}

# e2e_same FILE FILE WHAT: the two pictures are the same pixel for pixel.
e2e_same() {
    local differ
    differ=$(compare -metric AE "$1" "$2" null: 2>&1 || true)
    if [ "$differ" = 0 ]; then e2e_ok "$3"; else e2e_fail "$3: $differ pixels differ"; fi
}

# e2e_summary NAME [PICTURE...]: the one line ctest shows; on a failure each PICTURE of $work
# that is there is kept as $TMPDIR/NAME-PICTURE. Returns the test's status.
# The last steps of a drive that loaded a catalogue of three events, two of them on map 4: ALL,
# then the picture copied to copied.png and the screen taken as screen.png.
e2e_plot_all_and_copy() {
    e2e_click 392 672 # ALL
    e2e_wait 20 "the events drawn by ALL" e2e_picture_shows 440 270 255,0,0
    e2e_click 400 300 # the picture takes the focus
    xdotool key --window "$win" ctrl+c
    e2e_clipboard_png copied.png
    import -window root screen.png
    e2e_stop_viewer
}

# What such a drive must have left in WORK: the notice of the three events read and two passed
# (WHAT names the step: "import", "fetch"), and both events in the copied picture.
e2e_check_two_of_three() {
    local work=$1 what=$2
    grep -q "Read 3 events from FDSN event text" "$work/viewer.log" && grep -q "2 events passed" "$work/viewer.log" &&
        e2e_ok "the $what's notice: 3 events read, 2 on the map" ||
        e2e_fail "no notice of the $what: $(cat "$work/viewer.log")"
    if [ -f "$work/copied.png" ]; then
        # Surface point (x, y) is pixel (x, 600 - y): the two crosses end at (340, 280) and (440, 330).
        e2e_check "$work/copied.png" 340 320 255,0,0 "the event at 35.5 N drawn by ALL"
        e2e_check "$work/copied.png" 440 270 255,0,0 "the event at 36.5 N drawn by ALL"
    else
        e2e_fail "no picture on the clipboard"
    fi
}

e2e_summary() {
    local name=$1 picture kept=""
    shift
    if [ $fail = 0 ]; then
        echo "1 passed, 0 failed"
        return 0
    fi
    for picture; do
        [ -f "$work/$picture" ] || continue
        cp "$work/$picture" "${TMPDIR:-/tmp}/$name-$picture" && kept="$kept ${TMPDIR:-/tmp}/$name-$picture"
    done
    echo "0 passed, 1 failed${kept:+ (kept:$kept)}"
    return 1
}
