/*
 * Writes a load's list to the scratch file and reads it back, reporting any failure in a
 * FileFailure that message() turns into translated text. writeAndReadBack() refuses a non-regular
 * name, opens without truncating, checks what was opened, takes an exclusive flock, truncates and
 * writes, then reopens the path and reads only if it is the same file. The lock lives on the first
 * descriptor, so it is held until both descriptors close on return. fail() and failAs() always
 * return false, so each step can end the call with one return.
 */
#include "ScratchFile.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Resets every field first so nothing from an earlier failure survives; kind stays at its default,
// SystemError.
bool fail(FileFailure& failure, const QString& path, const char* action, int error) {
    failure = {};
    failure.path = path;
    failure.action = QString::fromLatin1(action);
    failure.errorNumber = error;
    failure.description = QString::fromLocal8Bit(std::strerror(error));
    return false;
}

// For failures with no system error: action, errorNumber and description stay empty or zero.
bool failAs(FileFailure& failure, const QString& path, FileFailure::Kind kind,
            FileFailure::What what = FileFailure::What::Other) {
    failure = {};
    failure.kind = kind;
    failure.path = path;
    failure.what = what;
    return false;
}

// What kind of thing other than a regular file or a folder a file's mode says it is.
FileFailure::What kindOf(mode_t mode) {
    using What = FileFailure::What;
    if (S_ISLNK(mode)) return What::SymbolicLink;
    if (S_ISFIFO(mode)) return What::NamedPipe;
    if (S_ISSOCK(mode)) return What::Socket;
    if (S_ISCHR(mode) || S_ISBLK(mode)) return What::Device;
    return What::Other;
}

// A file descriptor closed when it goes out of scope; closing also drops its lock.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

// Polls a non-blocking flock instead of blocking, so the wait can end at a deadline. On false,
// errno separates the cases: EWOULDBLOCK or EINTR means time ran out, anything else is a real
// error.
bool lockWithin(int fd, std::chrono::milliseconds wait) {
    const auto until = std::chrono::steady_clock::now() + wait;
    // The pause doubles from 1 ms and stays at 20 ms: 1, 2, 4, 8, 16, 20, 20, and so on, so a 5000
    // ms wait makes about 250 attempts.
    for (std::chrono::milliseconds pause{1};; pause = std::min(pause * 2, std::chrono::milliseconds(20))) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno != EWOULDBLOCK && errno != EINTR) return false;
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(pause);
    }
}

// Loops because write() may take fewer bytes than asked. A write of zero bytes sets ENOSPC so the
// caller always has an error to report. Empty `bytes` writes nothing and succeeds.
bool writeAll(int fd, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        data += n;
        left -= n;
    }
    return true;
}

// Reads to end of file, growing `bytes` each round by its spare capacity or 64 KiB, whichever is
// more, then shrinking it to what was read. For example, a 200000 byte file with that size as hint
// fills one chunk of at least 200001 bytes, then a 65536 byte chunk reads 0 and ends the loop.
bool readAll(int fd, QByteArray& bytes, qint64 sizeHint) {
    bytes.clear();
    if (sizeHint > 0) bytes.reserve(qsizetype(sizeHint) + 1);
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
            // errno is kept across clear(), which may free memory and change it.
            const int error = errno;
            bytes.clear();
            errno = error;
            return false;
        }
        bytes.resize(used + n);
        if (n == 0) return true;
    }
}

} // namespace

QString FileFailure::message() const {
    switch (kind) {
    case Kind::SystemError: {
        QString message = action == QLatin1String("create")  ? tr("Could not create the file \"%1\".")
                          : action == QLatin1String("write") ? tr("Could not write the file \"%1\".")
                                                             : tr("Could not read the file \"%1\".");
        message = message.arg(path) + u'\n' + tr("Error %1: %2").arg(errorNumber).arg(description);
        // Opening a folder for writing gives EISDIR. The lstat check lets folders through, so this
        // error and its hint are what the user sees.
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
        return message.arg(path) + u'\n' + tr("Remove it (or rename it), then load again.");
    }
    case Kind::Busy:
        return tr("Another eqmap is loading a list through the scratch file \"%1\" and did not finish within "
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

bool ScratchFile::writeAndReadBack(const QString& path, const QByteArray& bytes, QByteArray& readBack,
                                   FileFailure& failure, std::chrono::milliseconds lockWait) {
    const QByteArray name = QFile::encodeName(path);

    // Anything but a regular file is refused before it is opened: opening a device may do
    // something, opening a pipe may wait for ever.
    struct stat before {};
    // A failing lstat, as for a name that does not exist yet, is no error here: open() below
    // creates the file or reports the failure.
    if (::lstat(name.constData(), &before) == 0 && !S_ISREG(before.st_mode) && !S_ISDIR(before.st_mode))
        return failAs(failure, path, FileFailure::Kind::NotRegular, kindOf(before.st_mode));

    // Not truncated yet: another viewer may be reading it back under its lock.
    Descriptor out(::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666));
    if (out.get() < 0) {
        // With O_NOFOLLOW, open() fails with ELOOP when the last part of the path is a symbolic
        // link, even one made after the lstat.
        if (errno == ELOOP)
            return failAs(failure, path, FileFailure::Kind::NotRegular, FileFailure::What::SymbolicLink);
        if (errno == ENXIO)
            return failAs(failure, path, FileFailure::Kind::NotRegular, FileFailure::What::NamedPipe);
        return fail(failure, path, "create", errno);
    }
    struct stat written {};
    // Unlike the lstat, fstat describes the object actually opened. Its device and inode identify
    // it on the read-back.
    if (::fstat(out.get(), &written) != 0) return fail(failure, path, "create", errno);
    if (!S_ISREG(written.st_mode)) // swapped in since the check above
        return failAs(failure, path, FileFailure::Kind::NotRegular, kindOf(written.st_mode));

    if (!lockWithin(out.get(), lockWait)) {
        // A flock error other than contention is a system error of "create"; running out of time
        // is Busy.
        if (errno != EWOULDBLOCK && errno != EINTR) return fail(failure, path, "create", errno);
        return failAs(failure, path, FileFailure::Kind::Busy);
    }
    if (::ftruncate(out.get(), 0) != 0) return fail(failure, path, "write", errno);
    if (!writeAll(out.get(), bytes)) return fail(failure, path, "write", errno);

    // Read back through a fresh opening of the path, as a reader of the file would, and only
    // when it still names the file just written.
    Descriptor in(::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (in.get() < 0) {
        // ELOOP or ENXIO here means the name now leads to a link or a pipe, not to the file just
        // written.
        if (errno == ELOOP || errno == ENXIO) return failAs(failure, path, FileFailure::Kind::Replaced);
        return fail(failure, path, "read", errno);
    }
    struct stat reading {};
    if (::fstat(in.get(), &reading) != 0) return fail(failure, path, "read", errno);
    // Matching device and inode mean the same file. Anything else means the name was renamed over
    // or recreated after the write.
    if (reading.st_dev != written.st_dev || reading.st_ino != written.st_ino)
        return failAs(failure, path, FileFailure::Kind::Replaced);
    // st_size only sizes the buffer, because the read goes on to end of file. On failure,
    // readAll() leaves readBack empty.
    if (!readAll(in.get(), readBack, reading.st_size)) return fail(failure, path, "read", errno);
    return true; // closing both ends the lock
}
