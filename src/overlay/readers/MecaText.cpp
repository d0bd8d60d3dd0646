// The two text forms of focal mechanisms that GMT's meca reads and users keep, one event a line,
// fields separated by spaces, tabs or commas:
//   lon lat depth strike dip rake magnitude [lon lat] [name]                 (Aki & Richards, -Sa)
//   lon lat depth mrr mtt mpp mrt mrp mtp exponent [lon lat] [name]          (moment tensor, -Sm)
// Degrees east and north, depth in km; the tensor in up, south, east, its values in dyne·cm to be
// multiplied by 10^exponent; the optional lon lat is where the ball is to be drawn (0 0, as GMT
// writes for none, meaning at the event); the name is the rest of the line.
#include "overlay/MechanismReaders.h"

namespace Mechanisms::Detail {

namespace {

struct Token {
    std::string_view text;
    std::size_t offset; // in the line
};

bool isSeparator(char c) {
    return c == ' ' || c == '\t' || c == ',';
}

std::vector<Token> tokensOf(std::string_view line) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isSeparator(line[i]))
            ++i;
        if (i == line.size()) break;
        const std::size_t start = i;
        while (i < line.size() && !isSeparator(line[i]))
            ++i;
        tokens.push_back({line.substr(start, i - start), start});
    }
    return tokens;
}

// Comments, GMT's segment headers and empty lines hold no event.
bool holdsData(std::string_view line) {
    const std::string_view t = trimmed(line);
    return !t.empty() && t.front() != '#' && t.front() != '>';
}

// The leading tokens that read as numbers.
std::vector<double> leadingNumbers(const std::vector<Token>& tokens, std::size_t most) {
    std::vector<double> values;
    for (const Token& token : tokens) {
        if (values.size() == most) break;
        const std::optional<double> value = number(token.text);
        if (!value) break;
        values.push_back(*value);
    }
    return values;
}

bool inRange(double value, double low, double high) {
    return value >= low && value <= high;
}

bool isExponent(double value) {
    return value == std::floor(value) && std::abs(value) <= 99;
}

// The event of a data line in the form given, if it reads.
std::optional<Event> parseLine(std::string_view line, Format format) {
    if (line.size() > kLongestLine) return std::nullopt;
    const std::vector<Token> tokens = tokensOf(line);
    const std::size_t fields = format == Format::MomentTensor ? 10 : 7;
    const std::vector<double> v = leadingNumbers(tokens, fields + 2);
    if (v.size() < fields) return std::nullopt;
    Event e;
    e.lon = v[0];
    e.lat = v[1];
    e.depthKm = v[2];
    if (!inRange(e.lon, -180, 360) || !inRange(e.lat, -90, 90) || !inRange(e.depthKm, -10, 1000))
        return std::nullopt;
    if (format == Format::MomentTensor) {
        if (!isExponent(v[9])) return std::nullopt;
        e.mechanism = Mechanism::fromTensor({v[3], v[4], v[5], v[6], v[7], v[8]}, int(v[9]));
        e.magnitude = e.mechanism.momentMagnitude();
    } else {
        const Mechanism::NodalPlane plane{v[3], v[4], v[5]};
        e.magnitude = v[6];
        if (!inRange(plane.strike, -360, 360) || !inRange(plane.dip, 0, 90) ||
            !inRange(plane.rake, -360, 360) || !inRange(e.magnitude, -3, 12))
            return std::nullopt;
        e.mechanism = Mechanism::fromPlaneAndMagnitude(plane, e.magnitude);
    }
    if (!e.mechanism.isValid() || !inRange(e.magnitude, -3, 12)) return std::nullopt;
    std::size_t used = fields;
    if (v.size() >= fields + 2) {
        const double plotLon = v[fields], plotLat = v[fields + 1];
        if (!inRange(plotLon, -180, 360) || !inRange(plotLat, -90, 90)) return std::nullopt;
        if (plotLon != 0 || plotLat != 0) {
            e.plotLon = plotLon;
            e.plotLat = plotLat;
        }
        used += 2;
    }
    if (used < tokens.size()) {
        const std::string_view name = trimmed(line.substr(tokens[used].offset));
        e.name = QString::fromUtf8(name.data(), qsizetype(name.size()));
        if (e.name.size() > kLongestName) return std::nullopt;
    }
    return e;
}

} // namespace

Format textFormOf(const std::vector<Line>& lines) {
    int planes = 0, tensors = 0, looked = 0;
    for (const Line& line : lines) {
        if (!holdsData(line.text) || line.text.size() > kLongestLine) continue;
        if (++looked > 100) break;
        const std::vector<double> v = leadingNumbers(tokensOf(line.text), 12);
        if (v.size() >= 10 && isExponent(v[9]))
            ++tensors;
        else if (v.size() >= 7)
            ++planes;
    }
    if (planes == 0 && tensors == 0) return Format::Unknown;
    return tensors > planes ? Format::MomentTensor : Format::AkiRichards;
}

Read readText(QByteArrayView bytes, Format format) {
    Builder b(format);
    for (const Line& line : linesOf(bytes)) {
        if (!holdsData(line.text)) continue;
        b.entry();
        if (std::optional<Event> event = parseLine(line.text, format))
            b.add(std::move(*event));
        else
            b.skip(line.number);
    }
    return std::move(b).finish(
        format == Format::MomentTensor
            ? Text::tr("No line reads as \"lon lat depth mrr mtt mpp mrt mrp mtp exponent\".")
            : Text::tr("No line reads as \"lon lat depth strike dip rake magnitude\"."));
}

} // namespace Mechanisms::Detail
