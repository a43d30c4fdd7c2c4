// The slab: constructors, its attribute fields and its orientation.
#include "drafting/slab.h"

namespace Archi_frame {

namespace {
namespace fl = slab_field_lists;
// The fill list is given twice, for fills and for composites, because both live in one field and
// only the sign of the stored index tells them apart. Elements keep a pointer to this object, so
// it must outlive them.
const structural_fields slab_fields{fl::pens, fl::materials, fl::line_types, fl::fills, fl::fills, sl::Name};
}  // namespace

Archi_slab::Archi_slab() : base(api::rec::structural::SlabType, slab_fields) {}

Archi_slab::Archi_slab(const host_record& record, Archi_drawing* drawing, const host_pick* pick)
    : base(record, drawing, pick, slab_fields) {}

Archi_slab::Archi_slab(const host_record& record, const host_memo& memo, Archi_drawing* drawing)
    : base(record, drawing, nullptr, slab_fields) {
    // The read's result becomes the loaded flag, so an outline that failed to read does not count
    // as loaded.
    set_loaded(Archi_polygon_memo::read_memo(record_counts(sl::PolygonCounts), memo));
}

// Archi_memo is a virtual base, so this most derived class must copy it itself; the initialiser
// for it in the outline base is skipped here.
Archi_slab::Archi_slab(const Archi_slab& other) : Archi_memo(other), base(other) {}

Archi_element* Archi_slab::create_from_element(const host_record& record, Archi_drawing* drawing,
                                               const host_pick* pick) {
    return new Archi_slab(record, drawing, pick);
}

Archi_point Archi_slab::orientation_normal() const {
    return direction_normal(field<std::uint8_t>(sl::OwnOrientation) != 0, field<double>(sl::DirectionX),
                            field<double>(sl::DirectionY));
}

}  // namespace Archi_frame
