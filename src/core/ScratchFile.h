#pragma once

#include <QByteArray>
#include <QString>

// Why the scratch file could not be written or read back: the file, what was being done
// ("create", "write", "read"), the system's error number and its description.
struct FileFailure {
    QString path;
    QString action;
    int errorNumber = 0;
    QString description;

    QString message() const;
};

// Whole-file writes and reads with the system's error number kept, so that a failure can be
// reported exactly. Both return false and fill `failure` when something goes wrong.
namespace ScratchFile {
// Creates the file or empties it, writes `bytes` and closes it; a full disk shows at the latest
// when the file is closed.
bool write(const QString& path, const QByteArray& bytes, FileFailure& failure);
// Reads the whole file.
bool read(const QString& path, QByteArray& bytes, FileFailure& failure);
} // namespace ScratchFile
