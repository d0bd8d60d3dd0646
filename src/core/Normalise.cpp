#include "Normalise.h"

QString replaceAll(QStringView text, QStringView from, QStringView to) {
    Q_ASSERT(!from.isEmpty());
    QString out;
    out.reserve(text.size());
    qsizetype pos = 0;
    for (qsizetype hit; (hit = text.indexOf(from, pos)) >= 0; pos = hit + from.size()) {
        out.append(text.sliced(pos, hit - pos));
        out.append(to);
    }
    out.append(text.sliced(pos));
    return out;
}

QString normaliseSideBySide(QStringView text) {
    static const QString spaces(7, u' ');
    const QStringView lineEnd = u"\r\n";
    QString result = text.toString();
    // Runs of seven, six, ... two spaces become one space, in this order: a run of m spaces
    // leaves m div k + m mod k after the k-space pass, so every run up to 1426 ends as one.
    for (qsizetype k = 7; k >= 2; --k)
        result = replaceAll(result, QStringView(spaces).first(k), u" ");
    result = replaceAll(result, u" ", lineEnd);
    return replaceAll(result, u"\r\n\r\n", lineEnd);
}

QString normaliseOnePerLine(QStringView text) {
    return replaceAll(text, u" ", u"");
}
