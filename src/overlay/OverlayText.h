#pragma once

// What the readers of overlays and station lists share: lines of text, coordinates as GMT writes
// them, colours, labels in UTF-8 or Shift_JIS, and the tally of what could not be read. Private
// to the overlay part.
#include <QByteArrayView>
#include <QList>
#include <QRgb>
#include <QString>
#include <QStringDecoder>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace OverlayText {

std::string_view trimmed(std::string_view s);

// Lines of bytes, each without its end (LF, CR LF or a CR alone), numbered from 1; a UTF-8 byte
// order mark at the start is passed over.
class Lines {
  public:
    explicit Lines(QByteArrayView bytes);
    bool next(std::string_view& line);
    qint64 number() const { return number_; }

  private:
    const char* p_;
    const char* end_;
    qint64 number_ = 0;
};

// Text in a wide encoding, which the readers do not take: "UTF-16" or "UTF-32" when a byte order
// mark or the NUL bytes of ASCII written wide say so; empty otherwise.
QString wideEncoding(QByteArrayView bytes);

// A coordinate in degrees as GMT reads geographic input: decimal degrees, or [+|-]dd:mm[:ss.s],
// either followed by W, E, S or N (W and S negate it; `latitude` says which pair is allowed).
std::optional<double> degrees(std::string_view s, bool latitude);

// A colour as CSS writes it in hexadecimal, "#ace" or "#aaccee", the '#' optional (the GeoJSON
// simple-style rule).
std::optional<QRgb> hexColour(std::string_view s);
// A colour as GMT writes it: a name ("red", "darkgreen"), #rrggbb, r/g/b (0 .. 255 each) or a
// single grey level 0 .. 255.
std::optional<QRgb> gmtColour(std::string_view s);

// Labels decoded from the bytes of a whole text: as UTF-8 when all of it is UTF-8, else as
// Shift_JIS (code page 932), as lists saved on Japanese systems come.
class LabelDecoder {
  public:
    explicit LabelDecoder(QByteArrayView whole);
    QString operator()(std::string_view bytes);
    bool isUtf8() const { return utf8_; }

  private:
    bool utf8_ = true;
    std::optional<QStringDecoder> shiftJis_;
};

// The entries looked at and those that could not be read, the first few by number.
struct Tally {
    qint64 entries = 0;
    qint64 skipped = 0;
    QList<qint64> first;
    void skip(qint64 number, int kept);
};

// A field of a line: its text, and whether it stood in double quotes (then `text` is what lay
// between them, a quote in it still doubled).
struct Field {
    std::string_view text;
    bool quoted = false;
    std::string value() const; // the text, a doubled quote made one
};
// Fields split at commas, spaces around each trimmed (double quotes around a field keep its
// commas), or at runs of spaces and tabs; `fields` is cleared first.
void commaFields(std::string_view line, std::vector<Field>& fields);
void spaceFields(std::string_view line, std::vector<Field>& fields);

} // namespace OverlayText
