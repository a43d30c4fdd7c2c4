// The column and the beam: constructors, attribute fields and the record's measures.
#include "drafting/column.h"

#include <cmath>

namespace Archi_frame {

namespace {
// Tables of record offsets tell the shared structural base which fields of a column or beam hold
// pens, materials, line types, fills and the name. Each constructor passes its own table to that
// base, so attribute handling stays there and only the measures are worked out here. Those
// measures are computed from the record on each call, with no cached copy to keep in step.
constexpr std::size_t column_pens[] = {cl::Pen1, cl::Pen2, cl::Pen3, cl::Pen4, cl::Pen5, cl::Pen6};
constexpr std::size_t column_materials[] = {cl::Material};
constexpr std::size_t column_line_types[] = {cl::LineType};
constexpr std::size_t column_fills[] = {cl::Fill1, cl::Fill2};
// The fill list is given twice because a column's fill fields may hold composites as well as
// fills. The beam passes an empty fifth list, since its fill field holds a fill only.
const structural_fields column_fields{column_pens, column_materials, column_line_types, column_fills,
                                      column_fills, cl::Name};

// Pen 2 of a beam is left to its own setter.
constexpr std::size_t beam_pens[] = {bm::Pen1, bm::Pen3, bm::Pen4, bm::Pen5};
constexpr std::size_t beam_materials[] = {bm::Material1, bm::Material2, bm::Material3, bm::Material4, bm::Material5};
constexpr std::size_t beam_line_types[] = {bm::LineType1, bm::LineType2, bm::LineType3};
constexpr std::size_t beam_fills[] = {bm::Fill};
const structural_fields beam_fields{beam_pens, beam_materials, beam_line_types, beam_fills, {}, bm::Name};
}  // namespace

Archi_column::Archi_column() : base(api::rec::structural::ColumnType, column_fields) {}

Archi_column::Archi_column(const host_record& record, Archi_drawing* drawing, const host_pick* pick)
    : base(record, drawing, pick, column_fields) {}

Archi_element* Archi_column::create_from_element(const host_record& record, Archi_drawing* drawing,
                                                 const host_pick* pick) {
    // The new wrapper is handed over as a raw pointer, so the caller takes on its ownership.
    return new Archi_column(record, drawing, pick);
}

bool Archi_column::position(Archi_point& out) const {
    // y is the double that follows x, 8 bytes further on.
    out = Archi_point(field<double>(cl::Position), field<double>(cl::Position + 8), 0.0);
    return true;
}

Archi_beam::Archi_beam() : base(api::rec::structural::BeamType, beam_fields) {}

Archi_beam::Archi_beam(const host_record& record, Archi_drawing* drawing, const host_pick* pick)
    : base(record, drawing, pick, beam_fields) {}

Archi_element* Archi_beam::create_from_element(const host_record& record, Archi_drawing* drawing,
                                               const host_pick* pick) {
    return new Archi_beam(record, drawing, pick);
}

bool Archi_beam::size_a(double& out) const {
    const Archi_point b = begin_point(), e = end_point();
    // Both end points carry z 0, so this is a plan length: from (0, 0) to (3, 4) it gives 5.
    out = std::hypot(b.x() - e.x(), b.y() - e.y());
    return true;
}

bool Archi_beam::position(Archi_point& out) const {
    const Archi_point b = begin_point(), e = end_point();
    // Only x and y are set: ends (2, 6) and (4, 10) give (3, 8), and a z the caller put in the
    // point survives.
    out.set_x((b.x() + e.x()) / 2.0);
    out.set_y((b.y() + e.y()) / 2.0);
    return true;
}

}  // namespace Archi_frame
