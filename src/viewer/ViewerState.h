#pragma once

#include "core/RecordTable.h"
#include "maps/BaseMaps.h"

#include <QString>

// Everything the viewer window keeps for the whole run. Nothing is read at start-up or saved at
// exit, so every run begins in this state. The members keep the names the viewer has always
// given them (Records, CurrentRecord, ...), not Qt's casing.
struct ViewerState {
    RecordTable Records;
    Cell CurrentRecord; // the record the plot draws; unset reads as row 0
    Cell FieldIndex;    // the field a load would fill next: every load leaves it at 1; nothing reads it
    Cell RecordCount;   // the row of the last line read by the latest load
    QString AppFolder;  // the program's folder, ending with '/'
    // Where loads put the scratch file: the program's folder when the user can write there,
    // else the user's cache folder; ending with '/'.
    QString ScratchFolder;

    // The view in force; only start-up and a map choice change it.
    ObliqueProjection View;
};

// The program's folder as the viewer names the scratch file from it: `folder` with exactly one
// trailing '/'.
inline QString withTrailingSeparator(const QString& folder) {
    return folder.endsWith(u'/') ? folder : folder + u'/';
}
