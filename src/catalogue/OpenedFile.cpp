#include "catalogue/OpenedFile.h"

#include "list/ListLoader.h"
#include "list/Normalise.h"

namespace {

OpenedFile failed(OpenedFile opened, QString error) {
    opened.status = OpenedFile::Status::Failed;
    opened.error = std::move(error);
    return opened;
}

} // namespace

bool OpenedFile::isCatalogue(Catalogue::Format format) {
    using Catalogue::Format;
    return format != Format::Auto && format != Format::ListIe && format != Format::ListNn &&
           format != Format::Unknown;
}

OpenedFile OpenedFile::open(const QString& path, ListText::Pipes pipes,
                            const std::optional<ImportOptions>& convert) {
    OpenedFile opened;
    // A catalogue may be larger than a list: the bytes are read up to the catalogue's limit, and
    // the list's is applied once they are known to hold no catalogue.
    ListText raw = ListText::readBytes(path, pipes, Conversion::kLargest);
    if (raw.status != ListText::Status::Read) return failed(std::move(opened), raw.problem(path));
    opened.source = ListText::nameOf(path);
    opened.bytes = std::move(raw.bytes);

    if (convert) {
        if (const QString forced = Conversion::forcedListNotice(opened.bytes, convert->format, opened.source);
            !forced.isEmpty())
            opened.notices << forced;
        // The bytes are freed once read unless they hold a list, which is decoded below.
        opened.conversion = Conversion::convert(opened.bytes, *convert, opened.source, -1, {}, &opened.bytes);
        opened.format = opened.conversion.format;
        switch (opened.conversion.status) {
        case Conversion::Status::Failed:
        case Conversion::Status::Cancelled: {
            QString error = opened.conversion.error;
            return failed(std::move(opened), std::move(error));
        }
        case Conversion::Status::Converted:
            opened.status = Status::Converted;
            return opened;
        case Conversion::Status::OwnList:
            break;
        }
    } else {
        opened.format = Catalogue::detect(opened.bytes);
        if (isCatalogue(opened.format)) {
            opened.status = Status::Catalogue;
            return opened;
        }
    }

    ListText list;
    list.status = ListText::Status::TooLarge;
    if (opened.bytes.size() <= ListText::kLargest) list = ListText::decode(opened.bytes);
    if (list.status != ListText::Status::Read) return failed(std::move(opened), list.problem(path));
    if (const QString notice = list.notice(path); !notice.isEmpty()) opened.notices << notice;
    opened.text = std::move(list.text);
    opened.status = Status::List;
    return opened;
}

QString OpenedFile::takeList() {
    const ListShape shape =
        format == Catalogue::Format::ListNn ? ListShape::OnePerLine : ListShape::SideBySide;
    QString fault = listFault(asPasted(text), shape);
    if (fault.isEmpty()) conversion = Conversion::ownList(text, format);
    return fault;
}

OpenedFile::Events OpenedFile::openEvents(const QString& path, ListText::Pipes pipes,
                                          const ImportOptions& options) {
    Events events;
    ListText raw = ListText::readBytes(path, pipes, Conversion::kLargest);
    if (raw.status != ListText::Status::Read) {
        events.error = raw.problem(path);
        return events;
    }
    events.source = ListText::nameOf(path);
    QByteArray bytes = std::move(raw.bytes);
    if (const QString forced = Conversion::forcedListNotice(bytes, options.format, events.source);
        !forced.isEmpty())
        events.notices << forced;
    const Catalogue::Format format =
        options.format == Catalogue::Format::Auto ? Catalogue::detect(bytes) : options.format;
    if (isCatalogue(format)) {
        events.read = Catalogue::read(bytes, format, {}, options.depthUnit);
        if (events.read.status != Catalogue::Read::Status::Read)
            events.error = events.source + QStringLiteral(": ") + events.read.message;
        return events;
    }
    // A list: refused where its conversion refuses it (the filters and the depth unit are for
    // catalogues), else read as a load takes its fields.
    if (const Conversion refusal = Conversion::convert(bytes, options, events.source);
        refusal.status == Conversion::Status::Failed) {
        events.error = refusal.error;
        return events;
    }
    ListText list;
    list.status = ListText::Status::TooLarge;
    if (bytes.size() <= ListText::kLargest) list = ListText::decode(bytes);
    bytes = QByteArray();
    if (list.status != ListText::Status::Read) {
        events.error = list.problem(path);
        return events;
    }
    if (const QString notice = list.notice(path); !notice.isEmpty()) events.notices << notice;
    const bool onePerLine = format == Catalogue::Format::ListNn;
    events.error = listFault(asPasted(list.text), onePerLine ? ListShape::OnePerLine : ListShape::SideBySide);
    if (events.error.isEmpty())
        events.read = Catalogue::readList(list.text,
                                          onePerLine ? Catalogue::Format::ListNn : Catalogue::Format::ListIe);
    return events;
}
