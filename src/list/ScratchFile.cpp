#include "list/ScratchFile.h"

#include "core/Descriptor.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// What kind of thing other than a regular file or a folder a file's mode says it is.
FileFailure::What kindOf(mode_t mode) {
    using What = FileFailure::What;
    if (S_ISLNK(mode)) return What::SymbolicLink;
    if (S_ISFIFO(mode)) return What::NamedPipe;
    if (S_ISSOCK(mode)) return What::Socket;
    if (S_ISCHR(mode) || S_ISBLK(mode)) return What::Device;
    return What::Other;
}

bool lockWithin(int fd, std::chrono::milliseconds wait, const std::function<void()>& whileWaiting) {
    const auto until = std::chrono::steady_clock::now() + wait;
    for (std::chrono::milliseconds pause{1};; pause = std::min(pause * 2, std::chrono::milliseconds(20))) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno != EWOULDBLOCK && errno != EINTR) return false;
        if (std::chrono::steady_clock::now() >= until) return false;
        if (whileWaiting) whileWaiting();
        std::this_thread::sleep_for(pause);
    }
}

constexpr int kOpenFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;

} // namespace

FileFailure FileFailure::systemError(const QString& path, Step step, int error) {
    FileFailure failure;
    failure.path = path;
    failure.step = step;
    failure.errorNumber = error;
    failure.description = QString::fromLocal8Bit(std::strerror(error));
    return failure;
}

FileFailure FileFailure::of(Kind kind, const QString& path, What what) {
    FileFailure failure;
    failure.kind = kind;
    failure.path = path;
    failure.what = what;
    return failure;
}

QString FileFailure::message() const {
    const QString removeIt = tr("Remove it (or rename it), then load again.");
    switch (kind) {
    case Kind::SystemError: {
        QString message = step == Step::Create         ? tr("Could not create the file \"%1\".")
                          : step == Step::Write        ? tr("Could not write the file \"%1\".")
                          : step == Step::CreateFolder ? tr("Could not create the folder \"%1\".")
                                                       : tr("Could not read the file \"%1\".");
        message = message.arg(path) + u'\n' + tr("Error %1: %2").arg(errorNumber).arg(description);
        if (step == Step::CreateFolder)
            message +=
                u'\n' +
                tr("The scratch file is kept there: set XDG_CACHE_HOME to a folder you can write, then "
                   "load again.");
        if (errorNumber == EISDIR)
            message +=
                u'\n' + tr("A folder has the scratch file's name: remove or rename it, then load again.");
        return message;
    }
    case Kind::NotRegular: {
        QString message;
        switch (what) {
        case What::SymbolicLink:
            message = tr("The scratch file \"%1\" is a symbolic link. The list is not written through it, "
                         "since that would overwrite the file it points to.");
            break;
        case What::NamedPipe:
            message = tr("The scratch file \"%1\" is a named pipe, not a regular file.");
            break;
        case What::Socket:
            message = tr("The scratch file \"%1\" is a socket, not a regular file.");
            break;
        case What::Device:
            message = tr("The scratch file \"%1\" is a device, not a regular file.");
            break;
        case What::Other:
            message = tr("The scratch file \"%1\" is not a regular file.");
            break;
        }
        return message.arg(path) + u'\n' + removeIt;
    }
    case Kind::HardLinked:
        return tr("The scratch file \"%1\" has other names (hard links). The list is not written into it, "
                  "since that would overwrite the files of those names too.")
                   .arg(path) +
               u'\n' + removeIt;
    case Kind::NotOwned:
        return tr("The scratch file \"%1\" belongs to another user, who could read or change the lists "
                  "loaded through it.")
                   .arg(path) +
               u'\n' + removeIt;
    case Kind::FolderNotOwned:
        return tr("The folder \"%1\", which holds the scratch file, belongs to another user, who could read "
                  "or change the lists loaded through it.")
                   .arg(path) +
               u'\n' + tr("Remove it (or rename it), then load again: it is made anew, for you alone.");
    case Kind::FolderOpen:
        return tr("The folder \"%1\", which holds the scratch file, can be opened by other users, who could "
                  "read or change the lists loaded through it.")
                   .arg(path) +
               u'\n' + tr("Make it yours alone (chmod 700 \"%1\"), then load again.").arg(path);
    case Kind::NotAFolder:
        return tr("\"%1\" is a file, not a folder, so the scratch file cannot be made in it.").arg(path) +
               u'\n' +
               tr("Remove it (or rename it), or set XDG_CACHE_HOME to a folder of yours, then load again.");
    case Kind::Busy:
        return tr("The scratch file \"%1\" is in use by another program, which did not let go of it within "
                  "%2 seconds.")
                   .arg(path)
                   .arg(ScratchFile::kLockWait.count() / 1000) +
               u'\n' + tr("Try again in a moment.");
    case Kind::Replaced:
        return tr("The scratch file \"%1\" was replaced by another file while the list was being loaded.")
                   .arg(path) +
               u'\n' + tr("Load again.");
    }
    return {};
}

ScratchFile::ReadBack ScratchFile::writeAndReadBack(const QString& path, const QByteArray& bytes,
                                                    std::chrono::milliseconds lockWait,
                                                    const std::function<void()>& whileWaiting) {
    using Kind = FileFailure::Kind;
    using Step = FileFailure::Step;
    ReadBack result;
    auto fail = [&](FileFailure why) {
        result.failure = std::move(why);
        return result;
    };
    const QByteArray name = QFile::encodeName(path);

    // Anything but a regular file is refused before it is opened: opening a device may do
    // something, opening a pipe may wait for ever.
    struct stat before {};
    if (::lstat(name.constData(), &before) == 0 && !S_ISREG(before.st_mode) && !S_ISDIR(before.st_mode))
        return fail(FileFailure::of(Kind::NotRegular, path, kindOf(before.st_mode)));

    // Made anew where it can be, so that nothing anybody else put there is written through.
    // A file already there is not truncated yet: another viewer may be reading it back under
    // its lock.
    int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | kOpenFlags, 0600);
    if (fd < 0 && errno == EEXIST) fd = ::open(name.constData(), O_RDWR | kOpenFlags);
    Descriptor out(fd);
    if (!out.valid()) {
        if (errno == ELOOP)
            return fail(FileFailure::of(Kind::NotRegular, path, FileFailure::What::SymbolicLink));
        if (errno == ENXIO)
            return fail(FileFailure::of(Kind::NotRegular, path, FileFailure::What::NamedPipe));
        return fail(FileFailure::systemError(path, Step::Create, errno));
    }
    struct stat written {};
    if (::fstat(out.get(), &written) != 0) return fail(FileFailure::systemError(path, Step::Create, errno));
    if (!S_ISREG(written.st_mode)) // swapped in since the check above
        return fail(FileFailure::of(Kind::NotRegular, path, kindOf(written.st_mode)));
    if (written.st_uid != ::geteuid()) return fail(FileFailure::of(Kind::NotOwned, path));
    if (written.st_nlink != 1) return fail(FileFailure::of(Kind::HardLinked, path));
    // A file left by an earlier version, or made by hand, is made private as a new one is.
    if ((written.st_mode & 077) != 0 && ::fchmod(out.get(), 0600) != 0)
        return fail(FileFailure::systemError(path, Step::Write, errno));

    if (!lockWithin(out.get(), lockWait, whileWaiting)) {
        if (errno != EWOULDBLOCK && errno != EINTR)
            return fail(FileFailure::systemError(path, Step::Create, errno));
        return fail(FileFailure::of(Kind::Busy, path));
    }
    // Written over the old contents, then cut to its length: emptying the file first would make
    // ext4 flush it to the disk when it is closed (its guard for files replaced by truncation),
    // and a load would wait for the disk.
    if (!writeAll(out.get(), bytes) || ::ftruncate(out.get(), off_t(bytes.size())) != 0)
        return fail(FileFailure::systemError(path, Step::Write, errno));

    // Read back through a fresh opening of the path, as a reader of the file would, and only
    // when it still names the file just written.
    Descriptor in(::open(name.constData(), O_RDONLY | kOpenFlags));
    if (!in.valid()) {
        if (errno == ELOOP || errno == ENXIO) return fail(FileFailure::of(Kind::Replaced, path));
        return fail(FileFailure::systemError(path, Step::Read, errno));
    }
    struct stat reading {};
    if (::fstat(in.get(), &reading) != 0) return fail(FileFailure::systemError(path, Step::Read, errno));
    if (reading.st_dev != written.st_dev || reading.st_ino != written.st_ino)
        return fail(FileFailure::of(Kind::Replaced, path));
    if (!readAll(in.get(), result.bytes, std::numeric_limits<qint64>::max() / 2, reading.st_size))
        return fail(FileFailure::systemError(path, Step::Read, errno));
    result.ok = true;
    return result; // closing both ends the lock
}
