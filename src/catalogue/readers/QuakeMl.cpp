// QuakeML 1.2: each event's preferred origin (time, latitude, longitude, depth in metres) and
// preferred magnitude, and as the place the first description of the kinds services write, in
// this order: "region name", "Flinn-Engdahl region" (IRIS, the EMSC and the ISC), "nearest
// cities", "earthquake name", one without a type. Elements are matched by namespace and local
// name. A document with a DTD is refused as a whole, before any of its entities could be
// expanded. The document is read through a buffer a few kilobytes at a time, never copied or
// decoded whole.
#include "catalogue/CatalogueReaders.h"

#include <QBuffer>
#include <QXmlStreamReader>

namespace Catalogue::Detail {

namespace {

const QLatin1String kQuakeMl("http://quakeml.org/xmlns/quakeml/1.2");
const QLatin1String kBed("http://quakeml.org/xmlns/bed/1.2");

struct Origin {
    QString id, time, lat, lon, depth;
};
struct Magnitude {
    QString id, value, type;
};
struct EventParts {
    QString preferredOrigin, preferredMagnitude, type;
    std::vector<Origin> origins;
    std::vector<Magnitude> magnitudes;
    QString place;
    int placeRank = kNoPlace;
    static constexpr int kNoPlace = 5;
};

// The rank of a description's type as a place, lower first; kNoPlace for the other kinds.
int placeRank(QStringView type) {
    static constexpr const char16_t* kKinds[] = {u"region name", u"Flinn-Engdahl region", u"nearest cities",
                                                 u"earthquake name", u""};
    for (int k = 0; k < int(std::size(kKinds)); ++k)
        if (type == QStringView(kKinds[k])) return k;
    return EventParts::kNoPlace;
}

// What the events of a document say about it as a whole, for the notice.
struct Findings {
    qint64 noPreferredOrigin = 0; // events whose preferred origin is not among their origins
    bool anyDepth = false, allShallow = true, allBlasts = true;
};

bool isBlast(QStringView type) {
    return type.endsWith(u"explosion") || type == u"quarry blast";
}

std::optional<double> xmlNumber(const QString& text) {
    if (text.trimmed().isEmpty()) return std::nullopt;
    return number(text.toLatin1().toStdString());
}

void addEvent(const EventParts& parts, qint64 entry, Builder& b, Findings& findings) {
    const Origin* origin = nullptr;
    for (const Origin& o : parts.origins)
        if (!parts.preferredOrigin.isEmpty() && o.id == parts.preferredOrigin) origin = &o;
    if (!origin && !parts.origins.empty()) {
        origin = &parts.origins.front();
        // One origin and no preference is no choice; a preference not held, or none among several, is.
        if (!parts.preferredOrigin.isEmpty() || parts.origins.size() > 1) ++findings.noPreferredOrigin;
    }
    const Magnitude* magnitude = parts.magnitudes.empty() ? nullptr : &parts.magnitudes.front();
    for (const Magnitude& m : parts.magnitudes)
        if (!parts.preferredMagnitude.isEmpty() && m.id == parts.preferredMagnitude) magnitude = &m;
    if (!origin) return b.skip(entry);
    for (const QString* text : {&origin->time, &origin->lat, &origin->lon, &origin->depth})
        if (tooLong(*text)) return b.skip(entry);
    if (magnitude && tooLong(magnitude->value)) return b.skip(entry);

    const auto time = parseDateTime(origin->time.toLatin1().toStdString(), false, true);
    const auto lat = xmlNumber(origin->lat);
    const auto lon = xmlNumber(origin->lon);
    const auto depthM = origin->depth.trimmed().isEmpty() ? qQNaN() : xmlNumber(origin->depth);
    const auto mag =
        !magnitude || magnitude->value.trimmed().isEmpty() ? qQNaN() : xmlNumber(magnitude->value);
    if (!time || !time->hasTime || !lat || !lon || !depthM || !mag) return b.skip(entry);
    Event e;
    e.msecs = time->msecs;
    e.secondsKnown = time->secondsKnown;
    e.lat = *lat;
    e.lon = *lon;
    e.depthKm = *depthM; // in the source's unit: the builder makes it km
    e.mag = *mag;
    const size_t before = b.read.events.size();
    b.add(e, QStringView(parts.place), magnitude ? QStringView(magnitude->type) : QStringView(), entry);
    if (b.read.events.size() == before) return;
    const double depthKm = b.read.events.back().depthKm;
    if (!std::isnan(depthKm)) {
        findings.anyDepth = true;
        if (!(depthKm < 1)) findings.allShallow = false;
    }
    if (!isBlast(parts.type)) findings.allBlasts = false;
}

} // namespace

void readQuakeMl(QByteArrayView bytes, Builder& b) {
    QByteArray raw = QByteArray::fromRawData(bytes.data(), bytes.size()); // no copy
    QBuffer buffer(&raw);
    buffer.open(QIODevice::ReadOnly);
    QXmlStreamReader xml(&buffer);
    Findings findings;
    // The elements open around the current one, as far as they matter: names in the BED
    // namespace, anything else as "".
    QStringList path;
    std::optional<EventParts> event;
    qint64 eventNumber = 0;
    qint64 tokens = 0;
    bool rootSeen = false;
    QString descriptionText, descriptionType;

    const auto within = [&](std::initializer_list<const char16_t*> names) {
        if (path.size() < qsizetype(names.size())) return false;
        qsizetype k = path.size() - qsizetype(names.size());
        for (const char16_t* n : names)
            if (path[k++] != QStringView(n)) return false;
        return true;
    };

    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference) {
            return b.fail(Read::Status::Refused,
                          Text::tr("This XML document declares a DTD or entities; it is "
                                   "refused without reading it."));
        }
        if ((++tokens & 4095) == 0 && !b.progress(xml.characterOffset())) return;
        if (token == QXmlStreamReader::StartElement) {
            if (!rootSeen) {
                rootSeen = true;
                if (xml.namespaceUri() != kQuakeMl || xml.name() != u"quakeml") {
                    return b.fail(Read::Status::NotACatalogue,
                                  Text::tr("This XML document is not QuakeML 1.2 (its root is not quakeml "
                                           "in the namespace http://quakeml.org/xmlns/quakeml/1.2)."));
                }
                path << QString();
                continue;
            }
            const QString name = xml.namespaceUri() == kBed ? xml.name().toString() : QString();
            path << name;
            if (within({u"eventParameters", u"event"})) {
                event.emplace();
                ++eventNumber;
            } else if (!event) {
                continue;
            } else if (within({u"event", u"origin"})) {
                event->origins.push_back(
                    {xml.attributes().value(QLatin1String("publicID")).toString().trimmed(), {}, {}, {}, {}});
            } else if (within({u"event", u"magnitude"})) {
                event->magnitudes.push_back(
                    {xml.attributes().value(QLatin1String("publicID")).toString().trimmed(), {}, {}});
            } else if (within({u"event", u"description"})) {
                descriptionText.clear();
                descriptionType.clear();
            } else {
                // The values wanted are leaves: read their text, which also closes them.
                QString* target = nullptr;
                if (within({u"event", u"preferredOriginID"}))
                    target = &event->preferredOrigin;
                else if (within({u"event", u"preferredMagnitudeID"}))
                    target = &event->preferredMagnitude;
                else if (within({u"event", u"description", u"text"}))
                    target = &descriptionText;
                else if (within({u"event", u"description", u"type"}))
                    target = &descriptionType;
                else if (within({u"event", u"type"}))
                    target = &event->type;
                else if (!event->origins.empty() && within({u"event", u"origin", u"time", u"value"}))
                    target = &event->origins.back().time;
                else if (!event->origins.empty() && within({u"event", u"origin", u"latitude", u"value"}))
                    target = &event->origins.back().lat;
                else if (!event->origins.empty() && within({u"event", u"origin", u"longitude", u"value"}))
                    target = &event->origins.back().lon;
                else if (!event->origins.empty() && within({u"event", u"origin", u"depth", u"value"}))
                    target = &event->origins.back().depth;
                else if (!event->magnitudes.empty() && within({u"event", u"magnitude", u"mag", u"value"}))
                    target = &event->magnitudes.back().value;
                else if (!event->magnitudes.empty() && within({u"event", u"magnitude", u"type"}))
                    target = &event->magnitudes.back().type;
                if (target) {
                    *target = xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
                    path.removeLast();
                    if (xml.hasError()) break;
                }
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (event && within({u"event", u"description"})) {
                const int rank = placeRank(descriptionType.trimmed());
                if (rank < event->placeRank && !descriptionText.isEmpty()) {
                    event->place = descriptionText;
                    event->placeRank = rank;
                }
            }
            if (event && within({u"eventParameters", u"event"})) {
                addEvent(*event, eventNumber, b, findings);
                event.reset();
            }
            if (!path.isEmpty()) path.removeLast();
        }
    }
    if (findings.noPreferredOrigin > 0)
        b.remark(Text::tr("%n event(s) name no preferred origin among their origins: their first origin "
                          "was taken.",
                          nullptr, int(std::min<qint64>(findings.noPreferredOrigin, INT_MAX))));
    if (b.depthDivisor == 1000 && findings.anyDepth && findings.allShallow && !findings.allBlasts)
        b.remark(Text::tr("Every depth is under 1 km: the file may give kilometres where QuakeML asks for "
                          "metres."));
    if (xml.hasError()) {
        // A document cut short or broken: what was read before stays, the event it broke
        // off in is skipped.
        if (event) b.skip(eventNumber);
        if (!rootSeen) {
            return b.fail(Read::Status::NotACatalogue,
                          Text::tr("This XML document could not be read: %1 (line %2).")
                              .arg(xml.errorString())
                              .arg(xml.lineNumber()));
        }
        b.remark(Text::tr("The XML document breaks off at line %1: %2.")
                     .arg(xml.lineNumber())
                     .arg(xml.errorString()));
    }
}

} // namespace Catalogue::Detail
