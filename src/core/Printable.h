#pragma once

#include <QString>
#include <QStringView>

// Text from outside (a service's answer, its status line or headers, an address, a file's name)
// made safe to write to a terminal or a log: every control character that could move the cursor,
// retitle the window or clear the screen is written as a visible escape instead, "\x1b" for ESC
// (C0 controls, DEL, C1 controls), "\u202e" for a character that reorders or separates lines
// (bidirectional overrides and isolates, the line and paragraph separators). Nothing else changes.
namespace Printable {

enum class Newlines {
    Space, // each line end (LF, CR LF or CR) becomes one space: the text fits on one line
    Keep,  // LF stays, CR before it goes; a CR alone is escaped
};

QString text(QStringView outside, Newlines newlines = Newlines::Space);

} // namespace Printable
