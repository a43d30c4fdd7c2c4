// Small 3D fixtures built as the host builds its bodies, and read back through the add-on's
// body reader from the host's component records: boxes, a box with a through hole, and
// single faces.
#pragma once
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "elements/description_3d.h"
#include "host/model/model3d.h"

namespace model3d_fixture {

using Archi_frame::Archi_point;

// A box with outward faces; material attributes 1 (y low side), 2 (y high side), 3 others.
inline host::Body3D box(double x0, double y0, double z0, double x1, double y1, double z1) {
    host::Body_builder b;
    auto v000 = b.vertex(x0, y0, z0), v100 = b.vertex(x1, y0, z0), v110 = b.vertex(x1, y1, z0), v010 = b.vertex(x0, y1, z0);
    auto v001 = b.vertex(x0, y0, z1), v101 = b.vertex(x1, y0, z1), v111 = b.vertex(x1, y1, z1), v011 = b.vertex(x0, y1, z1);
    b.face({{v000, v100, v101, v001}}, 1);  // y low
    b.face({{v110, v010, v011, v111}}, 2);  // y high
    b.face({{v000, v010, v110, v100}}, 3);  // bottom
    b.face({{v001, v101, v111, v011}}, 3);  // top
    b.face({{v010, v000, v001, v011}}, 3);  // x low end
    b.face({{v100, v110, v111, v101}}, 3);  // x high end
    return b.take();
}

// A box with a rectangular hole through it from the y low to the y high side, spanning
// [hx0, hx1] along x and [hz0, hz1] in height; the reveals have material 3.
inline host::Body3D box_with_hole(double x0, double y0, double z0, double x1, double y1, double z1, double hx0,
                                  double hz0, double hx1, double hz1) {
    host::Body_builder b;
    auto v000 = b.vertex(x0, y0, z0), v100 = b.vertex(x1, y0, z0), v110 = b.vertex(x1, y1, z0), v010 = b.vertex(x0, y1, z0);
    auto v001 = b.vertex(x0, y0, z1), v101 = b.vertex(x1, y0, z1), v111 = b.vertex(x1, y1, z1), v011 = b.vertex(x0, y1, z1);
    // Hole corners on the low side (a) and the high side (b).
    auto a00 = b.vertex(hx0, y0, hz0), a10 = b.vertex(hx1, y0, hz0), a11 = b.vertex(hx1, y0, hz1), a01 = b.vertex(hx0, y0, hz1);
    auto b00 = b.vertex(hx0, y1, hz0), b10 = b.vertex(hx1, y1, hz0), b11 = b.vertex(hx1, y1, hz1), b01 = b.vertex(hx0, y1, hz1);
    b.face({{v000, v100, v101, v001}, {a00, a01, a11, a10}}, 1);
    b.face({{v110, v010, v011, v111}, {b10, b11, b01, b00}}, 2);
    b.face({{v000, v010, v110, v100}}, 3);
    b.face({{v001, v101, v111, v011}}, 3);
    b.face({{v010, v000, v001, v011}}, 3);
    b.face({{v100, v110, v111, v101}}, 3);
    b.face({{a00, a10, b10, b00}}, 3);  // sill
    b.face({{a01, b01, b11, a11}}, 3);  // head
    b.face({{a00, b00, b01, a01}}, 3);  // jamb at hx0
    b.face({{a10, a11, b11, b10}}, 3);  // jamb at hx1
    return b.take();
}

// Serves the bodies as the host's 3D services do and reads them into a description.
struct served {
    host::Model3D model;
    Archi_frame::Archi_3d_description description;
    bool loaded = false;

    explicit served(std::vector<host::Body3D> bodies) {
        auto range = model.place(GS::Guid(), std::move(bodies));
        loaded = description.load_from(range.first, range.second, reader());
    }
    Archi_frame::Archi_3d_component_reader reader() {
        return [this](void* record) { return model.fill_component(record); };
    }
};

// The outline's vertices as plan points (x, y), sorted, for comparisons that ignore the
// starting corner and the turning sense.
inline std::vector<std::pair<double, double>> corners(const Archi_frame::Archi_polygon& p) {
    std::vector<std::pair<double, double>> out;
    auto round6 = [](double v) { return std::round(v * 1e6) / 1e6 + 0.0; };
    for (int i = 0; i < p.contour_size(0); ++i) out.emplace_back(round6(p.vertex(i).x()), round6(p.vertex(i).y()));
    std::sort(out.begin(), out.end());
    return out;
}

using corner_list = std::vector<std::pair<double, double>>;

}  // namespace model3d_fixture
