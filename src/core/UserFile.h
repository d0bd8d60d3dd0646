#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// What became of a file the program was asked to write: a picture, a converted list. The
// reason is one clause in the user's words, with the system's own description of an error
// ("No space left on device"), for the caller to put into a sentence naming the file.
struct FileWrite {
    enum class Status {
        Written,
        NotRegular,  // the name is taken by a device, a pipe, a socket or a folder: left alone
        ReadOnly,    // the file there may not be written: left alone
        LinkRefused, // the name leads through another user's link in a shared folder: not followed
        Failed,      // a system call failed: `errorNumber`
    };
    Status status = Status::Failed;
    int errorNumber = 0;
    QString reason;
    bool ok() const { return status == Status::Written; }
};

// A file of the user's that the program creates or replaces: written whole or not at all.
// - Only a regular file is replaced. A symbolic link is followed to the regular file it names
//   (or to where that file is to be made), as cp follows one, but not a link that another user
//   made in a sticky folder that everyone may write to (as /tmp), unless that user owns the
//   folder: the rule of the kernel's protected_symlinks, kept whatever the system's setting,
//   for every link on the way. Such a link could send the write to any file of the user's.
//   A device, a pipe, a socket or a folder is never opened, replaced or written through.
// - A file the user may not write is not replaced, as cp refuses it: for root, whom the
//   system lets write anything, a file with no write permission for anyone (as 0444).
// - A file with other names (hard links) is replaced by a new file: the other names keep the
//   old contents.
// - The bytes go to a new file beside the target, made with O_EXCL (so nothing that someone
//   else put there is written through); every write, the close and, when it replaces a file,
//   the flush to the disk are checked, and only then does the new file take the target's name. On any failure
//   the new file is removed and the old one stays whole.
// - A replaced file keeps its owner and mode where the system lets it; a new one gets the
//   ordinary mode of the user's new files (0666 less the umask).
struct UserFile {
    Q_DECLARE_TR_FUNCTIONS(UserFile)

  private:
    struct Staged; // a file written beside its target, not yet under the target's name

  public:
    static FileWrite replace(const QString& path, QByteArrayView bytes);

    // Many files written as replace() writes each, with one wait for the disk for them all
    // rather than one for each replaced file: add() writes a file's bytes to its new file beside
    // the target at once; commit() flushes the file systems of those that replace a file, gives
    // every new file its target's name, then flushes the folders. Until commit() no target is
    // touched; a batch destroyed before it removes its new files.
    class Batch {
      public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

        // Nothing is kept of a file that fails here.
        FileWrite add(const QString& path, QByteArrayView bytes);
        // The files added since the last commit take their names, in the order added. On a
        // failure, with the path of the file it struck in `failedPath`, the files before it have
        // their names and the rest are removed; the batch is empty again either way.
        FileWrite commit(QString* failedPath = nullptr);
        qsizetype size() const { return paths_.size(); }

      private:
        std::vector<std::unique_ptr<Staged>> staged_;
        QStringList paths_;
    };

    // What a file that is not a regular file is, from its mode, in words: "a symbolic link",
    // "a named pipe", "a socket", "a device", "a folder".
    static QString kindOf(unsigned mode);

  private:
    static FileWrite stage(const QString& path, QByteArrayView bytes, Staged& staged);
    static FileWrite rename(const Staged& staged);
};
