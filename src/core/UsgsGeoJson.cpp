// The USGS GeoJSON answer: a FeatureCollection (or one Feature) whose features carry
// geometry.coordinates = [longitude, latitude, depth km] and properties time (ms since 1970 UTC),
// mag, magType and place. A feature whose values are of the wrong type is skipped.
#include "CatalogueReaders.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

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

void readGeoJson(QByteArrayView bytes, Builder& b) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError) {
        return b.fail(Read::Status::Empty, Text::tr("This GeoJSON could not be read: %1 (at byte %2).")
                                               .arg(error.errorString())
                                               .arg(error.offset));
    }
    const QJsonObject root = document.object();
    const QString type = root.value(QLatin1String("type")).toString();
    if (type == QLatin1String("Feature")) {
        readFeature(root, 1, b);
        return;
    }
    const QJsonValue features = root.value(QLatin1String("features"));
    if (!document.isObject() || type != QLatin1String("FeatureCollection") || !features.isArray()) {
        return b.fail(Read::Status::NotACatalogue,
                      Text::tr("This JSON is not a GeoJSON FeatureCollection of earthquakes."));
    }
    const QJsonArray list = features.toArray();
    const qint64 count = list.size();
    for (qint64 k = 0; k < count; ++k) {
        if (!b.progress(bytes.size() * k / std::max<qint64>(1, count))) return;
        readFeature(list.at(k), k + 1, b);
    }
}

} // namespace Catalogue::Detail
