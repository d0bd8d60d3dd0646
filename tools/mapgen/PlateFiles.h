#pragma once

#include <QString>

// The plate boundary file in maps/ (plate-boundaries.bin, laid out as src/maps/PlateFile.h says),
// made from the model PB2002: its digitised segments (PB2002_boundaries.dig.txt) and the class of
// each step between two of their points (PB2002_steps.dat.txt).
namespace PlateFiles {

// Reads both files from `folder`, checks that they agree step for step, and writes the file at
// `path`. Prints what it wrote. Throws std::runtime_error, naming the file and line, when a file
// cannot be read or the two disagree.
void write(const QString& folder, const QString& path);

} // namespace PlateFiles
