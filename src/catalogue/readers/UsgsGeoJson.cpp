// The USGS GeoJSON answer: a FeatureCollection (or one Feature) whose features carry
// geometry.coordinates = [longitude, latitude, depth km] and properties time (ms since 1970 UTC),
// mag, magType and place, and an id (a string or a number), the event's. A feature whose values
// are of the wrong type is skipped. The document is read in one pass on its bytes, keeping only
// the values of the current feature; every value is checked as QJsonDocument checks it, and a
// broken document is refused with Qt's own words.
#include "catalogue/CatalogueReaders.h"

#include <QJsonDocument>

#include <cstring>

namespace Catalogue::Detail {

namespace {

// The largest time the written list can show: the end of year 9999, in ms since 1970.
constexpr double kLastMsecs = 253402300799999.0;
constexpr double kFirstMsecs = -62135596800000.0; // 0001-01-01
// Objects and arrays nested deeper are refused, as QJsonDocument refuses them.
constexpr int kDeepest = 1024;

// A value the reader keeps: its kind, and the number or the text.
struct Value {
    enum Kind { Missing, Null, Number, String, Other } kind = Missing;
    double number = 0;
    QString text;
};

// A feature's values, as far as the import takes them.
struct Feature { // NOLINT(bugprone-reserved-identifier): __i0 is clang's own, in xyz's implicit copy
    bool object = false, geometryObject = false, propertiesObject = false, coordinatesArray = false;
    int coordinates = 0;
    Value xyz[3];
    Value time, mag, magType, place;
    Value id; // a string, or a number kept as it is written
};

// The JSON text, walked on its bytes.
class Json {
  public:
    explicit Json(QByteArrayView bytes) : p_(bytes.data()), end_(bytes.data() + bytes.size()) {}
    bool broken = false;

    const char* at() const { return p_; }
    bool atEnd() {
        space();
        return p_ == end_;
    }
    void space() {
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t'))
            ++p_;
    }
    bool take(char c) {
        space();
        if (p_ < end_ && *p_ == c) return ++p_, true;
        return false;
    }
    bool peek(char c) {
        space();
        return p_ < end_ && *p_ == c;
    }
    bool fail() {
        broken = true;
        return false;
    }

    // The string at the cursor, its quotes excluded; `text`, when given, gets it decoded.
    bool string(QString* text, QByteArrayView* raw = nullptr) {
        if (!take('"')) return fail();
        const char* const start = p_;
        bool plain = true, ascii = true;
        for (;;) {
            // Ordinary characters in runs: a quote, a backslash or a byte past ASCII stops one.
            while (p_ < end_ && *p_ != '"' && *p_ != '\\' && uchar(*p_) < 0x80)
                ++p_;
            if (p_ >= end_) return fail();
            if (*p_ == '"') break;
            if (*p_ == '\\') {
                plain = false;
                if (++p_ >= end_) return fail();
                if (*p_ == 'u') {
                    for (int k = 1; k <= 4; ++k)
                        if (p_ + k >= end_ || !std::isxdigit(uchar(p_[k]))) return fail();
                    p_ += 4;
                }
                if (uchar(*p_) >= 0x80) return fail(); // QJsonDocument takes no such escape
                ++p_;
                continue;
            }
            ascii = false;
            ++p_;
        }
        const QByteArrayView body(start, p_ - start);
        ++p_;
        if (!ascii && !body.isValidUtf8()) return fail(); // as QJsonDocument refuses it
        if (raw) *raw = body;
        if (text) {
            if (plain)
                *text = QString::fromUtf8(body);
            else
                unescape(body, *text);
        }
        return true;
    }

    // The number at the cursor, in the grammar QJsonDocument reads: whole numbers as 64-bit
    // integers where they fit, others as the nearest double.
    bool number(double& value) {
        space();
        const char* const start = p_;
        bool whole = true;
        if (p_ < end_ && *p_ == '-') ++p_;
        if (p_ < end_ && *p_ == '0')
            ++p_;
        else
            while (p_ < end_ && isDigit(*p_))
                ++p_;
        if (p_ < end_ && *p_ == '.') {
            ++p_;
            while (p_ < end_ && isDigit(*p_))
                ++p_, whole = false;
        }
        if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
            whole = false;
            ++p_;
            if (p_ < end_ && (*p_ == '-' || *p_ == '+')) ++p_;
            while (p_ < end_ && isDigit(*p_))
                ++p_;
        }
        const std::string_view text(start, size_t(p_ - start));
        const auto parsed = Detail::number(text);
        if (!parsed) return fail();
        value = *parsed;
        if (whole && value == 0) value = 0; // "-0" is the integer 0
        return true;
    }

    // The value at the cursor, kept as `value` says (numbers and strings; null; other kinds by
    // their kind alone), or skipped when `value` is null. Checked either way.
    bool value(Value* kept, int depth) {
        space();
        if (p_ >= end_) return fail();
        const char c = *p_;
        if (kept) kept->kind = Value::Other;
        switch (c) {
        case '{':
            return skipObject(depth + 1);
        case '[':
            return skipArray(depth + 1);
        case '"':
            if (kept) kept->kind = Value::String;
            return string(kept ? &kept->text : nullptr);
        case 't':
            return word("true");
        case 'f':
            return word("false");
        case 'n':
            if (kept) kept->kind = Value::Null;
            return word("null");
        default:
            if (c != '-' && !isDigit(c)) return fail();
            if (kept) kept->kind = Value::Number;
            double d = 0;
            if (!number(d)) return false;
            if (kept) kept->number = d;
            return true;
        }
    }

    // An object's members one by one: `member(key, depth)` reads each value.
    template <class Member> bool object(int depth, Member member) {
        if (depth > kDeepest || !take('{')) return fail();
        if (take('}')) return true;
        do {
            QByteArrayView raw;
            if (!peek('"') || !string(nullptr, &raw)) return fail();
            QByteArray decoded;
            if (raw.contains('\\')) { // a key written with escapes is compared as it reads
                QString text;
                unescape(raw, text);
                decoded = text.toUtf8();
                raw = decoded;
            }
            if (!take(':')) return fail();
            if (!member(raw, depth)) return false;
        } while (take(','));
        return take('}') || fail();
    }
    template <class Element> bool array(int depth, Element element) {
        if (depth > kDeepest || !take('[')) return fail();
        if (take(']')) return true;
        int index = 0;
        do {
            if (!element(index++, depth)) return false;
        } while (take(','));
        return take(']') || fail();
    }

  private:
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    bool word(const char* w) {
        const size_t n = std::strlen(w);
        if (size_t(end_ - p_) < n || std::memcmp(p_, w, n) != 0) return fail();
        p_ += n;
        return true;
    }
    bool skipObject(int depth) {
        return object(depth, [this](QByteArrayView, int d) { return value(nullptr, d); });
    }
    bool skipArray(int depth) {
        return array(depth, [this](int, int d) { return value(nullptr, d); });
    }
    // Escapes decoded as QJsonDocument decodes them: \uXXXX as a UTF-16 unit, the usual letters,
    // and any other ASCII character after a backslash as itself.
    static void unescape(QByteArrayView body, QString& text) {
        text.clear();
        qsizetype i = 0;
        while (i < body.size()) {
            const qsizetype slash = body.indexOf('\\', i);
            const qsizetype stop = slash < 0 ? body.size() : slash;
            text += QString::fromUtf8(body.sliced(i, stop - i));
            if (slash < 0) break;
            const char e = body[slash + 1];
            i = slash + 2;
            switch (e) {
            case 'b':
                text += u'\b';
                break;
            case 'f':
                text += u'\f';
                break;
            case 'n':
                text += u'\n';
                break;
            case 'r':
                text += u'\r';
                break;
            case 't':
                text += u'\t';
                break;
            case 'u':
                text += QChar(char16_t(QByteArrayView(body.sliced(i, 4)).toUShort(nullptr, 16)));
                i += 4;
                break;
            default: // ASCII: string() refuses any other character after a backslash
                text += QLatin1Char(e);
            }
        }
    }

    const char* p_;
    const char* const end_;
};

// The geometry and properties of an object, whichever object it is (a feature of the collection,
// or the document when it is a single Feature); other members checked and passed over.
bool featureMember(Json& json, QByteArrayView key, int depth, Feature& f) {
    if (key == "geometry") {
        f.geometryObject = json.peek('{');
        f.coordinatesArray = false;
        f.coordinates = 0;
        if (!f.geometryObject) return json.value(nullptr, depth);
        return json.object(depth + 1, [&](QByteArrayView k, int d) {
            if (k != "coordinates") return json.value(nullptr, d);
            f.coordinatesArray = json.peek('[');
            f.coordinates = 0;
            if (!f.coordinatesArray) return json.value(nullptr, d);
            return json.array(d + 1, [&](int index, int e) {
                f.coordinates = index + 1;
                return json.value(index < 3 ? &f.xyz[index] : nullptr, e);
            });
        });
    }
    if (key == "properties") {
        f.propertiesObject = json.peek('{');
        f.time = f.mag = f.magType = f.place = Value();
        if (!f.propertiesObject) return json.value(nullptr, depth);
        return json.object(depth + 1, [&](QByteArrayView k, int d) {
            Value* kept = k == "time"      ? &f.time
                          : k == "mag"     ? &f.mag
                          : k == "magType" ? &f.magType
                          : k == "place"   ? &f.place
                                           : nullptr;
            return json.value(kept, d);
        });
    }
    if (key == "id") {
        json.space();
        const char* const from = json.at();
        if (!json.value(&f.id, depth)) return false;
        if (f.id.kind == Value::Number) f.id.text = QString::fromLatin1(from, json.at() - from);
        return true;
    }
    return json.value(nullptr, depth);
}

// A number, or NaN for null and a missing value; nullopt for any other type.
std::optional<double> optionalNumber(const Value& v) {
    if (v.kind == Value::Null || v.kind == Value::Missing) return qQNaN();
    if (v.kind != Value::Number || !std::isfinite(v.number)) return std::nullopt;
    return v.number;
}
// A string, or an empty one for null and a missing value; nullopt for any other type.
std::optional<QStringView> optionalString(const Value& v) {
    if (v.kind == Value::Null || v.kind == Value::Missing) return QStringView();
    if (v.kind != Value::String) return std::nullopt;
    return QStringView(v.text);
}

void addFeature(const Feature& f, qint64 entry, Builder& b) {
    if (!f.object || !f.geometryObject || !f.propertiesObject) return b.skip(entry);
    if (!f.coordinatesArray || f.coordinates < 2 || f.xyz[0].kind != Value::Number ||
        f.xyz[1].kind != Value::Number)
        return b.skip(entry);
    const auto depth = optionalNumber(f.coordinates > 2 ? f.xyz[2] : Value());
    const auto mag = optionalNumber(f.mag);
    const auto magType = optionalString(f.magType);
    const auto place = optionalString(f.place);
    if (!depth || !mag || !magType || !place || f.time.kind != Value::Number) return b.skip(entry);
    const double msecs = f.time.number;
    if (!(msecs >= kFirstMsecs && msecs <= kLastMsecs)) return b.skip(entry);

    Event e;
    e.msecs = qint64(std::llround(msecs));
    e.lon = f.xyz[0].number;
    e.lat = f.xyz[1].number;
    e.depthKm = *depth;
    e.mag = *mag;
    // An id of another type than GeoJSON allows (a string or a number) is no id.
    const QStringView id =
        f.id.kind == Value::String || f.id.kind == Value::Number ? QStringView(f.id.text) : QStringView();
    b.add(e, id, *place, *magType, entry);
}

void refuseBroken(QByteArrayView bytes, Builder& b) {
    // Qt's own words for the fault: the whole text parsed, which only a broken one costs.
    QJsonParseError error;
    QJsonDocument::fromJson(QByteArray::fromRawData(bytes.data(), bytes.size()), &error);
    if (error.error == QJsonParseError::NoError) error.error = QJsonParseError::IllegalValue;
    b.fail(Read::Status::Empty, Text::tr("This GeoJSON could not be read: %1 (at byte %2).")
                                    .arg(error.errorString())
                                    .arg(error.offset));
}

} // namespace

void readGeoJson(QByteArrayView bytes, Builder& b) {
    Json json(bytes);
    if (!json.peek('{')) {
        // Valid JSON that is no object is no GeoJSON; anything else is broken.
        if (!json.value(nullptr, 0) || !json.atEnd()) return refuseBroken(bytes, b);
        return b.fail(Read::Status::NotACatalogue,
                      Text::tr("This JSON is not a GeoJSON FeatureCollection of earthquakes."));
    }
    // The top object's members: "type" and "features" kept, the features read as they come (the
    // type may come after them), and the document's own geometry and properties in case it is
    // one Feature.
    QString type;
    bool hasFeatures = false;
    Feature top;
    top.object = true;
    Feature feature;
    qint64 entry = 0;
    const qsizetype kept = qsizetype(b.read.events.size());
    const bool read = json.object(1, [&](QByteArrayView key, int depth) {
        if (key == "type") {
            Value v;
            if (!json.value(&v, depth)) return false;
            type = v.kind == Value::String ? v.text : QString();
            return true;
        }
        if (key == "features") {
            if (hasFeatures) { // named twice: the last counts, as in QJsonDocument
                b.read.events.resize(size_t(kept));
                b.read.entries = b.read.skipped = 0;
                b.read.firstSkipped.clear();
                entry = 0;
            }
            hasFeatures = json.peek('[');
            if (!hasFeatures) return json.value(nullptr, depth);
            return json.array(depth + 1, [&](int, int d) {
                feature = Feature();
                feature.object = json.peek('{');
                const bool ok = feature.object ? json.object(d + 1,
                                                             [&](QByteArrayView k, int e) {
                                                                 return featureMember(json, k, e, feature);
                                                             })
                                               : json.value(nullptr, d);
                if (!ok) return false;
                addFeature(feature, ++entry, b);
                if ((entry & 255) == 0 && !b.progress(json.at() - bytes.data())) return false;
                return true;
            });
        }
        return featureMember(json, key, depth, top);
    });
    if (b.cancelled()) return;
    if (!read || !json.atEnd()) return refuseBroken(bytes, b);
    if (type == QLatin1String("Feature")) {
        b.read.events.resize(size_t(kept));
        b.read.entries = b.read.skipped = 0;
        b.read.firstSkipped.clear();
        addFeature(top, 1, b);
        return;
    }
    if (type != QLatin1String("FeatureCollection") || !hasFeatures) {
        return b.fail(Read::Status::NotACatalogue,
                      Text::tr("This JSON is not a GeoJSON FeatureCollection of earthquakes."));
    }
}

} // namespace Catalogue::Detail
