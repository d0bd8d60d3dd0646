#include "ListText.h"

#include <QFile>
#include <QStringDecoder>

ListText ListText::decode(const QByteArray& bytes) {
    ListText result;
    if (bytes.size() > kLargest) {
        result.status = Status::TooLarge;
        return result;
    }
    // A text has no NUL in it, in either encoding.
    if (bytes.contains('\0')) {
        result.status = Status::NotText;
        return result;
    }
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8(bytes);
    if (!utf8.hasError()) {
        result.status = Status::Read;
        result.text = std::move(text);
        result.encoding = QStringLiteral("UTF-8");
        return result;
    }
    QStringDecoder shiftJis("windows-31j", QStringConverter::Flag::Stateless);
    text = shiftJis(bytes);
    if (shiftJis.isValid() && !shiftJis.hasError()) {
        result.status = Status::Read;
        result.text = std::move(text);
        result.encoding = QStringLiteral("Shift_JIS");
        return result;
    }
    result.status = Status::NotText;
    return result;
}

ListText ListText::read(const QString& path) {
    QFile file;
    const bool standardInput = path == QLatin1String("-");
    const bool opened = standardInput ? file.open(stdin, QIODevice::ReadOnly) : [&] {
        file.setFileName(path);
        return file.open(QIODevice::ReadOnly);
    }();
    ListText result;
    if (!opened) {
        result.description = file.errorString();
        return result;
    }
    if (!standardInput && file.size() > kLargest) {
        result.status = Status::TooLarge;
        return result;
    }
    // One byte more than the largest list shows a stream that is too long.
    const QByteArray bytes = file.read(kLargest + 1);
    if (file.error() != QFileDevice::NoError) {
        result.description = file.errorString();
        return result;
    }
    return decode(bytes);
}

QString ListText::problem(const QString& path) const {
    const QString name =
        path == QLatin1String("-") ? tr("standard input") : QStringLiteral("\"%1\"").arg(path);
    switch (status) {
    case Status::Read:
        return {};
    case Status::TooLarge:
        return tr("The list %1 is larger than 100 MB, too large to be a hypocentre list.").arg(name);
    case Status::NotText:
        return tr("The list %1 is not text (neither UTF-8 nor Shift_JIS).").arg(name);
    case Status::Unreadable:
        return tr("The list %1 could not be read: %2").arg(name, description);
    }
    return {};
}
