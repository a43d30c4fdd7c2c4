// The mesh: constructors, its attribute fields, and the exchange of level lines and
// outline with the host's memo, level lines first.
#include "drafting/mesh.h"

namespace Archi_frame {

namespace {
// Tells the shared outline base which record offsets hold the mesh's attributes, and moves level
// lines and outline between the wrapper and a host memo. The counts in the record describe the
// arrays in the memo, so reading starts from them and writing renews them. Level lines go first in
// both directions, because reading the outline needs their point count.
constexpr std::size_t pens[] = {ms::Pen1, ms::Pen2, ms::Pen3, ms::Pen4, ms::Pen5};
constexpr std::size_t materials[] = {ms::Material1, ms::Material2, ms::Material3};
constexpr std::size_t line_types[] = {ms::LineType};
constexpr std::size_t fills[] = {ms::Fill};
// The mesh has one fill field, so the same list serves both fill roles and a change through either
// lands in the same place.
const structural_fields mesh_fields{pens, materials, line_types, fills, fills, ms::Name};
}  // namespace

Archi_mesh::Archi_mesh() : base(api::rec::structural::MeshType, mesh_fields) {}

Archi_mesh::Archi_mesh(const host_record& record, Archi_drawing* drawing, const host_pick* pick)
    : base(record, drawing, pick, mesh_fields) {}

Archi_mesh::Archi_mesh(const Archi_mesh& other) : Archi_memo(other), base(other), Archi_mesh_memo(other) {}

Archi_element* Archi_mesh::create_from_element(const host_record& record, Archi_drawing* drawing,
                                               const host_pick* pick) {
    return new Archi_mesh(record, drawing, pick);
}

level_counts Archi_mesh::level_line_counts() const {
    return {field<std::int32_t>(ms::LevelCounts), field<std::int32_t>(ms::LevelCounts + 4)};
}

bool Archi_mesh::parts_read(host_memo& memo) {
    const level_counts levels = level_line_counts();
    if (!Archi_mesh_memo::read_memo(levels, memo)) return false;
    return Archi_polygon_memo::read_mesh_memo(levels.points, record_counts(ms::PolygonCounts), memo);
}

bool Archi_mesh::parts_write(host_memo& memo) {
    level_counts levels;
    if (!Archi_mesh_memo::write_memo(levels, memo)) return false;
    // Taken from what was just written, so the record matches the memo. write_back makes the memo
    // before it copies the record part, so these counts go out in the same write.
    set_field(ms::LevelCounts, levels.points);
    set_field(ms::LevelCounts + 4, levels.lines);
    // Both flags are true because a mesh outline carries vertex ids and heights, which the plain
    // polygon wrappers leave out.
    return Archi_polygon_memo::write_memo(record_counts(ms::PolygonCounts), memo, true, true);
}

}  // namespace Archi_frame
