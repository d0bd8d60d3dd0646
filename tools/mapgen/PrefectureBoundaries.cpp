#include "PrefectureBoundaries.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <set>
#include <stdexcept>

namespace {

// Collects the arc numbers a geometry uses. Arcs nest in rings, polygons and multipolygons;
// a negative number ~i means arc i walked backwards.
void collectArcs(const QJsonValue& value, std::set<int>& arcs) {
    if (value.isArray()) {
        for (const QJsonValue& item : value.toArray())
            collectArcs(item, arcs);
    } else if (value.isDouble()) {
        const int index = value.toInt();
        arcs.insert(index < 0 ? ~index : index);
    }
}

} // namespace

std::vector<GeoPath> PrefectureBoundaries::read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + path.toStdString());
    const QJsonObject topology = QJsonDocument::fromJson(file.readAll()).object();
    const QJsonArray arcs = topology.value(QStringLiteral("arcs")).toArray();
    const QJsonArray geometries = topology.value(QStringLiteral("objects"))
                                      .toObject()
                                      .value(QStringLiteral("japan"))
                                      .toObject()
                                      .value(QStringLiteral("geometries"))
                                      .toArray();
    if (arcs.isEmpty() || geometries.isEmpty())
        throw std::runtime_error("no prefectures in " + path.toStdString());

    std::vector<int> users(arcs.size(), 0); // prefectures using each arc
    for (const QJsonValue& geometry : geometries) {
        std::set<int> used;
        collectArcs(geometry.toObject().value(QStringLiteral("arcs")), used);
        for (int index : used)
            if (index < static_cast<int>(users.size())) ++users[index];
    }

    // Positions are quantised and delta-encoded: each arc starts from (0, 0) and adds its
    // steps; degrees = translate + quantum * scale.
    const QJsonObject transform = topology.value(QStringLiteral("transform")).toObject();
    const QJsonArray scale = transform.value(QStringLiteral("scale")).toArray();
    const QJsonArray translate = transform.value(QStringLiteral("translate")).toArray();
    std::vector<GeoPath> boundaries;
    for (qsizetype i = 0; i < arcs.size(); ++i) {
        if (users[i] < 2) continue;
        GeoPath boundary;
        long long qx = 0;
        long long qy = 0;
        for (const QJsonValue& step : arcs[i].toArray()) {
            const QJsonArray delta = step.toArray();
            qx += delta[0].toInteger();
            qy += delta[1].toInteger();
            boundary.push_back({translate[1].toDouble() + qy * scale[1].toDouble(),
                                translate[0].toDouble() + qx * scale[0].toDouble()});
        }
        boundaries.push_back(std::move(boundary));
    }
    return boundaries;
}
