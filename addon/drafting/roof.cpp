// The roof: constructors, the 8-byte protocol value, and the roof plane's geometry.
#include "drafting/roof.h"

#include <bit>
#include <cmath>

#include "attributes/story_list.h"
#include "geometry/matrix.h"
#include "geometry/plane.h"

namespace Archi_frame {

namespace {
namespace fl = slab_field_lists;
// Describes a roof plane by a horizontal pivot line, a slope angle and the side it falls to, and
// derives heights from them. The pivot line's plan normal gives the downhill and uphill
// directions, height_at turns distance along them into height, level_at adds the story's level,
// and top_level applies that to the outline's farthest uphill extent. The outline itself comes
// from the memo part.
const structural_fields roof_fields{fl::pens, fl::materials, fl::line_types, fl::fills, fl::fills, rf::Name};

// The negation in plan: the product with diag(-1, -1, 0).
Archi_point opposite(const Archi_point& v) { return v * Archi_matrix::diagonal(-1.0, -1.0, 0.0); }
}  // namespace

Archi_roof::Archi_roof() : base(api::rec::structural::RoofType, roof_fields) {}

Archi_roof::Archi_roof(const host_record& record, Archi_drawing* drawing, const host_pick* pick)
    : base(record, drawing, pick, roof_fields) {}

Archi_roof::Archi_roof(const host_record& record, const host_memo& memo, Archi_drawing* drawing)
    : base(record, drawing, nullptr, roof_fields) {
    // The loaded flag records whether the given memo could be read. The memo is only read here;
    // releasing it stays with the caller.
    set_loaded(Archi_roof_memo::read_memo(record_counts(rf::PolygonCounts), memo));
}

// The virtual base has to be named here: left out, it would be default constructed and the copy
// would lose the source's memo state.
Archi_roof::Archi_roof(const Archi_roof& other) : Archi_memo(other), base(other) {}

Archi_roof& Archi_roof::operator=(const Archi_roof& other) {
    if (this == &other) return *this;
    record_ = other.record_;
    Archi_element::operator=(other);
    Archi_roof_memo::operator=(other);
    return *this;
}

Archi_element* Archi_roof::create_from_element(const host_record& record, Archi_drawing* drawing,
                                               const host_pick* pick) {
    return new Archi_roof(record, drawing, pick);
}

bool Archi_roof::extra_value(std::uint64_t& out) const {
    // Passes the bits of the double, not a rounded number: a slope of 0.5 becomes
    // 0x3FE0000000000000. A reader must cast the bits back.
    out = std::bit_cast<std::uint64_t>(slope());
    return true;
}

// ---- roof plane ----

Archi_point Archi_roof::pivot_start() const {
    return Archi_point(field<double>(rf::PivotStart), field<double>(rf::PivotStart + 8), 0.0);
}

Archi_segment Archi_roof::pivot_line() const {
    // The record has one height for the whole pivot line, so both ends get the same z.
    const double h = pivot_height();
    return Archi_segment(Archi_point(field<double>(rf::PivotStart), field<double>(rf::PivotStart + 8), h),
                         Archi_point(field<double>(rf::PivotEnd), field<double>(rf::PivotEnd + 8), h));
}

void Archi_roof::set_pivot_line(const Archi_segment& s) {
    set_field(rf::PivotStart, s.start().x());
    set_field(rf::PivotStart + 8, s.start().y());
    set_field(rf::PivotEnd, s.end().x());
    set_field(rf::PivotEnd + 8, s.end().y());
    // A sloping segment is levelled to its mean height: ends at 2 and 4 are stored as 3, and
    // pivot_line then returns both at 3.
    set_pivot_height((s.start().z() + s.end().z()) / 2.0);
}

Archi_point Archi_roof::pivot_normal() const {
    Archi_segment line = pivot_line();
    // Flattens a local copy, so the normal is taken in plan and the record is untouched.
    line.start_point().set_z(0.0);
    line.end_point().set_z(0.0);
    return line.normal_vector();
}

Archi_point Archi_roof::downhill_vector() const {
    const Archi_point n = pivot_normal();
    // A negative slope swaps the sides. Side 1 with slope 0.5 gives n, and so does side 0 with
    // slope -0.5; side 1 with slope -0.5 gives the opposite.
    return (side() == 1) != (slope() < 0) ? n : opposite(n);
}

Archi_point Archi_roof::uphill_vector() const {
    const Archi_point n = pivot_normal();
    // Tests side 0 where downhill_vector tests side 1, so for these two values the results point
    // opposite ways.
    return (side() == 0) != (slope() < 0) ? n : opposite(n);
}

double Archi_roof::height_at(const Archi_point& p) const {
    // In the frame whose -y is downhill, y is the plan distance uphill from the pivot line.
    const double d = Archi_plane(pivot_start(), downhill_vector()).to_plane(p).y();
    // The slope is in radians, and its sign is already used up in choosing the downhill direction,
    // hence fabs. At 45 degrees, 2 uphill of a pivot at height 3 with offset 0.5 gives 2 + 3 + 0.5
    // = 5.5; points downhill have a negative d.
    return d * std::tan(std::fabs(slope())) + pivot_height() + height_offset();
}

double Archi_roof::level_at(const Archi_point& p) const {
    const Archi_story_list stories;
    // Heights are relative to the roof's own story: 5.5 on a story at level 3 gives 8.5.
    return height_at(p) + stories.find_by_index(floor_index()).level();
}

double Archi_roof::top_level() const {
    const Archi_polygon* p = outline();
    // Without an outline there is no extent to measure, so the level at the pivot line stands in.
    if (!p) return level_at(pivot_start());
    // Turned so that uphill is -y, the corner of least x and y lies on the outline's
    // farthest extent uphill.
    const Archi_plane uphill(Archi_point(), uphill_vector());
    const Archi_rect box = (*p * uphill.rotation_to_plane()).bounding_box();
    const Archi_point corner(box.min(0), box.min(1), 0.0);
    // Turned back first, because level_at expects plan coordinates. The corner may lie off the
    // outline: height depends only on the uphill distance, so its x does not affect the result.
    return level_at(corner * uphill.rotation_from_plane());
}

}  // namespace Archi_frame
