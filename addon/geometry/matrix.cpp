// The 3x3 matrix's constructors (rotation about z, identity, diagonal) and products.
#include "geometry/matrix.h"

#include <cmath>

namespace Archi_frame {

// Takes the nine elements row by row, so element (row, col) is m_[row * 3 + col]. The named
// factories all end in this constructor, while both products fill a fresh zero matrix and leave
// their operands unchanged.
Archi_matrix::Archi_matrix(double m0, double m1, double m2, double m3, double m4, double m5, double m6,
                           double m7, double m8)
    : m_{m0, m1, m2, m3, m4, m5, m6, m7, m8} {}

Archi_matrix::Archi_matrix(double angle) : Archi_matrix(rotation(angle)) {}

Archi_matrix Archi_matrix::rotation(double angle) {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // With angle pi/2, c is about 0 and s is 1, so (1, 0, 0) maps to (0, -1, 0).
    return Archi_matrix(c, s, 0.0, -s, c, 0.0, 0.0, 0.0, 1.0);
}

Archi_matrix Archi_matrix::identity() { return diagonal(1.0, 1.0, 1.0); }

Archi_matrix Archi_matrix::right_normal() { return Archi_matrix(0.0, 1.0, 0.0, -1.0, 0.0, 0.0, 0.0, 0.0, 0.0); }

Archi_matrix Archi_matrix::diagonal(double d0, double d1, double d2) {
    return Archi_matrix(d0, 0.0, 0.0, 0.0, d1, 0.0, 0.0, 0.0, d2);
}

Archi_matrix Archi_matrix::operator*(double k) const {
    Archi_matrix r;
    for (int i = 0; i < 9; ++i) r.m_[i] = m_[i] * k;
    return r;
}

Archi_matrix Archi_matrix::operator*(const Archi_matrix& other) const {
    Archi_matrix r;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            double sum = 0.0;
            // Row of this times column of other, so applying the product to a vector applies other
            // first.
            for (int k = 0; k < 3; ++k) sum += m_[row * 3 + k] * other.m_[k * 3 + col];
            r.m_[row * 3 + col] = sum;
        }
    return r;
}

}  // namespace Archi_frame
