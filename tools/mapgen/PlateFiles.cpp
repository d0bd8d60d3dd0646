#include "PlateFiles.h"

#include "maps/PlateBoundaries.h"
#include "maps/PlateFile.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Point {
    double lon;
    double lat;
};

struct Segment {
    std::string name; // "PA\OK"
    int line;         // of its title in the .dig file
    std::vector<Point> points;
    std::vector<PlateBoundaryKind> steps; // one a step, points.size() - 1 of them
};

[[noreturn]] void fail(const QString& file, int line, const std::string& why) {
    throw std::runtime_error(QDir::toNativeSeparators(file).toStdString() + ":" + std::to_string(line) +
                             ": " + why);
}

QList<QByteArray> linesOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString() + ": " +
                                 file.errorString().toStdString());
    QList<QByteArray> lines = file.readAll().split('\n');
    for (QByteArray& line : lines)
        if (line.endsWith('\r')) line.chop(1);
    while (!lines.isEmpty() && lines.back().trimmed().isEmpty())
        lines.removeLast();
    return lines;
}

// A title names the plate on the left, the mark and the plate on the right in its first five
// bytes: two letters, '-', '/' or '\', two letters (the model's codes are two letters each).
bool isTitle(const QByteArray& line) {
    if (line.size() < 5) return false;
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    return letter(line[0]) && letter(line[1]) && (line[2] == '-' || line[2] == '/' || line[2] == '\\') &&
           letter(line[3]) && letter(line[4]);
}

std::vector<Segment> readSegments(const QString& path) {
    const QList<QByteArray> lines = linesOf(path);
    std::vector<Segment> segments;
    Segment* open = nullptr;
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        if (line.startsWith("***")) {
            if (!open) fail(path, i + 1, "an end of segment outside a segment");
            if (open->points.size() < 2) fail(path, open->line, "a segment of fewer than two points");
            open = nullptr;
            continue;
        }
        if (!open) {
            if (!isTitle(line)) fail(path, i + 1, "a segment's title expected");
            segments.push_back({line.left(5).toStdString(), i + 1, {}, {}});
            open = &segments.back();
            continue;
        }
        const QList<QByteArray> fields = line.split(',');
        bool lonOk = false, latOk = false;
        const double lon = fields.size() == 2 ? fields[0].trimmed().toDouble(&lonOk) : 0;
        const double lat = fields.size() == 2 ? fields[1].trimmed().toDouble(&latOk) : 0;
        if (!lonOk || !latOk || !(lat >= -90 && lat <= 90) || !(lon >= -180 && lon <= 360))
            fail(path, i + 1, "a point \"longitude,latitude\" in degrees expected");
        open->points.push_back({lon, lat});
    }
    if (open) fail(path, open->line, "a segment without its end");
    return segments;
}

std::optional<PlateBoundaryKind> kindOf(const QByteArray& code) {
    static const std::array<const char*, 7> kCodes{"SUB", "OSR", "OTF", "OCB", "CRB", "CTF", "CCB"};
    for (std::size_t k = 0; k < kCodes.size(); ++k)
        if (code == kCodes[k]) return PlateBoundaryKind(k + 1);
    return std::nullopt;
}

// How far apart two longitudes are, in any turn of 360°.
double lonapart(double a, double b) {
    const double d = std::fmod(std::abs(a - b), 360.0);
    return std::min(d, 360 - d);
}

// Gives each segment the class of each of its steps, from the steps file: one fixed-width line a
// step, in the segments' order, each naming its segment and both its points (to 0.001°).
void readSteps(const QString& path, std::vector<Segment>& segments) {
    const QList<QByteArray> lines = linesOf(path);
    int i = 0;
    for (Segment& segment : segments) {
        for (std::size_t k = 0; k + 1 < segment.points.size(); ++k, ++i) {
            if (i >= lines.size()) fail(path, i + 1, "the file ends before the step of " + segment.name);
            const QByteArray& line = lines[i];
            if (line.size() < 95) fail(path, i + 1, "a step's line is shorter than 95 bytes");
            // Byte 6 is ':' on every step but a segment's first.
            if ((line[5] == ':') != (k > 0)) fail(path, i + 1, "the step's place in its segment");
            if (line.mid(6, 5).toStdString() != segment.name)
                fail(path, i + 1, "a step of " + segment.name + " expected");
            bool ok[4] = {};
            const double lon1 = line.mid(12, 8).trimmed().toDouble(&ok[0]);
            const double lat1 = line.mid(21, 7).trimmed().toDouble(&ok[1]);
            const double lon2 = line.mid(29, 8).trimmed().toDouble(&ok[2]);
            const double lat2 = line.mid(38, 7).trimmed().toDouble(&ok[3]);
            const Point a = segment.points[k], b = segment.points[k + 1];
            constexpr double kRounding = 0.0006; // the steps file writes degrees to 0.001
            if (!ok[0] || !ok[1] || !ok[2] || !ok[3] || lonapart(lon1, a.lon) > kRounding ||
                lonapart(lon2, b.lon) > kRounding || std::abs(lat1 - a.lat) > kRounding ||
                std::abs(lat2 - b.lat) > kRounding)
                fail(path, i + 1, "the step's points are not those of " + segment.name);
            const std::optional<PlateBoundaryKind> kind = kindOf(line.mid(92, 3));
            if (!kind) fail(path, i + 1, "an unknown class " + line.mid(92, 3).toStdString());
            segment.steps.push_back(*kind);
        }
    }
    if (i != lines.size()) fail(path, i + 1, "more steps than the segments have");
}

// Makes a segment's longitudes continuous across 180° (the model writes each point in -180 .. 180,
// some in 180 .. 360) and moves it by whole turns so that its westernmost longitude lies in
// -180 .. 180, as the coastlines are kept.
void unwrap(std::vector<Point>& points) {
    for (std::size_t i = 1; i < points.size(); ++i)
        points[i].lon += 360 * std::round((points[i - 1].lon - points[i].lon) / 360);
    double west = points.front().lon;
    for (const Point& p : points)
        west = std::min(west, p.lon);
    const double shift = -360 * std::floor((west + 180) / 360);
    for (Point& p : points)
        p.lon += shift;
}

template <class T> void put(QByteArray& bytes, const T& value) {
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

} // namespace

namespace PlateFiles {

void write(const QString& folder, const QString& path) {
    const QDir dir(folder);
    std::vector<Segment> segments = readSegments(dir.filePath(QStringLiteral("PB2002_boundaries.dig.txt")));
    readSteps(dir.filePath(QStringLiteral("PB2002_steps.dat.txt")), segments);

    PlateFileHeader header{};
    std::memcpy(header.magic, kPlateMagic, sizeof header.magic);
    std::vector<PlateFileSegment> records;
    std::vector<PlateFileRun> runs;
    std::vector<CoastVertex> vertices;
    std::array<int, 8> stepsOfKind{};
    for (Segment& segment : segments) {
        unwrap(segment.points);
        PlateFileSegment record{};
        std::memcpy(record.name, segment.name.data(), sizeof record.name);
        record.firstVertex = quint32(vertices.size());
        record.vertexCount = quint32(segment.points.size());
        record.firstRun = quint32(runs.size());
        record.west = record.south = 1e9f;
        record.east = record.north = -1e9f;
        for (const Point& p : segment.points) {
            const CoastVertex v{float(p.lon), float(p.lat)};
            vertices.push_back(v);
            record.west = std::min(record.west, v.lon);
            record.east = std::max(record.east, v.lon);
            record.south = std::min(record.south, v.lat);
            record.north = std::max(record.north, v.lat);
        }
        for (std::size_t k = 0; k < segment.steps.size();) {
            std::size_t end = k + 1;
            while (end < segment.steps.size() && segment.steps[end] == segment.steps[k])
                ++end;
            if (end - k > 0xffff)
                throw std::runtime_error("a run of more than 65535 steps in " + segment.name);
            runs.push_back({quint32(k), quint16(end - k), quint8(segment.steps[k]), 0});
            stepsOfKind[std::size_t(segment.steps[k])] += int(end - k);
            k = end;
        }
        record.runCount = quint32(runs.size()) - record.firstRun;
        records.push_back(record);
    }
    header.segmentCount = quint32(records.size());
    header.runCount = quint32(runs.size());
    header.vertexCount = quint32(vertices.size());

    QByteArray bytes;
    put(bytes, header);
    for (const PlateFileSegment& record : records)
        put(bytes, record);
    for (const PlateFileRun& run : runs)
        put(bytes, run);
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

    std::printf(
        "plate boundaries: %u segments, %u points, %u runs, %lld bytes; steps SUB %d OSR %d OTF %d OCB %d "
        "CRB %d CTF %d CCB %d\n",
        header.segmentCount, header.vertexCount, header.runCount, static_cast<long long>(bytes.size()),
        stepsOfKind[1], stepsOfKind[2], stepsOfKind[3], stepsOfKind[4], stepsOfKind[5], stepsOfKind[6],
        stepsOfKind[7]);
}

} // namespace PlateFiles
