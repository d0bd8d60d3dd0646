#include "list/ScratchFolder.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString homeFolder() {
    QString home = qEnvironmentVariable("HOME");
    if (!home.isEmpty()) return home;
    if (const passwd* entry = ::getpwuid(::geteuid()); entry && entry->pw_dir && *entry->pw_dir)
        return QFile::decodeName(entry->pw_dir);
    return QDir::rootPath();
}

std::optional<FileFailure> systemError(const QString& path, int error) {
    return FileFailure::systemError(path, FileFailure::Step::CreateFolder, error);
}

} // namespace

QString ScratchFolder::userCache() {
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (!QDir::isAbsolutePath(cache)) cache = homeFolder() + QStringLiteral("/.cache");
    return QDir::cleanPath(cache) + QStringLiteral("/eqmap/");
}

bool ScratchFolder::isInstalledCopy(const QString& appFolder) {
    const QString bin = QDir::cleanPath(appFolder);
    const QString binDir = QStringLiteral(EQMAP_INSTALL_BINDIR);
    if (!bin.endsWith(u'/' + binDir)) return false;
    const QString prefix = bin.chopped(binDir.size() + 1);
    return QFile::exists(prefix +
                         QStringLiteral("/" EQMAP_INSTALL_DATADIR "/applications/org.eqmap.Eqmap.desktop"));
}

QString ScratchFolder::choose(const QString& appFolder) {
    if (isInstalledCopy(appFolder)) return userCache();
    // access() asks as the real user, and says EROFS for a read-only file system too.
    if (::access(QFile::encodeName(appFolder).constData(), W_OK | X_OK) == 0) return appFolder;
    return userCache();
}

std::optional<FileFailure> ScratchFolder::make(const QString& folder) {
    const QString path = QDir::cleanPath(folder);
    // Each folder from the top down, so that a file in the way is named as what it is.
    const QStringList parts = path.split(u'/');
    QString made;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        made += parts[i];
        if (!made.isEmpty()) {
            const QByteArray name = QFile::encodeName(made);
            struct stat info {};
            if (::stat(name.constData(), &info) == 0) {
                if (!S_ISDIR(info.st_mode)) return FileFailure::of(FileFailure::Kind::NotAFolder, made);
            } else if (errno != ENOENT || // not a missing folder, or one that could not be made
                       (::mkdir(name.constData(), i + 1 == parts.size() ? 0700 : 0777) != 0 &&
                        errno != EEXIST)) {
                return systemError(path, errno);
            }
        }
        made += u'/';
    }

    if (path != QDir::cleanPath(userCache())) return std::nullopt;
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return systemError(path, errno);
    if (info.st_uid != ::geteuid()) return FileFailure::of(FileFailure::Kind::FolderNotOwned, path);
    if ((info.st_mode & 077) != 0) return FileFailure::of(FileFailure::Kind::FolderOpen, path);
    return std::nullopt;
}

ScratchFolder::RunFolder::RunFolder(const QString& appFolder) : path_(choose(appFolder)) {
    const std::optional<FileFailure> failure = make(path_);
    if (!failure || failure->kind == FileFailure::Kind::FolderNotOwned ||
        failure->kind == FileFailure::Kind::FolderOpen)
        return;
    QByteArray name = QFile::encodeName(QDir::tempPath() + QStringLiteral("/eqmap-XXXXXX"));
    if (!::mkdtemp(name.data())) return; // the load names the cache folder and why it failed
    path_ = QFile::decodeName(name) + u'/';
    temporary_ = true;
}

ScratchFolder::RunFolder::~RunFolder() {
    if (temporary_) QDir(path_).removeRecursively();
}
