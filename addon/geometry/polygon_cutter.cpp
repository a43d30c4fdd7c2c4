// The cutter's crossings of a subject with its cut, and the walk that closes each piece on
// either side.
#include "geometry/polygon_cutter.h"

#include <algorithm>
#include <cmath>

#include "geometry/corner.h"

namespace Archi_frame {

// Splits a polygon into the pieces on either side of a cut, working out a side only when its
// pieces are asked for. The subject is kept as a flat list of contours, and the cutting object
// fills one sorted list of crossings that both sides share. From an unused crossing the walk
// follows the cut to the next one, then the subject's boundary to another, until it is back at its
// start. Contours that the cut misses are afterwards given whole to their side. A new subject or
// cutting object discards earlier results.
int opposite_side(int side) { return side == 1 ? 2 : side == 2 ? 1 : side; }

bool crossing_less(const cut_crossing* a, const cut_crossing* b) {
    if (a->cut.sequence != b->cut.sequence) return a->cut.sequence < b->cut.sequence;
    if (std::fabs(a->cut.offset - b->cut.offset) >= 1e-6) return a->cut.offset < b->cut.offset;
    if (a->subject.sequence != b->subject.sequence) return a->subject.sequence < b->subject.sequence;
    return a->side > b->side;
}

Archi_poly_cutter::~Archi_poly_cutter() { Archi_poly_cutter::clear(); }

// The subject must not be a contour or piece of this cutter, since clear destroys those before the
// copy is made.
void Archi_poly_cutter::set_subject(const Archi_polygon& subject) {
    if (!contours_.empty()) clear();
    contours_.push_back(std::make_unique<Archi_polygon>(subject));
    for (int k = 1; k <= subject.hole_count(); ++k) contours_.push_back(std::make_unique<Archi_polygon>(subject.hole(k)));
    // Removal runs from the last hole down so that the numbers still to come do not shift. Contour
    // 0 must lose its holes because compute_pieces copies it whole when uncrossed and places the
    // holes itself.
    for (int k = contours_.front()->hole_count(); k >= 1; --k) contours_.front()->remove_hole(k);
    if (computed_) reset();
}

void Archi_poly_cutter::set_cutting_object(Archi_cut_shape* shape) {
    reset();
    Archi_elem_cutter::set_cutting_object(shape);
}

polygon_list* Archi_poly_cutter::results(int side) {
    if (side == 1) return &side1_;
    if (side == 2) return &side2_;
    return nullptr;
}

int Archi_poly_cutter::piece_count(int side) {
    polygon_list* list = results(side);
    if (list == nullptr) return 0;
    // An empty list means not computed or no pieces, so a side without pieces is tried again at
    // each call.
    if (list->empty()) compute_pieces(*list, side);
    return static_cast<int>(list->size());
}

Archi_polygon* Archi_poly_cutter::piece(int side, int m) {
    polygon_list* list = results(side);
    if (list == nullptr) return nullptr;
    if (list->empty() && !compute_pieces(*list, side)) return nullptr;
    if (m < 0 || m >= static_cast<int>(list->size())) return nullptr;
    return (*list)[static_cast<std::size_t>(m)].get();
}

void Archi_poly_cutter::reset() {
    crossings_.clear();
    delete_polygons(side1_);
    delete_polygons(side2_);
    computed_ = false;
}

void Archi_poly_cutter::clear() {
    contours_.clear();
    reset();
}

void Archi_poly_cutter::compute_crossings() {
    if (cutting_ == nullptr) return;
    reset();
    // Set after reset, which clears the flag. Since reset also empties both piece lists,
    // compute_pieces calls this before it adds any piece.
    computed_ = true;
    cutting_->find_crossings(contours_, crossings_);
    if (!crossings_.empty()) sort_crossings();
}

void Archi_poly_cutter::sort_crossings() {
    // A stable merge sort: the 1e-6 window makes "equal offsets" non-transitive, which a
    // stable sort tolerates without leaving the list.
    std::stable_sort(crossings_.begin(), crossings_.end(),
                     [](const auto& a, const auto& b) { return crossing_less(a.get(), b.get()); });
}

int Archi_poly_cutter::next_unused_crossing(int from, int side, int opposite) const {
    // Side 2 runs up the sorted list and side 1 down it, with from itself excluded: of 4 records,
    // side 1 starting from 4 tries 3, 2, 1, 0.
    const int step = side == 2 ? 1 : -1;
    const int n = static_cast<int>(crossings_.size());
    for (int i = from + step; i >= 0 && i < n; i += step) {
        const cut_crossing& c = *crossings_[static_cast<std::size_t>(i)];
        if (c.used || c.side == opposite) continue;
        return i;
    }
    return -1;
}

int Archi_poly_cutter::find_crossing(const cut_position& p, int side) const {
    const int n = static_cast<int>(crossings_.size());
    int best = -1;
    for (int k = 0; k < n; ++k) {
        const int i = side == 2 ? k : n - 1 - k;
        const cut_crossing& c = *crossings_[static_cast<std::size_t>(i)];
        // The offset must be strictly greater, so offset -1 still admits a crossing at the very
        // start of the edge, at 0.
        if (c.used || c.subject.contour != p.contour || c.subject.edge != p.edge || !(c.subject.offset > p.offset)) continue;
        if (best < 0 || c.subject.offset < crossings_[static_cast<std::size_t>(best)]->subject.offset) best = i;
    }
    return best;
}

void Archi_poly_cutter::follow_arc(Archi_polygon& piece, int contour, int edge, const Archi_point& to) const {
    if (contour < 0 || contour >= static_cast<int>(contours_.size()) || piece.outline_path().size() == 0) return;
    const Archi_polygon& c = *contours_[static_cast<std::size_t>(contour)];
    if (c.vertex_count() == 0) return;
    const Archi_edge e = c.edge(edge);
    if (!e.is_arc()) return;
    Archi_path_point& last = piece.vertex(-1);
    if (static_cast<const Archi_point&>(last) == to) return;
    const Archi_point centre = e.centre();
    // The sweep is positive counter-clockwise: a quarter arc followed from its start to its middle
    // gets pi/4 instead of pi/2.
    last.set_angle(e.is_counter_clockwise() ? ccw_angle_at(last, centre, to) : -cw_angle_at(last, centre, to));
}

int Archi_poly_cutter::advance(Archi_polygon& piece, cut_position p, int side) {
    if (p.contour < 0 || p.contour >= static_cast<int>(contours_.size())) return -1;
    const Archi_polygon& c = *contours_[static_cast<std::size_t>(p.contour)];
    const int n = c.vertex_count();
    if (n == 0) return -1;
    // The starting edge is searched twice, first beyond p and, after a full turn, from its start.
    // With 4 edges and p on edge 1 the order is 1, 2, 3, 0, 1; reaching edge 2 the second time
    // ends the walk.
    const int stop = (p.edge + 1) % n;
    int at_stop = 0;
    bool left_crossing = true;  // the piece's last vertex is the crossing the walk starts from
    for (;;) {
        const int found = find_crossing(p, side);
        if (found >= 0) return found;
        const int from_edge = p.edge;
        p.edge = (p.edge + 1) % n;
        if (p.edge == stop && ++at_stop == 2) return -1;  // a full turn without a crossing
        p.offset = -1.0;
        const Archi_path_point& v = c.vertex(p.edge);
        // The stretch from the crossing to the end of its edge is part of that edge's arc.
        if (left_crossing) follow_arc(piece, p.contour, from_edge, v);
        left_crossing = false;
        // Must follow follow_arc, which sets the sweep on whatever vertex is last in the piece.
        piece.add_path_point(v, -1, true);
    }
}

void Archi_poly_cutter::start_piece(Archi_polygon& piece, cut_crossing& record) {
    piece.add_vertex(record.point, -1, true);
    // The piece's first crossing stays unused, so that advance can find it again and close the
    // piece there.
    if (piece.outline_path().size() > 1) record.used = true;
}

int Archi_poly_cutter::side_of(const Archi_polygon& contour) const {
    const Archi_path& o = contour.outline_path();
    // One vertex off the cut decides, which holds only for a contour that the cut does not cross.
    // A contour lying wholly on the cut gives 0 and is accepted for both sides.
    for (int i = o.size() - 1; i >= 0; --i) {
        const int s = cutting_->side_of(o.vertex(i));
        if (s != 0) return s;
    }
    return 0;
}

bool Archi_poly_cutter::compute_pieces(polygon_list& list, int side) {
    // Without a cutting object the sides of the contours are unknown: no pieces.
    if (cutting_ == nullptr || (side != 1 && side != 2)) return false;
    const int opposite = opposite_side(side);
    if (!computed_) compute_crossings();
    // The other side's walk may have used the shared records.
    for (auto& c : crossings_) c->used = false;
    const int n = static_cast<int>(crossings_.size());
    auto record = [this](int i) -> cut_crossing& { return *crossings_[static_cast<std::size_t>(i)]; };
    for (;;) {
        const int first = next_unused_crossing(side == 2 ? -1 : n, side, opposite);
        if (first < 0) break;
        auto piece = std::make_unique<Archi_polygon>();
        int i = first;
        // Each round uses up at least one record or ends; the guard only stops a cutting object
        // whose crossings never close.
        for (int guard = 2 * n + 2; guard > 0; --guard) {
            start_piece(*piece, record(i));
            const int j = next_unused_crossing(i, side, opposite);
            if (j < 0) break;
            cutting_->add_cut_path(*piece, record(i).cut, record(j).cut, side);
            i = j;
            start_piece(*piece, record(i));
            i = advance(*piece, record(i).subject, side);
            // find_crossing does not look at sides, so a crossing of the opposite side is caught
            // here.
            if (i < 0 || (i != first && record(i).side == opposite)) break;
            // The stretch of subject edge up to the crossing reached.
            follow_arc(*piece, record(i).subject.contour, record(i).subject.edge, record(i).point);
            if (i == first) break;
        }
        // Marked even when the walk broke off early, so that the outer loop cannot pick the same
        // start again.
        record(first).used = true;
        if (piece->outline_path().size() >= 3) list.push_back(std::move(piece));
    }
    auto crossed = [this](int k) {
        return std::any_of(crossings_.begin(), crossings_.end(), [k](const auto& c) { return c->subject.contour == k; });
    };
    const int contours = static_cast<int>(contours_.size());
    for (int k = contours - 1; k >= 0; --k) {
        const Archi_polygon& c = *contours_[static_cast<std::size_t>(k)];
        if (c.is_hole() || crossed(k) || side_of(c) == opposite) continue;
        list.push_back(std::make_unique<Archi_polygon>(c));
    }
    // Holes come second because the outlines that may hold them must already be in the list. Each
    // goes to one piece at most, searching from the last added.
    for (int k = contours - 1; k >= 0; --k) {
        const Archi_polygon& c = *contours_[static_cast<std::size_t>(k)];
        if (!c.is_hole() || crossed(k) || side_of(c) == opposite) continue;
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            if ((*it)->contains_polygon(c)) {
                (*it)->add_hole(c);
                break;
            }
        }
    }
    return !list.empty();
}

}  // namespace Archi_frame
