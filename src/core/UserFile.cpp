#include "UserFile.h"

#include "Descriptor.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

FileWrite failed(int error) {
    FileWrite result;
    result.status = FileWrite::Status::Failed;
    result.errorNumber = error;
    result.reason = QString::fromLocal8Bit(std::strerror(error));
    return result;
}

FileWrite notRegular(unsigned mode) {
    FileWrite result;
    result.status = FileWrite::Status::NotRegular;
    result.reason =
        UserFile::tr("it is %1, not a regular file, and is left as it is").arg(UserFile::kindOf(mode));
    return result;
}

// The file a name stands for: the name itself, or the end of the symbolic links it leads
// through (the file there may not exist yet).
QString target(const QString& path) {
    QFileInfo info(path);
    for (int hops = 0; info.isSymLink() && hops < 40; ++hops)
        info.setFile(info.symLinkTarget());
    return info.filePath();
}

// A new, empty file beside `path`, named after it, that nobody else can have made first.
Descriptor createBeside(const QString& path, QByteArray& name, mode_t mode) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const QByteArray stem = QFile::encodeName(path) + '.';
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = stem;
        for (int i = 0; i < 6; ++i)
            name += kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)];
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return Descriptor(fd);
    }
    errno = EEXIST;
    return Descriptor();
}

} // namespace

QString UserFile::kindOf(unsigned mode) {
    if (S_ISLNK(mode)) return tr("a symbolic link");
    if (S_ISFIFO(mode)) return tr("a named pipe");
    if (S_ISSOCK(mode)) return tr("a socket");
    if (S_ISCHR(mode) || S_ISBLK(mode)) return tr("a device");
    if (S_ISDIR(mode)) return tr("a folder");
    return tr("not a regular file");
}

FileWrite UserFile::replace(const QString& path, QByteArrayView bytes) {
    const QString file = target(path);
    const QByteArray fileName = QFile::encodeName(file);

    struct stat old {};
    const bool replacing = ::lstat(fileName.constData(), &old) == 0;
    if (replacing && !S_ISREG(old.st_mode)) return notRegular(old.st_mode);
    if (!replacing && errno != ENOENT) return failed(errno);

    QByteArray temporary;
    Descriptor out = createBeside(file, temporary, replacing ? 0600 : 0666);
    if (!out.valid()) return failed(errno);
    auto discard = [&](int error) {
        ::unlink(temporary.constData());
        return failed(error);
    };
    if (replacing) {
        // Root replacing a user's picture leaves it the user's; others keep at least the mode.
        if (::fchown(out.get(), old.st_uid, old.st_gid) != 0 && errno != EPERM) return discard(errno);
        if (::fchmod(out.get(), old.st_mode & 07777) != 0) return discard(errno);
    }
    if (!writeAll(out.get(), bytes)) return discard(errno);
    // A file that replaces another is on the disk before it takes the other's name, so that a
    // crash leaves the old file or the new one, never neither. A new file has nothing to lose,
    // and saves the wait (about a second for a few MB on a slow disk).
    if (replacing && ::fdatasync(out.get()) != 0 && errno != EINVAL) return discard(errno);
    if (!out.close()) return discard(errno);

    // The name may have been taken by something else meanwhile: never rename over that.
    struct stat now {};
    if (::lstat(fileName.constData(), &now) == 0 && !S_ISREG(now.st_mode)) {
        ::unlink(temporary.constData());
        return notRegular(now.st_mode);
    }
    if (::rename(temporary.constData(), fileName.constData()) != 0) return discard(errno);
    FileWrite result;
    result.status = FileWrite::Status::Written;
    return result;
}
