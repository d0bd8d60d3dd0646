#pragma once

#include <array>
#include <optional>
#include <utility>

// An earthquake's focal mechanism: its moment tensor, from which the double couple's nodal
// planes, the principal axes and the radiation of P waves follow.
//
// Frames. The tensor is kept in north, east, down (Aki & Richards): x north, y east, z down.
// Catalogues give it in up, south, east (r, t, p: the Global CMT project, QuakeML, GMT), which
// is the same tensor written in other axes: with r = -down, t = -north, p = east,
//   Mrr = Mdd, Mtt = Mnn, Mpp = Mee, Mrt = Mnd, Mrp = -Med, Mtp = -Mne.
// Angles are in degrees; azimuths clockwise from north; moments in newton metres (1 N·m is
// 10^7 dyne·cm).
class Mechanism {
  public:
    // A nodal plane as Aki & Richards give it: strike clockwise from north with the plane dipping
    // to its right (the right-hand rule), dip 0 .. 90 below the horizontal, rake -180 .. 180, the
    // direction in the plane in which the hanging wall moves relative to the footwall,
    // anticlockwise from the strike (90 a thrust, -90 a normal fault, 0 left-lateral).
    struct NodalPlane {
        double strike = 0;
        double dip = 0;
        double rake = 0;
    };

    // A principal axis: the eigenvalue (N·m), its azimuth (0 .. 360) and its plunge below the
    // horizontal (0 .. 90).
    struct Axis {
        double value = 0;
        double azimuth = 0;
        double plunge = 0;
    };

    // A moment tensor in up, south, east, as catalogues give it (N·m unless said otherwise).
    struct Tensor {
        double mrr = 0;
        double mtt = 0;
        double mpp = 0;
        double mrt = 0;
        double mrp = 0;
        double mtp = 0;
    };

    using Matrix = std::array<std::array<double, 3>, 3>; // north, east, down

    // A pure double couple on the plane given, of scalar moment m0 (N·m).
    static Mechanism fromPlane(const NodalPlane& plane, double m0 = 1);
    // The same, the moment from the moment magnitude Mw (m0 = 10^(1.5 Mw + 9.1) N·m).
    static Mechanism fromPlaneAndMagnitude(const NodalPlane& plane, double mw);
    // A tensor in up, south, east in N·m, as QuakeML's momentTensor holds it.
    static Mechanism fromTensor(const Tensor& newtonMetres);
    // A tensor in up, south, east whose values, in dyne·cm, are to be multiplied by
    // 10^exponent, as the Global CMT project and GMT write them.
    static Mechanism fromTensor(const Tensor& mantissas, int exponent);
    // A tensor already in north, east, down (N·m).
    static Mechanism fromMatrix(const Matrix& northEastDown);

    // Whether the tensor is finite and not zero; a mechanism that is not valid has no planes,
    // no axes and no polarity.
    bool isValid() const;

    const Matrix& matrix() const { return m_; }
    Tensor tensor() const; // in up, south, east, N·m

    // The principal axes: T (the largest eigenvalue, tension), N (null) and P (pressure).
    struct Axes {
        Axis t;
        Axis n;
        Axis p;
    };
    Axes axes() const;

    // The nodal planes of the best double couple (the tensor's deviatoric part with the N axis's
    // share taken out), or of the double couple itself. A mechanism made from a plane gives that
    // plane first. None when the tensor has no deviatoric part (a pure explosion or implosion).
    std::optional<std::pair<NodalPlane, NodalPlane>> nodalPlanes() const;

    // The scalar moment (N·m): the deviatoric part's, (T - P) / 2 as the Global CMT project
    // gives it, plus the isotropic part's |trace| / 3, so that an explosion has one too.
    double scalarMoment() const;
    // The moment magnitude of the scalar moment, 2/3 (log10 M0 - 9.1); NaN without a moment.
    double momentMagnitude() const;

    // The parts of the tensor, which add up to it: the isotropic part (trace / 3 on the diagonal),
    // the best double couple (eigenvalues (T - P) / 2, 0, -(T - P) / 2 on the principal axes) and
    // the compensated linear vector dipole that remains (eigenvalues -N' / 2, N', -N' / 2, N'
    // the deviatoric N eigenvalue).
    Matrix isotropicPart() const;
    Matrix doubleCouplePart() const;
    Matrix clvdPart() const;
    // The CLVD's share of the deviatoric part, -N' / max(|T'|, |P'|): 0 for a double couple,
    // ±0.5 for a pure CLVD; the isotropic part's share of the whole, trace / 3 / scalarMoment().
    double clvdRatio() const;
    double isotropicRatio() const;

    // The radiation of P waves leaving the source at `azimuth` and `takeoff` (from straight down:
    // 0 down, 90 horizontal, above 90 upwards): r·M·r for the ray's unit vector r, divided by the
    // scalar moment (so -1 .. 1 for a double couple). Positive is a compression (first motion
    // away from the source), negative a dilatation.
    double polarity(double azimuth, double takeoff) const;

    // The same mechanism in the frame of a vertical cross-section whose horizontal axis runs at
    // `azimuth`, as seen from the side GMT's coupe views it: its north becomes up, its east the
    // section's direction and its down the horizontal at azimuth - 90 (away from the viewer).
    // The lower hemisphere of the mechanism returned is the back hemisphere of the section.
    Mechanism inSectionFrame(double azimuth) const;

  private:
    Matrix m_{};
    std::optional<NodalPlane> given_; // the plane it was made from, given first
};
