#!/usr/bin/env bash
# End to end, as a user tries it in a real X server: Ctrl+F opens "Fetch events…"; the address of
# a service (a small FDSN event service of the test's own on 127.0.0.1, answering with two events
# of the last hours on map 4 and one off it) is pasted over the service; Return fetches the last
# week on the window's map; the answer is imported and loaded; ALL plots it.
set -euo pipefail
exe=${1:?usage: e2e_fetch.sh path/to/eqmap}
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
e2e_require xvfb-run xdotool xclip convert python3
e2e_setup "$exe"

# The service: any query gets the same answer, in the FDSN event text format, times in UTC an
# hour and two hours ago; the request it got is kept in request.log.
cat >"$work/service.py" <<'PY'
import datetime, http.server, sys
class Service(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        with open("request.log", "a") as log:
            log.write(self.path + "\n")
        now = datetime.datetime.utcnow()
        t = lambda hours: (now - datetime.timedelta(hours=hours)).strftime("%Y-%m-%dT%H:%M:%S.0")
        body = ("#EventID|Time|Latitude|Longitude|Depth/km|Author|Catalog|Contributor|ContributorID|"
                "MagType|Magnitude|MagAuthor|EventLocationName\n"
                f"a|{t(2)}|35.5|139.0|40|JMA|JMA|JMA|a|Mj|4.2|JMA|Tokyo Bay\n"
                f"b|{t(1)}|36.5|139.0|40|JMA|JMA|JMA|b|Mj|4.2|JMA|Suruga Bay\n"
                f"c|{t(1)}|24.1|121.7|10|us|us|us|c|mb|5.4|us|Taiwan\n").encode()
        self.send_response(200)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
    def log_message(self, *args):
        pass
server = http.server.HTTPServer(("127.0.0.1", 0), Service)
open("port", "w").write(str(server.server_port))
server.serve_forever()
PY
(cd "$work" && exec python3 service.py) &
E2E_PIDS+=("$!")
e2e_wait 20 "the service's port" test -s "$work/port"
url="http://127.0.0.1:$(cat "$work/port")/fdsnws/event/1/"

drive() {
    cd "$1"
    local url=$2
    e2e_start_viewer XDG_CONFIG_HOME="$PWD/config"
    e2e_click 400 300 # the window takes the focus
    xdotool key --window "$win" ctrl+f
    e2e_focused 'Fetch events' >/dev/null
    import -window root dialog.png
    # The service box has the focus: the address pasted over the built-in service, then Fetch. (Typed
    # by xdotool, a character was now and then lost under load.)
    e2e_clipboard_text "$url"
    xdotool key ctrl+a
    xdotool key ctrl+v
    xdotool key Return
    # The fetch and the import are done when their notice shows (the window also writes it out).
    e2e_wait_log "events passed" 30
    e2e_close_notice
    e2e_plot_all_and_copy
}
e2e_under_xvfb drive "$work" "$url" || e2e_fail "the drive stopped (exit $?)"

if grep -q "format=text" "$work/request.log" 2>/dev/null && grep -q "minlatitude=31" "$work/request.log"; then
    e2e_ok "the query for map 4's box: $(head -n 1 "$work/request.log" | cut -c1-160)"
else
    e2e_fail "the service got no query for map 4: $(cat "$work/request.log" 2>&1)"
fi
e2e_check_two_of_three "$work" fetch
e2e_summary e2e_fetch screen.png dialog.png
