/*
 * Picks the folder for a load's scratch file, either beside the program or in the user's cache,
 * and creates it when it is missing.
 */
#include "ScratchFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

QString ScratchFolder::userCache() {
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    // An unset or relative XDG_CACHE_HOME is ignored.
    if (!QDir::isAbsolutePath(cache)) cache = QDir::homePath() + QStringLiteral("/.cache");
    return QDir::cleanPath(cache) + QStringLiteral("/eqmap/");
}

QString ScratchFolder::choose(const QString& appFolder) {
    // access() asks as the real user, and says EROFS for a read-only file system too.
    if (::access(QFile::encodeName(appFolder).constData(), W_OK | X_OK) == 0) return appFolder;
    return userCache();
}

bool ScratchFolder::make(const QString& folder, int& error) {
    const QString path = QDir::cleanPath(folder);
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::stat(name.constData(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) return true;
        error = ENOTDIR;
        return false;
    }
    const QString parent = QFileInfo(path).path();
    if (!QDir().mkpath(parent)) {
        // When mkpath() leaves errno at zero, EACCES is reported.
        error = errno ? errno : EACCES;
        return false;
    }
    // EEXIST counts as success, because another process may have made the folder since the stat.
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST) {
        error = errno;
        return false;
    }
    return true;
}
