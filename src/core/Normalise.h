#pragma once

#include <QString>

// The two ways a pasted list is brought to one field per line. Line ends are CR LF.

// Replaces every occurrence of `from` by `to` in one scan from the first character to the
// last: occurrences do not overlap and what was put in is not looked at again. Linear in the
// length of the text. `from` must not be empty.
QString replaceAll(QStringView text, QStringView from, QStringView to);

// Fields side by side, separated by runs of spaces: runs of seven down to two spaces become
// one space, each space a line end, and each pair of line ends one line end.
QString normaliseSideBySide(QStringView text);

// One field per line: every space is removed.
QString normaliseOnePerLine(QStringView text);
