// GeoJSON (RFC 7946) as an overlay: a FeatureCollection, one Feature, or a bare geometry; Point,
// LineString and Polygon, their Multi- forms and GeometryCollections; positions are [longitude,
// latitude, ...], further values (an altitude) ignored. A feature's look comes from the
// simple-style properties (stroke, stroke-width in CSS pixels, stroke-opacity, fill,
// fill-opacity, marker-color, marker-size) and its label from "title", else "name". The document
// is walked in one pass on its bytes, a feature's values kept until it ends (its type and
// properties may come after its coordinates); a feature that does not read is counted and left
// out, and a document that is not JSON is refused with Qt's own words.
#include "core/JsonScanner.h"
#include "overlay/OverlayBuilder.h"

#include <QJsonDocument>

namespace OverlayDetail {

namespace {

using Kind = UserOverlay::Shape::Kind;

// The coordinates of a feature's geometries, read whatever their nesting, and each geometry as a
// piece of them once its type is known.
struct Coordinates {
    struct Run {
        qint64 first, count; // positions
    };
    struct Group {
        qint64 first, end; // runs
    };
    struct Piece {
        enum Type { Point, MultiPoint, LineString, MultiLineString, Polygon, MultiPolygon } type;
        int level; // 0: a position; 1: an array of them; 2, 3: arrays of those
        qint64 firstPoint, firstRun, firstGroup, endGroup;
    };
    std::vector<GeoPoint> points;
    std::vector<Run> runs;
    std::vector<Group> groups;
    std::vector<Piece> pieces;
    bool bad = false;
    void clear() {
        points.clear();
        runs.clear();
        groups.clear();
        pieces.clear();
        bad = false;
    }
};

std::optional<Coordinates::Piece::Type> geometryType(const QString& t) {
    using P = Coordinates::Piece;
    if (t == QLatin1String("Point")) return P::Point;
    if (t == QLatin1String("MultiPoint")) return P::MultiPoint;
    if (t == QLatin1String("LineString")) return P::LineString;
    if (t == QLatin1String("MultiLineString")) return P::MultiLineString;
    if (t == QLatin1String("Polygon")) return P::Polygon;
    if (t == QLatin1String("MultiPolygon")) return P::MultiPolygon;
    return std::nullopt;
}

// The level each type's coordinates have.
int levelOf(Coordinates::Piece::Type t) {
    using P = Coordinates::Piece;
    switch (t) {
    case P::Point:
        return 0;
    case P::MultiPoint:
    case P::LineString:
        return 1;
    case P::MultiLineString:
    case P::Polygon:
        return 2;
    case P::MultiPolygon:
        return 3;
    }
    return -1;
}

// The array at the cursor: a position (level 0), or arrays of them (1 and up); -1 for an empty
// array, which fits any level (an empty geometry). Arrays of positions become runs, arrays
// of those groups. False only when the JSON breaks; a value out of place marks `c.bad`.
bool coordinates(JsonScanner& json, int depth, Coordinates& c, int& level) {
    const qint64 firstPoint = qint64(c.points.size());
    const qint64 firstRun = qint64(c.runs.size());
    int numbers = 0, child = -2; // -2: no element yet
    double xy[2] = {0, 0};
    const bool ok = json.array(depth, [&](int, int d) {
        if (json.peek('[')) {
            if (numbers > 0) return c.bad = true, json.value(nullptr, d);
            int l = -1;
            if (!coordinates(json, d + 1, c, l)) return false;
            // Only the whole geometry may be empty: an empty ring or position inside is malformed.
            if (l == -1 || (child != -2 && l != child)) c.bad = true;
            child = l;
            return true;
        }
        JsonValue v;
        if (!json.value(&v, d)) return false;
        if (child != -2 || v.kind != JsonValue::Number) c.bad = true;
        if (numbers < 2) xy[numbers] = v.number;
        ++numbers;
        return true;
    });
    if (!ok) return false;
    if (numbers > 0) {
        if (numbers < 2) c.bad = true;
        c.points.push_back({xy[1], xy[0]});
        level = 0;
        return true;
    }
    level = child < 0 ? -1 : child + 1;
    if (level == 1) c.runs.push_back({firstPoint, qint64(c.points.size()) - firstPoint});
    if (level == 2) c.groups.push_back({firstRun, qint64(c.runs.size())});
    if (level > 3) c.bad = true;
    return true;
}

// A geometry object: its pieces added to `c` (a GeometryCollection's members one by one).
bool geometry(JsonScanner& json, int depth, Coordinates& c) {
    QString type;
    int level = -2; // no coordinates
    const qint64 firstPoint = qint64(c.points.size()), firstRun = qint64(c.runs.size());
    const qint64 firstGroup = qint64(c.groups.size());
    const size_t firstPiece = c.pieces.size();
    bool members = false;
    const bool ok = json.object(depth, [&](QByteArrayView key, int d) {
        if (key == "type") {
            JsonValue v;
            if (!json.value(&v, d)) return false;
            type = v.kind == JsonValue::String ? v.text : QString();
            return true;
        }
        if (key == "coordinates") {
            if (!json.peek('[')) return c.bad = true, json.value(nullptr, d);
            return coordinates(json, d + 1, c, level);
        }
        if (key == "geometries") {
            members = true;
            if (!json.peek('[')) return c.bad = true, json.value(nullptr, d);
            return json.array(d + 1, [&](int, int e) {
                if (!json.peek('{')) return c.bad = true, json.value(nullptr, e);
                return geometry(json, e + 1, c);
            });
        }
        return json.value(nullptr, d);
    });
    if (!ok) return false;
    if (type == QLatin1String("GeometryCollection")) {
        if (!members || level != -2) c.bad = true;
        return true;
    }
    const auto t = geometryType(type);
    if (!t || members || level == -2 || c.pieces.size() != firstPiece) return c.bad = true, true;
    if (level != -1 && level != levelOf(*t)) return c.bad = true, true;
    c.pieces.push_back({*t, level, firstPoint, firstRun, firstGroup, qint64(c.groups.size())});
    return true;
}

// The simple-style properties and the label of a feature.
struct Properties {
    JsonValue stroke, strokeWidth, strokeOpacity, fill, fillOpacity, markerColour, markerSize, title, name;
    void clear() { *this = Properties(); }
};

bool properties(JsonScanner& json, int depth, Properties& p) {
    return json.object(depth, [&](QByteArrayView k, int d) {
        JsonValue* kept = k == "stroke"           ? &p.stroke
                          : k == "stroke-width"   ? &p.strokeWidth
                          : k == "stroke-opacity" ? &p.strokeOpacity
                          : k == "fill"           ? &p.fill
                          : k == "fill-opacity"   ? &p.fillOpacity
                          : k == "marker-color"   ? &p.markerColour
                          : k == "marker-size"    ? &p.markerSize
                          : k == "title"          ? &p.title
                          : k == "name"           ? &p.name
                                                  : nullptr;
        return json.value(kept, d);
    });
}

// A feature as it is read: its members in any order.
struct FeatureState {
    bool object = false;
    QString type;
    bool hasGeometry = false; // a geometry object (not null)
    Coordinates coords;
    Properties props;
    void clear() {
        object = false;
        type.clear();
        hasGeometry = false;
        coords.clear();
        props.clear();
    }
};

bool featureMember(JsonScanner& json, QByteArrayView key, int depth, FeatureState& f) {
    if (key == "type") {
        JsonValue v;
        if (!json.value(&v, depth)) return false;
        f.type = v.kind == JsonValue::String ? v.text : QString();
        return true;
    }
    if (key == "geometry") {
        f.coords.clear();
        f.hasGeometry = json.peek('{');
        if (!f.hasGeometry) return json.value(nullptr, depth);
        return geometry(json, depth + 1, f.coords);
    }
    if (key == "properties") {
        f.props.clear();
        if (!json.peek('{')) return json.value(nullptr, depth);
        return properties(json, depth + 1, f.props);
    }
    return json.value(nullptr, depth);
}

// The style the properties give; what is not understood is said once and left at its default.
OverlayStyle styleOf(const Properties& p, Builder& b) {
    OverlayStyle s;
    const auto unread = [&](const char* name) {
        b.notice(Text::tr("A value of the property \"%1\" was not understood and was left at its default.")
                     .arg(QLatin1String(name)));
    };
    const auto colour = [&](const JsonValue& v, const char* name) -> std::optional<QRgb> {
        if (v.kind == JsonValue::Missing || v.kind == JsonValue::Null) return std::nullopt;
        if (v.kind == JsonValue::String) {
            const QByteArray text = v.text.toLatin1();
            if (auto c = OverlayText::hexColour(std::string_view(text.constData(), size_t(text.size()))))
                return c;
        }
        unread(name);
        return std::nullopt;
    };
    const auto fraction = [&](const JsonValue& v, const char* name, double most) -> float {
        if (v.kind == JsonValue::Missing || v.kind == JsonValue::Null) return NAN;
        if (v.kind == JsonValue::Number && v.number >= 0 && v.number <= most) return float(v.number);
        unread(name);
        return NAN;
    };
    s.stroke = colour(p.stroke, "stroke");
    s.fill = colour(p.fill, "fill");
    s.marker = colour(p.markerColour, "marker-color");
    // CSS pixels of 1/96 inch, in points; a line wider than half an inch is no line.
    s.strokeWidth = fraction(p.strokeWidth, "stroke-width", 48) * 0.75F;
    s.strokeOpacity = fraction(p.strokeOpacity, "stroke-opacity", 1);
    s.fillOpacity = fraction(p.fillOpacity, "fill-opacity", 1);
    if (p.markerSize.kind == JsonValue::String && p.markerSize.text == QLatin1String("small"))
        s.markerSize = OverlayStyle::MarkerSize::Small;
    else if (p.markerSize.kind == JsonValue::String && p.markerSize.text == QLatin1String("medium"))
        s.markerSize = OverlayStyle::MarkerSize::Medium;
    else if (p.markerSize.kind == JsonValue::String && p.markerSize.text == QLatin1String("large"))
        s.markerSize = OverlayStyle::MarkerSize::Large;
    else if (p.markerSize.kind != JsonValue::Missing && p.markerSize.kind != JsonValue::Null)
        unread("marker-size");
    return s;
}

bool inRange(const GeoPoint& p) {
    return p.lat >= -90 && p.lat <= 90 && p.lon >= -360 && p.lon <= 360;
}

// The feature's shapes added to the overlay, or the feature counted unreadable.
void addFeature(const FeatureState& f, qint64 number, Builder& b) {
    const Coordinates& c = f.coords;
    if (!f.object || f.type != QLatin1String("Feature") || !f.hasGeometry || c.bad) return b.skip(number);
    if (!std::all_of(c.points.begin(), c.points.end(), inRange)) return b.skip(number);
    const Properties& p = f.props;
    const JsonValue& labelValue = p.title.kind == JsonValue::String ? p.title : p.name;
    const QString label = labelValue.kind == JsonValue::String ? labelValue.text : QString();
    if (label.size() > UserOverlay::kLongestLabel) return b.skip(number);

    const Builder::Mark mark = b.mark();
    const quint32 feature = b.beginFeature(styleOf(p, b), label, number);
    UserOverlay& o = b.o;
    const auto run = [&](const Coordinates::Run& r, qint64 least) {
        if (r.count < least) return false;
        const qint64 first = qint64(o.points.size());
        o.points.insert(o.points.end(), c.points.begin() + r.first, c.points.begin() + r.first + r.count);
        b.ring(first);
        return true;
    };
    const auto polygon = [&](const Coordinates::Group& g) {
        const qint64 firstRing = qint64(o.rings.size());
        for (qint64 r = g.first; r < g.end; ++r)
            if (!run(c.runs[size_t(r)], 3)) return false;
        if (g.end > g.first) b.shape(Kind::Polygon, feature, firstRing);
        return true;
    };
    bool ok = true;
    for (const Coordinates::Piece& piece : c.pieces) {
        if (piece.level == -1) continue; // an empty geometry: nothing to draw
        using P = Coordinates::Piece;
        switch (piece.type) {
        case P::Point: {
            const qint64 firstRing = qint64(o.rings.size());
            ok = run({piece.firstPoint, 1}, 1);
            b.shape(Kind::Point, feature, firstRing);
            break;
        }
        case P::MultiPoint: {
            const Coordinates::Run& all = c.runs[size_t(piece.firstRun)];
            for (qint64 i = 0; i < all.count; ++i) {
                const qint64 firstRing = qint64(o.rings.size());
                run({all.first + i, 1}, 1);
                b.shape(Kind::Point, feature, firstRing);
            }
            break;
        }
        case P::LineString: {
            const qint64 firstRing = qint64(o.rings.size());
            ok = run(c.runs[size_t(piece.firstRun)], 2);
            if (ok) b.shape(Kind::Line, feature, firstRing);
            break;
        }
        case P::MultiLineString: {
            const Coordinates::Group& g = c.groups[size_t(piece.firstGroup)];
            for (qint64 r = g.first; r < g.end && ok; ++r) {
                const qint64 firstRing = qint64(o.rings.size());
                ok = run(c.runs[size_t(r)], 2);
                if (ok) b.shape(Kind::Line, feature, firstRing);
            }
            break;
        }
        case P::Polygon:
            ok = polygon(c.groups[size_t(piece.firstGroup)]);
            break;
        case P::MultiPolygon:
            for (qint64 g = piece.firstGroup; g < piece.endGroup && ok; ++g)
                ok = polygon(c.groups[size_t(g)]);
            break;
        }
        if (!ok) break;
    }
    if (!ok) {
        b.rollBack(mark);
        b.skip(number);
    }
}

void refuseBroken(QByteArrayView bytes, Builder& b) {
    // Qt's own words for the fault: the whole text parsed, which only a broken one costs.
    QJsonParseError error;
    QJsonDocument::fromJson(QByteArray::fromRawData(bytes.data(), bytes.size()), &error);
    if (error.error == QJsonParseError::NoError) error.error = QJsonParseError::IllegalValue;
    b.o.points.clear();
    b.o.rings.clear();
    b.o.shapes.clear();
    b.o.features.clear();
    b.o.message = Text::tr("This GeoJSON could not be read: %1 (at byte %2).")
                      .arg(error.errorString())
                      .arg(error.offset);
}

// Whether a "crs" member (of GeoJSON's 2008 form) names longitude and latitude on WGS 84.
bool lonLatCrs(const QString& name) {
    static const char* const kNames[] = {"urn:ogc:def:crs:OGC:1.3:CRS84", "urn:ogc:def:crs:OGC::CRS84",
                                         "EPSG:4326", "urn:ogc:def:crs:EPSG::4326", "CRS84"};
    return std::any_of(std::begin(kNames), std::end(kNames), [&](const char* n) {
        return name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0;
    });
}

} // namespace

void readGeoJson(QByteArrayView bytes, Builder& b) {
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes = bytes.sliced(3);
    JsonScanner json(bytes);
    if (!json.peek('{')) {
        if (!json.value(nullptr, 0) || !json.atEnd()) return refuseBroken(bytes, b);
        b.o.message = Text::tr("This JSON is not GeoJSON: it is no object.");
        return;
    }
    QString type, crsName;
    bool crs = false, bareCoordinates = false, bareMembers = false;
    FeatureState top, feature;
    Coordinates members; // a bare GeometryCollection's
    top.object = true;
    qint64 number = 0;
    const bool read = json.object(1, [&](QByteArrayView key, int depth) {
        if (key == "features") {
            if (!json.peek('[')) return json.value(nullptr, depth);
            return json.array(depth + 1, [&](int, int d) {
                feature.clear();
                feature.object = json.peek('{');
                ++number;
                ++b.tally.entries;
                const bool ok = feature.object ? json.object(d + 1,
                                                             [&](QByteArrayView k, int e) {
                                                                 return featureMember(json, k, e, feature);
                                                             })
                                               : json.value(nullptr, d);
                if (ok) addFeature(feature, number, b);
                return ok;
            });
        }
        if (key == "crs") {
            crs = true;
            if (!json.peek('{')) return json.value(nullptr, depth);
            return json.object(depth + 1, [&](QByteArrayView k, int d) {
                if (k != "properties" || !json.peek('{')) return json.value(nullptr, d);
                return json.object(d + 1, [&](QByteArrayView n, int e) {
                    JsonValue v;
                    if (!json.value(n == "name" ? &v : nullptr, e)) return false;
                    if (n == "name" && v.kind == JsonValue::String) crsName = v.text;
                    return true;
                });
            });
        }
        if (key == "coordinates") {
            // A bare geometry's: kept as a piece whose type the document's "type" gives.
            bareCoordinates = true;
            top.coords.clear();
            int level = -2;
            if (!json.peek('[')) return top.coords.bad = true, json.value(nullptr, depth);
            if (!coordinates(json, depth + 1, top.coords, level)) return false;
            top.coords.pieces.push_back(
                {Coordinates::Piece::Point, level, 0, 0, 0, qint64(top.coords.groups.size())});
            return true;
        }
        if (key == "geometries") {
            // A bare GeometryCollection's members.
            bareMembers = true;
            members.clear();
            if (!json.peek('[')) return members.bad = true, json.value(nullptr, depth);
            return json.array(depth + 1, [&](int, int e) {
                if (!json.peek('{')) return members.bad = true, json.value(nullptr, e);
                return geometry(json, e + 1, members);
            });
        }
        if (key == "type") {
            JsonValue v;
            if (!json.value(&v, depth)) return false;
            type = v.kind == JsonValue::String ? v.text : QString();
            return true;
        }
        return featureMember(json, key, depth, top);
    });
    if (!read || !json.atEnd()) return refuseBroken(bytes, b);

    if (crs && !lonLatCrs(crsName)) {
        b.o.points.clear();
        b.o.rings.clear();
        b.o.shapes.clear();
        b.o.features.clear();
        b.o.status = UserOverlay::Status::Refused;
        b.o.message =
            crsName.isEmpty()
                ? Text::tr("This GeoJSON states a coordinate system of its own; only longitude and "
                           "latitude (WGS 84) are read.")
                : Text::tr("This GeoJSON states the coordinate system %1; only longitude and latitude "
                           "(WGS 84) are read.")
                      .arg(crsName);
        return;
    }
    if (type == QLatin1String("FeatureCollection")) return;
    if (type == QLatin1String("Feature")) {
        b.tally.entries = 1;
        top.type = type;
        return addFeature(top, 1, b);
    }
    // A bare geometry: one feature of the default look.
    const auto t = geometryType(type);
    if (t || type == QLatin1String("GeometryCollection")) {
        FeatureState bare;
        bare.object = true;
        bare.type = QStringLiteral("Feature");
        bare.hasGeometry = true;
        if (t) {
            bare.coords = std::move(top.coords);
            Coordinates& c = bare.coords;
            if (!bareCoordinates || bareMembers || c.pieces.size() != 1) {
                c.bad = true;
            } else {
                c.pieces[0].type = *t;
                if (c.pieces[0].level != -1 && c.pieces[0].level != levelOf(*t)) c.bad = true;
            }
        } else {
            bare.coords = std::move(members);
            if (!bareMembers || bareCoordinates) bare.coords.bad = true;
        }
        b.tally.entries = 1;
        return addFeature(bare, 1, b);
    }
    b.o.message =
        Text::tr("This JSON is not GeoJSON: its type is neither a FeatureCollection, a Feature nor a "
                 "geometry.");
}

} // namespace OverlayDetail
