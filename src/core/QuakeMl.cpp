// QuakeML 1.2: each event's preferred origin (time, latitude, longitude, depth in metres) and
// preferred magnitude, and its description of type "earthquake name" or "region name" as the
// place. Elements are matched by namespace and local name. A document with a DTD is refused as
// a whole, before any of its entities could be expanded.
#include "CatalogueReaders.h"

#include <QXmlStreamReader>

namespace Catalogue::Detail {

namespace {

// Only an element in the BED namespace enters the path under its own name, so an element of any
// other namespace can never match a name tested below.
const QLatin1String kQuakeMl("http://quakeml.org/xmlns/quakeml/1.2");
const QLatin1String kBed("http://quakeml.org/xmlns/bed/1.2");

// The texts of the leaves as read, trimmed; they become numbers only when the event closes, in
// addEvent.
struct Origin {
    QString id, time, lat, lon, depth;
};
struct Magnitude {
    QString id, value, type;
};
// What one event gathers until it closes; origins and magnitudes are in document order, so leaf
// values always go to the newest of each.
struct EventParts {
    QString preferredOrigin, preferredMagnitude;
    std::vector<Origin> origins;
    std::vector<Magnitude> magnitudes;
    QString earthquakeName, regionName;
};

// Blank text gives no number, which makes addEvent skip the event; other text goes to number() as
// Latin-1 bytes.
std::optional<double> xmlNumber(const QString& text) {
    if (text.trimmed().isEmpty()) return std::nullopt;
    return number(text.toLatin1().toStdString());
}

// Takes the first origin and magnitude, replaced by one whose publicID equals the preferred ID;
// when several share that ID the last one wins.
void addEvent(const EventParts& parts, qint64 entry, Builder& b) {
    const Origin* origin = parts.origins.empty() ? nullptr : &parts.origins.front();
    for (const Origin& o : parts.origins)
        if (!parts.preferredOrigin.isEmpty() && o.id == parts.preferredOrigin) origin = &o;
    const Magnitude* magnitude = parts.magnitudes.empty() ? nullptr : &parts.magnitudes.front();
    for (const Magnitude& m : parts.magnitudes)
        if (!parts.preferredMagnitude.isEmpty() && m.id == parts.preferredMagnitude) magnitude = &m;
    // An event with no origin at all is skipped under its entry number.
    if (!origin) return b.skip(entry);

    const auto time = parseDateTime(origin->time.toLatin1().toStdString(), false, true);
    const auto lat = xmlNumber(origin->lat);
    const auto lon = xmlNumber(origin->lon);
    // An absent depth or magnitude becomes NaN and the event is still added; only text that is
    // present but does not read as a number skips it.
    const auto depthM = origin->depth.trimmed().isEmpty() ? qQNaN() : xmlNumber(origin->depth);
    const auto mag =
        !magnitude || magnitude->value.trimmed().isEmpty() ? qQNaN() : xmlNumber(magnitude->value);
    // A time that gives only a date skips the event as well.
    if (!time || !time->hasTime || !lat || !lon || !depthM || !mag) return b.skip(entry);
    Event e;
    e.msecs = time->msecs;
    e.secondsKnown = time->secondsKnown;
    e.lat = *lat;
    e.lon = *lon;
    // QuakeML gives depth in metres: 12500 becomes 12.5 km.
    e.depthKm = *depthM / 1000;
    e.mag = *mag;
    // The earthquake name wins over the region name; with neither the place is empty.
    const QString& place = parts.earthquakeName.isEmpty() ? parts.regionName : parts.earthquakeName;
    b.add(e, QStringView(place), magnitude ? QStringView(magnitude->type) : QStringView(), entry);
}

} // namespace

void readQuakeMl(QByteArrayView bytes, Builder& b) {
    QXmlStreamReader xml(bytes.toByteArray());
    // The elements open around the current one, as far as they matter: names in the BED
    // namespace, anything else as "".
    QStringList path;
    // Set only between an event's start and end tags; eventNumber counts events from 1 and is the
    // entry passed to add and skip.
    std::optional<EventParts> event;
    qint64 eventNumber = 0;
    qint64 tokens = 0;
    bool rootSeen = false;
    QString descriptionText, descriptionType;

    // True when the innermost names of path are names, in order: with path "", eventParameters,
    // event, origin, within({event, origin}) holds and within({eventParameters, event}) does not.
    const auto within = [&](std::initializer_list<const char16_t*> names) {
        if (path.size() < qsizetype(names.size())) return false;
        qsizetype k = path.size() - qsizetype(names.size());
        for (const char16_t* n : names)
            if (path[k++] != QStringView(n)) return false;
        return true;
    };

    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        // Refused at the first such token, before any text that an entity could expand is read.
        if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference) {
            return b.fail(Read::Status::Refused,
                          Text::tr("This XML document declares a DTD or entities; it is "
                                   "refused without reading it."));
        }
        // Every 4096th token reports the character offset; when progress answers false the read
        // stops, keeping the events already added.
        if ((++tokens & 4095) == 0 && !b.progress(xml.characterOffset())) return;
        if (token == QXmlStreamReader::StartElement) {
            if (!rootSeen) {
                rootSeen = true;
                if (xml.namespaceUri() != kQuakeMl || xml.name() != u"quakeml") {
                    return b.fail(Read::Status::NotACatalogue,
                                  Text::tr("This XML document is not QuakeML 1.2 (its root is not quakeml "
                                           "in the namespace http://quakeml.org/xmlns/quakeml/1.2)."));
                }
                // The root enters as "", matching no BED name, so every start tag has an entry for
                // its end tag to remove.
                path << QString();
                continue;
            }
            const QString name = xml.namespaceUri() == kBed ? xml.name().toString() : QString();
            path << name;
            // An event counts only directly under eventParameters.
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
                // Cleared so that text or type from an earlier description cannot carry over.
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
                    // On a broken document the loop ends and the error is handled after it.
                    if (xml.hasError()) break;
                }
            }
        } else if (token == QXmlStreamReader::EndElement) {
            // Only the first description of each type is kept; later ones leave it as it is.
            if (event && within({u"event", u"description"})) {
                const QString type = descriptionType.trimmed();
                if (type == QLatin1String("earthquake name") && event->earthquakeName.isEmpty())
                    event->earthquakeName = descriptionText;
                else if (type == QLatin1String("region name") && event->regionName.isEmpty())
                    event->regionName = descriptionText;
            }
            // Checked before the path entry is removed, while the path still ends in event.
            if (event && within({u"eventParameters", u"event"})) {
                addEvent(*event, eventNumber, b);
                event.reset();
            }
            // Removed last, so each test above still sees the element that closes.
            if (!path.isEmpty()) path.removeLast();
        }
    }
    if (xml.hasError()) {
        // A document cut short or broken: what was read before stays, the event it broke
        // off in is skipped.
        if (event) b.skip(eventNumber);
        // Without a root nothing was read, so the whole document fails.
        if (!rootSeen) {
            return b.fail(Read::Status::NotACatalogue,
                          Text::tr("This XML document could not be read: %1 (line %2).")
                              .arg(xml.errorString())
                              .arg(xml.lineNumber()));
        }
        // With the root seen the read keeps its events and only carries this message.
        b.read.message = Text::tr("The XML document breaks off at line %1: %2.")
                             .arg(xml.lineNumber())
                             .arg(xml.errorString());
    }
}

} // namespace Catalogue::Detail
