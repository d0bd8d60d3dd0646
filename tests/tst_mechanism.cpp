// Focal mechanisms and their beach balls: first motions worked by hand (each row's name says
// why), checked as radiation values and as pixels of a painted ball; nodal planes and axes against
// the Global CMT catalogue's own; the side view of a cross-section; traced regions against the
// radiation for tensors of every kind.
#include "overlay/BeachBall.h"
#include "overlay/Mechanism.h"

#include <QImage>
#include <QRandomGenerator>
#include <QTest>

#include <cmath>
#include <numbers>

Q_DECLARE_METATYPE(Mechanism)

namespace {

using Plane = Mechanism::NodalPlane;

Mechanism plane(double strike, double dip, double rake) {
    return Mechanism::fromPlane({strike, dip, rake});
}

Mechanism tensor(double mrr, double mtt, double mpp, double mrt, double mrp, double mtp, int exponent) {
    return Mechanism::fromTensor({mrr, mtt, mpp, mrt, mrp, mtp}, exponent);
}

double angleApart(double a, double b) {
    const double d = std::fmod(std::abs(a - b), 360.0);
    return std::min(d, 360 - d);
}

// Two descriptions of one plane: the same angles, or for a vertical plane the strike turned
// half round with the rake's sign changed.
bool samePlane(const Plane& a, const Plane& b, double tolerance) {
    if (std::abs(a.dip - b.dip) > tolerance) return false;
    if (angleApart(a.strike, b.strike) <= tolerance && angleApart(a.rake, b.rake) <= tolerance) return true;
    return a.dip > 90 - tolerance && angleApart(a.strike + 180, b.strike) <= tolerance &&
           angleApart(-a.rake, b.rake) <= tolerance;
}

// Two descriptions of one axis: a horizontal axis points either way, a vertical one anywhere.
bool sameAxis(const Mechanism::Axis& a, double azimuth, double plunge, double tolerance) {
    if (std::abs(a.plunge - plunge) > tolerance) return false;
    if (plunge > 90 - tolerance) return true;
    if (angleApart(a.azimuth, azimuth) <= tolerance) return true;
    return plunge < tolerance && angleApart(a.azimuth + 180, azimuth) <= tolerance;
}

constexpr int kRadius = 100;
const QPointF kCentre(120, 120);

QImage painted(const BeachBall& ball) {
    QImage image(240, 240, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    BeachBallStyle style;
    style.nodal = Qt::NoPen;
    style.outline = QPen(Qt::black, 0.5);
    paintBeachBall(painter, ball, kCentre, kRadius, style);
    return image;
}

// Whether the pixel under a point of the unit disk is filled (dark), empty (light), or neither.
int fillAt(const QImage& image, QPointF disk) {
    const QPointF p = kCentre + disk * kRadius;
    const int grey = qGray(image.pixel(int(std::floor(p.x())), int(std::floor(p.y()))));
    return grey < 60 ? 1 : grey > 195 ? 0 : -1;
}

} // namespace

class TestMechanism : public QObject {
    Q_OBJECT
  private slots:
    void firstMotions_data() {
        QTest::addColumn<Mechanism>("mechanism");
        QTest::addColumn<double>("azimuth");
        QTest::addColumn<double>("takeoff");
        QTest::addColumn<double>("radiation");
        const Mechanism strikeSlip = plane(0, 90, 0);
        const Mechanism thrust = plane(180, 30, 90);
        const Mechanism normal = plane(0, 45, -90);
        const Mechanism explosion = tensor(1, 1, 1, 0, 0, 0, 23);
        const Mechanism explosiveStrikeSlip = tensor(1, 1, 1, 0, 0, -1.5, 23);
        QTest::newRow(
            "strike-slip striking north, left-lateral: the east block moves north, so a ray NE is pushed")
            << strikeSlip << 45.0 << 80.0 << 0.96985;
        QTest::newRow("strike-slip: the west block moves south, so a ray SW is pushed")
            << strikeSlip << 225.0 << 80.0 << 0.96985;
        QTest::newRow("strike-slip: a ray NW is pulled back, dilatation")
            << strikeSlip << 315.0 << 80.0 << -0.96985;
        QTest::newRow("strike-slip: SE at 45 deg take-off, dilatation 2 sin^2 i cos az sin az")
            << strikeSlip << 135.0 << 45.0 << -0.5;
        QTest::newRow("strike-slip: NE at 30 deg take-off, compression 2 sin^2 30 / 2")
            << strikeSlip << 45.0 << 30.0 << 0.25;
        QTest::newRow(
            "thrust dipping 30 W under Japan: straight down is near T (plunging 75 W), the centre filled")
            << thrust << 0.0 << 0.0 << 0.866025;
        QTest::newRow("thrust: W at 45 deg, into the hanging wall over the fault, compression")
            << thrust << 270.0 << 45.0 << 0.5;
        QTest::newRow("thrust: E at 80 deg, near P (plunging 15 E), dilatation")
            << thrust << 90.0 << 80.0 << -0.98481;
        QTest::newRow("thrust: E at 60 deg, dilatation") << thrust << 90.0 << 60.0 << -0.866025;
        QTest::newRow("thrust: upwards W at 135 deg radiates as its opposite, E at 45 deg: dilatation")
            << thrust << 270.0 << 135.0 << -0.5;
        QTest::newRow("normal fault dipping 45 E: straight down is P, the centre white")
            << normal << 0.0 << 0.0 << -1.0;
        QTest::newRow("normal fault: W at 80 deg, near T (horizontal E-W), compression")
            << normal << 270.0 << 80.0 << 0.93969;
        QTest::newRow("normal fault: E at 60 deg, sin^2 60 - cos^2 60, compression")
            << normal << 90.0 << 60.0 << 0.5;
        QTest::newRow("the thrust as a tensor, Mrp = -Med = +0.5: W at 45 deg, compression")
            << tensor(0.866025, 0, -0.866025, 0, 0.5, 0, 24) << 270.0 << 45.0 << 0.5;
        QTest::newRow("the strike-slip as a tensor, Mtp = -Mne = -1: NE, compression")
            << tensor(0, 0, 0, 0, 0, -1, 20) << 45.0 << 80.0 << 0.96985;
        QTest::newRow("an E-W thrust dipping 30 S as a tensor, Mrt = Mnd = -0.5: S at 45 deg, compression")
            << tensor(0.866025, -0.866025, 0, -0.5, 0, 0, 22) << 180.0 << 45.0 << 0.5;
        QTest::newRow("explosion, Mrr = Mtt = Mpp: down, compression") << explosion << 0.0 << 0.0 << 1.0;
        QTest::newRow("explosion: near the rim, compression") << explosion << 123.0 << 80.0 << 1.0;
        QTest::newRow("explosion: upwards, compression") << explosion << 10.0 << 170.0 << 1.0;
        QTest::newRow("explosion with a strike-slip part (Mtp = -1.5): the centre, 1 / M0 2.5")
            << explosiveStrikeSlip << 0.0 << 0.0 << 0.4;
        QTest::newRow(
            "explosion with a strike-slip part: SE near the rim the strike-slip's pull wins, dilatation")
            << explosiveStrikeSlip << 135.0 << 85.0 << -0.195442;
        QTest::newRow("explosion with a strike-slip part: NE near the rim, compression")
            << explosiveStrikeSlip << 45.0 << 85.0 << 0.995442;
        QTest::newRow("CLVD with P vertical: the centre -2 / 1.5, dilatation")
            << tensor(-2, 1, 1, 0, 0, 0, 23) << 0.0 << 0.0 << -1.333333;
        QTest::newRow("CLVD with P vertical: a ring of compression at the rim")
            << tensor(-2, 1, 1, 0, 0, 0, 23) << 77.0 << 80.0 << 0.60636;
        QTest::newRow("CLVD with T vertical: near the centre, (2 cos^2 10 - sin^2 10) / 1.5, compression")
            << tensor(2, -1, -1, 0, 0, 0, 23) << 200.0 << 10.0 << 1.273026;
        QTest::newRow("CLVD with T vertical: dilatation at the rim")
            << tensor(2, -1, -1, 0, 0, 0, 23) << 300.0 << 80.0 << -0.60636;
    }
    void firstMotions() {
        QFETCH(Mechanism, mechanism);
        QFETCH(double, azimuth);
        QFETCH(double, takeoff);
        QFETCH(double, radiation);
        QVERIFY(mechanism.isValid());
        const double value = mechanism.polarity(azimuth, takeoff);
        QVERIFY2(std::abs(value - radiation) < 1e-4, qPrintable(QString::number(value)));
    }

    // The same rays on a painted ball: filled where compressional, white where dilatational.
    void firstMotionsOnTheBall_data() { firstMotions_data(); }
    void firstMotionsOnTheBall() {
        QFETCH(Mechanism, mechanism);
        QFETCH(double, azimuth);
        QFETCH(double, takeoff);
        QFETCH(double, radiation);
        const QImage image = painted(BeachBall::lowerHemisphere(mechanism));
        QCOMPARE(fillAt(image, BeachBall::rayPosition(azimuth, takeoff)), radiation > 0 ? 1 : 0);
    }

    void rayPositions_data() {
        QTest::addColumn<double>("azimuth");
        QTest::addColumn<double>("takeoff");
        QTest::addColumn<QPointF>("disk");
        QTest::newRow("straight down: the centre") << 0.0 << 0.0 << QPointF(0, 0);
        QTest::newRow("east, horizontal: the right of the rim") << 90.0 << 90.0 << QPointF(1, 0);
        QTest::newRow("north, horizontal: the top of the rim") << 0.0 << 90.0 << QPointF(0, -1);
        QTest::newRow("south at 60 deg: sqrt 2 sin 30 below the centre")
            << 180.0 << 60.0 << QPointF(0, 0.707107);
        QTest::newRow("north upwards at 120 deg: as its opposite, south at 60 deg")
            << 0.0 << 120.0 << QPointF(0, 0.707107);
    }
    void rayPositions() {
        QFETCH(double, azimuth);
        QFETCH(double, takeoff);
        QFETCH(QPointF, disk);
        const QPointF p = BeachBall::rayPosition(azimuth, takeoff);
        QVERIFY2(std::hypot(p.x() - disk.x(), p.y() - disk.y()) < 1e-5,
                 qPrintable(QStringLiteral("%1 %2").arg(p.x()).arg(p.y())));
    }

    void planesAndAxes_data() {
        QTest::addColumn<Mechanism>("mechanism");
        QTest::addColumn<QList<double>>("planes"); // strike, dip, rake of both
        QTest::addColumn<bool>("givenFirst");
        QTest::addColumn<QList<double>>("axes"); // T azimuth, plunge, P azimuth, plunge
        QTest::addColumn<double>("magnitude");
        QTest::addColumn<double>("tolerance"); // degrees
        QTest::newRow(
            "El Salvador 2005, the Global CMT tensor: planes, axes and Mw as the catalogue gives them")
            << tensor(0.838, -0.005, -0.833, 1.050, -0.369, 0.044, 23)
            << QList<double>{133, 72, 66, 9, 29, 142} << false << QList<double>{12, 56, 241, 24} << 4.6786
            << 1.0;
        QTest::newRow("a Tohoku-like thrust's tensor, made from 203/10/88 of M0 5.31e29 dyne cm")
            << tensor(1.815, -0.300, -1.515, 2.116, 4.519, -0.675, 29)
            << QList<double>{203, 10, 88, 25, 80, 90} << false << QList<double>{295, 55, 115, 35} << 9.0834
            << 1.0;
        QTest::newRow("thrust dipping 30 W: the auxiliary plane dips 60 E; T plunges 75 W, P 15 E")
            << plane(180, 30, 90) << QList<double>{180, 30, 90, 0, 60, 90} << true
            << QList<double>{270, 75, 90, 15} << qQNaN() << 1e-6;
        QTest::newRow("normal fault dipping 45 E: the auxiliary dips 45 W; T horizontal E-W, P vertical")
            << plane(0, 45, -90) << QList<double>{0, 45, -90, 180, 45, -90} << true
            << QList<double>{90, 0, 0, 90} << qQNaN() << 1e-6;
        QTest::newRow(
            "vertical strike-slip striking N: the auxiliary strikes E, right-lateral; T NE-SW, P NW-SE")
            << plane(0, 90, 0) << QList<double>{0, 90, 0, 90, 90, 180} << true << QList<double>{45, 0, 135, 0}
            << qQNaN() << 1e-6;
    }
    void planesAndAxes() {
        QFETCH(Mechanism, mechanism);
        QFETCH(QList<double>, planes);
        QFETCH(bool, givenFirst);
        QFETCH(QList<double>, axes);
        QFETCH(double, magnitude);
        QFETCH(double, tolerance);
        const auto found = mechanism.nodalPlanes();
        QVERIFY(found);
        const Plane a{planes[0], planes[1], planes[2]}, b{planes[3], planes[4], planes[5]};
        const auto describe = [&] {
            return QStringLiteral("%1/%2/%3 and %4/%5/%6")
                .arg(found->first.strike)
                .arg(found->first.dip)
                .arg(found->first.rake)
                .arg(found->second.strike)
                .arg(found->second.dip)
                .arg(found->second.rake);
        };
        const bool inOrder = samePlane(found->first, a, tolerance) && samePlane(found->second, b, tolerance);
        const bool swapped = samePlane(found->first, b, tolerance) && samePlane(found->second, a, tolerance);
        QVERIFY2(inOrder || (!givenFirst && swapped), qPrintable(describe()));
        const Mechanism::Axes ax = mechanism.axes();
        QVERIFY2(sameAxis(ax.t, axes[0], axes[1], tolerance),
                 qPrintable(QStringLiteral("T %1 %2").arg(ax.t.azimuth).arg(ax.t.plunge)));
        QVERIFY2(sameAxis(ax.p, axes[2], axes[3], tolerance),
                 qPrintable(QStringLiteral("P %1 %2").arg(ax.p.azimuth).arg(ax.p.plunge)));
        if (!std::isnan(magnitude)) QVERIFY(std::abs(mechanism.momentMagnitude() - magnitude) < 1e-3);
    }

    // El Salvador's eigenvalues (1.581, -0.537, -1.044 e23 dyne cm): no isotropic part, a CLVD of
    // 0.537 / 1.581, the scalar moment 1.312 e23 dyne cm (1.312 e16 N m); the parts add up to it.
    void partsOfATensor() {
        const Mechanism m = tensor(0.838, -0.005, -0.833, 1.050, -0.369, 0.044, 23);
        QVERIFY(std::abs(m.scalarMoment() - 1.312e16) < 0.001e16);
        QVERIFY(std::abs(m.clvdRatio() - 0.340) < 0.001);
        QVERIFY(std::abs(m.isotropicRatio()) < 1e-3);
        const auto iso = m.isotropicPart(), dc = m.doubleCouplePart(), clvd = m.clvdPart();
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                QVERIFY(std::abs(iso[i][j] + dc[i][j] + clvd[i][j] - m.matrix()[i][j]) < 1e-6 * 1e16);
        const Mechanism::Tensor t = m.tensor();
        QVERIFY(std::abs(t.mrp - (-0.369e16)) < 1e9 && std::abs(t.mtp - 0.044e16) < 1e9);
        // An explosion with a strike-slip part: M0 = (2.5 + 0.5) / 2 + 1, the isotropic 1 of it.
        const Mechanism e = tensor(1, 1, 1, 0, 0, -1.5, 23);
        QVERIFY(std::abs(e.scalarMoment() - 2.5e16) < 1e10);
        QVERIFY(std::abs(e.isotropicRatio() - 0.4) < 1e-9);
        QVERIFY(!tensor(1, 1, 1, 0, 0, 0, 23).nodalPlanes());
        QVERIFY(!tensor(0, 0, 0, 0, 0, 0, 23).isValid());
    }

    // A section's side view, as GMT's coupe draws it: the hemisphere behind the section, the
    // section's direction to the right, up at the top.
    void sectionView_data() {
        QTest::addColumn<Mechanism>("mechanism");
        QTest::addColumn<double>("azimuth");
        QTest::addColumn<QPointF>("disk");
        QTest::addColumn<bool>("filled");
        const Mechanism thrust = plane(180, 30, 90);
        QTest::newRow(
            "thrust dipping W, section S to N seen from the E: lower right, N down and W, compression")
            << thrust << 0.0 << QPointF(0.5, 0.5) << true;
        QTest::newRow(
            "thrust, section S to N: upper left, N up and W, dilatation (a front view would fill it)")
            << thrust << 0.0 << QPointF(-0.5, -0.5) << false;
        QTest::newRow("thrust, section S to N: the centre looks W horizontally, Mee < 0, dilatation")
            << thrust << 0.0 << QPointF(0, 0) << false;
        QTest::newRow("thrust, section S to N: the bottom, steeply down and W near T, compression")
            << thrust << 0.0 << QPointF(0, 0.86) << true;
        QTest::newRow("strike-slip, section SW to NE seen from the SE: the centre looks NW, dilatation")
            << plane(0, 90, 0) << 45.0 << QPointF(0, 0) << false;
        QTest::newRow("strike-slip, section SW to NE: the right, horizontal NNE, compression")
            << plane(0, 90, 0) << 45.0 << QPointF(0.9, 0) << true;
    }
    void sectionView() {
        QFETCH(Mechanism, mechanism);
        QFETCH(double, azimuth);
        QFETCH(QPointF, disk);
        QFETCH(bool, filled);
        QCOMPARE(fillAt(painted(BeachBall::sectionView(mechanism, azimuth)), disk), filled ? 1 : 0);
    }

    // The traced region against r·M·r worked out here, pixel by pixel over the ball, away from
    // the zero contour: double couples, the tensors above, and tensors of random parts.
    void regionsFollowTheRadiation() {
        std::vector<Mechanism::Matrix> tensors{plane(0, 90, 0).matrix(),
                                               plane(180, 30, 90).matrix(),
                                               plane(37, 61, -123).matrix(),
                                               tensor(-2, 1, 1, 0, 0, 0, 23).matrix(),
                                               tensor(1, 1, 1, 0, 0, -1.5, 23).matrix(),
                                               tensor(-1, -1, -1, 0, 0, 0, 23).matrix()};
        QRandomGenerator random(20261214);
        for (int k = 0; k < 40; ++k) {
            Mechanism::Matrix m{};
            for (int i = 0; i < 3; ++i)
                for (int j = i; j < 3; ++j)
                    m[i][j] = m[j][i] = random.bounded(2.0) - 1;
            tensors.push_back(m);
        }
        for (const Mechanism::Matrix& m : tensors) {
            double scale = 0;
            for (const auto& row : m)
                for (double x : row)
                    scale = std::max(scale, std::abs(x));
            const QImage image = painted(BeachBall::lowerHemisphere(Mechanism::fromMatrix(m)));
            int checked = 0;
            for (int y = -95; y <= 95; y += 5)
                for (int x = -95; x <= 95; x += 5) {
                    const double rho = std::hypot(x + 0.5, y + 0.5) / kRadius;
                    if (rho > 0.95) continue;
                    const double takeoff = 2 * std::asin(rho / std::numbers::sqrt2);
                    const double azimuth = std::atan2(x + 0.5, -(y + 0.5));
                    const double r[3] = {std::sin(takeoff) * std::cos(azimuth),
                                         std::sin(takeoff) * std::sin(azimuth), std::cos(takeoff)};
                    double f = 0;
                    for (int a = 0; a < 3; ++a)
                        for (int b = 0; b < 3; ++b)
                            f += r[a] * m[a][b] * r[b];
                    if (std::abs(f) < 0.15 * scale) continue; // within a pixel or two of the contour
                    const int grey = qGray(image.pixel(int(kCentre.x()) + x, int(kCentre.y()) + y));
                    QVERIFY2(
                        f > 0 ? grey < 60 : grey > 195,
                        qPrintable(
                            QStringLiteral("(%1, %2): r.M.r %3, grey %4").arg(x).arg(y).arg(f).arg(grey)));
                    ++checked;
                }
            QVERIFY(checked > 800);
        }
    }

    // The nodal planes drawn are great circles from rim to rim through the lower hemisphere:
    // the thrust's 30 deg plane passes sqrt 2 sin 30 W of the centre, straight down its dip.
    void nodalLines() {
        const BeachBall ball = BeachBall::lowerHemisphere(plane(180, 30, 90));
        QCOMPARE(ball.nodalLines.size(), std::size_t(2));
        const QPolygonF& fault = ball.nodalLines[0];
        QVERIFY(std::hypot(fault.front().x(), fault.front().y()) > 0.9999);
        QVERIFY(std::hypot(fault.back().x(), fault.back().y()) > 0.9999);
        const QPointF middle = fault[fault.size() / 2];
        QVERIFY2(std::abs(middle.x() + std::numbers::sqrt2 * std::sin(30 * std::numbers::pi / 180)) < 1e-9 &&
                     std::abs(middle.y()) < 1e-9,
                 qPrintable(QStringLiteral("%1 %2").arg(middle.x()).arg(middle.y())));
        QVERIFY(BeachBall::lowerHemisphere(tensor(1, 1, 1, 0, 0, 0, 23)).nodalLines.empty());
    }
};

QTEST_MAIN(TestMechanism)
#include "tst_mechanism.moc"
