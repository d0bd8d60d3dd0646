#!/usr/bin/env bash
# End to end, as a user tries it in a real X server: Ctrl+F opens "Fetch events…"; the address of
# a service (a small FDSN event service of the test's own on 127.0.0.1, answering with two events
# of the last hours on map 4 and one off it) is pasted over the service; Return fetches the last
# week on the window's map; the answer is imported and loaded; ALL plots it.
set -euo pipefail
exe=${1:?usage: e2e_fetch.sh path/to/eqmap}
for tool in xvfb-run xdotool xclip convert python3; do
    command -v "$tool" >/dev/null || { echo "missing $tool"; exit 1; }
done

work=$(mktemp -d)
trap 'kill $server 2>/dev/null || true; rm -rf "$work"' EXIT
install -m 755 "$exe" "$work/eqmap"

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
server=$!
for _ in $(seq 50); do [ -s "$work/port" ] && break; sleep 0.1; done
url="http://127.0.0.1:$(cat "$work/port")/fdsnws/event/1/"

cat >"$work/drive.sh" <<'INNER'
set -euo pipefail
cd "$1"
url=$2
QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$PWD/config" ./eqmap >viewer.log 2>&1 &
viewer=$!
trap 'kill $viewer 2>/dev/null || true' EXIT
win=$(timeout 20 xdotool search --sync --name 'TELVORA' | head -n 1)
sleep 1
xdotool mousemove --window "$win" 400 300 click 1; sleep 0.4   # the window takes the focus
xdotool key --window "$win" ctrl+f
timeout 20 xdotool search --sync --name 'Fetch events' >/dev/null; sleep 0.5
import -window root dialog.png
# The service box has the focus: the address pasted over the built-in service, then Fetch. (Typed
# by xdotool, a character was now and then lost under load.)
printf '%s' "$url" | xclip -selection clipboard
xdotool key ctrl+a; xdotool key ctrl+v; sleep 0.3
xdotool key Return
# The fetch and the import are done when their notice shows (the window also writes it out).
for _ in $(seq 100); do grep -q "events passed" viewer.log && break; sleep 0.2; done
sleep 0.5
xdotool key Return; sleep 0.4           # closes the import's notice
xdotool mousemove --window "$win" 392 672 click 1; sleep 0.6   # ALL
xdotool mousemove --window "$win" 400 300 click 1; sleep 0.4   # the picture takes the focus
xdotool key --window "$win" ctrl+c; sleep 0.5
# The picture reaches the clipboard when the window has served the copy: asked again a few times.
for _ in $(seq 10); do xclip -selection clipboard -t image/png -o >copied.png 2>/dev/null && break; sleep 0.5; done
import -window root screen.png
kill $viewer; wait $viewer 2>/dev/null || true
INNER
xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/drive.sh" "$work" "$url"

fail=0
pixel() { convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:; }
check() {
    local got
    got=$(pixel "$work/copied.png" "$1" "$2")
    if [ "$got" = "$3" ]; then echo "ok   $4 ($1,$2) = $got"; else echo "FAIL $4 ($1,$2) = $got, expected $3"; fail=1; fi
}
if grep -q "format=text" "$work/request.log" 2>/dev/null && grep -q "minlatitude=31" "$work/request.log"; then
    echo "ok   the query for map 4's box: $(head -n 1 "$work/request.log" | cut -c1-160)"
else
    echo "FAIL the service got no query for map 4: $(cat "$work/request.log" 2>&1)"; fail=1
fi
grep -q "Read 3 events from FDSN event text" "$work/viewer.log" && grep -q "2 events passed" "$work/viewer.log" &&
    echo "ok   the fetch's notice: 3 events read, 2 on the map" ||
    { echo "FAIL no notice of the fetch: $(cat "$work/viewer.log")"; fail=1; }
if [ -f "$work/copied.png" ]; then
    # Surface point (x, y) is pixel (x, 600 - y): the two crosses end at (340, 280) and (440, 330).
    check 340 320 255,0,0 "the event at 35.5 N drawn by ALL"
    check 440 270 255,0,0 "the event at 36.5 N drawn by ALL"
else
    echo "FAIL no picture on the clipboard"; fail=1
fi
if [ $fail = 0 ]; then echo "1 passed, 0 failed"; else
    cp "$work/screen.png" "${TMPDIR:-/tmp}/e2e_fetch-screen.png" 2>/dev/null || true
    cp "$work/dialog.png" "${TMPDIR:-/tmp}/e2e_fetch-dialog.png" 2>/dev/null || true
    echo "0 passed, 1 failed (last screen: ${TMPDIR:-/tmp}/e2e_fetch-screen.png)"; fi
exit $fail
