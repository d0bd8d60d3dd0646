#include "CoastFiles.h"

#include "maps/CoastFile.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <stdexcept>
#include <utility>

namespace {

// Pieces meet at exactly the same bin-edge point; keys in millionths of a degree, the longitude
// taken in 0 .. 360.
using Key = std::pair<long long, long long>;

constexpr double kKeyScale = 1e6;

Key keyOf(GeoPoint p) {
    double lon = std::fmod(p.lon, 360.0);
    if (lon < 0) lon += 360;
    long long x = std::llround(lon * kKeyScale);
    if (x == std::llround(360 * kKeyScale)) x = 0;
    return {x, std::llround(p.lat * kKeyScale)};
}

bool samePlace(GeoPoint a, GeoPoint b) {
    return keyOf(a) == keyOf(b);
}

// Pieces by the key of an end: each entry is a piece and whether that end is its last point.
class EndIndex {
  public:
    void add(const GeoPath& piece, std::size_t i) {
        ends_.insert({keyOf(piece.front()), {i, false}});
        ends_.insert({keyOf(piece.back()), {i, true}});
    }
    // An unused piece with an end at p, preferring one that starts there; npos if none.
    std::pair<std::size_t, bool> find(GeoPoint p, const std::vector<bool>& used, bool startsOnly) const {
        const Key k = keyOf(p);
        std::pair<std::size_t, bool> reversed{kNone, false};
        // Neighbouring keys too, for a rounding that fell either side of a half.
        for (long long dx = -1; dx <= 1; ++dx)
            for (long long dy = -1; dy <= 1; ++dy) {
                auto [from, to] = ends_.equal_range({k.first + dx, k.second + dy});
                for (auto it = from; it != to; ++it) {
                    if (used[it->second.first]) continue;
                    if (!it->second.second) return it->second;
                    if (!startsOnly && reversed.first == kNone) reversed = it->second;
                }
            }
        return reversed;
    }
    static constexpr std::size_t kNone = std::size_t(-1);

  private:
    std::multimap<Key, std::pair<std::size_t, bool>> ends_;
};

// Makes a path's longitudes continuous: GMT writes a point on the 180° meridian as -180 or 180
// whatever side its neighbours lie on.
GeoPath unwrapped(GeoPath path) {
    for (std::size_t i = 1; i < path.size(); ++i)
        path[i].lon += 360 * std::round((path[i - 1].lon - path[i].lon) / 360);
    return path;
}

// Appends `piece` (reversed if it ends at the join) to `chain`, shifted by whole turns so that
// its longitudes go on from the chain's last point.
void append(GeoPath& chain, GeoPath piece, bool reversed) {
    if (reversed) std::reverse(piece.begin(), piece.end());
    const double shift = 360 * std::round((chain.back().lon - piece.front().lon) / 360);
    for (std::size_t i = 1; i < piece.size(); ++i)
        chain.push_back({piece[i].lat, piece[i].lon + shift});
}

// Moves a path by whole turns so that its westernmost longitude lies in -180 .. 180.
void normalise(GeoPath& path) {
    double west = path.front().lon;
    for (GeoPoint p : path)
        west = std::min(west, p.lon);
    const double shift = -360 * std::floor((west + 180) / 360);
    for (GeoPoint& p : path)
        p.lon += shift;
}

// One pass of Sutherland-Hodgman: keeps the part of the ring where inside(p) holds.
template <class Inside, class Cross> GeoPath clipEdge(const GeoPath& ring, Inside inside, Cross cross) {
    GeoPath out;
    if (ring.empty()) return out;
    for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
        const GeoPoint a = ring[i], b = ring[i + 1];
        const bool ina = inside(a), inb = inside(b);
        if (ina) out.push_back(a);
        if (ina != inb) out.push_back(cross(a, b));
    }
    if (!out.empty()) out.push_back(out.front());
    return out;
}

GeoPoint atLon(GeoPoint a, GeoPoint b, double lon) {
    const double t = (lon - a.lon) / (b.lon - a.lon);
    return {a.lat + t * (b.lat - a.lat), lon};
}

GeoPoint atLat(GeoPoint a, GeoPoint b, double lat) {
    const double t = (lat - a.lat) / (b.lat - a.lat);
    return {lat, a.lon + t * (b.lon - a.lon)};
}

GeoPath clipToBox(GeoPath ring, const GeoBox& b) {
    ring = clipEdge(
        ring, [&](GeoPoint p) { return p.lon >= b.west; },
        [&](GeoPoint p, GeoPoint q) { return atLon(p, q, b.west); });
    ring = clipEdge(
        ring, [&](GeoPoint p) { return p.lon <= b.east; },
        [&](GeoPoint p, GeoPoint q) { return atLon(p, q, b.east); });
    ring = clipEdge(
        ring, [&](GeoPoint p) { return p.lat >= b.south; },
        [&](GeoPoint p, GeoPoint q) { return atLat(p, q, b.south); });
    ring = clipEdge(
        ring, [&](GeoPoint p) { return p.lat <= b.north; },
        [&](GeoPoint p, GeoPoint q) { return atLat(p, q, b.north); });
    return ring.size() >= 4 ? ring : GeoPath{};
}

GeoBox shifted(const GeoBox& box, double turns) {
    return {box.west + 360 * turns, box.east + 360 * turns, box.south, box.north};
}

// The part of segment a-b inside the box as parameters t0 <= t1 in 0 .. 1 (Liang-Barsky), or
// false if none.
bool clipSegment(GeoPoint a, GeoPoint b, const GeoBox& box, double& t0, double& t1) {
    t0 = 0;
    t1 = 1;
    const double dx = b.lon - a.lon, dy = b.lat - a.lat;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.lon - box.west, box.east - a.lon, a.lat - box.south, box.north - a.lat};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
        } else {
            const double t = q[i] / p[i];
            if (p[i] < 0)
                t0 = std::max(t0, t);
            else
                t1 = std::min(t1, t);
        }
    }
    return t0 <= t1;
}

GeoPoint along(GeoPoint a, GeoPoint b, double t) {
    return {a.lat + t * (b.lat - a.lat), a.lon + t * (b.lon - a.lon)};
}

template <class T> void put(QByteArray& bytes, const T& value) {
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

} // namespace

namespace CoastFiles {

std::vector<GeoPath> join(const std::vector<GeoPath>& pieces, bool rings, int* unjoined) {
    std::vector<GeoPath> continuous;
    continuous.reserve(pieces.size());
    for (const GeoPath& piece : pieces)
        continuous.push_back(unwrapped(piece));
    EndIndex index;
    for (std::size_t i = 0; i < continuous.size(); ++i)
        index.add(continuous[i], i);
    std::vector<bool> used(pieces.size(), false);
    std::vector<GeoPath> joined;
    int open = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (used[i]) continue;
        used[i] = true;
        GeoPath chain = continuous[i];
        // Lines grow at both ends: forwards, then from the turned chain's new end.
        for (int pass = 0; pass < (rings ? 1 : 2); ++pass) {
            if (pass == 1) std::reverse(chain.begin(), chain.end());
            while (!(rings && chain.size() > 2 && samePlace(chain.front(), chain.back()))) {
                const auto [next, reversed] = index.find(chain.back(), used, false);
                if (next == EndIndex::kNone) break;
                used[next] = true;
                append(chain, continuous[next], reversed);
            }
        }
        if (rings) {
            // A closed piece of three points or fewer is a sliver across a bin's corner.
            if (chain.size() < 4) continue;
            if (!samePlace(chain.front(), chain.back())) {
                ++open;
                continue;
            }
            const double turn = chain.back().lon - chain.front().lon;
            if (std::abs(turn) > 180) {
                // Round the globe: close along the pole on the side the shore runs around.
                const double pole = chain.front().lat < 0 ? -90 : 90;
                const double lastLon = chain.back().lon;
                chain.push_back({pole, lastLon});
                chain.push_back({pole, chain.front().lon});
                chain.push_back(chain.front());
            } else {
                chain.back() = chain.front();
            }
        }
        normalise(chain);
        joined.push_back(std::move(chain));
    }
    if (unjoined) *unjoined = open;
    return joined;
}

std::vector<GeoPath> clipRing(const GeoPath& ring, const GeoBox& box) {
    std::vector<GeoPath> parts;
    for (double turns : {-1.0, 0.0, 1.0}) {
        GeoPath part = clipToBox(ring, shifted(box, turns));
        if (part.empty()) continue;
        for (GeoPoint& p : part)
            p.lon -= 360 * turns;
        parts.push_back(std::move(part));
    }
    return parts;
}

std::vector<GeoPath> clipLine(const GeoPath& line, const GeoBox& box) {
    std::vector<GeoPath> parts;
    for (double turns : {-1.0, 0.0, 1.0}) {
        const GeoBox b = shifted(box, turns);
        std::vector<GeoPath> inside;
        GeoPath current;
        for (std::size_t i = 0; i + 1 < line.size(); ++i) {
            double t0, t1;
            if (!clipSegment(line[i], line[i + 1], b, t0, t1)) {
                if (current.size() >= 2) inside.push_back(std::move(current));
                current.clear();
                continue;
            }
            if (current.empty()) current.push_back(along(line[i], line[i + 1], t0));
            current.push_back(along(line[i], line[i + 1], t1));
            if (t1 < 1) {
                if (current.size() >= 2) inside.push_back(std::move(current));
                current.clear();
            }
        }
        if (current.size() >= 2) inside.push_back(std::move(current));
        for (GeoPath& part : inside) {
            for (GeoPoint& p : part)
                p.lon -= 360 * turns;
            parts.push_back(std::move(part));
        }
    }
    return parts;
}

void write(const QString& path, const GeoBox& box, double tolerance, std::vector<CoastPath> paths) {
    std::stable_sort(paths.begin(), paths.end(),
                     [](const CoastPath& a, const CoastPath& b) { return a.layer < b.layer; });
    CoastFileHeader header{};
    std::memcpy(header.magic, kCoastMagic, sizeof header.magic);
    header.west = float(box.west);
    header.east = float(box.east);
    header.south = float(box.south);
    header.north = float(box.north);
    header.tolerance = float(tolerance);
    std::vector<CoastFileLine> lines;
    std::vector<CoastVertex> vertices;
    for (const CoastPath& p : paths) {
        if (p.points.size() < 2) continue;
        CoastFileLine line{};
        line.layer = quint8(p.layer);
        line.closed = p.closed ? 1 : 0;
        line.first = quint32(vertices.size());
        line.count = quint32(p.points.size());
        line.west = line.south = 1e9f;
        line.east = line.north = -1e9f;
        for (GeoPoint g : p.points) {
            const CoastVertex v{float(g.lon), float(g.lat)};
            vertices.push_back(v);
            line.west = std::min(line.west, v.lon);
            line.east = std::max(line.east, v.lon);
            line.south = std::min(line.south, v.lat);
            line.north = std::max(line.north, v.lat);
        }
        lines.push_back(line);
        for (int layer = int(p.layer); layer <= 6; ++layer)
            header.layerEnd[layer - 1] = quint32(lines.size());
    }
    // Layers after the last present one end where it ends; those before the first, at 0.
    for (int layer = 2; layer <= 6; ++layer)
        header.layerEnd[layer - 1] = std::max(header.layerEnd[layer - 1], header.layerEnd[layer - 2]);
    header.lineCount = quint32(lines.size());
    header.vertexCount = quint32(vertices.size());

    QByteArray bytes;
    put(bytes, header);
    for (const CoastFileLine& line : lines)
        put(bytes, line);
    for (const CoastVertex& v : vertices)
        put(bytes, v);
    QSaveFile file(path);
    const bool saved =
        file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() &&
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther) &&
        file.commit();
    if (!saved)
        throw std::runtime_error("cannot write " + path.toStdString() + ": " +
                                 file.errorString().toStdString());
}

} // namespace CoastFiles
