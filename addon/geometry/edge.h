// One edge of a path: a chord from start to end and a sweep angle. Sweep 0 is straight;
// a positive sweep is a counter-clockwise arc (bulging to the right of its chord), a
// negative one clockwise (bulging to the left); its magnitude is the central angle. All arc
// geometry is plan geometry; z is carried along but takes no part.
#pragma once
#include "geometry/line.h"
#include "geometry/point.h"

namespace Archi_frame {

class Archi_path;
class Archi_matrix;

class Archi_edge {
public:
    // Both ends at the origin, sweep 0.
    Archi_edge() = default;
    // Start, end and sweep stored exactly as given.
    Archi_edge(const Archi_point& start, const Archi_point& end, double angle = 0.0)
        : chord_(start, end), sweep_(angle) {}
    // A straight edge.
    explicit Archi_edge(const Archi_segment& chord) : chord_(chord) {}
    Archi_edge(const Archi_edge&) = default;
    Archi_edge& operator=(const Archi_edge&) = default;
    // End points copied, sweep 0.
    Archi_edge& operator=(const Archi_segment& chord);

    Archi_point& start_point() { return chord_.start_point(); }
    Archi_point& end_point() { return chord_.end_point(); }
    const Archi_point& start_point() const { return chord_.start_point(); }
    const Archi_point& end_point() const { return chord_.end_point(); }
    Archi_point start() const { return chord_.start(); }
    Archi_point end() const { return chord_.end(); }
    const Archi_segment& chord() const { return chord_; }
    double angle() const { return sweep_; }
    // sweep = fmod(angle, 2pi).
    void set_angle(double angle);

    // fmod(sweep, 2pi) does not round to 0 at 6 decimals (NaN counts as an arc).
    bool is_arc() const;
    bool is_straight() const { return !is_arc(); }
    bool is_clockwise() const { return sweep_ < 0.0; }
    bool is_counter_clockwise() const { return sweep_ > 0.0; }

    // Straight: 0. Arc: L / 2 / sin(sweep / 2), with |sweep| when absolute.
    double radius(bool absolute = true) const;
    // Straight or half circle: the chord's midpoint; otherwise the arc's centre.
    Archi_point centre() const;
    // Chord length, or arc length.
    double length() const;
    // The area between the arc and its chord; 0 for a straight edge.
    double segment_area() const;
    // The box of the end points, stretched to hold the arc's bulge.
    Archi_rect bounding_box() const;

    // Unit plan direction of travel at the point (of the concentric circle through it).
    Archi_point tangent_at(const Archi_point& p) const;
    Archi_point tangent(bool at_start) const;
    // Unit normal to the right of the direction of travel at the point.
    Archi_point normal_at(const Archi_point& p) const;
    Archi_point normal(bool at_start) const;

    // The direction from the centre towards p lies within the arc's sweep.
    bool within_sweep(const Archi_point& p) const;
    // Straight: on the chord (5 decimals whatever decimals is). Arc: on the circle at the
    // given decimals and within the sweep; an end point answers include_ends.
    bool is_point_on(const Archi_point& p, bool include_ends, int decimals) const;
    // Straight: on the chord. Arc: in the region between the arc and its chord.
    bool encloses_point(const Archi_point& p, bool include_ends) const;
    // Straight: parallel chords. Arcs: equal centres. Mixed: false.
    bool is_parallel(const Archi_edge& other) const;
    // The other edge lies within this one.
    bool contains_edge(const Archi_edge& other) const;
    // The two edges share a stretch.
    bool overlaps(const Archi_edge& other) const;
    // Sweeps equal at 6 decimals and chords equal with their ends in either order.
    bool operator==(const Archi_edge& other) const;
    bool operator!=(const Archi_edge& other) const { return !(*this == other); }

    // Crossing points with another edge (the list is emptied first). With extend, straight
    // edges count as their full lines and arcs as their full circles.
    void intersections(const Archi_edge& other, Archi_point_list& points, bool extend) const;
    bool intersects(const Archi_edge& other, bool extend) const;
    void line_intersections(const Archi_line_2d& line, Archi_point_list& points, bool extend) const;

    // The crossing computations; each appends to the list and never throws.
    static void intersect_straight(const Archi_segment& s1, const Archi_segment& s2, Archi_point_list& points,
                                   bool extend);
    static void intersect_straight_line(const Archi_segment& s, const Archi_line_2d& line,
                                        Archi_point_list& points, bool extend);
    static void intersect_straight_arc(const Archi_segment& s, const Archi_edge& arc, Archi_point_list& points,
                                       bool extend);
    static void intersect_arc_line(const Archi_edge& arc, const Archi_line_2d& line, Archi_point_list& points,
                                   bool extend);
    static void intersect_arcs(const Archi_edge& a, const Archi_edge& b, Archi_point_list& points, bool extend);

    // Open path: this edge's start, its crossings with the other edge in order along it,
    // and its end; each arc piece carries its own sweep.
    Archi_path split_at_crossings(const Archi_edge& other) const;
    // Open path split at an enclosed point that is not an end point; otherwise the edge
    // as it stands.
    Archi_path split_at_point(const Archi_point& p) const;
    // Sweep of the piece of this edge between a and b (0 when straight or when either is
    // not enclosed); the piece is taken in the direction of travel.
    double sweep_between(const Archi_point& a, const Archi_point& b) const;
    // Corner angle at c of start -> c -> end: counter-clockwise when side is 2, clockwise
    // otherwise; less 2pi when this edge is clockwise.
    double sweep_about(const Archi_point& c, int side) const;
    // Sweep about the centre c: side 0 keeps the turning sense, 1 clockwise, 2 counter-clockwise.
    void set_centre(const Archi_point& c, int side);
    // The arc narrower than a half circle of radius |r| on the side given by r's sign;
    // r = 0 makes the edge straight. |r| must be at least half the chord.
    void set_radius(double r);
    // The same edge travelled backwards.
    void reverse();

    Archi_edge& operator+=(const Archi_point& v);
    Archi_edge& operator-=(const Archi_point& v);
    Archi_edge& operator*=(const Archi_matrix& m);
    Archi_edge operator*(const Archi_matrix& m) const;
    // A straight edge between the translated end points.
    Archi_edge operator+(const Archi_point& v) const;
    Archi_edge operator-(const Archi_point& v) const;
    // End points and sweep rounded to n decimals.
    void round(int n);

private:
    Archi_segment chord_;
    double sweep_ = 0.0;
};

// Orders points along one edge: by plan distance from the start on a straight edge, by
// the angle at the centre from the start on an arc.
struct along_edge_less {
    explicit along_edge_less(const Archi_edge& edge);
    bool operator()(const Archi_point& a, const Archi_point& b) const;

    Archi_point centre;
    Archi_point start;
    bool straight;
    bool clockwise;
};

}  // namespace Archi_frame
