#pragma once

#include <QIcon>

// eqmap's icon, for its windows: the PNG sizes that eqmap_icon carries as resources, each read
// only when a size of it is first asked for. Building it reads nothing, so setting it costs
// nothing until the platform draws it (and nothing at all where no window icon is shown, as
// under the offscreen platform); a QIcon given the files with addFile() would open them all at
// once and, finding their format, load every image-format plug-in.
QIcon eqmapIcon();
