// Default records of the structural element types.
#include "host/model/structural_defaults.h"

#include <numbers>

#include "api/structural_records.h"
#include "host/model/model.h"

namespace host {

namespace st = api::rec::structural;

namespace {
// The slope is in radians, so pi / 6 is 30 degrees.
constexpr double kSlabThickness = 0.3, kRoofSlope = std::numbers::pi / 6.0;
constexpr double kColumnSide = 0.3, kStoryHeight = 3.0, kBeamHeight = 0.4, kBeamWidth = 0.2;

// Each offset gets a two-byte write, so only 16-bit fields may be listed here; the double and
// single-byte fields below call set_field directly.
void put(Element& e, std::initializer_list<std::size_t> fields, std::int16_t v) {
    for (std::size_t at : fields) e.set_field<std::int16_t>(at, v);
}
}  // namespace

// The element's type must be set before the call, because it alone picks which record layout the
// offsets come from. Fields not written here keep the values they had.
void fill_structural_defaults(const Model& m, Element& e) {
    const auto type = std::uint32_t(e.type);
    // The index stored in the record is the first entry's own `index`, not its position in the
    // list; a project without fills gets 0. Materials below follow the same rule.
    const std::int16_t fill = std::int16_t(m.fills.empty() ? 0 : m.fills.front().index);
    const std::int16_t material = std::int16_t(m.materials.empty() ? 0 : m.materials.front().index);
    // Roofs are written through the slab offsets for pens, line type, fill and materials, so the
    // two records must agree on where these lie. Only the thickness, or the slope and side,
    // depends on which of the two it is.
    if (type == st::SlabType || type == st::RoofType) {
        namespace sl = st::slab;
        put(e, {sl::Pen1, sl::Pen2, sl::Pen3, sl::Pen4, sl::LineType}, 1);
        put(e, {sl::Fill}, fill);
        put(e, {sl::Material1, sl::Material2, sl::Material3}, material);
        if (type == st::SlabType) e.set_field<double>(sl::Height, kSlabThickness);
        if (type == st::RoofType) {
            e.set_field<double>(st::roof::Slope, kRoofSlope);
            // Side is written as one byte; going through put would also overwrite the byte after
            // it.
            e.set_field<std::uint8_t>(st::roof::Side, 1);
        }
    } else if (type == st::MeshType) {
        namespace ms = st::mesh;
        put(e, {ms::Pen1, ms::Pen2, ms::Pen3, ms::Pen4, ms::Pen5, ms::LineType}, 1);
        put(e, {ms::Fill}, fill);
        put(e, {ms::Material1, ms::Material2, ms::Material3}, material);
    } else if (type == st::ColumnType) {
        namespace cl = st::column;
        put(e, {cl::Pen1, cl::Pen2, cl::Pen3, cl::Pen4, cl::Pen5, cl::Pen6, cl::LineType}, 1);
        put(e, {cl::Fill1, cl::Fill2}, fill);
        put(e, {cl::Material}, material);
        // Both section sizes take the same constant, giving a square column of 0.3 by 0.3.
        e.set_field<double>(cl::SizeA, kColumnSide);
        e.set_field<double>(cl::SizeB, kColumnSide);
        e.set_field<double>(cl::Height, kStoryHeight);
    } else if (type == st::BeamType) {
        namespace bm = st::beam;
        put(e, {bm::Pen1, bm::Pen2, bm::Pen3, bm::Pen4, bm::Pen5, bm::LineType1, bm::LineType2, bm::LineType3}, 1);
        put(e, {bm::Fill}, fill);
        put(e, {bm::Material1, bm::Material2, bm::Material3, bm::Material4, bm::Material5}, material);
        e.set_field<double>(bm::Height, kBeamHeight);
        e.set_field<double>(bm::SizeB, kBeamWidth);
    }
}

}  // namespace host
