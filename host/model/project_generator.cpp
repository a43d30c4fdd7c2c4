// The wall grid generator. It builds the records as a project file would, so the walls
// are the same kind of data the host reads from files.
#include "host/model/project_generator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "api/required_names.h"
#include "host/model/element_exchange.h"
#include "host/model/element_layout.h"

namespace host {

namespace {

namespace el = api::rec::element;
namespace lo = layout::opening;

// The kind fills the first eight hex digits and n the last twelve, so kind 1 with n 10 gives
// 00000001-0000-4000-8000-00000000000A. The same pair gives the same GUID on each run, and two
// elements stay distinct as long as they differ in kind or number.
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

// `wall` is a copy: adding to the store may move the stored elements. Sizes of 0 keep the
// host's defaults.
void add_opening(Model& m, const Element& wall, std::int32_t type, std::int32_t part, double distance, std::size_t n,
                 double width = 0, double height = 0, double sill = 0) {
    Element o = default_element(m, type);
    if (width > 0) o.set_field<double>(lo::Width, width);
    if (height > 0) o.set_field<double>(lo::Height, height);
    if (sill > 0) o.set_field<double>(el::OpeningSill, sill);
    // The number passed in is that of the wall, so a wall can carry one opening of each type; a
    // second window on the same wall would repeat the GUID.
    o.guid = numbered_guid(std::uint32_t(type), n);
    // The owner is held twice, here on the element and below in the record at OpeningOwner, and
    // both must name the same wall.
    o.owner = wall.guid;
    o.layer = wall.layer;
    o.story = wall.story;
    o.set_field<std::uint32_t>(lo::LibraryIndex, std::uint32_t(part));
    o.set_field<double>(el::OpeningDistance, distance);
    o.set_field<GS::Guid>(el::OpeningOwner, wall.guid);
    m.elements.add(std::move(o));
}

// The presets stand in the same order as the skins, one for each. The caller chooses the three
// thicknesses so that they add up to the thickness of the wall.
Composite framed_composite(std::int32_t index, const char* name, double outer, double core, double inner) {
    Composite c;
    c.index = index;
    c.name = name;
    c.skins = {Skin{outer, false, 2, 1}, Skin{core, true, 1, 1}, Skin{inner, false, 2, 1}};
    c.skin_presets = {"Tarnwick Batten Skin 450", "Tarnwick Frame Skin 90", "Tarnwick Sheet Skin"};
    return c;
}

struct Vec2 {
    double x = 0, y = 0;
};

}  // namespace

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. Each name is also a file name: generate_framed_houses loads a JSON part for it, so a
// name added here needs its file in the parts folder.
const std::vector<const char*>& standard_framing_macros() {
    static const std::vector<const char*> names = {
        // the subtypes of the macro kinds
        "Tarnwick Wall Frame Frame Skin", "Tarnwick Wall Frame Battens Skin", "Tarnwick Wall Frame Panel Skin",
        "Tarnwick Wall Frame Panel", "Tarnwick Wall Frame Timber Member", "Tarnwick Wall Frame Top Plates",
        "Tarnwick Wall Frame Bottom Plates", "Tarnwick Wall Frame Stud Setout", "Tarnwick Wall Frame Nogs and Blocks",
        "Tarnwick Wall Frame End Junction Rules", "Tarnwick Wall Frame End Junction", "Tarnwick Wall Frame Junction Rules",
        "Tarnwick Wall Frame Junction", "Tarnwick Wall Frame Opening Rules", "Tarnwick Wall Frame Opening",
        "Tarnwick Wall Frame Lintel",
        // the macros
        "Tarnwick Frame Skin 90", "Tarnwick Frame Skin 70", "Tarnwick Batten Skin 450", "Tarnwick Sheet Skin",
        "Tarnwick Sheet 1200x2400", "Tarnwick Timber 90x45", "Tarnwick Timber 70x45", "Tarnwick Batten 45x19",
        "Tarnwick Top Plates 90x45", "Tarnwick Top Plates 70x45", "Tarnwick Bottom Plate 90x45", "Tarnwick Bottom Plate 70x45",
        "Tarnwick Stud Setout 600 90x45", "Tarnwick Stud Setout 600 70x45", "Tarnwick Nogs 90x45", "Tarnwick Nogs 70x45",
        "Tarnwick End Junction Rules", "Tarnwick Corner Through", "Tarnwick Corner Stop", "Tarnwick In Line End",
        "Tarnwick Mitre End", "Tarnwick Free End", "Tarnwick Intersection Rules", "Tarnwick Tee Backing",
        "Tarnwick Opening Rules", "Tarnwick Window Framing", "Tarnwick Door Framing", "Tarnwick Lintel Table"};
    return names;
}

// Links, outer sides and partitions all count towards the wanted number of walls, openings do not.
// With 8 walls, house 0 takes five (four sides and a partition), and house 1 gets its link, west
// and south sides before the count stops it.
Model generate_framed_houses(const FramedHouses& h) {
    Model m;
    m.stories.push_back(Story{0, 0.0, "Ground Floor"});
    m.layers = {Layer{1, api::required_names::default_layer}, Layer{2, "Walls"}, Layer{3, "Frames"}};
    m.fills.push_back(Fill{1, "Insulation", 0, {}});
    m.fills.push_back(Fill{2, "Lining", 0, {}});
    m.materials.push_back(Material{1, "Timber", 0, 0.6, 0.4, 0.2, ""});
    m.materials.push_back(Material{2, "Plaster", 0, 0.9, 0.9, 0.9, ""});
    const double ext = h.exterior_thickness, in = h.interior_thickness;
    // The core takes what the two outer skins leave: 0.022 + (ext - 0.035) + 0.013 = ext. The
    // interior composite works the same way with 0.013 on both sides.
    m.composites.push_back(framed_composite(1, "Exterior Frame", 0.022, ext - 0.035, 0.013));
    m.composites.push_back(framed_composite(2, "Interior Frame", 0.013, in - 0.026, 0.013));
    for (const char* name : {"Tarnwick Wall Frame Subtype", "Tarnwick Wall Frame", "Tarnwick Wall Frame Marker",
                             "Window (Wall)", "Door (Wall)"})
        m.library.push_back(load_part_file(h.parts_dir + "/" + name + ".json"));
    for (const char* name : standard_framing_macros()) m.library.push_back(load_part_file(h.parts_dir + "/" + name + ".json"));
    // The lookup needs the parts loaded above, and the openings store the positions it returns.
    const std::int32_t window = m.find_part_by_name(u"Window (Wall)"), door = m.find_part_by_name(u"Door (Wall)");

    std::size_t made = 0;
    // Adds one wall and returns a copy of it, because later additions may move the stored element.
    // It also advances the count that ends the loops below and numbers the openings.
    auto wall = [&](Vec2 a, Vec2 b, std::int16_t composite, double thickness, std::int32_t location) -> Element {
        Element w = default_element(m, kWallType);
        w.guid = numbered_guid(std::uint32_t(kWallType), ++made);
        w.layer = 2;
        w.set_field<double>(el::WallStart, a.x);
        // Y lies directly after X in the record, eight bytes on, the size of a double.
        w.set_field<double>(el::WallStart + 8, a.y);
        w.set_field<double>(el::WallEnd, b.x);
        w.set_field<double>(el::WallEnd + 8, b.y);
        w.set_field<double>(el::WallHeight, h.height);
        w.set_field<double>(el::WallThickness, thickness);
        w.set_field<double>(el::WallEndThickness, thickness);
        w.set_field<std::int32_t>(el::WallReferenceLocation, location);
        // The fill field takes the composite index negated, so composite 2 is stored as -2.
        w.set_field<std::int16_t>(el::WallFill, std::int16_t(-composite));
        w.set_field<std::int16_t>(el::WallMaterial1, 1);
        w.set_field<std::int16_t>(el::WallMaterial2, 2);
        w.set_field<std::int16_t>(el::WallMaterial3, 1);
        return *m.elements.add(std::move(w));
    };
    // A full house takes six walls, rounded up here. This only shapes the layout: house 0 has no
    // link, so 12 walls need a third house although this gives 2.
    const std::size_t houses_wanted = (h.walls + 5) / 6;
    const std::size_t columns = std::max<std::size_t>(1, std::size_t(std::ceil(std::sqrt(double(houses_wanted)))));
    for (std::size_t house = 0; made < h.walls; ++house) {
        const std::size_t col = house % columns, row = house / columns;
        const double x0 = double(col) * (h.width + h.gap), y0 = double(row) * (h.depth + h.gap);
        const double x1 = x0 + h.width, y1 = y0 + h.depth;
        // The link to the house before, and the side of this house it meets (0 west, 1 south).
        int first = 0;
        if (house > 0 && col > 0) {
            wall({x0 - h.gap, y0 + h.depth / 2}, {x0, y0 + h.depth / 2}, 2, in, 1);
        } else if (house > 0) {
            // The first house of a row is joined to the one directly below it in the previous row,
            // which is the house numbered lower by the column count. At 0.85 of the width the link
            // stays clear of the partitions at half width.
            wall({x0 + h.width * 0.85, y0 - h.gap}, {x0 + h.width * 0.85, y0}, 2, in, 1);
            // Starting with the south side means the wall this link runs into is made next, even
            // if the count runs out soon after.
            first = 1;
        }
        // The sides run anticlockwise, each starting where the one before ends.
        const Vec2 ring[4][2] = {{{x0, y1}, {x0, y0}}, {{x0, y0}, {x1, y0}}, {{x1, y0}, {x1, y1}}, {{x1, y1}, {x0, y1}}};
        for (int k = 0; k < 4 && made < h.walls; ++k) {
            const int side = (first + k) % 4;  // 0 west, 1 south, 2 east, 3 north
            const Element w = wall(ring[side][0], ring[side][1], 1, ext, 0);
            if (!h.openings) continue;
            // Odd sides, south and north, run along the width, the others along the depth.
            const double length = side % 2 ? h.width : h.depth;
            if (side == 1 || side == 3) add_opening(m, w, kWindowType, window, length * 0.7, made, 1.2, 1.2, 0.9);
            if (side == 2) add_opening(m, w, kDoorType, door, length * 0.3, made, 0.9, 2.1);
        }
        // The partition joins the middles of the south and north sides, and comes last so that
        // both exist first.
        if (made < h.walls) wall({x0 + h.width / 2, y0}, {x0 + h.width / 2, y1}, 2, in, 1);
    }
    return m;
}

Model generate_wall_grid(const WallGrid& grid) {
    Model m;
    m.stories.push_back(Story{0, 0.0, "Ground Floor"});
    m.layers.push_back(Layer{1, "Walls"});
    m.fills.push_back(Fill{1, "Solid", 0, {}});
    m.materials.push_back(Material{1, "Timber", 0, 0.6, 0.4, 0.2, ""});
    m.materials.push_back(Material{2, "Plaster", 0, 0.9, 0.9, 0.9, ""});
    // The order matters: the openings below refer to the window as part 1 and the door as part 2.
    m.library.push_back(opening_part(u"Window", u"window.gsm", 2, 0.9, 1.2));
    m.library.push_back(opening_part(u"Door", u"door.gsm", 3, 0.9, 2.1));
    // Five walls give three columns, so walls 3 and 4 start the second row.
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
        // Wall 0 and every sixth after it get both openings, walls 1 and 5 none. With a length of
        // 4 the window goes at 1 and the door at 3, both in default sizes.
        if (i % 2 == 0) add_opening(m, wall, kWindowType, 1, grid.length / 4, i + 1);
        if (i % 3 == 0) add_opening(m, wall, kDoorType, 2, grid.length * 3 / 4, i + 1);
    }
    return m;
}

}  // namespace host
