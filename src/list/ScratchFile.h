#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <chrono>
#include <functional>

// Why the scratch file (or the folder that holds it) could not be used. Either a system call
// failed (the step, the system's error number and its description), or the file or folder is
// not one the viewer may use.
struct FileFailure {
    Q_DECLARE_TR_FUNCTIONS(FileFailure)

  public:
    enum class Kind {
        SystemError,    // `step` failed with `errorNumber`
        NotRegular,     // the name is taken by a link, a pipe, a device, ...: `what` says which
        HardLinked,     // the file has other names: writing it would change those files too
        NotOwned,       // the file belongs to another user
        FolderNotOwned, // the folder that holds the file belongs to another user
        FolderOpen,     // the folder that holds the file lets other users in
        NotAFolder,     // the folder's name (or one above it) is taken by a file
        Busy,           // another program held the file's lock for longer than a load waits
        Replaced,       // the file read back is not the file that was written
    };
    enum class Step { Create, Write, Read, CreateFolder };
    Kind kind = Kind::SystemError;
    QString path; // the file, or for the folder kinds the folder
    Step step = Step::Create;
    int errorNumber = 0;
    QString description;
    // For NotRegular: what has the file's name.
    enum class What { SymbolicLink, NamedPipe, Socket, Device, Other } what = What::Other;

    static FileFailure systemError(const QString& path, Step step, int error);
    static FileFailure of(Kind kind, const QString& path, What what = What::Other);
    QString message() const;
};

// The scratch file of a load: the list written to it and read back from it. Every use is safe
// against what else may lie at its path or be running beside the viewer:
// - the file is made anew with O_EXCL, readable and writable by its owner alone (0600); a file
//   that is already there is used only when it is a regular file of the user's own with no
//   other name (a hard link would hand the list to another file), and is made private if it
//   was not;
// - it is opened without following a symbolic link and without blocking;
// - an advisory lock is held from before the write to the end of the read-back, so a second
//   viewer loading through the same file waits its turn (at most `lockWait`, then gives up),
//   running `whileWaiting` between its tries (the window repaints there);
// - the read-back checks that it reads the very file that was written.
namespace ScratchFile {
inline constexpr std::chrono::milliseconds kLockWait{5000};

// The bytes read back, or why there are none.
struct ReadBack {
    bool ok = false;
    QByteArray bytes;    // when ok
    FileFailure failure; // when !ok
};
ReadBack writeAndReadBack(const QString& path, const QByteArray& bytes,
                          std::chrono::milliseconds lockWait = kLockWait,
                          const std::function<void()>& whileWaiting = {});
} // namespace ScratchFile
