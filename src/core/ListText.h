#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

// A hypocentre list the user gives us: a file opened or dropped in the window, or a file or
// standard input on the command line. It is read whole, however it arrives (a pipe gives it in
// pieces, as its writer writes), up to its end or until it is known to be too large. UTF-8 is
// read as such; a list that is not valid UTF-8 is read as Shift_JIS (code page 932), in which
// lists saved on Japanese systems come, and `notice()` says so.
struct ListText {
    Q_DECLARE_TR_FUNCTIONS(ListText)

  public:
    static constexpr qint64 kLargest = qint64(100) * 1000 * 1000; // bytes

    enum class Status { Read, TooLarge, NotText, NotRegular, Unreadable };
    Status status = Status::Unreadable;
    QString text;        // when Read, with the line breaks as they were
    QString encoding;    // "UTF-8" or "Shift_JIS", when Read
    QString description; // the system's reason, when Unreadable; what the file is, when NotRegular
    QByteArray bytes;    // the bytes as read, from readBytes()
    qint64 largest = kLargest;

    // Whether a named pipe given by name is read (the command line, where a pipe is what the
    // user means) or refused (the window, which must never wait on one).
    enum class Pipes { Refused, Read };
    // Reads the file at `path`; "-" is standard input. Never waits on a device or a socket, nor
    // on a named pipe unless `pipes` says it may; those are refused before they are opened.
    static ListText read(const QString& path, Pipes pipes = Pipes::Refused);
    // Reads what `fd` gives, to its end.
    static ListText readDescriptor(int fd, qint64 sizeHint = 0);
    // Reads the bytes alone, up to `largest` of them (a catalogue may be larger than a list),
    // into `bytes`, without decoding them: status Read, TooLarge, NotRegular or Unreadable.
    static ListText readBytes(const QString& path, Pipes pipes, qint64 largest);
    // Decodes bytes already read.
    static ListText decode(const QByteArray& bytes);

    // The file at `path` as messages name it, quoted as the language installed quotes names;
    // "-" is standard input.
    static QString nameOf(const QString& path);
    // One sentence on what is wrong, naming the file.
    QString problem(const QString& path) const;
    // When the list was read but not as UTF-8, one sentence that says how it was read.
    QString notice(const QString& path) const;
};
