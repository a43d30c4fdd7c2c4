// The host's 3D model: boundary bodies of polygons, edges and vertices, numbered as the
// host numbers them (bodies across the whole project, their components within the body),
// and the component records the 3D services hand out from them.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/gsroot/Guid.hpp"

namespace host {

struct Point3D {
    double x = 0, y = 0, z = 0;
    bool operator==(const Point3D&) const = default;
};

// One body. Component indexes are the 1-based positions in these lists.
struct Body3D {
    struct Face {
        std::int16_t material = 0;   // index into materials
        std::int32_t normal = 0;     // index into normals; negative when reversed
        std::vector<std::int32_t> edges;  // signed edge indexes; 0 separates contours
        bool operator==(const Face&) const = default;
    };
    std::vector<Point3D> vertices;
    std::vector<std::array<std::int32_t, 2>> edges;  // vertex indexes
    std::vector<Point3D> normals;
    std::vector<std::uint16_t> materials;  // material attribute of each material component
    std::vector<Face> faces;
    bool operator==(const Body3D&) const = default;
};

// Builds a body from faces given as vertex loops: the first loop of a face is its outline,
// the others its holes. Edges are shared between the faces that run along them, each named
// with the sign of its direction there; normals come from the outline's turning sense.
class Body_builder {
public:
    std::int32_t vertex(double x, double y, double z);
    void face(const std::vector<std::vector<std::int32_t>>& loops, std::uint16_t material_attribute);
    Body3D take();

private:
    std::int32_t edge(std::int32_t a, std::int32_t b);
    std::int16_t material(std::uint16_t attribute);

    Body3D body_;
    std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t> edge_index_;
};

// The 3D model of the project: every body, and the range each element's bodies hold.
struct Model3D {
    std::vector<Body3D> bodies;  // body index = position + 1
    std::map<GS::Guid, std::pair<std::int32_t, std::int32_t>> ranges;  // first and last body
    std::int32_t last_body = 0;  // the body read last; components are answered from it
    bool operator==(const Model3D&) const = default;

    // Puts an element's bodies into the model, in the range it had when the count is the
    // same, else after every other body; answers the range.
    std::pair<std::int32_t, std::int32_t> place(const GS::Guid& element, std::vector<Body3D> element_bodies);
    // Fills a 984-byte component record whose type and index are set: a body makes itself
    // the body read last; the other components come from that body. False when there is
    // no such component.
    bool fill_component(void* record984);
};

}  // namespace host
