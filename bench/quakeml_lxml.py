#!/usr/bin/env python3
# The yardstick of the QuakeML reader: lxml.etree.iterparse over the events, each event's preferred
# origin's time, latitude, longitude and depth, its preferred magnitude and type, and its first
# description taken, then the event cleared, as lxml's documentation shows for large files.
import sys

from lxml import etree

BED = "{http://quakeml.org/xmlns/bed/1.2}"
taken = []
for _, event in etree.iterparse(sys.argv[1], events=("end",), tag=BED + "event"):
    origin = event.find(BED + "origin")
    magnitude = event.find(BED + "magnitude")
    taken.append((origin.findtext(BED + "time/" + BED + "value"),
                  origin.findtext(BED + "latitude/" + BED + "value"),
                  origin.findtext(BED + "longitude/" + BED + "value"),
                  origin.findtext(BED + "depth/" + BED + "value"),
                  magnitude.findtext(BED + "mag/" + BED + "value"),
                  magnitude.findtext(BED + "type"),
                  event.findtext(BED + "description/" + BED + "text")))
    event.clear()
    while event.getprevious() is not None:
        del event.getparent()[0]
print(len(taken), "events")
