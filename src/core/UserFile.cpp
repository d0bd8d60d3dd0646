#include "core/UserFile.h"

#include "core/Descriptor.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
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

FileWrite success() {
    FileWrite result;
    result.status = FileWrite::Status::Written;
    return result;
}

FileWrite refused(FileWrite::Status status, const QString& reason) {
    FileWrite result;
    result.status = status;
    result.reason = reason;
    return result;
}

// An open folder (O_PATH), closed when it is replaced or goes out of scope.
class Folder {
  public:
    Folder() = default;
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    ~Folder() { reset(-1); }
    void reset(int fd) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }
    int get() const { return fd_; }

  private:
    int fd_ = -1;
};

bool openFolder(Folder& folder, int at, const char* name) {
    const int fd = ::openat(at, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    folder.reset(fd);
    return true;
}

// Whether a link owned by `linkOwner` in the folder `holder` may be followed: the kernel's
// protected_symlinks rule. In a sticky folder that everyone may write to, anyone may plant a
// link at a name that someone else is about to write; only the user's own links there, and
// the folder owner's, are taken.
bool mayFollow(const struct stat& holder, uid_t linkOwner) {
    if ((holder.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH)) return true;
    return linkOwner == ::geteuid() || linkOwner == holder.st_uid;
}

// Whether the user may write the regular file `name` in `folder`, as cp would open it. The
// system lets root write anything, so for root a file that no one may write counts as
// read-only: its owner made it so, and cp -i would not replace it silently either.
bool mayWrite(int folder, const char* name, const struct stat& file) {
    if (::geteuid() == 0) return (file.st_mode & 0222) != 0;
    return ::faccessat(folder, name, W_OK, AT_EACCESS) == 0 || (errno != EACCES && errno != EPERM);
}

// Where the file that `path` stands for is: its folder, open, and its name in it (the file
// may not exist yet). Every symbolic link on the way is followed by hand, so that each can be
// checked by mayFollow(); the folders are held open from there on, so that nothing swapped in
// along the path later can turn the write aside.
std::optional<FileWrite> locate(const QString& path, Folder& folder, QByteArray& name) {
    QByteArray walked = QFile::encodeName(path); // for the messages
    QList<QByteArray> left = walked.split('/');
    if (walked.isEmpty()) return failed(ENOENT);
    if (walked.endsWith('/')) return failed(EISDIR);
    if (!openFolder(folder, AT_FDCWD, walked.startsWith('/') ? "/" : ".")) return failed(errno);
    walked = walked.startsWith('/') ? QByteArray("/") : QByteArray();
    for (int links = 0; !left.isEmpty();) {
        const QByteArray part = left.takeFirst();
        const bool last = left.isEmpty();
        if (part.isEmpty() || part == ".") {
            if (last) return failed(EISDIR);
            continue;
        }
        walked += (walked.isEmpty() || walked.endsWith('/') ? "" : "/") + part;
        if (part == "..") {
            if (last) return failed(EISDIR);
            if (!openFolder(folder, folder.get(), "..")) return failed(errno);
            continue;
        }
        struct stat info {};
        if (::fstatat(folder.get(), part.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT || !last) return failed(errno);
            name = part; // a new file
            return std::nullopt;
        }
        if (S_ISLNK(info.st_mode)) {
            if (++links > 40) return failed(ELOOP);
            struct stat holder {};
            if (::fstat(folder.get(), &holder) != 0) return failed(errno);
            if (!mayFollow(holder, info.st_uid))
                return refused(FileWrite::Status::LinkRefused,
                               UserFile::tr("it leads through the symbolic link \"%1\", which another user "
                                            "made in a folder that everyone may write to: such a link is not "
                                            "followed; remove it or choose another name")
                                   .arg(QDir::cleanPath(QFile::decodeName(walked))));
            QByteArray to(qsizetype(info.st_size > 0 ? info.st_size : 4095) + 1, Qt::Uninitialized);
            const ssize_t size = ::readlinkat(folder.get(), part.constData(), to.data(), size_t(to.size()));
            if (size < 0) return failed(errno);
            if (size == 0 || size >= to.size()) return failed(size == 0 ? ENOENT : ENAMETOOLONG);
            to.truncate(size);
            if (last && to.endsWith('/')) return failed(EISDIR);
            if (to.startsWith('/') && !openFolder(folder, AT_FDCWD, "/")) return failed(errno);
            walked.chop(part.size());
            if (to.startsWith('/')) walked = "/";
            left = to.split('/') + left;
            continue;
        }
        if (last) {
            name = part;
            return std::nullopt;
        }
        if (!openFolder(folder, folder.get(), part.constData())) return failed(errno);
    }
    return failed(ENOENT);
}

// A new, empty file in `folder` beside `target`, named after it, that nobody else can have
// made first; its descriptor, or -1 with errno set.
int createBeside(int folder, const QByteArray& target, QByteArray& name, mode_t mode) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = target + '.';
        for (int i = 0; i < 6; ++i)
            name += kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)];
        const int fd =
            ::openat(folder, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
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

// A file written beside its target, not yet under the target's name.
struct UserFile::Staged {
    Folder folder;
    QByteArray name;      // the target's, in `folder`
    QByteArray temporary; // the new file's, in `folder`
    bool replacing = false;
    bool flushLater = false;         // the flush to the disk and the close are left to a Batch
    std::unique_ptr<Descriptor> out; // the new file, open while its flush is left to a Batch
    void discard() const { ::unlinkat(folder.get(), temporary.constData(), 0); }
};

// Everything of replace() up to the flush to the disk: the target checked, the bytes written to
// a new file beside it and closed. On a failure nothing is left behind.
FileWrite UserFile::stage(const QString& path, QByteArrayView bytes, Staged& staged) {
    if (auto problem = locate(path, staged.folder, staged.name)) return *problem;
    const int at = staged.folder.get();
    const QByteArray& fileName = staged.name;

    struct stat old {};
    const bool replacing = ::fstatat(at, fileName.constData(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    if (replacing && !S_ISREG(old.st_mode)) return notRegular(old.st_mode);
    if (!replacing && errno != ENOENT) return failed(errno);
    if (replacing && !mayWrite(at, fileName.constData(), old))
        return refused(
            FileWrite::Status::ReadOnly,
            tr("permission denied: it is read-only for you (mode %1) and is left as it is; make it "
               "writable or choose another name")
                .arg(QString::number(old.st_mode & 07777, 8).rightJustified(4, u'0')));
    staged.replacing = replacing;

    staged.out =
        std::make_unique<Descriptor>(createBeside(at, fileName, staged.temporary, replacing ? 0600 : 0666));
    const Descriptor& out = *staged.out;
    if (!out.valid()) return failed(errno);
    auto discard = [&](int error) {
        staged.discard();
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
    if (staged.flushLater) return success();
    if (replacing && ::fdatasync(out.get()) != 0 && errno != EINVAL) return discard(errno);
    if (!staged.out->close()) return discard(errno);
    return success();
}

// The new file takes the target's name, unless something else took that name meanwhile.
FileWrite UserFile::rename(const Staged& staged) {
    const int at = staged.folder.get();
    // The name may have been taken by something else meanwhile: never rename over that.
    struct stat now {};
    if (::fstatat(at, staged.name.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(now.st_mode)) {
        staged.discard();
        return notRegular(now.st_mode);
    }
    if (::renameat(at, staged.temporary.constData(), at, staged.name.constData()) != 0) {
        const int error = errno;
        staged.discard();
        return failed(error);
    }
    return success();
}

FileWrite UserFile::replace(const QString& path, QByteArrayView bytes) {
    Staged staged;
    if (FileWrite written = stage(path, bytes, staged); !written.ok()) return written;
    return rename(staged);
}

UserFile::Batch::Batch() = default;

UserFile::Batch::~Batch() {
    for (const auto& staged : staged_)
        staged->discard();
}

FileWrite UserFile::Batch::add(const QString& path, QByteArrayView bytes) {
    auto staged = std::make_unique<Staged>();
    staged->flushLater = true; // by commit(), for all the files at once
    FileWrite written = stage(path, bytes, *staged);
    if (written.ok()) {
        staged_.push_back(std::move(staged));
        paths_ << path;
    }
    return written;
}

FileWrite UserFile::Batch::commit(QString* failedPath) {
    std::vector<std::unique_ptr<Staged>> staged = std::move(staged_);
    const QStringList paths = std::move(paths_);
    staged_.clear();
    paths_.clear();
    auto discardFrom = [&](std::size_t first) {
        for (std::size_t i = first; i < staged.size(); ++i)
            staged[i]->discard();
    };
    auto fail = [&](std::size_t i, int error) {
        if (failedPath) *failedPath = paths[qsizetype(i)];
        discardFrom(0);
        return failed(error);
    };
    // The new files that replace others reach the disk before any takes its name, with one wait
    // for them all rather than one for each: their writing is started, then each file system
    // they are on is flushed once (its journal with them), then each file's own writing is
    // waited for, which is over by then but reports that file's errors.
    std::vector<dev_t> flushed;
    for (const auto& file : staged)
        if (file->replacing) ::sync_file_range(file->out->get(), 0, 0, SYNC_FILE_RANGE_WRITE);
    for (std::size_t i = 0; i < staged.size(); ++i) {
        if (!staged[i]->replacing) continue;
        struct stat folder {};
        if (::fstat(staged[i]->out->get(), &folder) != 0) return fail(i, errno);
        if (std::find(flushed.begin(), flushed.end(), folder.st_dev) != flushed.end()) continue;
        flushed.push_back(folder.st_dev);
        if (::syncfs(staged[i]->out->get()) != 0 && errno != EINVAL) return fail(i, errno);
    }
    for (std::size_t i = 0; i < staged.size(); ++i) {
        const int fd = staged[i]->out->get();
        constexpr unsigned kWholeWrite =
            SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER;
        if (staged[i]->replacing && ::sync_file_range(fd, 0, 0, kWholeWrite) != 0 && errno != EINVAL &&
            errno != ESPIPE)
            return fail(i, errno);
        if (!staged[i]->out->close()) return fail(i, errno);
    }
    for (std::size_t i = 0; i < staged.size(); ++i) {
        if (FileWrite renamed = rename(*staged[i]); !renamed.ok()) {
            if (failedPath) *failedPath = paths[qsizetype(i)];
            discardFrom(i + 1);
            return renamed;
        }
    }
    // Where files were replaced, their new names reach the disk too, by one flush of each folder,
    // so that a success that was reported stays one after a crash.
    std::vector<std::pair<dev_t, ino_t>> folders;
    for (std::size_t i = 0; i < staged.size() && !flushed.empty(); ++i) {
        struct stat folder {};
        if (::fstat(staged[i]->folder.get(), &folder) != 0) continue;
        const std::pair<dev_t, ino_t> id{folder.st_dev, folder.st_ino};
        if (std::find(folders.begin(), folders.end(), id) != folders.end()) continue;
        folders.push_back(id);
        const Descriptor open(::openat(staged[i]->folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!open.valid() || (::fsync(open.get()) != 0 && errno != EINVAL)) {
            if (failedPath) *failedPath = paths[qsizetype(i)];
            return failed(errno);
        }
    }
    return success();
}
