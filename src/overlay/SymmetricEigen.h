#pragma once

#include <array>

// The eigenvalues and eigenvectors of a real symmetric 3 x 3 matrix, by Jacobi rotations: exact to
// rounding for every symmetric matrix, repeated eigenvalues included, in a handful of sweeps.
struct SymmetricEigen {
    using Matrix = std::array<std::array<double, 3>, 3>;
    std::array<double, 3> values{};                 // largest first
    std::array<std::array<double, 3>, 3> vectors{}; // vectors[k] is the unit eigenvector of values[k]

    explicit SymmetricEigen(const Matrix& symmetric);
};
