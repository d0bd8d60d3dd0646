#include "core/ListText.h"

#include "core/Descriptor.h"
#include "core/UserFile.h"

#include <QFile>
#include <QStringDecoder>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

ListText unreadable(int error) {
    ListText result;
    result.description = QString::fromLocal8Bit(std::strerror(error));
    return result;
}

ListText notRegular(mode_t mode) {
    ListText result;
    result.status = ListText::Status::NotRegular;
    result.description = UserFile::kindOf(mode);
    return result;
}

} // namespace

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

namespace {

// One byte more than the largest shows a stream that is too long.
ListText bytesFrom(int fd, qint64 largest, qint64 sizeHint) {
    ListText result;
    result.largest = largest;
    if (!readAll(fd, result.bytes, largest, sizeHint)) return unreadable(errno);
    result.status = result.bytes.size() > largest ? ListText::Status::TooLarge : ListText::Status::Read;
    if (result.status == ListText::Status::TooLarge) result.bytes.clear();
    return result;
}

} // namespace

ListText ListText::readDescriptor(int fd, qint64 sizeHint) {
    const ListText raw = bytesFrom(fd, kLargest, sizeHint);
    return raw.status == Status::Read ? decode(raw.bytes) : raw;
}

ListText ListText::read(const QString& path, Pipes pipes) {
    const ListText raw = readBytes(path, pipes, kLargest);
    return raw.status == Status::Read ? decode(raw.bytes) : raw;
}

ListText ListText::readBytes(const QString& path, Pipes pipes, qint64 largest) {
    if (path == QLatin1String("-")) return bytesFrom(STDIN_FILENO, largest, 0);

    const QByteArray name = QFile::encodeName(path);
    auto acceptable = [&](mode_t mode) { return S_ISREG(mode) || (S_ISFIFO(mode) && pipes == Pipes::Read); };
    // Looked at before it is opened: opening a device may do something, and a pipe may hold
    // the open until somebody writes to it.
    struct stat info {};
    if (::stat(name.constData(), &info) != 0) return unreadable(errno);
    if (S_ISDIR(info.st_mode)) return unreadable(EISDIR);
    if (!acceptable(info.st_mode)) return notRegular(info.st_mode);

    // A named pipe the user asked for is waited on until its writer comes (opened without
    // blocking it would read as empty); a regular file is opened without blocking, in case it
    // has been swapped for a pipe since the look.
    Descriptor file(
        ::open(name.constData(), O_RDONLY | O_CLOEXEC | (S_ISFIFO(info.st_mode) ? 0 : O_NONBLOCK)));
    if (!file.valid()) return unreadable(errno);
    if (::fstat(file.get(), &info) != 0) return unreadable(errno);
    if (!acceptable(info.st_mode)) return notRegular(info.st_mode); // swapped in since the look
    if (S_ISREG(info.st_mode) && info.st_size > largest) {
        ListText result;
        result.status = Status::TooLarge;
        result.largest = largest;
        return result;
    }
    return bytesFrom(file.get(), largest, info.st_size);
}

QString ListText::problem(const QString& path) const {
    const QString name = nameOf(path);
    switch (status) {
    case Status::Read:
        return {};
    case Status::TooLarge:
        if (largest > kLargest)
            return tr("The file %1 is larger than %2 MB, too large to be read.").arg(name).arg(largest >> 20);
        return tr("The list %1 is larger than 100 MB, too large to be a hypocentre list.").arg(name);
    case Status::NotText:
        return tr("The list %1 is not text (neither UTF-8 nor Shift_JIS).").arg(name);
    case Status::NotRegular:
        return tr("The list %1 is %2, not a regular file: it was not opened.").arg(name, description);
    case Status::Unreadable:
        return tr("The list %1 could not be read: %2").arg(name, description);
    }
    return {};
}

QString ListText::nameOf(const QString& path) {
    // The quotation marks go through tr() so that each language quotes a name its own way.
    return path == QLatin1String("-") ? tr("standard input")
                                      : tr("\"%1\"", "a file's name, quoted").arg(path);
}

QString ListText::notice(const QString& path) const {
    if (status != Status::Read || encoding == QLatin1String("UTF-8")) return {};
    return tr("The list %1 is not UTF-8: it was read as %2.").arg(nameOf(path), encoding);
}
