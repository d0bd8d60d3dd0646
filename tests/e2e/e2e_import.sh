#!/usr/bin/env bash
# End to end, as a user tries it in a real X server: a catalogue in FDSN event text dragged from
# another program and dropped on the viewer opens the import dialog on the window's map; Return
# imports it (the events on the map, in JST), ALL plots them, and Ctrl+C on the picture copies
# what was drawn.
set -euo pipefail
exe=${1:?usage: e2e_import.sh path/to/eqmap path/to/drag_source}
drag=${2:?usage: e2e_import.sh path/to/eqmap path/to/drag_source}
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
e2e_require xvfb-run xdotool xclip convert
e2e_setup "$exe" "$drag"
# Two events at 139.0 E, 40 km deep, on map 4: at 35.5 N and at 36.5 N; a third off the map.
cat >"$work/events.txt" <<'LIST'
#EventID|Time|Latitude|Longitude|Depth/km|Author|Catalog|Contributor|ContributorID|MagType|Magnitude|MagAuthor|EventLocationName
a|2000-01-02T03:04:05.6Z|35.5|139.0|40|JMA|JMA|JMA|a|Mj|4.2|JMA|Tokyo Bay
b|2000-01-02T04:04:05.6Z|36.5|139.0|40|JMA|JMA|JMA|b|Mj|4.2|JMA|Suruga Bay
c|2000-01-02T05:00:00Z|24.1|121.7|10|us|us|us|c|mb|5.4|us|Taiwan
LIST

drive() {
    cd "$1"
    e2e_start_viewer
    e2e_drop "$PWD/events.txt" 100 660 # on the paste box
    e2e_focused 'Import a catalogue' >/dev/null
    import -window root dialog.png
    xdotool key Return # "Import", the dialog's default button
    e2e_wait_log "events passed"
    e2e_close_notice   # of the import
    e2e_plot_all_and_copy
}
e2e_under_xvfb drive "$work" || e2e_fail "the drive stopped (exit $?)"

e2e_check_two_of_three "$work" import
e2e_summary e2e_import screen.png dialog.png
