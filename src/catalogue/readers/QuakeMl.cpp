// QuakeML 1.2: each event's publicID, its preferred origin (time, latitude, longitude, depth in
// metres) and preferred magnitude, and as the place the first description of the kinds services write, in
// this order: "region name", "Flinn-Engdahl region" (IRIS, the EMSC and the ISC), "nearest
// cities", "earthquake name", one without a type. Elements are matched by namespace and local
// name. A document with a DTD is refused as a whole, before any of its entities could be
// expanded. The document is parsed by expat, fed a block at a time, so that only the current
// event is held: expat reads UTF-8 on the bytes, where QXmlStreamReader decoded every character
// to UTF-16 first and took six times as long. expat knows UTF-8, UTF-16, ISO-8859-1 and US-ASCII
// alone: a document whose declaration names another encoding (Shift_JIS, EUC-JP, windows-1252)
// is decoded by Qt, block by block, into UTF-8 that expat is told to read as such.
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
    QString id; // the event's publicID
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
    b.add(e, QStringView(parts.id), QStringView(parts.place),
          magnitude ? QStringView(magnitude->type) : QStringView(), entry);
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

    // With a source decoded for expat: how many of its bytes were handed over, for the progress,
    // which counts the source's bytes and not expat's; -1 when expat reads the source itself.
    qint64 sourceFed = -1;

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
        if ((++tokens_ & 4095) == 0 &&
            !b_.progress(sourceFed >= 0 ? sourceFed : qint64(XML_GetCurrentByteIndex(parser_))))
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
            event->id = publicId(attributes);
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

// The encoding an XML declaration at the start of `bytes` names, when it is one expat does not
// read itself; nullopt when there is none such (no declaration, none named, or one expat
// knows). A name that is no encoding name at all is left for expat to find wrong.
std::optional<QByteArray> foreignEncoding(QByteArrayView bytes) {
    // A declaration is short: this bound keeps a document of spaces from being searched whole.
    const QByteArrayView head = bytes.first(std::min<qsizetype>(bytes.size(), 1024));
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    if (!head.startsWith("<?xml") || head.size() < 6 || !space(head[5])) return std::nullopt;
    const qsizetype close = head.indexOf("?>");
    if (close < 0) return std::nullopt;
    const QByteArrayView declaration = head.first(close);
    qsizetype at = declaration.indexOf("encoding");
    if (at < 0) return std::nullopt;
    at += 8;
    const auto skipSpaces = [&] {
        while (at < declaration.size() && space(declaration[at]))
            ++at;
    };
    skipSpaces();
    if (at >= declaration.size() || declaration[at] != '=') return std::nullopt;
    ++at;
    skipSpaces();
    if (at >= declaration.size() || (declaration[at] != '"' && declaration[at] != '\'')) return std::nullopt;
    const char quote = declaration[at++];
    const qsizetype end = declaration.indexOf(quote, at);
    if (end < 0) return std::nullopt;
    const QByteArrayView name = declaration.sliced(at, end - at);
    // EncName: a Latin letter, then letters, digits, '.', '_', '-'.
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (name.isEmpty() || !letter(name[0])) return std::nullopt;
    for (const char c : name)
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '.' && c != '_' && c != '-') return std::nullopt;
    for (const char* known : {"UTF-8", "UTF-16", "UTF-16BE", "UTF-16LE", "ISO-8859-1", "US-ASCII"})
        if (sameName(std::string_view(name.data(), size_t(name.size())), known)) return std::nullopt;
    return name.toByteArray();
}

// What is wrong with a broken document, in the program's words for the faults files show most;
// expat's own for the rare ones.
QString xmlFault(XML_Error error) {
    switch (error) {
    case XML_ERROR_NO_ELEMENTS:
        return Text::tr("it ends with its root element missing or not closed");
    case XML_ERROR_UNCLOSED_TOKEN:
        return Text::tr("a tag or other markup is cut off");
    case XML_ERROR_TAG_MISMATCH:
        return Text::tr("an end tag does not match the element it closes");
    case XML_ERROR_INVALID_TOKEN:
        return Text::tr("it is not well-formed: a character or markup is not allowed there");
    case XML_ERROR_UNDEFINED_ENTITY:
        return Text::tr("it refers to an entity that is not defined");
    case XML_ERROR_JUNK_AFTER_DOC_ELEMENT:
        return Text::tr("there is more after the end of its root element");
    default:
        return QString::fromUtf8(XML_ErrorString(error));
    }
}

} // namespace

void readQuakeMl(QByteArrayView bytes, Builder& b) {
    // A declared encoding expat does not read: Qt decodes it, keeping a character split between
    // two blocks, and turns bytes the encoding does not hold into U+0000, which expat refuses
    // where it stands.
    std::optional<QStringDecoder> decoder;
    if (const std::optional<QByteArray> encoding = foreignEncoding(bytes)) {
        decoder.emplace(encoding->constData(), QStringConverter::Flag::ConvertInvalidToNull);
        if (!decoder->isValid()) {
            return b.fail(Read::Status::NotACatalogue,
                          Text::tr("This XML document is in the encoding %1, which cannot be read.")
                              .arg(QString::fromLatin1(*encoding)));
        }
    }
    // An encoding given here overrides the one the declaration names.
    const XML_Parser parser = XML_ParserCreateNS(decoder ? "UTF-8" : nullptr, kSeparator);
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
        const bool last = at + n >= bytes.size();
        if (decoder) {
            // Up to three bytes of UTF-8 a UTF-16 unit: a block's text stays within int.
            const QByteArray utf8 = QString(decoder->decode(bytes.sliced(at, n))).toUtf8();
            reader.sourceFed = at + n;
            ok = XML_Parse(parser, utf8.constData(), int(utf8.size()), last) == XML_STATUS_OK;
        } else {
            ok = XML_Parse(parser, bytes.data() + at, int(n), last) == XML_STATUS_OK;
        }
        if (last) break;
    }
    const XML_Error error = XML_GetErrorCode(parser);
    // expat counts columns from 0, in bytes of UTF-8.
    const qint64 line = qint64(XML_GetCurrentLineNumber(parser));
    const qint64 column = qint64(XML_GetCurrentColumnNumber(parser)) + 1;
    const QString why = xmlFault(error);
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
                          Text::tr("This XML document could not be read: %1 (line %2, column %3).")
                              .arg(why)
                              .arg(line)
                              .arg(column));
        }
        b.remark(Text::tr("The XML document breaks off at line %1, column %2: %3.")
                     .arg(line)
                     .arg(column)
                     .arg(why));
    }
}

} // namespace Catalogue::Detail
