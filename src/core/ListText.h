#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

// A hypocentre list saved as a text file, as the window opens or takes it dropped and as the
// command line reads it. UTF-8 is read as such; a file that is not valid UTF-8 is read as
// Shift_JIS (code page 932), in which lists saved on Japanese systems come.
struct ListText {
    Q_DECLARE_TR_FUNCTIONS(ListText)

  public:
    static constexpr qint64 kLargest = 100 * 1000 * 1000; // bytes

    enum class Status { Read, TooLarge, NotText, Unreadable };
    Status status = Status::Unreadable;
    QString text;        // when Read, with the line breaks as they were
    QString encoding;    // "UTF-8" or "Shift_JIS", when Read
    QString description; // the system's reason, when Unreadable

    // Reads the file at `path`; "-" is standard input.
    static ListText read(const QString& path);
    // Decodes bytes already read.
    static ListText decode(const QByteArray& bytes);

    // One sentence on what is wrong, naming the file.
    QString problem(const QString& path) const;
};
