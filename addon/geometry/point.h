// Points and vectors, their polar form and the axis-aligned box: the values every other
// geometry type is made of. Plan y grows upwards. Archi_point::bearing turns
// counter-clockwise; Archi_polar angles turn clockwise.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Archi_frame {

class Archi_matrix;
class Archi_segment;
class Archi_polar;

// Host coordinate forms that points convert from and to.
struct host_coord_2d {
    double x = 0.0;
    double y = 0.0;
};
struct host_coord_3d {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};
// The host's 3D vertex and 3D normal records: 40 bytes, x, y, z at offsets 16, 24, 32.
struct host_vertex_record {
    unsigned char header[16] = {};
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};
struct host_normal_record {
    unsigned char header[16] = {};
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};
static_assert(sizeof(host_coord_2d) == 16 && sizeof(host_coord_3d) == 24);
static_assert(sizeof(host_vertex_record) == 40 && offsetof(host_vertex_record, x) == 16);
static_assert(sizeof(host_normal_record) == 40 && offsetof(host_normal_record, z) == 32);

class Archi_point {
public:
    Archi_point() = default;
    Archi_point(double x, double y, double z);
    Archi_point(const double* xy, double z);  // host 2D coordinate and a separate z
    explicit Archi_point(const double* xyz);  // host 3D coordinate
    Archi_point(const host_coord_2d& xy, double z = 0.0);
    Archi_point(const host_coord_3d& xyz);
    Archi_point(const host_vertex_record& v);
    Archi_point(const host_normal_record& n);
    explicit Archi_point(const Archi_polar& p);
    Archi_point(const Archi_point& other) = default;
    virtual ~Archi_point() = default;

    Archi_point& operator=(const Archi_point& other);
    Archi_point& operator=(const host_coord_2d& xy);  // z set to 0
    Archi_point& operator=(const host_coord_3d& xyz);
    Archi_point& operator=(const host_vertex_record& v);
    Archi_point& operator=(const host_normal_record& n);
    Archi_point& operator=(const Archi_polar& p);
    // Raw host coordinate arrays: two doubles (z set to 0) or three.
    void set_xy(const double* xy);
    void set_xyz(const double* xyz);

    // x = r cos a, y = r sin(-a), z = the polar z.
    void set_polar(const Archi_polar& p);
    void set_x(double v) { c_[0] = v; }
    void set_y(double v) { c_[1] = v; }
    void set_z(double v) { c_[2] = v; }
    double x() const { return c_[0]; }
    double y() const { return c_[1]; }
    double z() const { return c_[2]; }
    host_coord_2d xy() const { return {c_[0], c_[1]}; }
    host_coord_3d xyz() const { return {c_[0], c_[1], c_[2]}; }
    // Axis 0 x, 1 y, any other value z.
    double& operator[](int axis) { return c_[index(axis)]; }
    double operator[](int axis) const { return c_[index(axis)]; }
    double coordinate(int axis) const { return c_[index(axis)]; }

    // x, y and z each equal after rounding to 6 decimals.
    bool operator==(const Archi_point& other) const;
    bool operator!=(const Archi_point& other) const { return !(*this == other); }
    // x and y equal after rounding to n decimals; z ignored.
    bool equal_2d(const Archi_point& other, int n) const;
    // Direction angles equal modulo pi at 3 decimals (Archi_segment::is_parallel).
    bool is_parallel(const Archi_point& other) const;
    // Every coordinate within 1e-5 of zero.
    bool is_negligible() const;
    // d > 3D distance; the 2D form with the plan distance.
    bool is_within(const Archi_point& other, double d) const;
    bool is_within_2d(const Archi_point& other, double d) const;

    Archi_point operator+(const Archi_point& v) const;
    Archi_point operator+(const Archi_polar& v) const;
    Archi_point& operator+=(const Archi_point& v);
    Archi_point operator-(const Archi_point& v) const;
    Archi_point& operator-=(const Archi_point& v);
    Archi_point operator-() const { return Archi_point(-c_[0], -c_[1], -c_[2]); }
    Archi_point operator*(double k) const;
    Archi_point& operator*=(double k);
    Archi_point operator/(double k) const;
    Archi_point& operator/=(double k);
    // Matrix x point (row-major matrix, column vector).
    Archi_point operator*(const Archi_matrix& m) const;
    Archi_point& operator*=(const Archi_matrix& m);
    // Every coordinate rounded to n decimals.
    void round(int n);

    double distance(const Archi_point& other) const;
    double distance_2d(const Archi_point& other) const;
    double length() const;
    double length_2d() const;
    // This / length; the zero vector when the length rounds to 0 at 6 decimals.
    Archi_point unit() const;
    Archi_point unit_2d() const;
    // Unit normal to the right of the vector: (uy, -ux, 0).
    Archi_point normal() const;
    Archi_point normal_2d() const;
    // Counter-clockwise angle in [0, 2pi) of the direction from this point to the other.
    double bearing(const Archi_point& other) const;
    // The component of this vector along d, times the unit direction of d.
    Archi_point projection(const Archi_point& d) const;
    // The vector along d whose component along this vector is this vector's plan length.
    Archi_point extend_along(const Archi_point& d) const;

private:
    static int index(int axis) { return axis == 0 ? 0 : axis == 1 ? 1 : 2; }
    double c_[3] = {0.0, 0.0, 0.0};
};

using Archi_point_list = std::vector<Archi_point>;

// Polar form of a vector: plan radius, angle clockwise from +x in [0, 2pi), z kept.
class Archi_polar {
public:
    Archi_polar() = default;
    Archi_polar(double radius, double angle, double z) : radius_(radius), angle_(angle), z_(z) {}
    explicit Archi_polar(const Archi_point& v) { set(v); }
    explicit Archi_polar(const double* xy);
    Archi_polar(const host_coord_2d& xy);
    Archi_polar(const host_coord_3d& xyz);
    Archi_polar(const host_vertex_record& v);
    Archi_polar(const host_normal_record& n);
    explicit Archi_polar(const Archi_segment& s);  // end - start
    Archi_polar(const Archi_polar&) = default;
    Archi_polar& operator=(const Archi_polar& other);
    Archi_polar& operator=(const Archi_point& v) { set(v); return *this; }
    Archi_polar& operator=(const host_coord_2d& xy);
    Archi_polar& operator=(const host_coord_3d& xyz);
    Archi_polar& operator=(const host_vertex_record& v);
    Archi_polar& operator=(const host_normal_record& n);

    void set(const Archi_point& v);
    double radius() const { return radius_; }
    double angle() const { return angle_; }
    double z() const { return z_; }
    void set_radius(double r) { radius_ = r; }
    void set_angle(double a) { angle_ = a; }
    void set_z(double z) { z_ = z; }
    // 0 radius, 1 angle, any other value z.
    double& operator[](int i) { return i == 0 ? radius_ : i == 1 ? angle_ : z_; }
    double operator[](int i) const { return coordinate(i); }
    double coordinate(int i) const { return i == 0 ? radius_ : i == 1 ? angle_ : z_; }

    // Radius within 1e-5, angle within 1e-10 and z within 1e-5 of zero.
    bool is_negligible() const;
    // Exact equality of the three fields.
    bool operator==(const Archi_polar& other) const;
    bool operator!=(const Archi_polar& other) const { return !(*this == other); }
    // Radius and z scaled, angle kept.
    Archi_polar operator*(double k) const;
    Archi_polar& operator*=(double k);
    // This angle lies between from's and to's angles (5 decimals, both ends inside,
    // wrapping past 2pi when from's angle is the larger).
    bool angle_between(const Archi_polar& from, const Archi_polar& to) const;

private:
    double radius_ = 0.0;
    double angle_ = 0.0;
    double z_ = 0.0;
};

// Axis-aligned box. Corners are kept as given until normalise puts the minimum of every
// axis in the first corner and the maximum in the second.
class Archi_rect {
public:
    Archi_rect() = default;
    Archi_rect(const Archi_point& first, const Archi_point& second) : first_(first), second_(second) {}
    Archi_rect(const Archi_rect&) = default;
    Archi_rect& operator=(const Archi_rect&) = default;

    Archi_point bottom_left() const { return first_; }
    Archi_point top_right() const { return second_; }
    Archi_point top_left() const { return Archi_point(first_.x(), second_.y(), 0.0); }
    Archi_point bottom_right() const { return Archi_point(second_.x(), first_.y(), 0.0); }
    Archi_point& first() { return first_; }
    Archi_point& second() { return second_; }
    const Archi_point& first() const { return first_; }
    const Archi_point& second() const { return second_; }

    // Axis 0, 1 or 2; 0 for other axes.
    double min(int axis) const;
    double max(int axis) const;
    double extent(int axis) const;
    double area() const;
    double volume() const;

    void normalise();
    // Plan test at 6 decimals, edges inside; the box need not be normalised.
    bool contains(const Archi_point& p) const;
    bool contains_rect(const Archi_rect& box) const;
    void include_point(const Archi_point& p);
    void include_rect(const Archi_rect& box);
    // Per axis the minimum and maximum of the four corners; the result is normalised.
    void unite(const Archi_rect& box);
    Archi_rect united(const Archi_rect& box) const;
    Archi_rect& operator+=(const Archi_point& v);
    Archi_rect operator+(const Archi_point& v) const;
    // Both corners transformed; not normalised afterwards.
    Archi_rect& operator*=(const Archi_matrix& m);
    // Each side moved out by the growth of the extent rotated by the angle.
    void grow_for_rotation(double angle);

private:
    Archi_point first_;
    Archi_point second_;
};

// first + (second - first) / 2: the centre of a box (or of two points).
Archi_point segment_midpoint(const Archi_rect& box);
Archi_point segment_midpoint(const Archi_point& first, const Archi_point& second);

}  // namespace Archi_frame
