// The mechanism readers' common ground: lines, numbers, detection, and what a read says.
#include "overlay/MechanismReaders.h"

#include <QLocale>
#include <QStringList>

#include <climits>

namespace Mechanisms {

namespace Detail {

std::vector<Line> linesOf(QByteArrayView bytes) {
    std::string_view rest(bytes.data(), std::size_t(bytes.size()));
    if (rest.substr(0, 3) == "\xEF\xBB\xBF") rest.remove_prefix(3);
    std::vector<Line> lines;
    qint64 number = 0;
    while (!rest.empty()) {
        const std::size_t end = rest.find_first_of("\r\n");
        ++number;
        if (end == std::string_view::npos) {
            lines.push_back({rest, number});
            break;
        }
        lines.push_back({rest.substr(0, end), number});
        const std::size_t next =
            rest[end] == '\r' && end + 1 < rest.size() && rest[end + 1] == '\n' ? end + 2 : end + 1;
        rest.remove_prefix(next);
    }
    return lines;
}

std::optional<std::vector<double>> numbers(std::string_view s, std::size_t count) {
    std::vector<double> values;
    values.reserve(count);
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
            ++i;
        if (i == s.size()) break;
        std::size_t end = i;
        while (end < s.size() && s[end] != ' ' && s[end] != '\t')
            ++end;
        const std::optional<double> value = number(s.substr(i, end - i));
        if (!value || values.size() == count) return std::nullopt;
        values.push_back(*value);
        i = end;
    }
    if (values.size() != count) return std::nullopt;
    return values;
}

Read Builder::finish(const QString& emptyMessage) && {
    if (read_.events.empty()) read_.message = emptyMessage;
    return std::move(read_);
}

} // namespace Detail

using namespace Detail;

QString formatName(Format format) {
    switch (format) {
    case Format::Auto:
        return QStringLiteral("auto");
    case Format::Ndk:
        return QStringLiteral("ndk");
    case Format::AkiRichards:
        return QStringLiteral("aki");
    case Format::MomentTensor:
        return QStringLiteral("tensor");
    case Format::Unknown:
        break;
    }
    return QString();
}

std::optional<Format> formatFromName(QStringView name) {
    for (Format f : {Format::Auto, Format::Ndk, Format::AkiRichards, Format::MomentTensor})
        if (name.compare(formatName(f), Qt::CaseInsensitive) == 0) return f;
    return std::nullopt;
}

QString formatTitle(Format format) {
    switch (format) {
    case Format::Ndk:
        return Text::tr("Global CMT NDK");
    case Format::AkiRichards:
        return Text::tr("strike, dip and rake (Aki & Richards)");
    case Format::MomentTensor:
        return Text::tr("moment tensor");
    case Format::Auto:
    case Format::Unknown:
        break;
    }
    return Text::tr("unknown format");
}

Format detect(QByteArrayView bytes) {
    const std::vector<Line> lines = linesOf(bytes);
    if (looksLikeNdk(lines)) return Format::Ndk;
    return textFormOf(lines);
}

Read read(QByteArrayView bytes, Format format) {
    if (format == Format::Auto) format = detect(bytes);
    switch (format) {
    case Format::Ndk:
        return readNdk(bytes);
    case Format::AkiRichards:
    case Format::MomentTensor:
        return readText(bytes, format);
    case Format::Auto:
    case Format::Unknown:
        break;
    }
    Read r;
    r.message = Text::tr("This is no file of focal mechanisms that eqmap reads: neither the Global CMT "
                         "project's NDK nor lines of \"lon lat depth strike dip rake magnitude\" or "
                         "\"lon lat depth mrr mtt mpp mrt mrp mtp exponent\".");
    return r;
}

QString notice(const Read& read) {
    const QLocale locale;
    QString text = Text::tr("%n focal mechanism(s) read (%1).", nullptr,
                            int(std::min<qint64>(read.events.size(), INT_MAX)))
                       .arg(formatTitle(read.format));
    if (read.skipped > 0) {
        QStringList lines;
        for (qint64 line : read.firstSkipped)
            lines.append(Text::tr("line %1").arg(locale.toString(line)));
        QString which = lines.join(QStringLiteral(", "));
        if (read.skipped > read.firstSkipped.size()) which += QStringLiteral(", …");
        text += QLatin1Char(' ') + Text::tr("%n entry(s) could not be read: %1.", nullptr,
                                            int(std::min<qint64>(read.skipped, INT_MAX)))
                                       .arg(which);
    }
    if (read.events.empty() && !read.message.isEmpty()) text += QLatin1Char(' ') + read.message;
    return text;
}

} // namespace Mechanisms
