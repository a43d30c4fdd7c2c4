// The wall grid generator. It builds the records as a project file would, so the walls
// are the same kind of data the host reads from files.
#include "host/model/project_generator.h"

#include <cmath>
#include <cstdio>

#include "host/model/element_exchange.h"
#include "host/model/element_layout.h"

namespace host {

namespace {

namespace el = api::rec::element;
namespace lo = layout::opening;

GS::Guid numbered_guid(std::uint32_t kind, std::size_t n) {
    char text[64];
    std::snprintf(text, sizeof text, "%08X-0000-4000-8000-%012llX", kind, static_cast<unsigned long long>(n));
    GS::Guid g;
    g.ConvertFromString(text);
    return g;
}

LibraryPart opening_part(const char16_t* name, const char16_t* file, std::int32_t type, double a, double b) {
    LibraryPart p;
    p.name = name;
    p.file_name = file;
    p.type = type;
    p.a = a;
    p.b = b;
    return p;
}

// `wall` is a copy: adding to the store may move the stored elements.
void add_opening(Model& m, const Element& wall, std::int32_t type, std::int32_t part, double distance, std::size_t n) {
    Element o = default_element(m, type);
    o.guid = numbered_guid(std::uint32_t(type), n);
    o.owner = wall.guid;
    o.layer = wall.layer;
    o.story = wall.story;
    o.set_field<std::uint32_t>(lo::LibraryIndex, std::uint32_t(part));
    o.set_field<double>(el::OpeningDistance, distance);
    o.set_field<GS::Guid>(el::OpeningOwner, wall.guid);
    m.elements.add(std::move(o));
}

}  // namespace

Model generate_wall_grid(const WallGrid& grid) {
    Model m;
    m.stories.push_back(Story{0, 0.0, "Ground Floor"});
    m.layers.push_back(Layer{1, "Walls"});
    m.fills.push_back(Fill{1, "Solid", 0, {}});
    m.materials.push_back(Material{1, "Timber", 0, 0.6, 0.4, 0.2, ""});
    m.materials.push_back(Material{2, "Plaster", 0, 0.9, 0.9, 0.9, ""});
    m.library.push_back(opening_part(u"Window", u"window.gsm", 2, 0.9, 1.2));
    m.library.push_back(opening_part(u"Door", u"door.gsm", 3, 0.9, 2.1));
    const std::size_t columns = std::max<std::size_t>(1, std::size_t(std::ceil(std::sqrt(double(grid.walls)))));
    for (std::size_t i = 0; i < grid.walls; ++i) {
        Element w = default_element(m, kWallType);
        w.guid = numbered_guid(std::uint32_t(kWallType), i + 1);
        const double x = double(i % columns) * grid.spacing, y = double(i / columns) * grid.spacing;
        w.set_field<double>(el::WallStart, x);
        w.set_field<double>(el::WallStart + 8, y);
        w.set_field<double>(el::WallEnd, x + grid.length);
        w.set_field<double>(el::WallEnd + 8, y);
        w.set_field<double>(el::WallHeight, grid.height);
        w.set_field<double>(el::WallThickness, grid.thickness);
        w.set_field<double>(el::WallEndThickness, grid.thickness);
        const Element wall = *m.elements.add(std::move(w));
        if (!grid.openings) continue;
        if (i % 2 == 0) add_opening(m, wall, kWindowType, 1, grid.length / 4, i + 1);
        if (i % 3 == 0) add_opening(m, wall, kDoorType, 2, grid.length * 3 / 4, i + 1);
    }
    return m;
}

}  // namespace host
