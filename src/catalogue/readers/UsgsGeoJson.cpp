// The USGS GeoJSON answer: a FeatureCollection (or one Feature) whose features carry
// geometry.coordinates = [longitude, latitude, depth km] and properties time (ms since 1970 UTC),
// mag, magType and place. A feature whose values are of the wrong type is skipped. The document
// is not held as a whole: its outline is walked on the bytes, and each feature parsed alone, so
// that a large answer costs little more than its bytes.
#include "catalogue/CatalogueReaders.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstring>

namespace Catalogue::Detail {

namespace {

// A JSON number, or NaN for null and a missing value; nullopt for any other type.
std::optional<double> optionalJsonNumber(const QJsonValue& v) {
    if (v.isNull() || v.isUndefined()) return qQNaN();
    if (!v.isDouble()) return std::nullopt;
    const double d = v.toDouble();
    if (!std::isfinite(d)) return std::nullopt;
    return d;
}

// A JSON string, or an empty one for null and a missing value; nullopt for any other type.
std::optional<QString> optionalJsonString(const QJsonValue& v) {
    if (v.isNull() || v.isUndefined()) return QString();
    if (!v.isString()) return std::nullopt;
    return v.toString();
}

// The largest time the written list can show: the end of year 9999, in ms since 1970.
constexpr double kLastMsecs = 253402300799999.0;
constexpr double kFirstMsecs = -62135596800000.0; // 0001-01-01

void readFeature(const QJsonValue& value, qint64 entry, Builder& b) {
    const QJsonObject feature = value.toObject();
    const QJsonValue geometry = feature.value(QLatin1String("geometry"));
    const QJsonValue properties = feature.value(QLatin1String("properties"));
    if (!value.isObject() || !geometry.isObject() || !properties.isObject()) return b.skip(entry);
    const QJsonValue coordinates = geometry.toObject().value(QLatin1String("coordinates"));
    const QJsonArray xyz = coordinates.toArray();
    if (!coordinates.isArray() || xyz.size() < 2 || !xyz.at(0).isDouble() || !xyz.at(1).isDouble())
        return b.skip(entry);
    const auto depth = optionalJsonNumber(xyz.size() > 2 ? xyz.at(2) : QJsonValue());

    const QJsonObject p = properties.toObject();
    const QJsonValue time = p.value(QLatin1String("time"));
    const auto mag = optionalJsonNumber(p.value(QLatin1String("mag")));
    const auto magType = optionalJsonString(p.value(QLatin1String("magType")));
    const auto place = optionalJsonString(p.value(QLatin1String("place")));
    if (!depth || !mag || !magType || !place || !time.isDouble()) return b.skip(entry);
    const double msecs = time.toDouble();
    if (!(msecs >= kFirstMsecs && msecs <= kLastMsecs)) return b.skip(entry);

    Event e;
    e.msecs = qint64(std::llround(msecs));
    e.lon = xyz.at(0).toDouble();
    e.lat = xyz.at(1).toDouble();
    e.depthKm = *depth;
    e.mag = *mag;
    b.add(e, QStringView(*place), QStringView(*magType), entry);
}

} // namespace

namespace {

// The outline of a JSON text, walked on its bytes: where each value begins and ends. The values
// themselves are checked by QJsonDocument, one at a time.
class Outline {
  public:
    explicit Outline(QByteArrayView bytes) : s(bytes.data()), n(bytes.size()) {}
    qsizetype at = 0;

    void space() {
        while (at < n && (s[at] == ' ' || s[at] == '\t' || s[at] == '\n' || s[at] == '\r'))
            ++at;
    }
    bool take(char c) {
        space();
        if (at >= n || s[at] != c) return false;
        ++at;
        return true;
    }
    bool peek(char c) {
        space();
        return at < n && s[at] == c;
    }
    // Past the string at `at`; false when it does not close.
    bool string() {
        if (at >= n || s[at] != '"') return false;
        for (++at; at < n; ++at) {
            if (s[at] == '\\')
                ++at;
            else if (s[at] == '"')
                return ++at, true;
        }
        return false;
    }
    // Past the value at `at`; false when it does not end.
    bool value() {
        space();
        if (at >= n) return false;
        if (s[at] == '"') return string();
        if (s[at] != '{' && s[at] != '[') {
            const qsizetype start = at;
            while (at < n && !std::strchr(",}] \t\n\r", s[at]))
                ++at;
            return at > start;
        }
        int depth = 0;
        while (at < n) {
            const char c = s[at];
            if (c == '"') {
                if (!string()) return false;
                continue;
            }
            if (c == '{' || c == '[') ++depth;
            if ((c == '}' || c == ']') && --depth == 0) return ++at, true;
            ++at;
        }
        return false;
    }
    QByteArrayView slice(qsizetype from) const { return QByteArrayView(s + from, at - from); }

  private:
    const char* s;
    qsizetype n;
};

// A value of the text parsed alone, without copying an object or an array.
std::optional<QJsonValue> parsed(QByteArrayView text) {
    QJsonParseError error;
    if (text.startsWith('{') || text.startsWith('[')) {
        const QJsonDocument d =
            QJsonDocument::fromJson(QByteArray::fromRawData(text.data(), text.size()), &error);
        if (error.error != QJsonParseError::NoError) return std::nullopt;
        return d.isObject() ? QJsonValue(d.object()) : QJsonValue(d.array());
    }
    const QJsonDocument d = QJsonDocument::fromJson('[' + text.toByteArray() + ']', &error);
    if (error.error != QJsonParseError::NoError || d.array().size() != 1) return std::nullopt;
    return d.array().at(0);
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
    // The top object's members: "type" and "features" kept, the others checked.
    Outline text(bytes);
    QString type;
    QByteArrayView features;
    bool hasFeatures = false;
    bool isObject = text.take('{');
    if (!isObject) {
        if (!text.value()) return refuseBroken(bytes, b);
        text.space();
        if (text.at != bytes.size() || !parsed(bytes)) return refuseBroken(bytes, b);
    } else if (!text.take('}')) {
        do {
            text.space();
            const qsizetype keyStart = text.at;
            if (!text.string()) return refuseBroken(bytes, b);
            const QByteArrayView key = text.slice(keyStart);
            if (!text.take(':')) return refuseBroken(bytes, b);
            text.space();
            const qsizetype start = text.at;
            if (!text.value()) return refuseBroken(bytes, b);
            const QByteArrayView member = text.slice(start);
            if (key == "\"features\"" && member.startsWith('[')) {
                features = member; // checked feature by feature below
                hasFeatures = true;
                continue;
            }
            const auto value = parsed(member);
            if (!value) return refuseBroken(bytes, b);
            if (key == "\"type\"") type = value->toString();
            if (key == "\"features\"") hasFeatures = false;
        } while (text.take(','));
        if (!text.take('}')) return refuseBroken(bytes, b);
    }
    text.space();
    if (text.at != bytes.size()) return refuseBroken(bytes, b);

    if (isObject && type == QLatin1String("Feature")) {
        const auto feature = parsed(bytes);
        if (!feature) return refuseBroken(bytes, b);
        readFeature(*feature, 1, b);
        return;
    }
    if (!isObject || type != QLatin1String("FeatureCollection") || !hasFeatures) {
        return b.fail(Read::Status::NotACatalogue,
                      Text::tr("This JSON is not a GeoJSON FeatureCollection of earthquakes."));
    }
    const qsizetype offset = features.data() - bytes.data();
    Outline list(features);
    list.take('[');
    qint64 entry = 0;
    if (list.take(']')) return;
    do {
        list.space();
        const qsizetype start = list.at;
        if (!list.value()) return refuseBroken(bytes, b);
        const auto feature = parsed(list.slice(start));
        if (!feature) return refuseBroken(bytes, b);
        readFeature(*feature, ++entry, b);
        if ((entry & 255) == 0 && !b.progress(offset + list.at)) return;
    } while (list.take(','));
    if (!list.take(']')) refuseBroken(bytes, b);
}

} // namespace Catalogue::Detail
