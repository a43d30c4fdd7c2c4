// An element's 3D model as a list of bodies, read from the host once on first use, and the
// questions asked of it about a vertical plane: does the model meet it, the section outlines
// as polygons with holes (two ways of nesting them), and the box the model covers on it.
// Results are in the plane's own frame: x along the plane from its first point towards its
// second (plus an offset), y the model height.
#pragma once
#include <cstdint>
#include <vector>

#include "elements/model3d.h"
#include "geometry/plane.h"
#include "geometry/poly_collection.h"

namespace Archi_frame {

class Archi_3d_description {
public:
    Archi_3d_description() = default;
    Archi_3d_description(const Archi_3d_description&) = default;
    Archi_3d_description& operator=(const Archi_3d_description& other);
    virtual ~Archi_3d_description() = default;

    bool is_loaded() const { return loaded_; }
    // Reads the model of the element with this database index and type through the host.
    // The bodies read before are dropped first, and again when the load fails, so that a
    // retry never holds a body twice.
    bool load(std::int32_t index, std::uint32_t type);
    // The same with the component records from the given reader (the host's by default).
    bool load_from(std::int32_t first_body, std::int32_t last_body, const Archi_3d_component_reader& read);

    const std::vector<Archi_3d_body>& bodies() const { return bodies_; }
    // Appends a body read from the record; it stays in the list when the read fails.
    bool add_body(const void* body_record);
    bool add_body(const void* body_record, const Archi_3d_component_reader& read);

    void translate(const Archi_point& v);
    void subtract(const Archi_point& v);
    void transform(const Archi_matrix& m);

    bool meets_plane(Archi_plane plane) const;
    bool section_polygon(Archi_plane plane, Archi_poly_collection& out, double offset) const;
    bool section_polygons(Archi_plane plane, Archi_poly_collection& out, double offset) const;
    bool section_box(Archi_plane plane, Archi_rect& out, double offset) const;

    // The working copy of the bodies that one section question moves into the plane's frame.
    class slice;

private:
    bool loaded_ = false;
    std::vector<Archi_3d_body> bodies_;
};

class Archi_3d_description::slice {
public:
    slice(const std::vector<Archi_3d_body>& bodies, double offset) : offset_(offset), bodies_(bodies) {}
    virtual ~slice() = default;

    bool section_polygon(const Archi_plane& plane, Archi_poly_collection& out);
    bool section_polygons(const Archi_plane& plane, Archi_poly_collection& out);

private:
    using edge_list = std::vector<const Archi_3d_edge*>;

    void to_plane_frame(const Archi_plane& plane);
    void meeting_edges(edge_list& list) const;
    static void screen_edges(edge_list& list);
    bool next_loop(edge_list& edges, Archi_polygon& loop) const;
    void extend_chain(edge_list& edges, edge_list& chain) const;
    edge_list::iterator next_edge(edge_list& edges, const Archi_3d_edge& last) const;
    bool connected(const Archi_3d_edge& a, const Archi_3d_edge& b) const;
    void drop_dead_end(edge_list& chain) const;
    bool is_closed(const edge_list& chain) const;
    static void chain_to_polygon(const edge_list& chain, Archi_polygon& loop);
    // The sections, with the loops nested into the polygons found before (and, with
    // both_ways, the polygons found before into each new loop).
    bool section(const Archi_plane& plane, Archi_poly_collection& out, bool both_ways);

    double offset_ = 0.0;
    std::vector<Archi_3d_body> bodies_;
};

}  // namespace Archi_frame
