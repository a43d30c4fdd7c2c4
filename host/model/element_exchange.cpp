// Records and memos between the element store and the add-on. The host owns an element's
// identity (type, index, GUID), keeps every other byte as written, and derives what it
// knows better itself: the has-memo flag, a wall's opening flags and opening lists, and
// an opening's owner.
#include "host/model/element_exchange.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "api/core_records.h"
#include "api/drafting_records.h"
#include "api/object_records.h"
#include "host/model/drafting_defaults.h"
#include "host/model/element_layout.h"
#include "host/model/library.h"
#include "host/model/structural_defaults.h"
#include "host/model/text.h"
#include "platform/gsroot/GSMemory.hpp"

namespace host {

namespace lh = api::rec::header;
namespace lm = layout::memo;

namespace {

bool is_opening(std::int32_t type) { return type == kWindowType || type == kDoorType; }

// The record's bytes without the header fields kept apart, trailing zeros dropped.
void keep_trimmed(Element& e, const unsigned char* bytes) {
    // Reads a full record from the pointer, so the caller must supply kRecordSize bytes.
    e.record.assign(bytes, bytes + layout::kRecordSize);
    // The kept fields are zeroed before trimming so that they cannot hold back the removal of
    // zeros. A record that is all zeros afterwards is stored as an empty vector, and readers have
    // to take bytes past the end as zero.
    clear_kept_header_fields(e.record);
    while (!e.record.empty() && e.record.back() == 0) e.record.pop_back();
}

// The identity fields as the host keeps them, over a record's bytes.
void restore_identity(unsigned char* bytes, const Element& e) {
    // Must run after the stored bytes are copied in, because those hold zeros in these fields.
    api::set<std::uint32_t>(bytes, lh::Type, std::uint32_t(e.type));
    api::set<std::int32_t>(bytes, lh::Index, e.index);
    api::set<GS::Guid>(bytes, lh::Guid, e.guid);
}

void take_placement(Element& e, const unsigned char* bytes) {
    e.story = api::get<std::int16_t>(bytes, lh::Story);
    e.layer = api::get<std::int16_t>(bytes, lh::Layer);
}

char** handle_of(const std::vector<std::uint8_t>& bytes) {
    // The handle passes to the caller, and for memos dispose_memo frees it. It is null when the
    // allocation fails.
    char** h = BMAllocateHandle(std::int64_t(bytes.size()), ALLOCATE_CLEAR, 0);
    // An empty vector may have a null data pointer, so the copy is skipped and the handle stays
    // without content.
    if (h && !bytes.empty()) std::memcpy(*h, bytes.data(), bytes.size());
    return h;
}

std::vector<std::uint8_t> guid_bytes(const std::vector<const Element*>& elements) {
    // The GUIDs are packed one after another without a count; a reader gets the number of openings
    // by dividing the handle's size by GuidSize.
    std::vector<std::uint8_t> out(elements.size() * lm::GuidSize);
    for (std::size_t i = 0; i < elements.size(); ++i) api::set<GS::Guid>(out.data(), i * lm::GuidSize, elements[i]->guid);
    return out;
}

}  // namespace

void clear_kept_header_fields(std::vector<std::uint8_t>& record) {
    // The second bound on b is needed because stored records are trimmed and may end before or
    // inside a kept field.
    for (const Record_span& s : kKeptHeaderFields)
        for (std::size_t b = s.offset; b < s.offset + s.size && b < record.size(); ++b) record[b] = 0;
}

std::vector<const Element*> openings_of(const ElementStore& store, const GS::Guid& wall, std::int32_t type) {
    std::vector<const Element*> out;
    // An owned GUID that the store cannot find is passed over, as are openings of the other type.
    for (const GS::Guid& g : store.owned_by(wall))
        if (const Element* e = store.find(g); e && e->type == type) out.push_back(e);
    // Sorting by index makes the order of the list independent of the order in which the store
    // lists owned elements.
    std::sort(out.begin(), out.end(), [](const Element* a, const Element* b) { return a->index < b->index; });
    return out;
}

bool has_memo(const ElementStore& store, const Element& e) {
    // A wall's openings are not in its own memo map, but fill_memo builds lists from them, so
    // owning an element is enough for a wall to report a memo.
    return !e.memo.empty() || !e.parameters.empty() || (e.type == kWallType && !store.owned_by(e.guid).empty());
}

namespace {
// The wall record's flags for having windows and doors, in one pass over its openings.
void set_opening_flags(const ElementStore& store, const GS::Guid& wall, unsigned char* record) {
    bool windows = false, doors = false;
    for (const GS::Guid& g : store.owned_by(wall)) {
        const Element* e = store.find(g);
        windows = windows || (e && e->type == kWindowType);
        doors = doors || (e && e->type == kDoorType);
    }
    // Both flags are written even when they are 0, which replaces whatever the stored record held
    // there.
    api::set<std::uint8_t>(record, api::rec::element::WallOpeningFlag1, windows ? 1 : 0);
    api::set<std::uint8_t>(record, api::rec::element::WallOpeningFlag2, doors ? 1 : 0);
}
}  // namespace

void fill_record(const ElementStore& m, const Element& e, void* record) {
    auto* bytes = static_cast<unsigned char*>(record);
    // The buffer must hold kRecordSize bytes. Clearing it first brings back the trailing zeros
    // that were trimmed from the stored record.
    std::memset(bytes, 0, layout::kRecordSize);
    std::copy_n(e.record.begin(), std::min(e.record.size(), layout::kRecordSize), bytes);
    restore_identity(bytes, e);
    api::set<std::int16_t>(bytes, lh::Story, e.story);
    api::set<std::int16_t>(bytes, lh::Layer, std::int16_t(e.layer));
    // The flag is worked out on each call, so it follows openings that were added or removed since
    // the wall was stored.
    api::set<std::uint8_t>(bytes, lh::HasMemo, has_memo(m, e) ? 1 : 0);
    if (e.type == kWallType) set_opening_flags(m, e.guid, bytes);
    // The owner member decides, not the copy in the stored bytes; opening_fault and this record
    // therefore name the same wall.
    if (is_opening(e.type)) api::set<GS::Guid>(bytes, api::rec::element::OpeningOwner, e.owner);
}

// The element's type must be set before the call, because it decides whether the owner field is
// read. Type, index and GUID in the incoming header are dropped, not compared.
void take_record(Element& e, const void* record) {
    const auto* in = static_cast<const unsigned char*>(record);
    std::vector<unsigned char> bytes(in, in + layout::kRecordSize);
    take_placement(e, bytes.data());
    keep_trimmed(e, bytes.data());
    if (is_opening(e.type)) e.owner = api::get<GS::Guid>(bytes.data(), api::rec::element::OpeningOwner);
}

void change_record(Element& e, const void* source, const void* mask) {
    std::vector<unsigned char> bytes(layout::kRecordSize, 0);
    std::copy_n(e.record.begin(), std::min(e.record.size(), layout::kRecordSize), bytes.begin());
    // Story and layer are zero in the stored bytes, and take_record reads them back from this
    // buffer. Without these two lines, a change that masks in nothing but a wall's height would
    // also move the wall to story 0 and layer 0.
    api::set<std::int16_t>(bytes.data(), lh::Story, e.story);
    api::set<std::int16_t>(bytes.data(), lh::Layer, std::int16_t(e.layer));
    if (is_opening(e.type)) api::set<GS::Guid>(bytes.data(), api::rec::element::OpeningOwner, e.owner);
    const auto* in = static_cast<const unsigned char*>(source);
    const auto* keep = static_cast<const unsigned char*>(mask);
    // A mask byte counts as a whole: any nonzero value takes the full source byte. Type, index and
    // GUID bytes may be copied here too, but take_record clears them from the stored record and
    // leaves the element's members alone.
    for (std::size_t i = 0; i < layout::kRecordSize; ++i)
        if (!keep || keep[i]) bytes[i] = in[i];
    take_record(e, bytes.data());
}

void fill_memo(const ElementStore& m, const Element& e, void* memo, std::uint32_t mask) {
    std::memset(memo, 0, layout::kMemoSize);
    for (const lm::Part& part : lm::kStored) {
        if (!(mask & part.mask)) continue;
        // The parsed parameter list goes first. When it is empty, the code falls through to raw
        // bytes that may be kept under the same offset.
        if (part.offset == lm::Parameters.offset && !e.parameters.empty()) {
            api::set<char**>(memo, part.offset, make_parameter_handle(e.parameters));
            continue;
        }
        auto it = e.memo.find(part.offset);
        if (it != e.memo.end()) api::set<char**>(memo, part.offset, handle_of(it->second));
    }
    // Runs after the loop, once the coordinate handle has had its chance to be placed in the memo.
    point_to_cut_plane_coordinates(e, memo);
    if (e.type != kWallType) return;
    for (auto [part, type] : {std::pair{lm::Windows, kWindowType}, std::pair{lm::Doors, kDoorType}}) {
        if (!(mask & part.mask)) continue;
        auto openings = openings_of(m, e.guid, type);
        // With no opening of a type, the handle stays null from the initial clearing; the caller
        // does not get an empty handle.
        if (!openings.empty()) api::set<char**>(memo, part.offset, handle_of(guid_bytes(openings)));
    }
}

void take_memo(Element& e, const void* memo, std::uint32_t mask) {
    for (const lm::Part& part : lm::kStored) {
        if (!(mask & part.mask)) continue;
        // A parameter list holds handles of its own: take_parameters reads it.
        if (part.offset == lm::Parameters.offset && is_library_part_type(e.type)) continue;
        // The three cases differ: a null handle leaves the stored part as it was, a handle of size
        // 0 or less removes it, and a filled one replaces it.
        char** h = api::get<char**>(memo, part.offset);
        if (!h) continue;
        const std::int64_t size = BMGetHandleSize(h);
        if (size <= 0) {
            e.memo.erase(part.offset);
            continue;
        }
        // The bytes are copied, so the element does not depend on the caller's handle afterwards.
        e.memo[part.offset].assign(*h, *h + size);
    }
}

bool take_parameters(Element& e, const void* memo, std::uint32_t mask, std::string* error) {
    // Having nothing to take is a success: false is returned only when the list could not be read.
    if (!(mask & lm::Parameters.mask) || !is_library_part_type(e.type)) return true;
    char** h = api::get<char**>(memo, lm::Parameters.offset);
    if (!h) return true;
    if (!e.parameters.read_handle(h, error)) return false;
    // Raw bytes under this offset are dropped once a list has been read. If they stayed and the
    // new list were empty, fill_memo would hand out the old bytes and has_memo would still report
    // a memo.
    e.memo.erase(lm::Parameters.offset);
    return true;
}

// Labels show a library part too: a symbol label keeps that part's parameters.
bool is_library_part_type(std::int32_t type) {
    return type == kObjectType || type == kLampType || type == kWindowType || type == kDoorType ||
           type == kLabelType;
}

std::string element_name(const Element& e) {
    namespace el = api::rec::element;
    // The size of 16 holds for windows and doors; the wall and object cases replace it with their
    // own field sizes.
    std::size_t at = 0, size = 16;
    switch (e.type) {
    case kWallType: at = el::WallName, size = el::WallNameSize; break;
    case kObjectType:
    case kLampType: at = el::ObjectName, size = el::ObjectNameSize; break;
    case kWindowType:
    case kDoorType: at = layout::opening::Name; break;
    default: return std::string();
    }
    std::string name;
    // The field's size ends the loop too, so a name that fills its field needs no terminating
    // zero.
    for (std::size_t i = 0; i < size; ++i) {
        const char c = e.field<char>(at + i);
        if (c == '\0') break;
        name += c;
    }
    return text::utf8_from_ansi(name);
}

std::int32_t placed_part(const Element& e) {
    switch (e.type) {
    case kObjectType:
    case kLampType: return std::int32_t(e.field<std::uint32_t>(api::rec::element::ObjectLibraryIndex));
    case kLabelType:
        // A text label's library index names no part it shows.
        if (e.field<std::uint32_t>(api::rec::drafting::label::Variation) != api::rec::drafting::label::Symbol) return 0;
        return e.field<std::int32_t>(api::rec::drafting::label::LibraryIndex);
    case kWindowType:
    case kDoorType: return std::int32_t(e.field<std::uint32_t>(layout::opening::LibraryIndex));
    default: return 0;
    }
}

std::size_t label_guid_field(std::int32_t type) {
    switch (type) {
    case kObjectType:
    case kLampType: return api::rec::element::ObjectLinkedGuid;
    case kHatchType: return api::rec::drafting::hatch::LinkedGuid;
    default: return 0;
    }
}

void dispose_memo(void* memo) {
    // A parameter list goes with the value handles of its arrays.
    free_parameter_handle(api::get<char**>(memo, lm::Parameters.offset));
    // The slot is cleared because the loop below goes over the stored parts, and a parameter
    // handle left there would be freed a second time.
    api::set<char**>(memo, lm::Parameters.offset, nullptr);
    for (const lm::Part& part : lm::kStored) {
        char** h = api::get<char**>(memo, part.offset);
        // BMKillHandle gets the address of a local copy, so the memo's own slot keeps the old
        // value until the memset at the end.
        if (h) BMKillHandle(&h);
    }
    // These two lists are freed apart from the stored parts, just as fill_memo makes them apart.
    for (const lm::Part& part : {lm::Windows, lm::Doors}) {
        char** h = api::get<char**>(memo, part.offset);
        if (h) BMKillHandle(&h);
    }
    // This also clears fields that are not handles of their own, such as a cut plane's pointer to
    // its coordinates, and lets a second call find nothing to free.
    std::memset(memo, 0, layout::kMemoSize);
}

namespace {
// The tool's part: the first part of the library of the type the tool places (objects or
// lamps), with its parameters.
void set_default_part(const Model& m, Element& e, std::int32_t part_type) {
    for (std::size_t i = 0; i < m.library.size(); ++i) {
        if (m.library[i].type != part_type || m.library[i].deleted) continue;
        // Library indices count from 1, so the part at position 0 gets index 1. Deleted parts are
        // skipped but still hold their position. If no part of the type is left, the index stays 0
        // and the parameters stay empty.
        e.set_field<std::uint32_t>(api::rec::element::ObjectLibraryIndex, std::uint32_t(i + 1));
        e.parameters = m.library[i].parameters;
        return;
    }
}
}  // namespace

Element default_element(const Model& m, std::int32_t type) {
    // Settings stored by the add-on are returned whole; story, layer and the values below are not
    // applied to them.
    if (auto it = m.element_defaults.find(type); it != m.element_defaults.end()) return it->second;
    namespace el = api::rec::element;
    namespace lo = layout::opening;
        Element e;
    e.type = type;
    e.story = m.current_story;
    // The choice agrees with placement_fault, which accepts layer 0 only in a project without
    // layers.
    e.layer = m.layers.empty() ? 0 : m.layers.front().index;
    const std::int16_t fill = std::int16_t(m.fills.empty() ? 0 : m.fills.front().index);
    const std::int16_t m1 = std::int16_t(m.materials.empty() ? 0 : m.materials.front().index);
    // With a single material the second one falls back to the first, and with none both are 0.
    const std::int16_t m2 = std::int16_t(m.materials.size() < 2 ? m1 : m.materials[1].index);
    switch (type) {
    case kWallType:
        for (std::size_t pen : {el::WallPen1, el::WallPen2, el::WallPen3, el::WallPen4}) e.set_field<std::int16_t>(pen, 1);
        e.set_field<std::int16_t>(el::WallContourLineType, 1);
        e.set_field<std::int16_t>(el::WallFill, fill);
        e.set_field<std::int16_t>(el::WallMaterial1, m1);
        e.set_field<std::int16_t>(el::WallMaterial2, m2);
        e.set_field<std::int16_t>(el::WallMaterial3, m1);
        // Start and end are left at zero, so a wall made from these settings needs end points
        // before it has a length.
        e.set_field<double>(el::WallHeight, 3.0);
        e.set_field<double>(el::WallThickness, 0.3);
        e.set_field<double>(el::WallEndThickness, 0.3);
        break;
    case kWindowType:
    case kDoorType:
        e.set_field<std::int16_t>(lo::Pen1, 1);
        e.set_field<double>(lo::Width, 0.9);
        e.set_field<double>(lo::Height, type == kWindowType ? 1.2 : 2.1);
        // Both kinds reach the same top: 0.9 + 1.2 for a window and 0.0 + 2.1 for a door give 2.1,
        // below the default wall's height of 3.0.
        e.set_field<double>(el::OpeningSill, type == kWindowType ? 0.9 : 0.0);
        break;
    case kObjectType:
    case kLampType:
        e.set_field<std::int16_t>(el::ObjectPen1, 1);
        e.set_field<double>(el::ObjectXRatio, 1.0);
        e.set_field<double>(el::ObjectYRatio, 1.0);
        set_default_part(m, e, type == kLampType ? api::rec::libpart::TypeLamp : api::rec::libpart::TypeObject);
        break;
    default:
        // Both fillers are called for the remaining types; the drafting one leaves a type it does
        // not cover as it is.
        fill_drafting_defaults(e);
        fill_structural_defaults(m, e);
        // A new fill shows the project's first fill pattern.
        if (type == kHatchType) e.set_field<std::int16_t>(api::rec::drafting::hatch::Fill, fill);
        break;
    }
    return e;
}

namespace {
// A point in the object's own axes, placed: mirrored, turned and moved as the object is.
void place_object_point(const Element& e, double u, double v, double xy[2]) {
    namespace el = api::rec::element;
    // Mirroring comes before the turn, so it reverses the object's own x axis, not that of the
    // plan.
    if (e.field<std::uint8_t>(el::ObjectMirrored) != 0) u = -u;
    const double angle = e.field<double>(el::ObjectAngle);
    const double c = std::cos(angle), s = std::sin(angle);
    // The angle is in radians and turns counterclockwise. At a quarter turn the point (2, 1) lands
    // at (-1, 2) from the insertion point; mirrored, it lands at (-1, -2).
    xy[0] = e.field<double>(el::ObjectPosition) + u * c - v * s;
    xy[1] = e.field<double>(el::ObjectPosition + 8) + u * s + v * c;
}
}  // namespace

bool object_corner(const Model& m, const Element& e, std::int32_t n, double xy[2]) {
    namespace el = api::rec::element;
    if (n < 1 || n > api::rec::object_hotspot::Count) return false;
    double a = e.field<double>(el::ObjectXRatio), b = e.field<double>(el::ObjectYRatio);
    if (const LibraryPart* part = m.part(std::int32_t(e.field<std::uint32_t>(el::ObjectLibraryIndex)))) {
        // The part turns the record's two values into real sizes; when the index finds no part,
        // they are used unchanged.
        a = part->size_a(a);
        b = part->size_b(b);
    }
    // The corners in the object's axes are 1 (0, 0), 2 (a, 0), 3 (a, b) and 4 (0, b).
    place_object_point(e, (n == 2 || n == 3) ? a : 0.0, (n == 3 || n == 4) ? b : 0.0, xy);
    return true;
}

bool object_hotspot(const Element& e, const std::vector<std::array<double, 2>>& local, std::int32_t n, double xy[2]) {
    // Testing n < 1 first keeps a negative n from becoming a huge unsigned number. On false, xy is
    // left untouched.
    if (n < 1 || std::size_t(n) > local.size()) return false;
    // The point is mirrored, turned and moved but not scaled, so the list must already be in the
    // object's real size.
    place_object_point(e, local[std::size_t(n - 1)][0], local[std::size_t(n - 1)][1], xy);
    return true;
}

}  // namespace host
