#!/usr/bin/env python3
"""Writes the synthetic catalogue the README's example figures are drawn from (FDSN event text).

    python3 tools/docs-catalogue.py docs/synthetic-catalogue.txt

The events are made up, seeded so the file comes out the same on every run: the Pacific plate
dipping west under the Japan Trench (gently) and the Izu-Bonin arc (steeply) to 600 km, the
Philippine Sea plate under the Nankai trough to about 80 km, and shallow crustal clusters under
the islands. Magnitudes follow Gutenberg-Richter with b = 1 from M2.5; times are spread over 2024
(UTC). Nothing here is an observation.
"""
import math
import random
import sys

KM_PER_DEGREE = 111.195

# A trench as points along its axis (latitude, longitude), the events' share, how far landward
# (km, across the strike) they reach, and the slab's depth (km) at a distance x (km) landward.
TRENCHES = [
    ("Japan Trench", [(41.5, 144.6), (39.0, 144.0), (36.5, 142.6), (35.0, 142.0)], 0.42, 900,
     lambda x: 8 + 0.28 * x + 0.00045 * x * x),
    ("Izu-Bonin", [(35.0, 142.0), (32.0, 142.2), (29.0, 143.0), (27.0, 143.0)], 0.24, 480,
     lambda x: 8 + 0.55 * x + 0.0013 * x * x),
    ("Nankai", [(32.3, 131.8), (32.9, 134.0), (33.3, 136.0), (34.2, 138.5)], 0.14, 230,
     lambda x: 6 + 0.12 * x + 0.0009 * x * x),
]
# Crustal clusters: centre (latitude, longitude) and spread in degrees.
CRUSTAL = [(37.3, 137.2, 0.25), (32.8, 130.8, 0.25), (37.4, 138.8, 0.3), (35.3, 133.8, 0.2),
           (42.7, 142.0, 0.3), (36.2, 139.9, 0.35), (39.0, 140.8, 0.3), (34.8, 135.6, 0.3)]
COUNT = 3000


def point_on(axis, s):
    """The point a fraction s (0..1) along the axis, and the unit strike (east, north) in km."""
    lengths = []
    for (a, b) in zip(axis, axis[1:]):
        east = (b[1] - a[1]) * KM_PER_DEGREE * math.cos(math.radians((a[0] + b[0]) / 2))
        north = (b[0] - a[0]) * KM_PER_DEGREE
        lengths.append((east, north, math.hypot(east, north)))
    left = s * sum(l[2] for l in lengths)
    for (a, _), (east, north, length) in zip(zip(axis, axis[1:]), lengths):
        if left <= length:
            break
        left -= length
    f = left / length
    lat = a[0] + f * north / KM_PER_DEGREE
    lon = a[1] + f * east / (KM_PER_DEGREE * math.cos(math.radians(lat)))
    return lat, lon, east / length, north / length


def slab_event(rng, axis, reach, depth_at):
    lat, lon, se, sn = point_on(axis, rng.random())
    # Landward is west of every trench here: the normal to the strike that points west.
    ne, nn = (-sn, se) if sn > 0 else (sn, -se)
    x = min(rng.expovariate(1 / (reach / 3)), reach) + rng.gauss(0, 8)
    depth = max(1.0, depth_at(max(x, 0)) + rng.gauss(0, 6))
    lat += x * nn / KM_PER_DEGREE
    lon += x * ne / (KM_PER_DEGREE * math.cos(math.radians(lat)))
    return lat, lon, depth


def main():
    rng = random.Random(20241)
    events = []
    weights = [t[2] for t in TRENCHES]
    crustal_share = 1 - sum(weights)
    for _ in range(COUNT):
        pick = rng.random()
        place = "crustal"
        for name, axis, share, reach, depth_at in TRENCHES:
            if pick < share:
                lat, lon, depth = slab_event(rng, axis, reach, depth_at)
                place = name
                break
            pick -= share
        else:
            assert pick < crustal_share + 1e-9
            clat, clon, spread = rng.choice(CRUSTAL)
            lat, lon, depth = rng.gauss(clat, spread), rng.gauss(clon, spread), rng.uniform(1, 18)
        mag = min(2.5 + rng.expovariate(math.log(10)), 7.8)
        events.append((rng.uniform(0, 366 * 86400), lat, lon, depth, mag, place))
    # A few large events on the shallow part of the slabs, which G-R alone would rarely give
    # in so few events: the legend's and the labels' largest symbols.
    shallow = [i for i, e in enumerate(events) if e[5] != "crustal" and e[3] < 60]
    for i in rng.sample(shallow, 6):
        t, lat, lon, depth, _, place = events[i]
        events[i] = (t, lat, lon, depth, rng.uniform(6.0, 7.4), place)
    events.sort()
    with open(sys.argv[1], "w", newline="\n") as f:
        f.write("#EventID|Time|Latitude|Longitude|Depth/km|MagType|Magnitude|EventLocationName\n")
        f.write("# Synthetic events made by tools/docs-catalogue.py, not observations\n")
        for i, (t, lat, lon, depth, mag, place) in enumerate(events):
            day, rest = divmod(int(t), 86400)
            month_days = [31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31]
            month = 0
            while day >= month_days[month]:
                day -= month_days[month]
                month += 1
            f.write("syn%04d|2024-%02d-%02dT%02d:%02d:%02d|%.3f|%.3f|%.1f|Mw|%.1f|%s\n" % (
                i, month + 1, day + 1, rest // 3600, rest // 60 % 60, rest % 60, lat, lon, depth, mag,
                place))


if __name__ == "__main__":
    main()
