// The kernel's linear transform: a 3x3 matrix applied as matrix x column vector. It has
// no translation; translations are vector additions. Its main use is the rotation about
// z that brings geometry into the frame of a direction and back.
#pragma once

namespace Archi_frame {

class Archi_matrix {
public:
    // The zero matrix (not the identity).
    Archi_matrix() = default;
    Archi_matrix(double m0, double m1, double m2, double m3, double m4, double m5, double m6, double m7,
                 double m8);
    // The rotation about z by the angle (see rotation).
    explicit Archi_matrix(double angle);
    Archi_matrix(const Archi_matrix&) = default;
    Archi_matrix& operator=(const Archi_matrix&) = default;

    // [cos a, sin a, 0; -sin a, cos a, 0; 0, 0, 1]: turns points clockwise by a in plan,
    // so (1, 0, 0) becomes the direction whose polar angle is a.
    static Archi_matrix rotation(double angle);
    static Archi_matrix identity();
    // (x, y, z) -> (y, -x, 0): the plan normal to the right.
    static Archi_matrix right_normal();
    static Archi_matrix diagonal(double d0, double d1, double d2);

    // Element i (row i / 3, column i % 3) for 0 <= i <= 8; 0 for any other index.
    double element(int i) const { return i >= 0 && i < 9 ? m_[i] : 0.0; }
    Archi_matrix operator*(double k) const;
    // this x other.
    Archi_matrix operator*(const Archi_matrix& other) const;

private:
    double m_[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
};

}  // namespace Archi_frame
