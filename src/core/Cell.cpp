#include "core/Cell.h"

#include <charconv>
#include <cmath>

namespace {

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}
bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

} // namespace

bool Cell::parseNumber(QStringView text, double& out) {
    qsizetype begin = 0, end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;

    // Check the shape by hand, then let from_chars (locale-free) do the conversion.
    std::string ascii;
    ascii.reserve(end - begin);
    qsizetype i = begin;
    if (i < end && (text[i] == u'+' || text[i] == u'-')) {
        if (text[i] == u'-') ascii += '-';
        ++i;
    }
    int mantissaDigits = 0;
    for (; i < end && isDigit(text[i]); ++i, ++mantissaDigits)
        ascii += char(text[i].unicode());
    if (i < end && text[i] == u'.') {
        ascii += '.';
        for (++i; i < end && isDigit(text[i]); ++i, ++mantissaDigits)
            ascii += char(text[i].unicode());
    }
    if (mantissaDigits == 0) return false;
    if (i < end && (text[i] == u'e' || text[i] == u'E')) {
        ascii += 'e';
        ++i;
        if (i < end && (text[i] == u'+' || text[i] == u'-')) ascii += char(text[i++].unicode());
        int exponentDigits = 0;
        for (; i < end && isDigit(text[i]); ++i, ++exponentDigits)
            ascii += char(text[i].unicode());
        if (exponentDigits == 0) return false;
    }
    if (i != end) return false;

    double value = 0;
    const auto [ptr, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (ec != std::errc() || ptr != ascii.data() + ascii.size()) return false; // overflow included
    out = value;
    return true;
}

// A copy owns its text: it must not depend on the table the original reads.
Cell::Cell(const Cell& other)
    : kind_(other.kind_), number_(other.number_),
      text_(other.inPlace_ ? QString(other.text_.constData(), other.text_.size()) : other.text_) {}

Cell& Cell::operator=(const Cell& other) {
    if (this != &other) *this = Cell(other);
    return *this;
}

double Cell::toNumber() const {
    switch (kind_) {
    case Kind::Unset:
        return 0;
    case Kind::Number:
        return number_;
    case Kind::Text:
        break;
    }
    double value = 0;
    if (!parseNumber(text_, value)) throw StepError("not a number");
    return value;
}

QString Cell::toText() const {
    switch (kind_) {
    case Kind::Unset:
        return {};
    case Kind::Number:
        return QString::number(number_, 'g', 15);
    case Kind::Text:
        break;
    }
    // A text read in place is handed out as a copy: the caller may keep it beyond the table.
    return inPlace_ ? QString(text_.constData(), text_.size()) : text_;
}

void Cell::appendText(QString& out) const {
    switch (kind_) {
    case Kind::Unset:
        return;
    case Kind::Number:
        out += QString::number(number_, 'g', 15);
        return;
    case Kind::Text:
        out += text_;
        return;
    }
}

void appendNumberText(QString& out, double value) {
    if (!(value < 0)) out += u' ';
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15) {
        // Whole numbers, the footer's every number but in absurd lists, without a string of their own.
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, qint64(value)).ptr;
        out += QLatin1StringView(digits, end - digits);
    } else {
        out += QString::number(value, 'g', 15);
    }
}

QString numberText(double value) {
    QString text;
    appendNumberText(text, value);
    return text;
}
