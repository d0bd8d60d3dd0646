#pragma once

#include <QString>

#include <functional>

// The two ways a pasted list is brought to one field per line. Line ends are CR LF.

// A text as the paste box hands it to a load: every line break, whatever it was (CR LF, CR,
// LF, or the line and paragraph separators U+2028 and U+2029 of a text box), as CR LF.
QString asPasted(QStringView text);

// Replaces every occurrence of `from` by `to` in one scan from the first character to the
// last: occurrences do not overlap and what was put in is not looked at again. Linear in the
// length of the text. `from` must not be empty.
QString replaceAll(QStringView text, QStringView from, QStringView to);

// Fields side by side, separated by runs of spaces: runs of seven down to two spaces become
// one space, each space a line end, and each pair of line ends one line end.
QString normaliseSideBySide(QStringView text);

// One field per line: every space is removed.
QString normaliseOnePerLine(QStringView text);

// How the fields of a list pasted side by side fall on its lines, counted as the side-by-side
// normalisation splits them. `fields` is how many fields the list gives (its last non-empty one
// and those before it), `taken` how many of them the table takes.
struct SideBySideShape {
    qint64 oddLines = 0;       // lines, not blank and at least partly taken, not holding 12 fields
    qint64 firstOddLine = 0;   // the first of them, counted from 1
    qint64 firstOddFields = 0; // and how many fields it holds
    qint64 linesLeftOut = 0;   // lines, not blank, with a field after the last one taken
};
SideBySideShape sideBySideShape(QStringView paste, qint64 fields, qint64 taken);

// normaliseSideBySide(paste) and sideBySideShape(paste, fields, taken) in one scan, `fields`
// being the normalised text's lines up to the last that is not empty, as a load counts them.
struct SideBySideList {
    QString normalised;
    qint64 fields = 0; // 0 when no line is other than empty
    SideBySideShape shape;
};
SideBySideList normaliseSideBySideWithShape(QStringView paste, qint64 taken);

// The fields of a list pasted side by side (asPasted), those normaliseSideBySide puts one on each
// line, in turn up to the last that is not empty, as a load takes them: `field(text, line)` for
// each, `line` the pasted line it comes from, counted from 1 as sideBySideShape counts them (a
// field with characters on the line of its first one). No normalised text is built.
void forEachSideBySideField(QStringView paste,
                            const std::function<void(QStringView text, qint64 line)>& field);
