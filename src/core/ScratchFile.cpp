#include "ScratchFile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool fail(FileFailure& failure, const QString& path, const char* action, int error) {
    failure = {path, QString::fromLatin1(action), error, QString::fromLocal8Bit(std::strerror(error))};
    return false;
}

} // namespace

QString FileFailure::message() const {
    return QStringLiteral("Could not %1 the file \"%2\".\nError %3: %4")
        .arg(action, path)
        .arg(errorNumber)
        .arg(description);
}

bool ScratchFile::write(const QString& path, const QByteArray& bytes, FileFailure& failure) {
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return fail(failure, path, "create", errno);
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : ENOSPC;
            ::close(fd);
            return fail(failure, path, "write", error);
        }
        data += n;
        left -= n;
    }
    if (::close(fd) != 0) return fail(failure, path, "write", errno);
    return true;
}

bool ScratchFile::read(const QString& path, QByteArray& bytes, FileFailure& failure) {
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail(failure, path, "read", errno);
    bytes.clear();
    struct stat info {};
    if (::fstat(fd, &info) == 0 && info.st_size > 0) bytes.reserve(qsizetype(info.st_size) + 1);
    for (;;) {
        const qsizetype used = bytes.size();
        const qsizetype chunk = std::max<qsizetype>(bytes.capacity() - used, 1 << 16);
        bytes.resize(used + chunk);
        const ssize_t n = ::read(fd, bytes.data() + used, size_t(chunk));
        if (n < 0 && errno == EINTR) {
            bytes.resize(used);
            continue;
        }
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            bytes.clear();
            return fail(failure, path, "read", error);
        }
        bytes.resize(used + n);
        if (n == 0) break;
    }
    ::close(fd);
    return true;
}
