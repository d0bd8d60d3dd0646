#pragma once

#include "catalogue/Conversion.h"
#include "core/ListText.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// A file the user opens: in the window (opened or dropped), for --render and for --convert. It is
// read whole, up to Conversion::kLargest bytes; a catalogue is found in it, or else it is decoded
// as a list in the viewer's own shapes, up to ListText::kLargest bytes. What differs is left to
// the caller: the window imports a catalogue through its dialog and pastes a list, the command
// line draws or writes it.
struct OpenedFile {
    enum class Status {
        Failed,    // `error` says why, naming the file
        Catalogue, // a catalogue, not converted: `bytes` and `format` for the import dialog
        Converted, // a catalogue converted with the options given: `conversion`
        List,      // a list in the viewer's own shapes (or in none known): `text`
    };
    Status status = Status::Failed;
    QString error;
    QString source;                                        // the file as messages name it
    QByteArray bytes;                                      // the bytes as read; freed when Converted
    Catalogue::Format format = Catalogue::Format::Unknown; // as found, or as forced
    Conversion conversion;                                 // when Converted
    QString text;                                          // when List, line breaks as they were
    // In the order found: a list format forced on a catalogue, a list read as Shift_JIS. The
    // conversion's own lines stay in its notice.
    QStringList notices;

    // Opens the file at `path` ("-" is standard input), reading a named pipe only as `pipes`
    // says. With `convert`, a catalogue is converted with those options (whose format may force
    // one); without, it is found by its content and left to the caller to import.
    static OpenedFile open(const QString& path, ListText::Pipes pipes,
                           const std::optional<ImportOptions>& convert = std::nullopt);
    // The events of a file, a catalogue's or a list's alike, read for what draws them.
    struct Events {
        QString error;        // why they could not be read, naming the file; empty when read
        QString source;       // the file as messages name it
        QStringList notices;  // as open()'s
        Catalogue::Read read; // the events, not yet filtered: a list's read may hold none
    };
    // Opens the file at `path` as open() does and reads its events with `options`' format and
    // depth unit (its filters are the caller's to apply); the bytes and the text are not kept. A
    // catalogue that yields nothing is an error, as its conversion is; refused too, as --convert
    // refuses them: a list whose records are out of step, and filters or a depth unit asked of a
    // list.
    static Events openEvents(const QString& path, ListText::Pipes pipes, const ImportOptions& options);
    // A list opened (status List) taken as the one shape of a converted list into `conversion`,
    // only when every record of it is whole: what is drawn or written from it is taken as
    // events. Empty when taken; else the sentence that says where the records fall out of step.
    QString takeList();
    // Whether bytes found to be in `format` are a catalogue, to import, rather than a list in the
    // viewer's own shapes (or in none known), to take as it is. The window asks it of a paste too.
    static bool isCatalogue(Catalogue::Format format);
};
