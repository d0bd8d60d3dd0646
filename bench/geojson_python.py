#!/usr/bin/env python3
# The yardstick of the GeoJSON reader: Python's json.load of the whole file, then the fields the
# import takes (time, longitude, latitude, depth, magnitude, its type, the place) from each feature.
import json
import sys

with open(sys.argv[1], "rb") as f:
    document = json.load(f)
taken = []
for feature in document["features"]:
    p = feature["properties"]
    lon, lat, depth = feature["geometry"]["coordinates"][:3]
    taken.append((p["time"], lat, lon, depth, p["mag"], p["magType"], p["place"]))
print(len(taken), "events")
