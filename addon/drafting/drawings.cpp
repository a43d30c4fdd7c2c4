// Placed drawings: the record-only writes, the drawing link and the outline in the
// source's coordinates. Worksheets: placed with their marker object.
#include "drafting/drawings.h"

#include <cstring>

#include "core/application.h"
#include "core/host_call.h"
#include "core/project.h"
#include "geometry/matrix.h"
#include "elements/plan.h"
#include "library/object.h"
#include "platform/gsroot/GSMemory.hpp"
#include "platform/io/Location.hpp"
#include "core/string_utils.h"

namespace Archi_frame {

// The worksheet keeps the detail's record layout.
static_assert(ws::Pen == dt::Pen && ws::LineType == dt::LineType && ws::DatabaseId == dt::DatabaseId &&
              ws::PolygonCounts == dt::PolygonCounts && ws::Part == api::rec::drafting::DetailPart);

namespace {
// Reads placed drawings back from the host and writes their records. Each question about the link
// builds a short-lived Archi_drawing_link, fetches into it and copies or takes the answer out
// before its destructor frees the rest, so no link data is cached between calls. Writes go two
// ways: store() sends the record alone, while change_with_memo() sends the outline too.
// source_polygon() works on a copy of the outline and leaves the held one unchanged.
constexpr std::size_t kHostPathSize = 256;  // the host's path string, its terminator included
}

// ---- drawing link ----

bool Archi_drawing_link::fetch(const API_Guid& drawing) {
    release();
    // The request takes a non-const pointer, so it gets a local copy and the caller's id cannot be
    // altered.
    API_Guid g = drawing;
    return host::database(api::code::GDLN, &g, record_.data()) == api::err::NoError;
}

void Archi_drawing_link::release() {
    // Taking the location also nulls its field, and the whole record is zeroed at the end. A
    // second release, such as the destructor's after a failed fetch, therefore finds two null
    // pointers and frees nothing twice.
    delete take_location().release();
    GSPtr block = record_.get<GSPtr>(dl::PointerBlock);
    if (block) BMKillPtr(&block);
    record_ = link_record{};
}

std::unique_ptr<IO::Location> Archi_drawing_link::take_location() {
    auto* location = record_.get<IO::Location*>(dl::Location);
    // Ownership moves to the returned pointer, so the field must be cleared or release() would
    // delete the same object again. A second take returns null.
    record_.set<IO::Location*>(dl::Location, nullptr);
    return std::unique_ptr<IO::Location>(location);
}

std::string Archi_drawing_link::text(std::size_t offset) const {
    const char* p = reinterpret_cast<const char*>(api::at(record_.data(), offset));
    // The length is bounded because the field may lack a terminator; one filled to its end gives
    // TextSize - 1 characters.
    return std::string(p, strnlen(p, dl::TextSize - 1));
}

// ---- placed drawing ----

Archi_element* Archi_placed_drawing::create_from_element(const host_record& record, Archi_drawing* drawing,
                                                         const host_pick* pick) {
    return new Archi_placed_drawing(record, drawing, pick);
}

bool Archi_placed_drawing::store(const host_record* template_record, host_memo*) {
    // The flag is cleared in a copy of the header, which is put back before the base write so that
    // the write already finds no memo declared.
    host_header h = header();
    h.set(api::rec::header::HasMemo, std::uint8_t(0));
    set_header(h);
    return Archi_polygon_element::store(template_record, nullptr);
}

bool Archi_placed_drawing::change_with_memo(Archi_drawing* drawing) {
    host_memo memo;
    // Nothing is disposed on this early return; once a memo is obtained, the single path below
    // disposes it whether or not the change succeeds.
    if (!obtain_memo(memo)) return false;
    host_record record;
    put_part(record, record_);
    const bool ok = change_record(record, &memo, drawing);
    take_part(record, record_);
    dispose_memo(memo);
    return ok;
}

API_Guid Archi_placed_drawing::link_guid() const {
    Archi_drawing_link link;
    return link.fetch(guid()) ? link.record().get<API_Guid>(dl::SourceGuid) : API_Guid();
}

std::unique_ptr<IO::Location> Archi_placed_drawing::link_location() const {
    Archi_drawing_link link;
    if (!link.fetch(guid())) return nullptr;
    // The location has to be taken out before returning, since the link's destructor deletes one
    // that is still in the record.
    return link.take_location();
}

std::string Archi_placed_drawing::source_path() const {
    const std::unique_ptr<IO::Location> location = link_location();
    if (!location) return std::string();
    GS::UniString text;
    if (location->ToPath(&text) != NoError) return std::string();
    std::string path = to_ansi(text);
    // A path that is too long is dropped rather than cut, as a cut path would name something else.
    // With 256 bytes, 255 characters still fit beside the terminator and 256 give an empty string.
    return path.size() < kHostPathSize ? path : std::string();
}

std::int32_t Archi_placed_drawing::link_value_1() const {
    Archi_drawing_link link;
    return link.fetch(guid()) ? link.record().get<std::int32_t>(dl::Value1) : 0;
}

std::int32_t Archi_placed_drawing::link_value_2() const {
    Archi_drawing_link link;
    return link.fetch(guid()) ? link.record().get<std::int32_t>(dl::Value2) : 0;
}

bool Archi_placed_drawing::link_flag() const {
    Archi_drawing_link link;
    return link.fetch(guid()) && link.record().get<std::uint8_t>(dl::Flag) != 0;
}

std::string Archi_placed_drawing::own_or_link_text(std::size_t mode_at, std::size_t own_at, std::size_t link_at) const {
    const char* own = reinterpret_cast<const char*>(api::at(record_.data(), own_at));
    // Read before the mode is checked because it serves twice: as the answer in own-text mode,
    // which then needs no host call, and as the fallback when the link cannot be fetched.
    std::string own_text(own, strnlen(own, pd::TextSize - 1));
    if (field<std::int32_t>(mode_at) == pd::OwnText) return own_text;
    Archi_drawing_link link;
    return link.fetch(guid()) ? link.text(link_at) : own_text;
}

std::string Archi_placed_drawing::text_1() const { return own_or_link_text(pd::Text1Mode, pd::Text1, dl::Text1); }
std::string Archi_placed_drawing::text_2() const { return own_or_link_text(pd::Text2Mode, pd::Text2, dl::Text2); }

Archi_point Archi_placed_drawing::reference_point() const {
    return Archi_point(field<double>(pd::ReferencePoint), field<double>(pd::ReferencePoint + 8), 0.0);
}

std::unique_ptr<Archi_object> Archi_placed_drawing::linked_object() const {
    const std::int32_t index = linked_object_index();
    if (index < 1) return nullptr;
    Archi_plan& plan = application().project().plan();
    host_record record;
    if (!plan.read_by_index(record, std::uint32_t(index), element_type::object, false, false)) return nullptr;
    // The index lookup only supplies the guid; the wrapper itself is then made from that guid.
    std::unique_ptr<Archi_element> made(plan.element_by_guid(record.get<API_Guid>(api::rec::header::Guid),
                                                             element_type::object));
    // The type is checked while the pointer still owns the element, so one that is not an object
    // is deleted on return. Ownership is released only after the check has passed.
    if (!Archi_object::as_object(made.get())) return nullptr;
    return std::unique_ptr<Archi_object>(Archi_object::as_object(made.release()));
}

Archi_polygon Archi_placed_drawing::source_polygon() const {
    // The const is cast away because polygon() may have to load the outline on first use.
    const Archi_polygon* outline = const_cast<Archi_placed_drawing*>(this)->Archi_polygon_memo::polygon();
    if (!outline || !outline->is_valid()) return Archi_polygon();
    // With scales 100 and 0.5, k is 0.01 * 2 = 0.02. For a reference point (10, 5) and no
    // rotation, the corner (60, 5) first becomes (50, 0) and then (1, 0).
    const double k = (1.0 / scale_1()) * (1.0 / scale_2());
    Archi_polygon p = *outline;
    // Subtracting the reference point must come first, as the rotation and the scaling both act
    // about the origin. In another order the outline would end up displaced.
    p -= reference_point();
    p *= Archi_matrix(angle());
    p *= Archi_matrix::diagonal(k, k, 0.0);
    return p;
}

// ---- worksheet ----

Archi_element* Archi_worksheet::create_from_element(const host_record& record, Archi_drawing* drawing,
                                                    const host_pick* pick) {
    return new Archi_worksheet(record, drawing, pick);
}

}  // namespace Archi_frame
