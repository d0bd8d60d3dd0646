#include "catalogue/Conversion.h"

#include "core/RecordTable.h"
#include "list/Normalise.h"

bool ImportOptions::filters() const {
    const Catalogue::Filter& f = filter;
    return f.map || f.box || f.minMag || f.from || f.to || f.minDepth || f.maxDepth;
}

Conversion Conversion::convert(const Catalogue::Read& read, const ImportOptions& options, qint64 limit) {
    Conversion result;
    result.format = read.format;
    const Catalogue::Selection selection = Catalogue::select(read, options.filter, options.zone, limit);
    result.list = Catalogue::write(read, selection, options.zone);
    result.records = qint64(selection.indices.size());
    result.notice = Catalogue::notice(read, selection, options.zone);
    result.status = Status::Converted;
    return result;
}

Conversion Conversion::convert(QByteArrayView bytes, const ImportOptions& options, const QString& source,
                               qint64 limit, const std::function<bool(qint64, qint64)>& progress,
                               QByteArray* release) {
    using Catalogue::Format;
    Conversion result;
    const Format format = options.format == Format::Auto ? Catalogue::detect(bytes) : options.format;
    result.format = format;
    if (format == Format::ListIe || format == Format::ListNn || format == Format::Unknown) {
        if (options.filters()) {
            result.error = tr("%1 is not a catalogue (it is %2): the filters apply to catalogues only.")
                               .arg(source, Catalogue::formatTitle(format));
            return result;
        }
        if (options.depthUnit != Catalogue::DepthUnit::AsStated) {
            result.error = tr("%1 is not a catalogue (it is %2): the depth unit applies to catalogues only.")
                               .arg(source, Catalogue::formatTitle(format));
            return result;
        }
        result.status = Status::OwnList;
        return result;
    }
    const Catalogue::Read read = Catalogue::read(bytes, format, progress, options.depthUnit);
    if (release) *release = QByteArray(); // the read holds what it needs of them
    switch (read.status) {
    case Catalogue::Read::Status::Read:
        break;
    case Catalogue::Read::Status::Cancelled:
        result.status = Status::Cancelled;
        return result;
    case Catalogue::Read::Status::Empty:
    case Catalogue::Read::Status::Refused:
    case Catalogue::Read::Status::NotACatalogue:
        result.error = source + QStringLiteral(": ") + read.message;
        return result;
    }
    return convert(read, options, limit);
}

Conversion Conversion::ownList(QStringView text, Catalogue::Format format) {
    Conversion result;
    result.status = Status::OwnList;
    result.format = format;
    const QString pasted = asPasted(text);
    const QString fields =
        format == Catalogue::Format::ListNn ? normaliseOnePerLine(pasted) : normaliseSideBySide(pasted);
    QStringList lines = fields.split(QLatin1String("\r\n"));
    while (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    for (qsizetype at = 0; at < lines.size(); at += RecordTable::kLastField) {
        result.list += lines.mid(at, RecordTable::kLastField).join(u' ').toUtf8();
        result.list += '\n';
        ++result.records;
    }
    return result;
}

QString Conversion::forcedListNotice(QByteArrayView bytes, Catalogue::Format format, const QString& source) {
    using Catalogue::Format;
    if (format != Format::ListIe && format != Format::ListNn) return {};
    const Format found = Catalogue::detect(bytes);
    if (found == Format::Unknown || found == Format::ListIe || found == Format::ListNn) return {};
    return tr("%1 looks like %2, but --format %3 reads it as the viewer's own list, unconverted.")
        .arg(source, Catalogue::formatTitle(found), Catalogue::formatName(format));
}
