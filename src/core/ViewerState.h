#pragma once

#include "MapCatalogue.h"
#include "RecordTable.h"

#include <QString>

// Everything the viewer window keeps for the whole run. Nothing is read at start-up or saved at
// exit, so every run begins in this state.
struct ViewerState {
    RecordTable Records;
    Cell CurrentRecord; // the record the plot draws; unset reads as row 0
    Cell FieldIndex;    // the field counter of a load
    Cell RecordCount;   // the row of the last line read by the latest load
    QString AppFolder;  // the program's folder, ending with '/'

    // The view in force: the geographic point at the surface's bottom-left corner (degrees),
    // drawing units per degree, and drawing units per 100 km of depth.
    double OriginLon = 0;
    double OriginLat = 0;
    double MapScale = 0;
    double DepthScale = 0;

    void setView(const BaseMap& map) {
        OriginLon = map.originLon;
        OriginLat = map.originLat;
        MapScale = map.mapScale;
        DepthScale = map.depthScale;
    }
};

// The program's folder as the viewer names the scratch file from it: `folder` with exactly one
// trailing '/'.
inline QString withTrailingSeparator(const QString& folder) {
    return folder.endsWith(u'/') ? folder : folder + u'/';
}
