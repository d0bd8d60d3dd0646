// QuakeML 1.2: each event's preferred origin (time, latitude, longitude, depth in metres) and
// preferred magnitude, and as the place the first description of the kinds services write, in
// this order: "region name", "Flinn-Engdahl region" (IRIS, the EMSC and the ISC), "nearest
// cities", "earthquake name", one without a type. Elements are matched by namespace and local
// name. A document with a DTD is refused as a whole, before any of its entities could be
// expanded. The document is parsed by expat, fed a block at a time, so that only the current
// event is held: expat reads UTF-8 on the bytes, where QXmlStreamReader decoded every character
// to UTF-16 first and took six times as long.
#include "catalogue/CatalogueReaders.h"

#include <expat.h>

#include <cerrno>

namespace Catalogue::Detail {

namespace {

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

namespace {

// The elements of the BED namespace that matter; the others, and every element of another
// namespace, are Other.
enum Name : quint8 {
    Other,
    EventParameters,
    EventName,
    OriginName,
    MagnitudeName,
    Description,
    PreferredOriginId,
    PreferredMagnitudeId,
    TextName,
    TypeName,
    TimeName,
    Latitude,
    Longitude,
    Depth,
    ValueName,
    Mag,
};

// expat gives a name as its namespace, this separator and its local name.
constexpr char kSeparator = '\x01';

Name nameOf(const char* qualified) {
    static constexpr char kBedPrefix[] = "http://quakeml.org/xmlns/bed/1.2\x01";
    if (std::strncmp(qualified, kBedPrefix, sizeof kBedPrefix - 1) != 0) return Other;
    const std::string_view local(qualified + sizeof kBedPrefix - 1);
    static constexpr std::pair<std::string_view, Name> kNames[] = {
        {"eventParameters", EventParameters},
        {"event", EventName},
        {"origin", OriginName},
        {"magnitude", MagnitudeName},
        {"description", Description},
        {"preferredOriginID", PreferredOriginId},
        {"preferredMagnitudeID", PreferredMagnitudeId},
        {"text", TextName},
        {"type", TypeName},
        {"time", TimeName},
        {"latitude", Latitude},
        {"longitude", Longitude},
        {"depth", Depth},
        {"value", ValueName},
        {"mag", Mag},
    };
    for (const auto& [text, name] : kNames)
        if (local == text) return name;
    return Other;
}

// The state of one document's reading, shared with expat's handlers.
class Reader {
  public:
    Reader(XML_Parser parser, Builder& b) : parser_(parser), b_(b) {}

    Findings findings;
    std::optional<EventParts> event;
    qint64 eventNumber = 0;
    bool rootSeen = false;
    bool refused = false;
    bool notQuakeMl = false;

    static void XMLCALL start(void* data, const char* name, const char** attributes) {
        static_cast<Reader*>(data)->startElement(name, attributes);
    }
    static void XMLCALL end(void* data, const char*) { static_cast<Reader*>(data)->endElement(); }
    static void XMLCALL characters(void* data, const char* s, int length) {
        Reader& r = *static_cast<Reader*>(data);
        if (r.target_ && r.depth_ == r.targetDepth_) r.text_.append(s, size_t(length));
    }
    // A DTD, an entity declared in one: the document is refused before anything is expanded.
    static void XMLCALL doctype(void* data, const char*, const char*, const char*, int) {
        static_cast<Reader*>(data)->refuse();
    }
    static void XMLCALL entity(void* data, const char*, int, const char*, int, const char*, const char*,
                               const char*, const char*) {
        static_cast<Reader*>(data)->refuse();
    }

  private:
    bool within(std::initializer_list<Name> names) const {
        if (path_.size() < names.size()) return false;
        size_t k = path_.size() - names.size();
        for (const Name n : names)
            if (path_[k++] != n) return false;
        return true;
    }
    void refuse() {
        refused = true;
        XML_StopParser(parser_, XML_FALSE);
    }
    void tick() {
        if ((++tokens_ & 4095) == 0 && !b_.progress(XML_GetCurrentByteIndex(parser_)))
            XML_StopParser(parser_, XML_FALSE);
    }
    static QString publicId(const char** attributes) {
        for (; *attributes; attributes += 2)
            if (std::strcmp(attributes[0], "publicID") == 0)
                return QString::fromUtf8(attributes[1]).trimmed();
        return {};
    }

    void startElement(const char* qualified, const char** attributes) {
        tick();
        ++depth_;
        if (target_) return; // inside a value read as text: its child elements are passed over
        if (!rootSeen) {
            rootSeen = true;
            if (std::strcmp(qualified, "http://quakeml.org/xmlns/quakeml/1.2\x01quakeml") != 0) {
                notQuakeMl = true;
                XML_StopParser(parser_, XML_FALSE);
                return;
            }
            path_.push_back(Other);
            return;
        }
        path_.push_back(nameOf(qualified));
        if (within({EventParameters, EventName})) {
            event.emplace();
            ++eventNumber;
        } else if (!event) {
            return;
        } else if (within({EventName, OriginName})) {
            event->origins.push_back({publicId(attributes), {}, {}, {}, {}});
        } else if (within({EventName, MagnitudeName})) {
            event->magnitudes.push_back({publicId(attributes), {}, {}});
        } else if (within({EventName, Description})) {
            descriptionText_.clear();
            descriptionType_.clear();
        } else {
            // The values wanted are leaves: their text is read, and that closes them.
            QString* target = nullptr;
            if (within({EventName, PreferredOriginId}))
                target = &event->preferredOrigin;
            else if (within({EventName, PreferredMagnitudeId}))
                target = &event->preferredMagnitude;
            else if (within({EventName, Description, TextName}))
                target = &descriptionText_;
            else if (within({EventName, Description, TypeName}))
                target = &descriptionType_;
            else if (within({EventName, TypeName}))
                target = &event->type;
            else if (!event->origins.empty() && within({EventName, OriginName, TimeName, ValueName}))
                target = &event->origins.back().time;
            else if (!event->origins.empty() && within({EventName, OriginName, Latitude, ValueName}))
                target = &event->origins.back().lat;
            else if (!event->origins.empty() && within({EventName, OriginName, Longitude, ValueName}))
                target = &event->origins.back().lon;
            else if (!event->origins.empty() && within({EventName, OriginName, Depth, ValueName}))
                target = &event->origins.back().depth;
            else if (!event->magnitudes.empty() && within({EventName, MagnitudeName, Mag, ValueName}))
                target = &event->magnitudes.back().value;
            else if (!event->magnitudes.empty() && within({EventName, MagnitudeName, TypeName}))
                target = &event->magnitudes.back().type;
            if (target) {
                target_ = target;
                targetDepth_ = depth_;
                text_.clear();
            }
        }
    }

    void endElement() {
        tick();
        const int depth = depth_--;
        if (target_) {
            if (depth > targetDepth_) return;
            *target_ = QString::fromUtf8(text_.data(), qsizetype(text_.size())).trimmed();
            target_ = nullptr;
            path_.pop_back();
            return;
        }
        if (event && within({EventName, Description})) {
            const int rank = placeRank(descriptionType_.trimmed());
            if (rank < event->placeRank && !descriptionText_.isEmpty()) {
                event->place = descriptionText_;
                event->placeRank = rank;
            }
        }
        if (event && within({EventParameters, EventName})) {
            addEvent(*event, eventNumber, b_, findings);
            event.reset();
        }
        if (!path_.empty()) path_.pop_back();
    }

    XML_Parser parser_;
    Builder& b_;
    std::vector<Name> path_; // the elements open around the current one, as far as they matter
    int depth_ = 0;
    qint64 tokens_ = 0;
    QString* target_ = nullptr; // the value whose text is being read
    int targetDepth_ = 0;
    std::string text_;
    QString descriptionText_, descriptionType_;
};

} // namespace

void readQuakeMl(QByteArrayView bytes, Builder& b) {
    const XML_Parser parser = XML_ParserCreateNS(nullptr, kSeparator);
    if (!parser) return b.fail(Read::Status::Empty, QString::fromLocal8Bit(std::strerror(ENOMEM)));
    Reader reader(parser, b);
    XML_SetUserData(parser, &reader);
    XML_SetElementHandler(parser, Reader::start, Reader::end);
    XML_SetCharacterDataHandler(parser, Reader::characters);
    XML_SetStartDoctypeDeclHandler(parser, Reader::doctype);
    XML_SetEntityDeclHandler(parser, Reader::entity);
    XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
    // Fed in blocks: expat copies what it is given into a buffer of its own.
    constexpr qsizetype kBlock = 1 << 20;
    bool ok = true;
    for (qsizetype at = 0; ok && at <= bytes.size(); at += kBlock) {
        const qsizetype n = std::min(kBlock, bytes.size() - at);
        ok = XML_Parse(parser, bytes.data() + at, int(n), at + n >= bytes.size()) == XML_STATUS_OK;
        if (at + n >= bytes.size()) break;
    }
    const XML_Error error = XML_GetErrorCode(parser);
    const qint64 line = qint64(XML_GetCurrentLineNumber(parser));
    const QString why = QString::fromUtf8(XML_ErrorString(error));
    XML_ParserFree(parser);

    if (reader.refused) {
        return b.fail(Read::Status::Refused, Text::tr("This XML document declares a DTD or entities; it is "
                                                      "refused without reading it."));
    }
    if (b.cancelled()) return;
    if (reader.notQuakeMl) {
        return b.fail(Read::Status::NotACatalogue,
                      Text::tr("This XML document is not QuakeML 1.2 (its root is not quakeml "
                               "in the namespace http://quakeml.org/xmlns/quakeml/1.2)."));
    }
    const Findings& findings = reader.findings;
    if (findings.noPreferredOrigin > 0)
        b.remark(Text::tr("%n event(s) name no preferred origin among their origins: their first origin "
                          "was taken.",
                          nullptr, int(std::min<qint64>(findings.noPreferredOrigin, INT_MAX))));
    if (b.depthDivisor == 1000 && findings.anyDepth && findings.allShallow && !findings.allBlasts)
        b.remark(Text::tr("Every depth is under 1 km: the file may give kilometres where QuakeML asks for "
                          "metres."));
    if (!ok) {
        // A document cut short or broken: what was read before stays, the event it broke
        // off in is skipped.
        if (reader.event) b.skip(reader.eventNumber);
        if (!reader.rootSeen) {
            return b.fail(Read::Status::NotACatalogue,
                          Text::tr("This XML document could not be read: %1 (line %2).").arg(why).arg(line));
        }
        b.remark(Text::tr("The XML document breaks off at line %1: %2.").arg(line).arg(why));
    }
}

} // namespace Catalogue::Detail
