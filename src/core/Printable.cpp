#include "core/Printable.h"

namespace {

// Characters a terminal acts on, or that turn the text around or break it into lines, beyond
// the C0 and C1 controls.
bool reorders(char16_t c) {
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x200E || c == 0x200F ||
           c == 0x061C || c == 0x2028 || c == 0x2029;
}

void escape(QString& out, char16_t c) {
    if (c < 0x100)
        out += QStringLiteral("\\x%1").arg(uint(c), 2, 16, QLatin1Char('0'));
    else
        out += QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
}

} // namespace

QString Printable::text(QStringView outside, Newlines newlines) {
    QString out;
    out.reserve(outside.size());
    for (qsizetype i = 0; i < outside.size(); ++i) {
        const char16_t c = outside[i].unicode();
        const bool lineEnd =
            c == u'\n' || (c == u'\r' && (newlines == Newlines::Space ||
                                          (i + 1 < outside.size() && outside[i + 1] == u'\n')));
        if (lineEnd) {
            if (c == u'\r' && i + 1 < outside.size() && outside[i + 1] == u'\n') ++i; // CR LF as one
            out += newlines == Newlines::Space ? u' ' : u'\n';
        } else if (c < 0x20 || (c >= 0x7F && c < 0xA0) || reorders(c)) {
            escape(out, c);
        } else {
            out += QChar(c);
        }
    }
    return out;
}
