// Loading an element's 3D model from the host and answering the plane questions. The two
// section questions work on a copy of the bodies moved into the plane's frame (the
// description never changes); the two that need only vertex positions read the bodies in
// place. Sections chain the edges that meet the plane through the polygons they share;
// adjacency through a bridging edge is looked up from the vertices' own edge lists.
#include "elements/description_3d.h"

#include <algorithm>

#include "api/host_records.h"
#include "api/host_table.h"
#include "api/record.h"
#include "core/host_call.h"

namespace Archi_frame {

namespace {

namespace c3 = api::rec::component3d;

// Where a point of the model lies in the plane's frame, before the offset.
struct plane_frame {
    // Offset and rotation are taken from the plane once, so that a question over many vertices
    // costs one addition and one multiplication for each point.
    explicit plane_frame(const Archi_plane& plane) : shift(plane.origin_offset()), turn(plane.rotation_to_plane()) {}
    // The shift comes first because the matrix turns about the origin: the plane's own origin must
    // lie there before the turn. In the result x runs along the plane, y is the distance from it
    // and z the height.
    Archi_point operator()(const Archi_point& p) const { return (p + shift) * turn; }
    Archi_point shift;
    Archi_matrix turn;
};

}  // namespace

// The flag travels with the bodies, so a copy of a loaded description answers at once instead of
// being read from the host again.
Archi_3d_description& Archi_3d_description::operator=(const Archi_3d_description& other) {
    if (this != &other) {
        loaded_ = other.loaded_;
        bodies_ = other.bodies_;
    }
    return *this;
}

// The host gives the range of body indexes of the element, and load_from reads them one by one
// with the host's reader.
bool Archi_3d_description::load(std::int32_t index, std::uint32_t type) {
    api::Record<api::rec::info_3d::Size> info;
    if (host::call<api::fn::Element3DInfoGet>(api::Element3DInfoGet, std::int32_t(type), index, info.data()) != 0) {
        bodies_.clear();
        return false;
    }
    if (!load_from(info.get<std::int32_t>(api::rec::info_3d::FirstBody), info.get<std::int32_t>(api::rec::info_3d::LastBody),
                   host_component_reader()))
        return false;
    return true;
}

// Both ends of the range are included: 3 to 5 reads three bodies. A range whose last index is
// below its first, such as 1 to 0, reads nothing and still counts as loaded, with an empty list.
bool Archi_3d_description::load_from(std::int32_t first_body, std::int32_t last_body,
                                     const Archi_3d_component_reader& read) {
    bodies_.clear();
    for (std::int32_t i = first_body; i <= last_body; ++i) {
        api::Record<api::rec::Component3D> body;
        body.set<std::uint32_t>(c3::Type, c3::Body);
        body.set<std::int32_t>(c3::Index, i);
        // add_body appends before it reads, so a failure leaves a partly read body at the end; the
        // whole list is dropped rather than that one body.
        if (!read(body.data()) || !add_body(body.data(), read)) {
            bodies_.clear();
            return false;
        }
    }
    loaded_ = true;
    return true;
}

bool Archi_3d_description::add_body(const void* body_record) { return add_body(body_record, host_component_reader()); }

bool Archi_3d_description::add_body(const void* body_record, const Archi_3d_component_reader& read) {
    // The body is created in the list and filled in place, which is why it is already there when
    // the read fails.
    bodies_.emplace_back();
    return bodies_.back().read_from(body_record, read);
}

void Archi_3d_description::translate(const Archi_point& v) {
    for (Archi_3d_body& b : bodies_) b.translate(v);
}

void Archi_3d_description::subtract(const Archi_point& v) {
    for (Archi_3d_body& b : bodies_) b.subtract(v);
}

void Archi_3d_description::transform(const Archi_matrix& m) {
    for (Archi_3d_body& b : bodies_) b.transform(m);
}

// Only the distance of each edge's two ends from the plane matters here, so the bodies need no
// moving. One edge that meets the plane settles the answer; an edge lying wholly in the plane does
// not count.
bool Archi_3d_description::meets_plane(Archi_plane plane) const {
    plane_frame frame(plane);
    for (const Archi_3d_body& body : bodies_)
        for (const auto& e : body.edges()) {
            std::int32_t c = classify_heights(frame(e->vertex_0().point()).y(), frame(e->vertex_1().point()).y());
            if (c != Archi_3d_edge::apart && c != Archi_3d_edge::in_plane) return true;
        }
    return false;
}

// Projects the first vertex of each edge straight onto the plane and boxes the results. The
// distance from the plane is ignored, so this is the extent of the model as seen from the front,
// not that of a cut. Without edges it answers false and leaves out untouched.
bool Archi_3d_description::section_box(Archi_plane plane, Archi_rect& out, double offset) const {
    plane_frame frame(plane);
    bool any = false;
    for (const Archi_3d_body& body : bodies_)
        for (const auto& e : body.edges()) {
            Archi_point p = frame(e->vertex_0().point());
            Archi_point seen(p.x() + offset, p.z(), 0.0);
            if (any) {
                out.include_point(seen);
            } else {
                // The first point replaces whatever the caller's rectangle held; including it
                // instead would stretch the box to old contents.
                out = Archi_rect(seen, seen);
                any = true;
            }
        }
    return any;
}

bool Archi_3d_description::section_polygon(Archi_plane plane, Archi_poly_collection& out, double offset) const {
    slice s(bodies_, offset);
    return s.section_polygon(plane, out);
}

bool Archi_3d_description::section_polygons(Archi_plane plane, Archi_poly_collection& out, double offset) const {
    slice s(bodies_, offset);
    return s.section_polygons(plane, out);
}

// ---- slice ----

void Archi_3d_description::slice::to_plane_frame(const Archi_plane& plane) {
    // The offset is added after the turn, so it moves the outline along the plane and not along
    // the model's x axis. The moves add up, so this may run only once on a slice.
    for (Archi_3d_body& body : bodies_) {
        body.translate(plane.origin_offset());
        body.transform(plane.rotation_to_plane());
        body.translate(Archi_point(offset_, 0.0, 0.0));
    }
}

// The list holds plain pointers into this slice's bodies. They stay good only while bodies_ is
// neither resized nor replaced, and the classes are right only after to_plane_frame.
void Archi_3d_description::slice::meeting_edges(edge_list& list) const {
    list.clear();
    for (const Archi_3d_body& body : bodies_)
        for (const auto& e : body.edges()) {
            std::int32_t c = e->classify();
            if (c != Archi_3d_edge::apart && c != Archi_3d_edge::in_plane) list.push_back(e.get());
        }
}

void Archi_3d_description::slice::screen_edges(edge_list& list) {
    // Where the plane touches a vertex, only the edges leaving it to the same side as the
    // first one listed there stay, right behind it.
    edge_list kept;
    // Each pass takes the front edge out of the list, so the loop ends even when nothing else is
    // removed.
    while (!list.empty()) {
        const Archi_3d_edge* e = list.front();
        list.erase(list.begin());
        kept.push_back(e);
        std::int32_t c = e->classify();
        // An edge crossed between its ends has a section point of its own and needs no comparison
        // with the others.
        if (c != Archi_3d_edge::first_on_plane && c != Archi_3d_edge::second_on_plane) continue;
        Archi_point at = e->section_point();
        Archi_point side = e->side();
        edge_list taken;
        std::erase_if(list, [&](const Archi_3d_edge* other) {
            if (other->section_point() != at) return false;
            taken.push_back(other);
            return true;
        });
        // With two edges going up and two going down from a touched vertex, and an upward one
        // listed first, both upward edges stay and both downward ones are dropped. Otherwise the
        // chain could wander to the other side of the plane at that point.
        for (const Archi_3d_edge* t : taken)
            if (t->side() == side) kept.push_back(t);
    }
    list = std::move(kept);
}

bool Archi_3d_description::slice::connected(const Archi_3d_edge& a, const Archi_3d_edge& b) const {
    if (a.shares_polygon(b)) return true;
    // Edges that meet at a vertex without a common polygon are not neighbours in the outline. This
    // test also keeps a itself from passing as the bridge in the search below.
    if (a.shares_vertex(b)) return false;
    // An edge bridging the two shares a vertex with each: look among the edges at a's ends.
    for (const Archi_3d_vertex* v : a.vertices())
        for (const Archi_3d_edge* e : v->edges())
            if (e->shares_vertex(b)) return true;
    return false;
}

// A common polygon is the surest link, so the whole list is searched for one before a bridged
// neighbour is accepted. The end iterator means that the chain cannot go on.
Archi_3d_description::slice::edge_list::iterator Archi_3d_description::slice::next_edge(edge_list& edges,
                                                                                          const Archi_3d_edge& last) const {
    auto across = std::find_if(edges.begin(), edges.end(), [&](const Archi_3d_edge* e) { return e->shares_polygon(last); });
    if (across != edges.end()) return across;
    return std::find_if(edges.begin(), edges.end(), [&](const Archi_3d_edge* e) { return connected(*e, last); });
}

// Moves edges out of the list into the chain, following the last one each time, until no neighbour
// is left. An empty chain is started with the front edge.
void Archi_3d_description::slice::extend_chain(edge_list& edges, edge_list& chain) const {
    if (chain.empty() && !edges.empty()) {
        chain.push_back(edges.front());
        edges.erase(edges.begin());
    }
    while (!edges.empty()) {
        auto next = next_edge(edges, *chain.back());
        if (next == edges.end()) return;
        chain.push_back(*next);
        edges.erase(next);
    }
}

bool Archi_3d_description::slice::is_closed(const edge_list& chain) const {
    // Any two consecutive edges of a chain are connected, so without the minimum of three a pair
    // would already pass as a closed loop.
    return chain.size() >= 3 && connected(*chain.front(), *chain.back());
}

// Taking off the last edge lets the next extension try another way from the edge before it. The
// dropped edge does not return to the list.
void Archi_3d_description::slice::drop_dead_end(edge_list& chain) const {
    if (!is_closed(chain) && !chain.empty()) chain.pop_back();
}

bool Archi_3d_description::slice::next_loop(edge_list& edges, Archi_polygon& loop) const {
    if (edges.empty()) return false;
    edge_list chain;
    // Each failed round uses up an edge for good, so the search ends. If A, B, C close but D was
    // appended as a dead end, dropping D leaves the closed loop A, B, C. A chain emptied this way
    // gives false even if edges remain.
    do {
        extend_chain(edges, chain);
        drop_dead_end(chain);
        if (chain.empty()) return false;
    } while (!is_closed(chain));
    chain_to_polygon(chain, loop);
    return true;
}

void Archi_3d_description::slice::chain_to_polygon(const edge_list& chain, Archi_polygon& loop) {
    loop.clear();
    for (const Archi_3d_edge* e : chain) {
        Archi_point p = e->section_point();
        // The height becomes the polygon's y, and the distance from the plane moves to the third
        // coordinate.
        Archi_point seen(p.x(), p.z(), p.y());
        // Edges kept at one touched vertex share their section point, which would otherwise give a
        // side of no length.
        if (loop.is_valid() && loop.vertex(-1) == seen) continue;
        loop.add_vertex(seen, -1, true);
    }
}

// Moves the bodies, collects and screens the edges, then takes loops until the list is empty. When
// no edge meets the plane, out keeps its contents. When a loop cannot be closed the answer is
// false, but the loops found before it stay in out.
bool Archi_3d_description::slice::section(const Archi_plane& plane, Archi_poly_collection& out, bool both_ways) {
    to_plane_frame(plane);
    edge_list list;
    meeting_edges(list);
    screen_edges(list);
    if (list.empty()) return false;
    out.clear();
    bool ok = true;
    while (!list.empty() && ok) {
        Archi_polygon loop;
        ok = next_loop(list, loop);
        if (!ok) break;
        Archi_polygon* container = nullptr;
        for (int i = 0; i < out.count() && !container; ++i)
            if (out[i]->contains_polygon(loop)) container = out[i];
        if (container) container->add_hole(loop);
        if (both_ways) {
            // The loop also takes the polygons it contains as its holes.
            Archi_poly_collection rest;
            for (int i = 0; i < out.count(); ++i) {
                if (loop.contains_polygon(*out[i]))
                    loop.add_hole(*out[i]);
                else
                    rest.insert(*out[i]);
            }
            // Polygons that became holes of the new loop are left out of rest, so none of them is
            // listed a second time as an outline.
            out = std::move(rest);
        }
        if (!container) out.insert(loop);
    }
    // One way, a loop found before the one around it was inserted as a separate polygon; only the
    // finished list can settle that nesting.
    if (!both_ways) out.make_holes();
    return ok;
}

bool Archi_3d_description::slice::section_polygon(const Archi_plane& plane, Archi_poly_collection& out) {
    return section(plane, out, false);
}

bool Archi_3d_description::slice::section_polygons(const Archi_plane& plane, Archi_poly_collection& out) {
    return section(plane, out, true);
}

}  // namespace Archi_frame
