// The host's behaviour for drafting elements: vertex and point coordinates for dimension
// points, the databases that details, worksheets, cut planes and elevations own, and the
// links of placed drawings to what they show.
#include "host/services/drafting_services.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "api/drafting_records.h"
#include "api/host_records.h"
#include "api/object_records.h"
#include "api/record.h"
#include "api/services_records.h"
#include "host/model/element_exchange.h"
#include "host/model/element_layout.h"
#include "host/parts/part_scripts.h"
#include "platform/gsroot/GSMemory.hpp"
#include "platform/io/Location.hpp"

namespace host::services {

namespace nb = api::rec::drafting::neighbour;
namespace dt = api::rec::drafting::detail;
namespace dbi = api::rec::database_info;
namespace el = api::rec::element;

constexpr std::int32_t kLineType = 19, kLampType = 7, kPlacedDrawingType = 30;

// The elements that own a database of their own, where their record keeps its id, and of
// which type the database is.
struct Owner {
    std::int32_t type;
    std::size_t id_at;  // 16-bit part, 16-bit part, 32-bit number
    std::int32_t database_type;
    const char* name;
};
// Sections and elevations keep the id at the same offset and differ only in the type of database.
// The name is the prefix from which element_created builds a database name such as "Detail 2".
constexpr Owner kOwners[] = {{32, dt::DatabaseId, dt::DrawingDatabase, "Detail"},
                             {25, api::rec::drafting::cut_plane::DatabaseId,
                              api::rec::drafting::cut_plane::SectionWindow, "Section"},
                             {33, api::rec::drafting::cut_plane::DatabaseId,
                              api::rec::drafting::cut_plane::ElevationWindow, "Elevation"},
                             {35, api::rec::drafting::worksheet::DatabaseId,
                              api::rec::drafting::worksheet::DrawingDatabase, "Worksheet"}};

// Null means that the element type owns no database, which is how element_created and
// element_removed decide to stop early.
const Owner* owner_of(std::int32_t type) {
    for (const Owner& o : kOwners)
        if (o.type == type) return &o;
    return nullptr;
}

namespace {

// Coordinate n (from 1) of an element's coordinate memo; entry 0 is unused.
bool memo_coordinate(const Element& e, std::int32_t n, double xy[2]) {
    auto it = e.memo.find(api::rec::memo::Coords);
    if (it == e.memo.end() || n < 1) return false;
    // The count includes the unused entry, so a memo of five entries has coordinates 1 to 4, and 5
    // is already out of range.
    const std::size_t count = it->second.size() / api::rec::memo::CoordSize;
    if (std::size_t(n) >= count) return false;
    xy[0] = api::get<double>(it->second.data(), std::size_t(n) * api::rec::memo::CoordSize);
    xy[1] = api::get<double>(it->second.data(), std::size_t(n) * api::rec::memo::CoordSize + 8);
    return true;
}

// Point 1 is the beginning and 2 the end; y lies 8 bytes after x.
bool line_point(const Element& e, std::int32_t n, double xy[2]) {
    if (n != 1 && n != 2) return false;
    const std::size_t at = n == 1 ? api::rec::drafting::line::Begin : api::rec::drafting::line::End;
    xy[0] = e.field<double>(at);
    xy[1] = e.field<double>(at + 8);
    return true;
}

View* find_database(Model& m, std::int32_t type, std::uint32_t number) {
    for (View& v : m.databases)
        if (v.type == type && v.number == number) return &v;
    return nullptr;
}

// Removes a database other than the floor plan with its elements; the floor plan becomes
// current when it was, and comes to the front when its window was in front.
void remove_database(HostState& d, std::int32_t type, std::uint32_t number) {
    Model& m = d.model;
    // Noted before the erase, though the current database is a copy and would survive it: left
    // alone, it would go on naming a database that no longer exists.
    const bool current = m.current_database.type == type && m.current_database.number == number;
    std::erase_if(m.databases, [&](const View& v) { return v.type == type && v.number == number; });
    m.database_elements.erase(number);
    // The floor plan is the first entry. That holds because new databases are appended and
    // delete_database refuses to remove the first, so callers must not pass the floor plan here.
    if (current) m.current_database = m.databases.front();
    const bool in_front = m.current_window.type == type && m.current_window.number == number;
    if (in_front) m.current_window = m.databases.front();
    d.add_log("database " + std::to_string(number) + " deleted");
    // Its window closes, and the floor plan's comes to the front.
    if (in_front) d.post_window_change();
}

}  // namespace

api::GSErrCode neighbour_coordinate(HostState& d, const void* p1, void* p2) {
    if (!p1 || !p2) return api::err::BadParameter;
    // Going through const picks the read-only lookup, as this call changes nothing. Only elements
    // of the current database are found.
    const Element* e = std::as_const(d.model).current_elements().find(api::get<GS::Guid>(p1, nb::Guid));
    if (!e) return api::err::BadIndex;
    const std::uint32_t kind = api::get<std::uint32_t>(p1, nb::Kind);
    const std::int32_t n = api::get<std::uint16_t>(p1, nb::Number);
    double xy[2];
    bool found = false;
    // The kind asked for must suit the element: a hatch vertex asked of a line ends in
    // BadParameter, while a proper kind with a number out of range ends in BadIndex.
    if (kind == nb::HatchVertex && e->type == kHatchType) found = memo_coordinate(*e, n, xy);
    else if (kind == nb::LinePoint && e->type == kLineType) found = line_point(*e, n, xy);
    else if (kind == api::rec::object_hotspot::Kind && (e->type == kObjectType || e->type == kLampType)) {
        const std::vector<std::array<double, 2>> own = element_hotspots(*e, d.model);
        // An element with hotspots of its own is numbered by them; without any, the number picks a
        // corner of its box instead.
        found = own.empty() ? object_corner(d.model, *e, n, xy) : object_hotspot(*e, own, n, xy);
    }
    else return api::err::BadParameter;
    if (!found) return api::err::BadIndex;
    // The answer is written only on success, x first and y 8 bytes on.
    api::set<double>(p2, 0, xy[0]);
    api::set<double>(p2, 8, xy[1]);
    return api::err::NoError;
}

namespace {
// The element a label names, when it keeps a field for its label; null otherwise.
Element* labelled_element(Model& m, const Element& label) {
    if (label.type != kLabelType) return nullptr;
    const auto target = label.field<GS::Guid>(api::rec::drafting::label::TargetGuid);
    if (target.IsNull()) return nullptr;
    const Element* found = std::as_const(m.current_elements()).find(target);
    // An offset of 0 from label_guid_field means that the type keeps no label. The writable lookup
    // follows only once it is certain that there is a field to write.
    if (!found || label_guid_field(found->type) == 0) return nullptr;
    return m.current_elements().find(target);
}
}  // namespace

void element_created(HostState& d, Element& e) {
    // The labelled element keeps the GUID of its new label.
    if (Element* target = labelled_element(d.model, e))
        target->set_field<GS::Guid>(label_guid_field(target->type), e.guid);
    const Owner* owner = owner_of(e.type);
    if (!owner) return;
    Model& m = d.model;
    // The number is one above the highest of all databases, whatever their type, because
    // database_elements is keyed by number alone. The ordinal counts only databases of the same
    // type. With numbers 0, 1 and 2 in use, one of them a detail, a new detail gets number 3 and
    // the name "Detail 2".
    std::uint32_t number = 1;
    std::int32_t ordinal = 1;
    for (const View& v : m.databases) {
        number = std::max(number, v.number + 1);
        if (v.type == owner->database_type) ++ordinal;
    }
    View db;
    db.type = owner->database_type;
    db.index = ordinal;
    db.number = number;
    db.name = std::string(owner->name) + " " + std::to_string(ordinal);
    m.databases.push_back(db);
    // The subscript alone creates the entry, so the new database has an element store from the
    // start.
    m.database_elements[number];  // empty at first
    // The element keeps the id in the layout described at Owner; element_removed later reads the
    // number from 4 bytes in to find the database again.
    e.set_field<std::uint16_t>(owner->id_at, 0);
    e.set_field<std::uint16_t>(owner->id_at + 2, std::uint16_t(db.index));
    e.set_field<std::int32_t>(owner->id_at + 4, std::int32_t(number));
}

void element_removed(HostState& d, const Element& e) {
    // Done for every element type, as erasing a key that is not there does nothing.
    d.model.drawing_links.erase(e.guid);
    // The element the label named has no label any more.
    if (Element* target = labelled_element(d.model, e)) {
        const std::size_t at = label_guid_field(target->type);
        // The field is cleared only while it still names this label. If a newer label has taken it
        // over, that link stays.
        if (target->field<GS::Guid>(at) == e.guid) target->set_field<GS::Guid>(at, GS::Guid());
    }
    const Owner* owner = owner_of(e.type);
    if (!owner) return;
    const auto number = std::uint32_t(e.field<std::int32_t>(owner->id_at + 4));
    // Number 0 means that no database was assigned. The lookup covers one already removed through
    // delete_database, which leaves the owning element in place.
    if (number != 0 && find_database(d.model, owner->database_type, number))
        remove_database(d, owner->database_type, number);
}

api::GSErrCode delete_database(HostState& d, const void* p1) {
    if (!p1) return api::err::BadParameter;
    if (const api::GSErrCode scope = d.undo_scope("database delete"); scope != api::err::NoError) return scope;
    const std::int32_t type = api::get<std::int32_t>(p1, dbi::Type);
    const auto number = std::uint32_t(api::get<std::int32_t>(p1, dbi::Number));
    const View& plan = d.model.databases.front();
    // The number must match exactly here; 0 does not stand for the first of a type as it does when
    // switching databases.
    if (type == plan.type && number == plan.number) {
        d.add_log("database delete refused: the floor plan stays");
        return api::err::BadParameter;
    }
    if (!find_database(d.model, type, number)) return api::err::BadIndex;
    remove_database(d, type, number);
    d.changed();
    return api::err::NoError;
}

namespace {
void put_link_text(void* link, std::size_t at, const std::string& text) {
    // One byte is kept back for the terminator, which is not written here but comes from the
    // zeroing in drawing_link. A text of exactly TextSize bytes loses its last one.
    const std::size_t n = std::min(text.size(), api::rec::drafting::drawing_link::TextSize - 1);
    std::memcpy(api::at(link, at), text.data(), n);
}
}  // namespace

api::GSErrCode drawing_link(HostState& d, const void* p1, void* p2) {
    namespace dl = api::rec::drafting::drawing_link;
    if (!p1 || !p2) return api::err::BadParameter;
    const auto g = api::get<GS::Guid>(p1, 0);
    const Element* e = std::as_const(d.model).current_elements().find(g);
    if (!e || e->type != kPlacedDrawingType) return api::err::BadIndex;
    const auto it = d.model.drawing_links.find(g);
    if (it == d.model.drawing_links.end()) return api::err::BadIndex;  // a drawing without a source
    const DrawingLink& link = it->second;
    // The block is allocated before the caller's record is touched, so running out of memory
    // leaves that record as it was. A link without a block gives a null pointer.
    GSPtr block = nullptr;
    if (!link.block.empty()) {
        block = BMAllocatePtr(Int64(link.block.size()), 0, 0);
        if (!block) return api::GSErrCode(ErrMemoryFull);
        std::memcpy(block, link.block.data(), link.block.size());
    }
    std::memset(p2, 0, dl::Size);
    api::set<std::int32_t>(p2, dl::Value1, link.value1);
    api::set<GS::Guid>(p2, dl::SourceGuid, link.source);
    // Each call makes a new location, and nothing here keeps hold of it or of the block: both pass
    // to the caller with the record. A link without a location gives null.
    IO::Location* location = link.location.empty() ? nullptr : new IO::Location(std::filesystem::path(link.location));
    api::set<IO::Location*>(p2, dl::Location, location);
    put_link_text(p2, dl::Text1, link.text1);
    put_link_text(p2, dl::Text2, link.text2);
    api::set<std::int32_t>(p2, dl::Value2, link.value2);
    api::set<std::uint8_t>(p2, dl::Flag, link.flag ? 1 : 0);
    api::set<GSPtr>(p2, dl::PointerBlock, block);
    return api::err::NoError;
}

}  // namespace host::services
