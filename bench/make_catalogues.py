#!/usr/bin/env python3
# Writes one catalogue of N events in a format, as the services write them, for the bench of the
# readers: FDSN text (the columns of USGS's answer), USGS GeoJSON (a FeatureCollection whose
# features carry USGS's properties) and QuakeML 1.2 (an origin, a magnitude and a description
# an event, with the identifiers and creation info IRIS and the EMSC add). The events are the
# same in every format, from one seeded sequence, newest first as services answer.
#
#   make_catalogues.py fdsn|csv|geojson|quakeml N OUTPUT
#   make_catalogues.py repeat N OUTPUT FIXTURE HEADER-LINES   (a fixture's data lines N times over)
import json
import random
import sys
import time

fmt, count, path = sys.argv[1], int(sys.argv[2]), sys.argv[3]
random.seed(11)
places = ["Near Coast of Honshu, Japan", "Off Coast of Fukushima, Japan", "Hokkaido, Japan Region",
          "Izu Islands, Japan Region", "4 km SSW of Castaic, CA", "Fiji Islands Region",
          "Noto Peninsula, Japan"]
types = ["mb", "ML", "Mw", "Mww", "md"]


def events():
    t = 1700000000.0
    for i in range(count):
        t -= random.uniform(1, 120)
        yield (i, t, round(random.uniform(-60, 70), 4), round(random.uniform(-180, 180), 4),
               round(random.uniform(0, 650), 2), round(random.uniform(0.5, 7.5), 1),
               random.choice(types), random.choice(places))


def iso(t):
    return time.strftime("%Y-%m-%dT%H:%M:%S", time.gmtime(int(t))) + ".%03d" % int(t * 1000 % 1000)


with open(path, "w", encoding="utf-8", newline="\n") as f:
    w = f.write
    if fmt == "fdsn":
        w("#EventID|Time|Latitude|Longitude|Depth/km|Author|Catalog|Contributor|ContributorID|"
          "MagType|Magnitude|MagAuthor|EventLocationName\n")
        for i, t, lat, lon, depth, mag, mt, place in events():
            w("us%08d|%s|%.4f|%.4f|%.2f|us|us|us|us%08d|%s|%.1f|us|%s\n"
              % (i, iso(t), lat, lon, depth, i, mt, mag, place))
    elif fmt == "csv":
        w("time,latitude,longitude,depth,mag,magType,nst,gap,dmin,rms,net,id,updated,place,type\n")
        for i, t, lat, lon, depth, mag, mt, place in events():
            w('%sZ,%.4f,%.4f,%.2f,%.1f,%s,40,54,1.234,0.71,us,us%08d,%sZ,"%s",earthquake\n'
              % (iso(t), lat, lon, depth, mag, mt, i, iso(t + 86400), place))
    elif fmt == "repeat":
        with open(sys.argv[4], "rb") as fixture: # bytes, whatever their encoding
            lines = fixture.read().splitlines(keepends=True)
        keep = int(sys.argv[5])
        f.flush()
        f.buffer.write(b"".join(lines[:keep]))
        body = b"".join(lines[keep:])
        for _ in range(count):
            f.buffer.write(body)
    elif fmt == "geojson":
        w('{"type":"FeatureCollection","metadata":{"generated":1700000000000,'
          '"url":"https://earthquake.usgs.gov/fdsnws/event/1/query?format=geojson",'
          '"title":"USGS Earthquakes","status":200,"api":"1.14.1","count":%d},"features":[' % count)
        for i, t, lat, lon, depth, mag, mt, place in events():
            ms = int(t * 1000)
            props = {"mag": mag, "place": place, "time": ms, "updated": ms + 86400000, "tz": None,
                     "url": "https://earthquake.usgs.gov/earthquakes/eventpage/us%08d" % i,
                     "detail": "https://earthquake.usgs.gov/fdsnws/event/1/query?eventid=us%08d&format=geojson" % i,
                     "felt": None, "cdi": None, "mmi": None, "alert": None, "status": "reviewed",
                     "tsunami": 0, "sig": 300, "net": "us", "code": "%08d" % i, "ids": ",us%08d," % i,
                     "sources": ",us,", "types": ",origin,phase-data,", "nst": 40, "dmin": 1.234,
                     "rms": 0.71, "gap": 54, "magType": mt, "type": "earthquake",
                     "title": "M %.1f - %s" % (mag, place)}
            feature = {"type": "Feature", "properties": props,
                       "geometry": {"type": "Point", "coordinates": [lon, lat, depth]},
                       "id": "us%08d" % i}
            w(("," if i else "") + json.dumps(feature, separators=(",", ":")))
        w("]}\n")
    elif fmt == "quakeml":
        w('<?xml version="1.0" encoding="UTF-8"?>\n'
          '<q:quakeml xmlns="http://quakeml.org/xmlns/bed/1.2" xmlns:q="http://quakeml.org/xmlns/quakeml/1.2">\n'
          '  <eventParameters publicID="smi:local/catalogue">\n')
        for i, t, lat, lon, depth, mag, mt, place in events():
            w('    <event publicID="smi:local/event/%d">\n'
              '      <preferredOriginID>smi:local/origin/%d</preferredOriginID>\n'
              '      <preferredMagnitudeID>smi:local/magnitude/%d</preferredMagnitudeID>\n'
              '      <type>earthquake</type>\n'
              '      <description>\n        <type>Flinn-Engdahl region</type>\n'
              '        <text>%s</text>\n      </description>\n'
              '      <origin publicID="smi:local/origin/%d">\n'
              '        <time>\n          <value>%sZ</value>\n        </time>\n'
              '        <latitude>\n          <value>%.4f</value>\n        </latitude>\n'
              '        <longitude>\n          <value>%.4f</value>\n        </longitude>\n'
              '        <depth>\n          <value>%d</value>\n        </depth>\n'
              '        <creationInfo>\n          <author>us</author>\n        </creationInfo>\n'
              '      </origin>\n'
              '      <magnitude publicID="smi:local/magnitude/%d">\n'
              '        <mag>\n          <value>%.1f</value>\n        </mag>\n'
              '        <type>%s</type>\n        <originID>smi:local/origin/%d</originID>\n'
              '      </magnitude>\n    </event>\n'
              % (i, i, i, place, i, iso(t), lat, lon, int(depth * 1000), i, mag, mt, i))
        w('  </eventParameters>\n</q:quakeml>\n')
    else:
        sys.exit("unknown format " + fmt)
