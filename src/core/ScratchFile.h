#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <chrono>

// Why the scratch file could not be used. Either a system call failed (the action, the system's
// error number and its description), or the file is not one the viewer may use.
struct FileFailure {
    Q_DECLARE_TR_FUNCTIONS(FileFailure)

  public:
    enum class Kind {
        SystemError, // `action` failed with `errorNumber`
        NotRegular,  // the name is taken by a link, a pipe, a device, ...: `what` says which
        Busy,        // another viewer held the file's lock for longer than a load waits
        Replaced,    // the file read back is not the file that was written
    };
    Kind kind = Kind::SystemError;
    QString path;
    QString action; // "create", "write", "read"
    int errorNumber = 0;
    QString description;
    // For NotRegular: what has the file's name.
    enum class What { SymbolicLink, NamedPipe, Socket, Device, Other } what = What::Other;

    QString message() const;
};

// The scratch file of a load: the list written to it and read back from it. Every use is safe
// against what else may lie at its path or be running beside the viewer:
// - the file is opened without following a symbolic link and without blocking, and used only
//   when it is a regular file or does not exist yet;
// - an advisory lock is held from before the write to the end of the read-back, so a second
//   viewer loading through the same file waits its turn (at most `lockWait`, then gives up);
// - the read-back checks that it reads the very file that was written.
namespace ScratchFile {
inline constexpr std::chrono::milliseconds kLockWait{5000};

bool writeAndReadBack(const QString& path, const QByteArray& bytes, QByteArray& readBack,
                      FileFailure& failure, std::chrono::milliseconds lockWait = kLockWait);
} // namespace ScratchFile
