// Cutting a polygon (holes included) along a cut that a separate cutting object describes,
// and handing back the pieces on either side of it. The cutting object knows the cut's own
// geometry (the side of a point, where it crosses the subject's contours, the stretch of cut
// between two crossings); the cutter keeps the subject contours and the crossings and walks
// alternately along the cut and the subject's boundary to close each piece. Sides are 1 and 2;
// 0 stands for a point on the cut.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "geometry/point.h"
#include "geometry/polygon.h"

namespace Archi_frame {

class Archi_element;  // the element model's element wrapper

// A position on a subject contour (contour, edge by its start vertex, offset along the edge
// from its start, -1 before every crossing of the edge) or on the cut (as the cutting object
// needs it). The sequence is an ordering key that the cutting object supplies.
struct cut_position {
    std::int32_t contour = 0;
    std::int32_t edge = 0;
    std::int32_t sequence = 0;
    double offset = 0.0;
};

struct cut_crossing {
    cut_position subject;
    cut_position cut;
    Archi_point point;
    std::int32_t side = 0;  // 1 or 2; 0 for a crossing that serves both sides
    bool used = false;
};

using cut_crossing_list = std::vector<std::unique_ptr<cut_crossing>>;
using polygon_list = std::vector<std::unique_ptr<Archi_polygon>>;

// 1 <-> 2; 0 stays 0.
int opposite_side(int side);

// Orders crossings along the cut: by the cut sequence, then the cut offset (offsets within
// 1e-6 count as equal), then the subject sequence, then side 2 before side 1.
bool crossing_less(const cut_crossing* a, const cut_crossing* b);

// The cutting object: supplied by whoever cuts.
class Archi_cut_shape {
public:
    virtual ~Archi_cut_shape() = default;
    // 0 when the point lies on the cut, else 1 or 2.
    virtual int side_of(const Archi_point& p) const = 0;
    // Appends a new record for every crossing of the cut with an edge of the contours, with
    // both positions, the point and the side filled and used false.
    virtual void find_crossings(const polygon_list& contours, cut_crossing_list& crossings) = 0;
    // Adds to the piece's outline the vertices of the cut strictly between the two positions,
    // in the order of travel for the side.
    virtual void add_cut_path(Archi_polygon& piece, const cut_position& from, const cut_position& to, int side) = 0;
};

// The common base of the element cutters.
class Archi_elem_cutter {
public:
    Archi_elem_cutter() = default;
    virtual ~Archi_elem_cutter() = default;
    Archi_elem_cutter(const Archi_elem_cutter&) = delete;
    Archi_elem_cutter& operator=(const Archi_elem_cutter&) = delete;

    // The cutting object is not owned.
    virtual void set_cutting_object(Archi_cut_shape* shape) { cutting_ = shape; }
    virtual bool set_subject_element(Archi_element* element) = 0;
    // Piece m of a side as a new element that the caller owns; null when there is none.
    virtual Archi_element* piece_element(int side, int m) = 0;
    virtual int piece_count(int side) = 0;
    virtual void clear() = 0;

    Archi_cut_shape* cutting_object() const { return cutting_; }
    bool is_computed() const { return computed_; }

protected:
    Archi_cut_shape* cutting_ = nullptr;
    bool computed_ = false;
};

class Archi_poly_cutter : public Archi_elem_cutter {
public:
    Archi_poly_cutter() = default;
    ~Archi_poly_cutter() override;

    // The subject: the polygon's outline as contour 0 and a copy of each hole after it. A
    // second subject replaces the first.
    void set_subject(const Archi_polygon& subject);
    // Drops crossings and pieces, then stores the cutting object.
    void set_cutting_object(Archi_cut_shape* shape) override;
    // The pieces of a side (0 for sides other than 1 and 2), computed on first demand.
    int piece_count(int side) override;
    // Piece m of a side, still owned by the cutter; null when there is none.
    Archi_polygon* piece(int side, int m);
    polygon_list* results(int side);
    // Deletes every crossing record and piece.
    void reset();
    // Deletes the subject contours, then reset.
    void clear() override;
    static void delete_polygons(polygon_list& list) { list.clear(); }

    void compute_crossings();
    void sort_crossings();
    // The pieces of a side into the list; without a cutting object there are none.
    bool compute_pieces(polygon_list& list, int side);

    const polygon_list& subject_contours() const { return contours_; }
    const cut_crossing_list& crossings() const { return crossings_; }

protected:
    int next_unused_crossing(int from, int side, int opposite) const;
    int find_crossing(const cut_position& p, int side) const;
    // Along the subject from p to the next crossing, adding the vertices passed.
    int advance(Archi_polygon& piece, cut_position p, int side);
    void start_piece(Archi_polygon& piece, cut_crossing& record);
    int side_of(const Archi_polygon& contour) const;

private:
    // The sweep of the subject arc from the piece's last vertex to the point, set on that
    // vertex, when the edge of the subject that both lie on is an arc.
    void follow_arc(Archi_polygon& piece, int contour, int edge, const Archi_point& to) const;

    cut_crossing_list crossings_;
    polygon_list contours_;
    polygon_list side1_;
    polygon_list side2_;
};

}  // namespace Archi_frame
