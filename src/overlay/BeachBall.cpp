#include "overlay/BeachBall.h"

#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <unordered_map>

namespace {

constexpr double kDegree = std::numbers::pi / 180;

// The lattice the zero contour is traced on: azimuths all round in steps of 3°, take-off angles
// from 0 (the centre) to 90 (the rim) in steps of 3°. Each crossing of the contour with a side of
// a cell is then found on the exact radiation, so the contour is right at the crossings and a
// cell's chord strays less than a two-thousandth of the radius between them (a twentieth of a
// pixel on a ball of 100 pixels); a lobe narrower than a cell may be missed.
constexpr int kAzimuths = 120;
constexpr int kTakeoffs = 30; // intervals: rows 0 .. kTakeoffs
constexpr double kAzimuthStep = 360.0 / kAzimuths;
constexpr double kTakeoffStep = 90.0 / kTakeoffs;

// The sines and cosines of the lattice's azimuths and take-off angles, worked out once.
struct Lattice {
    std::array<double, kAzimuths> sinAz{}, cosAz{};
    std::array<double, kTakeoffs + 1> sinI{}, cosI{};
    Lattice() {
        for (int j = 0; j < kAzimuths; ++j) {
            sinAz[std::size_t(j)] = std::sin(j * kAzimuthStep * kDegree);
            cosAz[std::size_t(j)] = std::cos(j * kAzimuthStep * kDegree);
        }
        for (int k = 0; k <= kTakeoffs; ++k) {
            sinI[std::size_t(k)] = std::sin(k * kTakeoffStep * kDegree);
            cosI[std::size_t(k)] = std::cos(k * kTakeoffStep * kDegree);
        }
    }
};

const Lattice& lattice() {
    static const Lattice l;
    return l;
}

// r·M·r of a ray, M scaled to its largest element, r = (sin i cos az, sin i sin az, cos i) in
// north, east, down: Mdd cos² i + 2 sin i cos i P(az) + sin² i H(az), with P the vertical
// coupling at the azimuth and H the horizontal quadratic form.
class Radiation {
  public:
    explicit Radiation(const Mechanism::Matrix& m) {
        double largest = 0;
        for (const auto& row : m)
            for (double x : row)
                largest = std::max(largest, std::abs(x));
        const double k = largest > 0 ? 1 / largest : 0;
        nn_ = m[0][0] * k, ee_ = m[1][1] * k, dd_ = m[2][2] * k;
        ne_ = m[0][1] * k, nd_ = m[0][2] * k, ed_ = m[1][2] * k;
    }
    double vertical(double sinAz, double cosAz) const { return nd_ * cosAz + ed_ * sinAz; }
    double horizontal(double sinAz, double cosAz) const {
        return nn_ * cosAz * cosAz + 2 * ne_ * sinAz * cosAz + ee_ * sinAz * sinAz;
    }
    double value(double sinI, double cosI, double vertical, double horizontal) const {
        return dd_ * cosI * cosI + 2 * sinI * cosI * vertical + sinI * sinI * horizontal;
    }
    double operator()(double azimuth, double takeoff) const {
        const double az = azimuth * kDegree, i = takeoff * kDegree;
        const double sinAz = std::sin(az), cosAz = std::cos(az);
        return value(std::sin(i), std::cos(i), vertical(sinAz, cosAz), horizontal(sinAz, cosAz));
    }

  private:
    double nn_ = 0, ee_ = 0, dd_ = 0, ne_ = 0, nd_ = 0, ed_ = 0;
};

// A node counts as compressional where the radiation is clearly positive: along a nodal plane
// that falls on the lattice, rounding leaves values of either sign near 0, and they all count as
// dilatational so that no sliver of zero width is traced.
constexpr double kPositive = 1e-9;

// A tensor is taken for a double couple when its CLVD and isotropic parts are each under this
// share of it: within what a catalogue's three decimals leave of a pure one.
constexpr double kDoubleCouple = 0.005;

QPointF diskPoint(double azimuth, double takeoff) {
    const double rho = std::numbers::sqrt2 * std::sin(takeoff * kDegree / 2);
    return {rho * std::sin(azimuth * kDegree), -rho * std::cos(azimuth * kDegree)};
}

// The parameter t in 0 .. 1 where f(t) stops counting as compressional between f(0) and f(1),
// which lie either side: regula falsi (the Illinois variant) on g = f - kPositive, which is
// strictly positive at one end of the bracket and not at the other, to a millionth of the cell.
template <class F> double crossing(const F& f, bool compressionalAtStart) {
    const auto g = [&](double t) { return f(t) - kPositive; };
    // t0 is the compressional end (g > 0), t1 the other (g <= 0).
    double t0 = compressionalAtStart ? 0 : 1, t1 = 1 - t0;
    double g0 = g(t0), g1 = g(t1);
    if (!(g0 > 0) || !(g1 <= 0)) return 0.5; // the ends disagree with the nodes: a cell's middle
    int kept = 0;                            // which end the last step kept: +1 t0, -1 t1
    for (int k = 0; k < 12 && std::abs(t1 - t0) > 1e-6; ++k) {
        const double t = std::clamp(t1 - g1 * (t1 - t0) / (g1 - g0), std::min(t0, t1), std::max(t0, t1));
        const double gt = g(t);
        if (gt > 0) {
            t0 = t;
            g0 = gt;
            if (kept == -1) g1 /= 2;
            kept = -1;
        } else {
            t1 = t;
            g1 = gt;
            if (kept == 1) g0 /= 2;
            kept = 1;
        }
    }
    return std::abs(g0) < std::abs(g1) ? t0 : t1;
}

// The compressional region of r·M·r over the lower hemisphere, traced by marching squares on the
// lattice of azimuth (across, periodic) and take-off (up), with a row of dilatational nodes just
// below the centre's row and just past the rim's, so that every contour closes: along the rim
// where the rim is compressional, and through the centre (where a row of nodes meets in one point)
// where the centre is.
std::vector<QPolygonF> compressionalRings(const Mechanism::Matrix& m) {
    const Radiation f(m);
    const Lattice& l = lattice();
    std::array<double, kAzimuths> vertical{}, horizontal{};
    for (std::size_t j = 0; j < kAzimuths; ++j) {
        vertical[j] = f.vertical(l.sinAz[j], l.cosAz[j]);
        horizontal[j] = f.horizontal(l.sinAz[j], l.cosAz[j]);
    }
    // Node values, rows 0 .. kTakeoffs; rows -1 and kTakeoffs + 1 are dilatational padding.
    std::vector<double> value;
    value.reserve(std::size_t(kTakeoffs + 1) * kAzimuths);
    for (std::size_t k = 0; k <= kTakeoffs; ++k)
        for (std::size_t j = 0; j < kAzimuths; ++j)
            value.push_back(f.value(l.sinI[k], l.cosI[k], vertical[j], horizontal[j]));
    // Which nodes are compressional, row k at k + 1 with the padding rows, and each row's first
    // node again at its end, so that a cell's corners need no wrapping.
    constexpr std::size_t kStride = kAzimuths + 1;
    std::vector<unsigned char> compressional(std::size_t(kTakeoffs + 3) * kStride, 0);
    for (std::size_t k = 0; k <= kTakeoffs; ++k) {
        for (std::size_t j = 0; j < kAzimuths; ++j)
            compressional[(k + 1) * kStride + j] = value[k * kAzimuths + j] > kPositive ? 1 : 0;
        compressional[(k + 1) * kStride + kAzimuths] = compressional[(k + 1) * kStride];
    }
    const auto positive = [&](int j, int k) {
        return compressional[std::size_t(k + 1) * kStride + std::size_t(j)] != 0;
    };

    // Edges: horizontal ones along a row, from node (j, k) to (j + 1, k), and vertical ones up a
    // column, from (j, k) to (j, k + 1), each with an id.
    const int rows = kTakeoffs + 3; // -1 .. kTakeoffs + 1
    const auto alongRow = [&](int j, int k) { return (k + 1) * kAzimuths + (j % kAzimuths); };
    const auto upColumn = [&](int j, int k) {
        return rows * kAzimuths + (k + 1) * kAzimuths + (j % kAzimuths);
    };
    // Where the contour crosses an edge, in the disk.
    const auto crossingPoint = [&](int id) -> QPointF {
        if (id < rows * kAzimuths) {
            const int k = id / kAzimuths - 1, j = id % kAzimuths;
            const double takeoff = k * kTakeoffStep, from = j * kAzimuthStep;
            const double sinI = l.sinI[std::size_t(k)], cosI = l.cosI[std::size_t(k)];
            const double t = crossing(
                [&](double s) {
                    const double az = (from + s * kAzimuthStep) * kDegree;
                    const double sinAz = std::sin(az), cosAz = std::cos(az);
                    return f.value(sinI, cosI, f.vertical(sinAz, cosAz), f.horizontal(sinAz, cosAz));
                },
                positive(j, k));
            return diskPoint(from + t * kAzimuthStep, takeoff);
        }
        const int rest = id - rows * kAzimuths;
        const int k = rest / kAzimuths - 1, j = rest % kAzimuths;
        const double azimuth = j * kAzimuthStep;
        if (k < 0) return {0, 0};                          // into the padding below the centre
        if (k >= kTakeoffs) return diskPoint(azimuth, 90); // past the rim
        const double from = k * kTakeoffStep;
        const double t = crossing(
            [&](double s) {
                const double i = (from + s * kTakeoffStep) * kDegree;
                return f.value(std::sin(i), std::cos(i), vertical[std::size_t(j)],
                               horizontal[std::size_t(j)]);
            },
            positive(j, k));
        return diskPoint(azimuth, from + t * kTakeoffStep);
    };

    // Each cell's pieces of contour, from an edge where the walk round the cell (anticlockwise in
    // azimuth across, take-off up) leaves the region to one where it enters it, which keeps the
    // region on the left. A saddle is split as the cell's centre says.
    std::unordered_map<int, int> next; // edge id -> the edge id the piece starting there ends at
    for (int k = -1; k <= kTakeoffs; ++k)
        for (int j = 0; j < kAzimuths; ++j) {
            const std::array<bool, 4> corner{positive(j, k), positive(j + 1, k), positive(j + 1, k + 1),
                                             positive(j, k + 1)};
            if (corner[0] == corner[1] && corner[1] == corner[2] && corner[2] == corner[3]) continue;
            const std::array<int, 4> edge{alongRow(j, k), upColumn(j + 1, k), alongRow(j, k + 1),
                                          upColumn(j, k)};
            std::array<int, 4> exits{}, entries{};
            std::array<int, 4> order{}; // the crossings in walking order: +1 exit, -1 entry
            int crossings = 0;
            for (int side = 0; side < 4; ++side) {
                const bool from = corner[std::size_t(side)], to = corner[std::size_t((side + 1) % 4)];
                if (from == to) continue;
                exits[std::size_t(crossings)] = from ? edge[std::size_t(side)] : -1;
                entries[std::size_t(crossings)] = from ? -1 : edge[std::size_t(side)];
                order[std::size_t(crossings)] = from ? 1 : -1;
                ++crossings;
            }
            if (crossings == 0) continue;
            if (crossings == 2) {
                const int exit = order[0] == 1 ? exits[0] : exits[1];
                const int entry = order[0] == 1 ? entries[1] : entries[0];
                next[exit] = entry;
                continue;
            }
            // A saddle: two exits and two entries, alternating. Where the centre is compressional
            // the region runs through it, and each exit joins the entry after it; else the
            // compressional corners are apart, and each exit joins the entry before it.
            const bool centre = f((j + 0.5) * kAzimuthStep, (k + 0.5) * kTakeoffStep) > kPositive;
            for (int c = 0; c < 4; ++c) {
                if (order[std::size_t(c)] != 1) continue;
                const int partner = centre ? (c + 1) % 4 : (c + 3) % 4;
                next[exits[std::size_t(c)]] = entries[std::size_t(partner)];
            }
        }

    // Chain the pieces into rings.
    std::vector<QPolygonF> rings;
    while (!next.empty()) {
        const int start = next.begin()->first;
        QPolygonF ring;
        int id = start;
        for (;;) {
            const QPointF p = crossingPoint(id); // each edge starts one piece: worked out once
            if (ring.isEmpty() || std::hypot(p.x() - ring.back().x(), p.y() - ring.back().y()) > 1e-9)
                ring.append(p);
            const auto link = next.find(id);
            if (link == next.end()) break; // cannot happen on a closed lattice; ends the ring all the same
            id = link->second;
            next.erase(link);
            if (id == start) break;
        }
        while (ring.size() > 1 &&
               std::hypot(ring.front().x() - ring.back().x(), ring.front().y() - ring.back().y()) < 1e-9)
            ring.removeLast();
        if (ring.size() < 3) continue;
        double area = 0;
        for (qsizetype i = 0; i < ring.size(); ++i) {
            const QPointF& a = ring[i];
            const QPointF& b = ring[(i + 1) % ring.size()];
            area += a.x() * b.y() - b.x() * a.y();
        }
        if (std::abs(area) < 1e-12) continue; // the centre's row alone: a ring of no area
        ring.append(ring.front());
        rings.push_back(std::move(ring));
    }
    return rings;
}

// A nodal plane's trace across the lower hemisphere: the directions in the plane from the strike
// through the down-dip direction to the opposite of the strike.
QPolygonF greatCircle(const Mechanism::NodalPlane& plane) {
    const double phi = plane.strike * kDegree, delta = plane.dip * kDegree;
    const double strike[3] = {std::cos(phi), std::sin(phi), 0};
    const double downDip[3] = {-std::cos(delta) * std::sin(phi), std::cos(delta) * std::cos(phi),
                               std::sin(delta)};
    QPolygonF line;
    constexpr int kPoints = 91;
    for (int s = 0; s < kPoints; ++s) {
        const double t = std::numbers::pi * s / (kPoints - 1);
        double v[3];
        for (int a = 0; a < 3; ++a)
            v[a] = std::cos(t) * strike[a] + std::sin(t) * downDip[a];
        const double takeoff = std::acos(std::clamp(v[2], -1.0, 1.0)) / kDegree;
        const double azimuth = std::atan2(v[1], v[0]) / kDegree;
        line.append(diskPoint(azimuth, std::min(takeoff, 90.0)));
    }
    return line;
}

} // namespace

BeachBall BeachBall::lowerHemisphere(const Mechanism& mechanism) {
    BeachBall ball;
    if (!mechanism.isValid()) return ball;
    ball.compressional = compressionalRings(mechanism.matrix());
    // Nodal planes bound the region of a double couple only; a tensor with another part shows
    // its own boundary.
    const bool doubleCouple = std::abs(mechanism.clvdRatio()) < kDoubleCouple &&
                              std::abs(mechanism.isotropicRatio()) < kDoubleCouple;
    if (const auto planes = mechanism.nodalPlanes(); planes && doubleCouple) {
        ball.nodalLines.push_back(greatCircle(planes->first));
        ball.nodalLines.push_back(greatCircle(planes->second));
    }
    return ball;
}

BeachBall BeachBall::sectionView(const Mechanism& mechanism, double azimuth) {
    return lowerHemisphere(mechanism.inSectionFrame(azimuth));
}

QPointF BeachBall::rayPosition(double azimuth, double takeoff) {
    if (takeoff > 90) {
        azimuth += 180;
        takeoff = 180 - takeoff;
    }
    return diskPoint(azimuth, takeoff);
}

void paintBeachBall(QPainter& painter, const BeachBall& ball, QPointF centre, double radius,
                    const BeachBallStyle& style) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(style.dilatational);
    painter.drawEllipse(centre, radius, radius);
    const QTransform toPixels = QTransform::fromTranslate(centre.x(), centre.y()).scale(radius, radius);
    QPainterPath region;
    region.setFillRule(Qt::OddEvenFill);
    for (const QPolygonF& ring : ball.compressional)
        region.addPolygon(toPixels.map(ring));
    painter.setBrush(style.compressional);
    painter.drawPath(region);
    painter.setBrush(Qt::NoBrush);
    if (style.nodal.style() != Qt::NoPen) {
        painter.setPen(style.nodal);
        for (const QPolygonF& line : ball.nodalLines)
            painter.drawPolyline(toPixels.map(line));
    }
    painter.setPen(style.outline);
    painter.drawEllipse(centre, radius, radius);
    painter.restore();
}
