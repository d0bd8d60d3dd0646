// The USGS GeoJSON answer: a FeatureCollection (or one Feature) whose features carry
// geometry.coordinates = [longitude, latitude, depth km] and properties time (ms since 1970 UTC),
// mag, magType and place, and an id (a string or a number), the event's. A feature whose values
// are of the wrong type is skipped. The document is read in one pass on its bytes, keeping only
// the values of the current feature; every value is checked as QJsonDocument checks it, and a
// broken document is refused with Qt's own words.
#include "catalogue/CatalogueReaders.h"
#include "core/JsonScanner.h"

#include <QJsonDocument>

#include <cstring>

namespace Catalogue::Detail {

namespace {

// The largest time the written list can show: the end of year 9999, in ms since 1970.
constexpr double kLastMsecs = 253402300799999.0;
constexpr double kFirstMsecs = -62135596800000.0; // 0001-01-01

// A feature's values, as far as the import takes them.
struct Feature { // NOLINT(bugprone-reserved-identifier): __i0 is clang's own, in xyz's implicit copy
    bool object = false, geometryObject = false, propertiesObject = false, coordinatesArray = false;
    int coordinates = 0;
    JsonValue xyz[3];
    JsonValue time, mag, magType, place;
    JsonValue id; // a string, or a number kept as it is written
};

// The geometry and properties of an object, whichever object it is (a feature of the collection,
// or the document when it is a single Feature); other members checked and passed over.
bool featureMember(JsonScanner& json, QByteArrayView key, int depth, Feature& f) {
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
        f.time = f.mag = f.magType = f.place = JsonValue();
        if (!f.propertiesObject) return json.value(nullptr, depth);
        return json.object(depth + 1, [&](QByteArrayView k, int d) {
            JsonValue* kept = k == "time"      ? &f.time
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
        if (f.id.kind == JsonValue::Number) f.id.text = QString::fromLatin1(from, json.at() - from);
        return true;
    }
    return json.value(nullptr, depth);
}

// A number, or NaN for null and a missing value; nullopt for any other type.
std::optional<double> optionalNumber(const JsonValue& v) {
    if (v.kind == JsonValue::Null || v.kind == JsonValue::Missing) return qQNaN();
    if (v.kind != JsonValue::Number || !std::isfinite(v.number)) return std::nullopt;
    return v.number;
}
// A string, or an empty one for null and a missing value; nullopt for any other type.
std::optional<QStringView> optionalString(const JsonValue& v) {
    if (v.kind == JsonValue::Null || v.kind == JsonValue::Missing) return QStringView();
    if (v.kind != JsonValue::String) return std::nullopt;
    return QStringView(v.text);
}

void addFeature(const Feature& f, qint64 entry, Builder& b) {
    if (!f.object || !f.geometryObject || !f.propertiesObject) return b.skip(entry);
    if (!f.coordinatesArray || f.coordinates < 2 || f.xyz[0].kind != JsonValue::Number ||
        f.xyz[1].kind != JsonValue::Number)
        return b.skip(entry);
    const auto depth = optionalNumber(f.coordinates > 2 ? f.xyz[2] : JsonValue());
    const auto mag = optionalNumber(f.mag);
    const auto magType = optionalString(f.magType);
    const auto place = optionalString(f.place);
    if (!depth || !mag || !magType || !place || f.time.kind != JsonValue::Number) return b.skip(entry);
    const double msecs = f.time.number;
    if (!(msecs >= kFirstMsecs && msecs <= kLastMsecs)) return b.skip(entry);

    Event e;
    e.msecs = qint64(std::llround(msecs));
    e.lon = f.xyz[0].number;
    e.lat = f.xyz[1].number;
    e.depthKm = *depth;
    e.mag = *mag;
    // An id of another type than GeoJSON allows (a string or a number) is no id.
    const QStringView id = f.id.kind == JsonValue::String || f.id.kind == JsonValue::Number
                               ? QStringView(f.id.text)
                               : QStringView();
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
    JsonScanner json(bytes);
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
            JsonValue v;
            if (!json.value(&v, depth)) return false;
            type = v.kind == JsonValue::String ? v.text : QString();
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
