#include "overlay/Mechanism.h"

#include "overlay/SymmetricEigen.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

using Vector = std::array<double, 3>; // north, east, down
using Matrix = Mechanism::Matrix;

constexpr double kDegree = std::numbers::pi / 180;

double dot(const Vector& a, const Vector& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

Vector scaled(const Vector& a, double k) {
    return {a[0] * k, a[1] * k, a[2] * k};
}

Vector sum(const Vector& a, const Vector& b) {
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}

// k (a b^T + b a^T)
Matrix symmetricProduct(const Vector& a, const Vector& b, double k) {
    Matrix m{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m[i][j] = k * (a[i] * b[j] + b[i] * a[j]);
    return m;
}

double trace(const Matrix& m) {
    return m[0][0] + m[1][1] + m[2][2];
}

// An angle in 0 .. 360.
double turned(double degrees) {
    double d = std::fmod(degrees, 360.0);
    if (d < 0) d += 360;
    return d >= 360 ? 0 : d;
}

// An angle in -180 .. 180 (180 rather than -180).
double signedAngle(double degrees) {
    const double d = turned(degrees);
    return d > 180 ? d - 360 : d;
}

// The plane's unit normal (pointing up, out of the footwall into the hanging wall) and the unit
// slip of the hanging wall, in north, east, down.
std::pair<Vector, Vector> normalAndSlip(const Mechanism::NodalPlane& plane) {
    const double phi = plane.strike * kDegree, delta = plane.dip * kDegree, lambda = plane.rake * kDegree;
    const Vector normal{-std::sin(delta) * std::sin(phi), std::sin(delta) * std::cos(phi), -std::cos(delta)};
    const Vector strike{std::cos(phi), std::sin(phi), 0};
    const Vector upDip{std::cos(delta) * std::sin(phi), -std::cos(delta) * std::cos(phi), -std::sin(delta)};
    return {normal, sum(scaled(strike, std::cos(lambda)), scaled(upDip, std::sin(lambda)))};
}

// The plane whose normal and slip are given (unit vectors at right angles).
Mechanism::NodalPlane planeOf(Vector normal, Vector slip) {
    if (normal[2] > 0) { // the normal points up, into the hanging wall
        normal = scaled(normal, -1);
        slip = scaled(slip, -1);
    }
    const double cosDip = std::clamp(-normal[2], -1.0, 1.0);
    const double sinDip = std::sqrt(std::max(0.0, 1 - cosDip * cosDip));
    if (sinDip < 1e-9) { // horizontal: the strike is free; take the slip's direction, rake 0
        return {turned(std::atan2(slip[1], slip[0]) / kDegree), 0, 0};
    }
    const double phi = std::atan2(-normal[0], normal[1]);
    const Vector strike{std::cos(phi), std::sin(phi), 0};
    const Vector upDip{cosDip * std::sin(phi), -cosDip * std::cos(phi), -sinDip};
    const double rake = std::atan2(dot(slip, upDip), dot(slip, strike));
    return {turned(phi / kDegree), std::acos(cosDip) / kDegree, signedAngle(rake / kDegree)};
}

Mechanism::Axis axisOf(double value, Vector v) {
    if (v[2] < 0) v = scaled(v, -1); // plunging downwards
    const double horizontal = std::hypot(v[0], v[1]);
    const double azimuth = horizontal < 1e-12 ? 0 : turned(std::atan2(v[1], v[0]) / kDegree);
    return {value, azimuth, std::atan2(v[2], horizontal) / kDegree};
}

} // namespace

Mechanism Mechanism::fromPlane(const NodalPlane& plane, double m0) {
    const auto [normal, slip] = normalAndSlip(plane);
    Mechanism m;
    m.m_ = symmetricProduct(normal, slip, m0);
    m.given_ = NodalPlane{turned(plane.strike), plane.dip, signedAngle(plane.rake)};
    return m;
}

Mechanism Mechanism::fromPlaneAndMagnitude(const NodalPlane& plane, double mw) {
    return fromPlane(plane, std::pow(10.0, 1.5 * mw + 9.1));
}

Mechanism Mechanism::fromTensor(const Tensor& t) {
    return fromMatrix({{{t.mtt, -t.mtp, t.mrt}, {-t.mtp, t.mpp, -t.mrp}, {t.mrt, -t.mrp, t.mrr}}});
}

Mechanism Mechanism::fromTensor(const Tensor& mantissas, int exponent) {
    const double k = std::pow(10.0, exponent - 7); // dyne·cm to N·m
    const Tensor& t = mantissas;
    return fromTensor(Tensor{t.mrr * k, t.mtt * k, t.mpp * k, t.mrt * k, t.mrp * k, t.mtp * k});
}

Mechanism Mechanism::fromMatrix(const Matrix& northEastDown) {
    Mechanism m;
    m.m_ = northEastDown;
    return m;
}

bool Mechanism::isValid() const {
    double largest = 0;
    for (const auto& row : m_)
        for (double x : row) {
            if (!std::isfinite(x)) return false;
            largest = std::max(largest, std::abs(x));
        }
    return largest > 0 && std::isfinite(scalarMoment());
}

Mechanism::Tensor Mechanism::tensor() const {
    return {m_[2][2], m_[0][0], m_[1][1], m_[0][2], -m_[1][2], -m_[0][1]};
}

Mechanism::Axes Mechanism::axes() const {
    const SymmetricEigen e(m_);
    return {axisOf(e.values[0], e.vectors[0]), axisOf(e.values[1], e.vectors[1]),
            axisOf(e.values[2], e.vectors[2])};
}

std::optional<std::pair<Mechanism::NodalPlane, Mechanism::NodalPlane>> Mechanism::nodalPlanes() const {
    if (!isValid()) return std::nullopt;
    const SymmetricEigen e(m_);
    const double largest = std::max(std::abs(e.values[0]), std::abs(e.values[2]));
    if (e.values[0] - e.values[2] <= 1e-9 * largest) return std::nullopt;
    const Vector& t = e.vectors[0];
    const Vector& p = e.vectors[2];
    const double r = 1 / std::sqrt(2.0);
    const Vector a = scaled(sum(t, p), r);
    const Vector b = scaled(sum(t, scaled(p, -1)), r);
    const NodalPlane first = planeOf(a, b), second = planeOf(b, a);
    if (!given_) return std::pair{first, second};
    // The plane given first; of the two computed, the other is the one whose normal lies further
    // from the given plane's normal.
    const Vector given = normalAndSlip(*given_).first;
    const bool firstIsGiven = std::abs(dot(a, given)) >= std::abs(dot(b, given));
    return std::pair{*given_, firstIsGiven ? second : first};
}

double Mechanism::scalarMoment() const {
    const SymmetricEigen e(m_);
    return (e.values[0] - e.values[2]) / 2 + std::abs(trace(m_)) / 3;
}

double Mechanism::momentMagnitude() const {
    const double m0 = scalarMoment();
    if (!(m0 > 0) || !std::isfinite(m0)) return std::numeric_limits<double>::quiet_NaN();
    return 2.0 / 3.0 * (std::log10(m0) - 9.1);
}

Mechanism::Matrix Mechanism::isotropicPart() const {
    const double iso = trace(m_) / 3;
    return {{{iso, 0, 0}, {0, iso, 0}, {0, 0, iso}}};
}

Mechanism::Matrix Mechanism::doubleCouplePart() const {
    const SymmetricEigen e(m_);
    const double m0 = (e.values[0] - e.values[2]) / 2;
    Matrix m{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m[i][j] = m0 * (e.vectors[0][i] * e.vectors[0][j] - e.vectors[2][i] * e.vectors[2][j]);
    return m;
}

Mechanism::Matrix Mechanism::clvdPart() const {
    const Matrix iso = isotropicPart(), dc = doubleCouplePart();
    Matrix m{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m[i][j] = m_[i][j] - iso[i][j] - dc[i][j];
    return m;
}

double Mechanism::clvdRatio() const {
    const SymmetricEigen e(m_);
    const double iso = trace(m_) / 3;
    const double largest = std::max(std::abs(e.values[0] - iso), std::abs(e.values[2] - iso));
    return largest > 0 ? -(e.values[1] - iso) / largest : 0;
}

double Mechanism::isotropicRatio() const {
    const double m0 = scalarMoment();
    return m0 > 0 ? trace(m_) / 3 / m0 : 0;
}

double Mechanism::polarity(double azimuth, double takeoff) const {
    const double m0 = scalarMoment();
    if (!(m0 > 0) || !std::isfinite(m0)) return 0;
    const double az = azimuth * kDegree, i = takeoff * kDegree;
    const Vector r{std::sin(i) * std::cos(az), std::sin(i) * std::sin(az), std::cos(i)};
    double f = 0;
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b)
            f += r[a] * m_[a][b] * r[b];
    return f / m0;
}

Mechanism Mechanism::inSectionFrame(double azimuth) const {
    const double a = azimuth * kDegree;
    // The new north, east and down in the old north, east, down.
    const Matrix rotation{{{0, 0, -1}, {std::cos(a), std::sin(a), 0}, {std::sin(a), -std::cos(a), 0}}};
    Matrix m{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double x = 0;
            for (int k = 0; k < 3; ++k)
                for (int l = 0; l < 3; ++l)
                    x += rotation[i][k] * m_[k][l] * rotation[j][l];
            m[i][j] = x;
        }
    return fromMatrix(m);
}
