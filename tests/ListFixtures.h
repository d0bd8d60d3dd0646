#pragma once

#include <QString>
#include <QStringList>

// n records at 35.5 N, 139.0 E, 40 km, M 4.2, named <tag>1 .. <tag>n in field 11, fields side by
// side, one record per line, no line end after the last.
inline QString records(int n, const QString& tag = QStringLiteral("R")) {
    QStringList lines;
    for (int i = 1; i <= n; ++i)
        lines << QStringLiteral("2000 1 2 3 4 5.6 35.5 139.0 40 4.2 %1%2 x").arg(tag).arg(i);
    return lines.join(u'\n');
}
