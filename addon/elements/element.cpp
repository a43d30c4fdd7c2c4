// The element base: identity, the record exchange with the host through the drawing, the
// attribute routing, the type-name and pick-id tables, and the services on one element
// (user data, observation, locks, selection test, edits, layer check, listing).
#include "elements/element.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "api/drafting_records.h"
#include "attributes/spec_cache.h"
#include "core/application.h"
#include "core/event.h"
#include "core/project.h"
#include "core/host_call.h"
#include "core/notify.h"
#include "attributes/attribute.h"
#include "elements/memo.h"
#include "elements/plan.h"
#include "elements/user_data.h"
#include "platform/gsroot/GSMemory.hpp"

namespace Archi_frame {

namespace hd = api::rec::header;

// Represents a host element by its header, and by a pick when it was given one, and builds a full
// record around that header for each exchange. Writes go through a drawing: store_record chooses
// between changing and creating, while write_through serves the calls that may bring their own
// drawing. Both take the host's header back, which is how the element learns its index and guid.
// Attributes are routed by type to slots whose base versions mostly do nothing. An index of 0
// stands for an element not in the database, and forget_identity returns to that state.
const element_type_name_entry element_type_names[31] = {
    {1, "Wall"},           {2, "Column"},         {4, "Window"},         {5, "Door"},          {6, "Object"},
    {7, "Lamp"},           {8, "Slab"},           {9, "Roof"},           {10, "Mesh"},         {11, "Dimension"},
    {12, "RadialDimension"}, {13, "LevelDimension"}, {14, "AngleDimension"}, {15, "Text"},   {16, "Label"},
    {17, "Zone"},          {18, "Hatch"},         {19, "Line"},          {21, "Arc"},          {22, "Circle"},
    {23, "Spline"},        {24, "Hotspot"},       {25, "CutPlane"},      {26, "Camera"},       {28, "Group"},
    {30, "PlacedDrawing"}, {29, "Section"},       {20, "PolyLine"},      {32, "Detail"},       {35, "Worksheet"},
    {0, ""},
};

namespace {

// Neighbour (pick) ids of types 1-26; type 3 and every other type answer 0.
constexpr std::uint32_t kNeighbourIds[27] = {0,  1,  5,  0,  9,  11, 13, 14, 15, 17, 20, 26, 27, 28,
                                             30, 31, 32, 35, 38, 40, 42, 44, 46, 48, 49, 51, 52};

std::string upper(std::string s) {
    // The cast matters for letters outside ASCII: toupper is undefined for negative values, which
    // a plain char can have.
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// A host handle holding the given records back to back; null when it cannot be had.
template <typename Rec>
GSHandle handle_of(const Rec* records, std::size_t n) {
    // The caller owns the handle and has to kill it; edit does so through handle_guard.
    GSHandle h = BMAllocateHandle(Int64(n * Rec::size), ALLOCATE_CLEAR, 0);
    if (!h) return nullptr;
    for (std::size_t i = 0; i < n; ++i) std::memcpy(*h + i * Rec::size, records[i].data(), Rec::size);
    return h;
}

// Frees the handle on every way out of a function. It starts as null because some host calls fill
// it through its address, and it stays null when such a call gives nothing.
struct handle_guard {
    GSHandle h = nullptr;
    ~handle_guard() {
        if (h) BMKillHandle(&h);
    }
};

// The answer is the number of the chosen button. check_layer relies on the third one being 3;
// where the third text is empty, there is nothing to agree to.
std::int32_t layer_alert(const std::string& text, const std::string& third) {
    Archi_message message("Information");
    return message.alert(Archi_notify::warning_kind, "Editing...", text, "Choose Layer", "Cancel", third);
}

}  // namespace

// The table ends with the row of type 0, which stops the scan before it is compared. Type 0 and
// unknown types therefore give an empty name.
std::string element_type_name(std::uint32_t type) {
    for (const element_type_name_entry* e = element_type_names; e->type != 0; ++e)
        if (e->type == type) return e->name;
    return {};
}

// Case does not matter, so "wall" and "WALL" both give 1. An empty or unknown name gives 0, which
// is no element type.
std::uint32_t element_type_id(const std::string& name) {
    const std::string wanted = upper(name);
    for (const element_type_name_entry* e = element_type_names; e->type != 0; ++e)
        if (upper(e->name) == wanted) return e->type;
    return 0;
}

// The bound keeps larger types from reading past the table: type 8 gives 15, while type 32 lies
// beyond it and gives 0.
std::uint32_t neighbour_id_of_type(std::uint32_t type) { return type < 27 ? kNeighbourIds[type] : 0; }

// The way back is asked of the host, not looked up in the table above. A refusal is answered as 0,
// so callers comparing with a real type see no match.
std::uint32_t element_type_of_neighbour(std::uint32_t neighbour_id) {
    host_pick pick;
    pick.set(api::rec::pick::NeighbourId, neighbour_id);
    std::uint32_t type = 0;
    if (host::utility(api::code::NTOE, pick.data(), &type) != api::err::NoError) return 0;
    return type;
}

// Records keep an attribute as one signed number: index 12 with sign -1 is stored as -12.
// Comparing or writing the bare index would lose what the sign tells, which fill_or_composite
// depends on.
std::int16_t stored_attribute_value(const Archi_attribute& attribute) {
    return std::int16_t(std::int32_t(attribute.index()) * std::int32_t(attribute.index_sign()));
}

std::string short_name_field(const void* record, std::size_t offset) {
    const char* p = reinterpret_cast<const char*>(api::at(record, offset));
    // The length is bounded because a name that fills the whole field has no terminating zero.
    return std::string(p, strnlen(p, api::rec::drafting::ShortNameSize));
}

void set_short_name_field(void* record, std::size_t offset, const std::string& name) {
    constexpr std::size_t size = api::rec::drafting::ShortNameSize;
    unsigned char* p = api::at(record, offset);
    // Clearing the field first removes the tail of a longer earlier name, and copying at most size
    // - 1 bytes keeps the last one as the terminator. Longer names are cut.
    std::memset(p, 0, size);
    std::memcpy(p, name.data(), std::min(name.size(), size - 1));
}

bool any_field_holds(const void* record, std::initializer_list<std::size_t> fields, const Archi_attribute& a) {
    const std::int16_t v = stored_attribute_value(a);
    for (std::size_t at : fields)
        if (api::get<std::int16_t>(record, at) == v) return true;
    return false;
}

void store_in_fields(void* record, std::initializer_list<std::size_t> fields, const Archi_attribute& a) {
    const std::int16_t v = stored_attribute_value(a);
    for (std::size_t at : fields) api::set<std::int16_t>(record, at, v);
}

const Archi_attribute* fill_or_composite(std::int16_t v) {
    Archi_spec_cache& cache = application().project().spec_cache();
    // A negative value names a composite and any other a fill: -7 is composite 7, 7 is fill 7.
    // Widening before the negation keeps -32768 in range, as it becomes 32768.
    if (v < 0) return cache.get_attribute(std::uint16_t(-std::int32_t(v)), attribute_type::composite);
    return cache.get_attribute(std::uint16_t(v), attribute_type::fill);
}

std::string fill_or_composite_name(std::int16_t v) {
    const Archi_attribute* a = fill_or_composite(v);
    return a ? a->name() : std::string();
}

// Construction and identity.

Archi_element::Archi_element() = default;

Archi_element::Archi_element(std::uint32_t type) { header_.set(hd::Type, type); }

// The pick is copied, so the caller's may go away. The drawing is kept as a plain pointer and must
// outlive its use here. Data handed in this way counts as unchanged.
Archi_element::Archi_element(const host_header& header, Archi_drawing* drawing, const host_pick* pick)
    : pick_(pick ? std::make_unique<host_pick>(*pick) : nullptr), header_(header), drawing_(drawing), changed_(false) {}

Archi_element::Archi_element(const host_record& record, Archi_drawing* drawing, const host_pick* pick)
    : pick_(pick ? std::make_unique<host_pick>(*pick) : nullptr), drawing_(drawing), changed_(false) {
    // Only the header at the start of the record is kept; the rest is left to the derived
    // wrappers.
    std::memcpy(header_.data(), record.data(), hd::Size);
}

// The 3D description is not copied: the new element reads its own when first asked for it.
Archi_element::Archi_element(const Archi_element& other) { copy_from(other); }

Archi_element& Archi_element::operator=(const Archi_element& other) {
    if (this != &other) copy_from(other);
    return *this;
}

void Archi_element::copy_from(const Archi_element& other) {
    // Each element owns its pick, so a copy gets a duplicate and not a shared pointer.
    pick_ = other.pick_ ? std::make_unique<host_pick>(*other.pick_) : nullptr;
    header_ = other.header_;
    changed_ = other.changed_;
    drawing_ = other.drawing_;
}

Archi_element::~Archi_element() = default;

std::string Archi_element::type_name() const { return element_type_name(type_id()); }

bool Archi_element::is_type_named(const std::string& name) const { return type_id() == element_type_id(name); }

void Archi_element::set_layer_index(std::int16_t layer) {
    header_.set(hd::Layer, layer);
    mark_changed();
}

void Archi_element::set_floor_index(std::int16_t story) { header_.set(hd::Story, story); }

// With index 0 the next store_record creates a new element instead of changing the old one.
void Archi_element::forget_identity() {
    header_.set(hd::Index, std::int32_t(0));
    header_.set(hd::Guid, API_Guid());
}

void Archi_element::pick_record(host_pick& out) const {
    out = host_pick{};
    if (pick_) {
        out = *pick_;
        // The guid comes from the header, which may have changed since the pick was made, so that
        // the pick names the present element.
        out.set(api::rec::pick::Guid, guid());
    } else if (type_id() != 0) {
        out.set(api::rec::pick::NeighbourId, neighbour_id_of_type(type_id()));
        out.set(api::rec::pick::Guid, guid());
        out.set(api::rec::pick::InIndex, std::uint16_t(1));
    }
}

void Archi_element::take_header(const host_record& record) { std::memcpy(header_.data(), record.data(), hd::Size); }

// Exchange with the host.

void Archi_element::fetch_defaults(host_record& record, std::uint32_t type) {
    record = host_record{};
    record.set(hd::Type, type);
    host_memo memo;
    if (host::call<api::fn::ElementDefaultsGet>(api::ElementDefaultsGet, record.data(), memo.data()) ==
        api::err::NoError) {
        // Only the record is wanted, so the handles that came with it are released at once.
        dispose_memo(memo);
        take_header(record);
    } else {
        record = host_record{};
        record.set(hd::Type, type);
    }
}

// Finds the element by type and guid. The header held here is not refreshed: a caller that wants
// the host's version must pass the record to take_header.
bool Archi_element::fetch_record(host_record& record) {
    record = host_record{};
    record.set(hd::Type, type_id());
    record.set(hd::Guid, guid());
    if (host::call<api::fn::ElementGet>(api::ElementGet, record.data(), std::uint32_t(0)) != api::err::NoError)
        return false;
    changed_ = false;
    return true;
}

bool Archi_element::read_memo(host_memo& memo) const {
    memo = host_memo{};
    // Having no memo is a success with an empty result, so true does not promise contents. After a
    // successful read the caller has to dispose of the memo.
    if (!has_memo()) return true;
    if (type_id() == 0 || index() == 0) return false;
    const API_Guid g = guid();
    return host::call<api::fn::ElementMemoGet>(api::ElementMemoGet, &g, memo.data(), api::rec::memo::MaskAll) ==
           api::err::NoError;
}

void Archi_element::prepare_record(host_record& record, const host_memo* memo) {
    std::memcpy(record.data(), header_.data(), hd::Size);
    // The flag follows the pointer actually passed, whatever the header said before, so that the
    // host never expects a memo that does not come.
    record.set(hd::HasMemo, std::uint8_t(memo ? 1 : 0));
}

// Whichever of the two drawings is missing is filled from the other. When both are given, the
// caller's serves this write and the element keeps its own. False means that neither exists.
bool Archi_element::adopt_drawing(Archi_drawing*& drawing) {
    if (!drawing) drawing = drawing_;
    else if (!drawing_) drawing_ = drawing;
    return drawing != nullptr;
}

// Every write takes the header the host answered and is unchanged only when the host
// accepted it: a refused write keeps the changed flag, so the change is not taken as saved.
bool Archi_element::store_record(host_record& record, const host_record* template_record, host_memo* memo) {
    if (!drawing_) return false;
    std::memcpy(record.data(), header_.data(), hd::Size);
    // A header that announces a memo must come with one, so the write is refused before the host
    // sees it. A wrapper that wants to write without its memo has to clear the flag first.
    if (record.get<std::uint8_t>(hd::HasMemo) != 0 && !memo) return false;
    if (!template_record) template_record = &record;
    const std::uint32_t type = type_id();
    // Arcs and circles go through create_record even when they already have an index; other types
    // are changed in place once they have one.
    const bool in_place = index() != 0 && type != element_type::arc && type != element_type::circle;
    const bool ok = in_place ? drawing_->change_elements(record, template_record, memo)
                             : drawing_->create_record(record, memo);
    take_header(record);
    if (ok) changed_ = false;
    return ok;
}

// The three writes through a drawing of the caller's or the element's own.
template <typename Write>
bool Archi_element::write_through(host_record& record, host_memo* memo, Archi_drawing* drawing, Write write) {
    // The drawing is settled first, then the header is laid over the record, and only then does
    // the write run. Callers therefore fill in just the part behind the header; anything they put
    // in the header itself is overwritten.
    if (!adopt_drawing(drawing)) return false;
    prepare_record(record, memo);
    const bool ok = write(*drawing);
    take_header(record);
    if (ok) changed_ = false;
    return ok;
}

bool Archi_element::replace_record(host_record& record, host_memo* memo, Archi_drawing* drawing) {
    // The lambda refers to the same record that write_through has stamped with the header, so it
    // must be captured by reference; a copy would go out without it.
    return write_through(record, memo, drawing, [&](Archi_drawing& d) { return d.create_record(record, memo); });
}

bool Archi_element::change_record(host_record& record, host_memo* memo, Archi_drawing* drawing) {
    return write_through(record, memo, drawing, [&](Archi_drawing& d) { return d.change_record(record, memo); });
}

bool Archi_element::create_with_marker(host_record& record, host_memo* memo, Archi_drawing* drawing,
                                       const host_record* marker, const host_memo* marker_memo,
                                       const host_record* second, const host_memo* second_memo) {
    return write_through(record, memo, drawing, [&](Archi_drawing& d) {
        return d.create_with_marker(record, memo, marker, marker_memo, second, second_memo);
    });
}

// Writes the settings of the tool, not an element, so neither the header nor the changed flag is
// updated from the result.
bool Archi_element::make_default(host_record& record, host_memo* memo, Archi_drawing* drawing) {
    if (!adopt_drawing(drawing)) return false;
    std::memcpy(record.data(), header_.data(), hd::Size);
    // The flag is only raised here. Without a memo it stays as the header has it, unlike in
    // prepare_record.
    if (memo) record.set(hd::HasMemo, std::uint8_t(1));
    return drawing->change_defaults(record, memo);
}

// The model is read on first use and kept. If that read fails, the caller gets a description
// without bodies and the next call tries again.
Archi_3d_description& Archi_element::three_d_description() {
    if (!description_.is_loaded()) description_.load(index(), type_id());
    return description_;
}

// Slots of the base.

bool Archi_element::locate() {
    host_record record;
    record.set(hd::Type, type_id());
    record.set(hd::Guid, guid());
    if (host::call<api::fn::ElementGet>(api::ElementGet, record.data(), std::uint32_t(0)) != api::err::NoError)
        return false;
    // Only the index is taken over, so that changes to other header fields that are not yet
    // written survive the lookup.
    header_.set(hd::Index, record.get<std::int32_t>(hd::Index));
    return true;
}

bool Archi_element::remove() {
    // An element that is not in the database has nothing to delete, which counts as success even
    // without a drawing.
    if (index() == 0) return true;
    if (!drawing_) return false;
    if (!drawing_->delete_header(header_)) return false;
    // Forgotten only after the host has deleted the element; after a refusal it keeps its identity
    // and can be removed later.
    forget_identity();
    return true;
}

bool Archi_element::release() {
    const API_Guid g = guid();
    // The host takes a list of guids and its length; a single element is passed as a list of one.
    return host::call<api::fn::ElementsRelease>(api::ElementsRelease, &g, std::int32_t(1)) == api::err::NoError;
}

bool Archi_element::reserve(void* argument) {
    const API_Guid g = guid();
    return host::call<api::fn::ElementsReserve>(api::ElementsReserve, &g, std::int32_t(1), argument) ==
           api::err::NoError;
}

// A null attribute and a type not listed here both answer false, so callers need not check either
// beforehand.
bool Archi_element::uses_attribute(const Archi_attribute* a) const {
    if (!a) return false;
    switch (a->type()) {
    case attribute_type::pen: return uses_pen(*a);
    case attribute_type::layer: return uses_layer(*a);
    case attribute_type::line_type: return uses_line_type(*a);
    case attribute_type::fill: return uses_fill(*a);
    case attribute_type::composite: return uses_composite(*a);
    case attribute_type::material: return uses_material(*a);
    case attribute_type::city: return uses_city(*a);
    case attribute_type::layer_combination: return uses_layer_combination(*a);
    case attribute_type::zone_category: return uses_zone_category(*a);
    case attribute_type::font: return uses_font(*a);
    default: return false;
    }
}

void Archi_element::set_attribute(const Archi_attribute* a) {
    if (!a) return;
    switch (a->type()) {
    case attribute_type::pen: set_pen(*a); break;
    // Layers go through assign_layer, whose base version hands on to set_layer, so a wrapper can
    // treat a routed layer differently from one set directly.
    case attribute_type::layer: assign_layer(*a); break;
    case attribute_type::line_type: set_line_type(*a); break;
    case attribute_type::fill: set_fill(*a); break;
    case attribute_type::composite: set_composite(*a); break;
    case attribute_type::material: set_material(*a); break;
    case attribute_type::city: set_city(*a); break;
    case attribute_type::layer_combination: set_layer_combination(*a); break;
    case attribute_type::zone_category: set_zone_category(*a); break;
    case attribute_type::font: set_font(*a); break;
    default: break;
    }
}

void Archi_element::mark_changed() { changed_ = true; }
const Archi_attribute* Archi_element::fill_attribute(std::uint32_t) const { return nullptr; }
std::int16_t Archi_element::fill_index(std::uint32_t) const { return 0; }
std::int16_t Archi_element::line_type_index() const { return 0; }
bool Archi_element::polygon(Archi_poly_collection&) const { return false; }
bool Archi_element::extra_value(std::uint64_t&) const { return false; }
bool Archi_element::size_a(double&) const { return false; }
bool Archi_element::size_b(double&) const { return false; }
bool Archi_element::height(double&) const { return false; }
bool Archi_element::bounding_box(Archi_rect&) const { return false; }
bool Archi_element::position(Archi_point&) const { return false; }
std::string Archi_element::name() const { return {}; }
void Archi_element::set_name(const std::string&) {}
std::int32_t Archi_element::reserved_query() const { return 0; }
Archi_elem_cutter* Archi_element::cutter() const { return nullptr; }

Archi_element* Archi_element::place_copy_in(const API_Guid& /*wall*/) { return nullptr; }

void Archi_element::set_layer(const Archi_attribute& layer) {
    // The signed form is stored, the same one uses_layer compares with, so the two agree.
    header_.set(hd::Layer, stored_attribute_value(layer));
    mark_changed();
}

bool Archi_element::uses_zone_category(const Archi_attribute&) const { return false; }
bool Archi_element::uses_pen(const Archi_attribute&) const { return false; }
bool Archi_element::uses_material(const Archi_attribute&) const { return false; }
bool Archi_element::uses_line_type(const Archi_attribute&) const { return false; }
bool Archi_element::uses_layer_combination(const Archi_attribute&) const { return false; }
bool Archi_element::uses_font(const Archi_attribute&) const { return false; }
bool Archi_element::uses_fill(const Archi_attribute&) const { return false; }
bool Archi_element::uses_composite(const Archi_attribute&) const { return false; }
bool Archi_element::uses_city(const Archi_attribute&) const { return false; }
bool Archi_element::uses_layer(const Archi_attribute& a) const { return layer() == stored_attribute_value(a); }
void Archi_element::set_zone_category(const Archi_attribute&) {}
void Archi_element::set_pen(const Archi_attribute&) {}
void Archi_element::set_material(const Archi_attribute&) {}
void Archi_element::set_line_type(const Archi_attribute&) {}
void Archi_element::set_layer_combination(const Archi_attribute&) {}
void Archi_element::set_font(const Archi_attribute&) {}
void Archi_element::set_fill(const Archi_attribute&) {}
void Archi_element::set_composite(const Archi_attribute&) {}
void Archi_element::set_city(const Archi_attribute&) {}
void Archi_element::assign_layer(const Archi_attribute& a) { set_layer(a); }

// User data and observation.

bool Archi_element::user_data(Archi_user_data& out) const {
    return host::call<api::fn::ElementUserDataGet>(api::ElementUserDataGet, header_.data(), out.host_record().data(),
                                                   std::uint32_t(0)) == api::err::NoError;
}

bool Archi_element::delete_user_data() {
    return host::call<api::fn::ElementUserDataClear>(api::ElementUserDataClear, header_.data()) == api::err::NoError;
}

bool Archi_element::attach_observer(bool only_when_new) {
    // When the list of observed elements cannot be read, is_observed answers false and the
    // attachment is tried anyway.
    if (only_when_new && is_observed()) return true;
    return host::call<api::fn::ElementNotifyAttach>(api::ElementNotifyAttach, header_.data(), std::uint32_t(0)) ==
           api::err::NoError;
}

bool Archi_element::detach_observer() {
    return host::call<api::fn::ElementNotifyDetach>(api::ElementNotifyDetach, header_.data()) == api::err::NoError;
}

bool Archi_element::is_observed() const {
    handle_guard headers;
    std::int32_t count = 0;
    if (host::call<api::fn::ElementNotifyList>(api::ElementNotifyList, &headers.h, &count) != api::err::NoError)
        return false;
    if (!headers.h) return false;
    // Trusts neither number alone: a count of 5 with a handle holding three headers gives 3, and a
    // negative count gives 0, so the loop stays inside the block.
    const std::size_t n = std::min<std::size_t>(std::size_t(std::max(count, 0)),
                                                std::size_t(BMGetHandleSize(headers.h)) / hd::Size);
    const API_Guid g = guid();
    for (std::size_t i = 0; i < n; ++i)
        if (api::get<API_Guid>(*headers.h, i * hd::Size + hd::Guid) == g) return true;
    return false;
}

// Checks and edits.

void Archi_element::lock() {
    // The host's answer is dropped here and in unlock, so a caller that must know the outcome has
    // to ask separately.
    const API_Guid g = guid();
    host::call<api::fn::ElementTool>(api::ElementTool, &g, std::int32_t(1), api::code::LOCK,
                                     static_cast<void*>(nullptr));
}

void Archi_element::unlock() {
    const API_Guid g = guid();
    host::call<api::fn::ElementTool>(api::ElementTool, &g, std::int32_t(1), api::code::ULCK,
                                     static_cast<void*>(nullptr));
}

bool Archi_element::is_grouped() const {
    // A link guid makes the element grouped even while groups are suspended; the group guid counts
    // only when they are not.
    if (!header_.get<API_Guid>(hd::LinkGuid).IsNull()) return true;
    if (application().groups_suspended()) return false;
    return !header_.get<API_Guid>(hd::GroupGuid).IsNull();
}

// Goes through the picks of the current selection. A selection that cannot be read is answered as
// not selected.
bool Archi_element::is_selected() const {
    std::vector<host_pick> picks;
    if (!host_selection_picks(0, picks)) return false;
    const API_Guid g = guid();
    for (const host_pick& pick : picks) {
        // The guid is compared first, so that the host is asked for the type only when the pick is
        // a likely match.
        if (pick.get<API_Guid>(api::rec::pick::Guid) != g) continue;
        if (element_type_of_neighbour(pick.get<std::uint32_t>(api::rec::pick::NeighbourId)) == type_id()) return true;
    }
    return false;
}

bool Archi_element::edit(const host_edit& edit) const {
    host_pick pick;
    pick_record(pick);
    // The host wants its picks in a handle, even a single one; the guard frees it after the call
    // has returned.
    handle_guard picks{handle_of(&pick, 1)};
    if (!picks.h) return false;
    return host::call<api::fn::ElementEdit>(api::ElementEdit, picks.h, std::int32_t(1), edit.data()) ==
           api::err::NoError;
}

// Repeats on this element the edit the user has just made to another: reads the host's
// transformation, turns it into the points that the edit call expects for that kind, and runs it.
// Other notifications answer false without a host call.
bool Archi_element::apply_user_action(const Archi_event& event) const {
    namespace tf = api::rec::action_transform_fields;
    namespace ed = api::rec::edit;
    if (event.element_notification() != 4) return false;
    api::Record<api::rec::action_transform::Size> t;
    host::call<api::fn::ActionTransformGet>(api::ActionTransformGet, t.data());
    const auto d = [&t](std::size_t at) { return t.get<double>(at); };
    host_edit e;
    auto point = [&e](std::size_t at, double x, double y) {
        e.set(at, x);
        e.set(at + 8, y);
    };
    auto point3 = [&e](std::size_t at, double x, double y, double z) {
        e.set(at, x);
        e.set(at + 8, y);
        e.set(at + 16, z);
    };
    const std::uint32_t code = t.get<std::uint32_t>(api::rec::action_transform::Code);
    const double ox = d(tf::OriginX), oy = d(tf::OriginY);
    std::uint32_t edit_code = code;
    if (code == api::code::DRAG) {
        // A drag needs no starting point: with the begin point left at zero, the end point is the
        // displacement itself.
        point3(ed::End, d(tf::Dx), d(tf::Dy), d(tf::Dz));
    } else if (code == api::code::ROTZ) {
        point(ed::Point8, ox, oy);
        // The angle is given by two points around the centre. With the centre at (2, 3) and a
        // rotation vector of (0, 1), begin is (3, 3) and end is (2, 4), a quarter turn.
        point3(ed::Begin, ox + 1.0, oy, 0.0);
        point3(ed::End, ox + d(tf::RotationX), oy + d(tf::RotationY), 0.0);
    } else if (code == api::code::MIRR) {
        // The mirror axis is given by two points on it: the origin and the origin moved along the
        // direction.
        point3(ed::Begin, ox, oy, 0.0);
        point3(ed::End, ox + d(tf::DirectionX), oy + d(tf::DirectionY), 0.0);
    } else if (code == api::code::ELEV) {
        point3(ed::End, 0.0, 0.0, d(tf::Dz));
    } else if (code == api::code::STRE) {
        point3(ed::End, d(tf::Dx), d(tf::Dy), 0.0);
    } else if (code == api::code::PDST || code == api::code::PHST) {
        // These edits need a real starting point, so the displacement is added to the origin and
        // not passed alone.
        point3(ed::Begin, ox, oy, 0.0);
        point3(ed::End, ox + d(tf::Dx), oy + d(tf::Dy), 0.0);
    } else if (code == api::code::RSIZ) {
        // The factor is expressed as two lengths from the origin: begin to end is 1, begin to the
        // third point is the factor. With the origin at x = 4 and a factor of 2, the points lie at
        // x = 4, 5 and 6.
        point3(ed::Begin, ox, oy, 0.0);
        point3(ed::End, ox + 1.0, oy, 0.0);
        point(ed::Point72, ox + d(tf::Resize), oy);
    } else if (code == api::code::VSTR) {
        // Only the height of the end point carries meaning here, so x and y keep their zeros.
        e.set(ed::End + 16, d(tf::Dz));
    } else {
        edit_code = 0;
    }
    e.set(ed::Code, edit_code);
    e.set(ed::Flag4, std::uint8_t(1));
    if (edit(e)) return true;
    host::call<api::fn::ReportWrite>(api::ReportWrite, "Error in ACAPI_Element_Edit", true);
    return false;
}

// The layer check stops at the first answer that is not "go on", and clears only the flag
// the user agreed to change; a refused write of the layer is not answered as usable.
std::int32_t Archi_element::check_layer() {
    namespace ah = api::rec::attribute_header;
    // This is the number of the alert's third button, the one that agrees to unlock or show the
    // layer, so an alert's answer can be returned directly.
    constexpr std::int32_t go_on = 3;
    constexpr std::int32_t cancel = 2;
    api::Record<api::rec::Attribute> layer;
    layer.set(ah::Type, attribute_type::layer);
    layer.set(ah::Index, this->layer());
    // A failed read is taken to mean that the layer no longer exists, and the user is asked for
    // another.
    if (host::call<api::fn::AttributeGet>(api::AttributeGet, layer.data()) != api::err::NoError)
        return layer_alert("The former layer of this tool has been cleared. Please choose another layer.", "");
    const std::int16_t flags = layer.get<std::int16_t>(ah::Flags);
    // A layer without flags is usable as it is, and no question is asked.
    if (flags == 0) return go_on;
    const char* raw = reinterpret_cast<const char*>(api::at(layer.data(), ah::Name));
    const std::string quoted = "\"" + std::string(raw, strnlen(raw, ah::NameSize)) + "\"";
    // No third button is offered, since this is not a state the function can change.
    if (flags & ah::LayerOutOfWorkspace)
        return layer_alert("The layer named " + quoted + " is not in you workspace. Please choose another layer.", "");
    // Collects what the user agreed to, and nothing is written before both questions are settled.
    // For a layer both locked and hidden, agreeing to unlock it but not to show it leaves both
    // flags as they were.
    std::int16_t cleared = 0;
    if (flags & ah::LayerLocked) {
        const std::int32_t answer = layer_alert(
            "The layer named " + quoted + " is locked. Please unlock it or choose another layer for this tool.",
            "Unlock Layer");
        if (answer != go_on) return answer;
        cleared |= ah::LayerLocked;
    }
    if (flags & ah::LayerHidden) {
        const std::int32_t answer = layer_alert(
            "The layer named " + quoted + " is hidden. Please show it or choose another layer for this tool.",
            "Show Layer");
        if (answer != go_on) return answer;
        cleared |= ah::LayerHidden;
    }
    // Flags other than those handled above do not stop the user, and there is nothing to write.
    if (cleared == 0) return go_on;
    // Only the agreed bits are taken out; the layer's remaining flags go back to the host
    // unchanged.
    layer.set(ah::Flags, std::int16_t(flags & ~cleared));
    if (host::call<api::fn::AttributeWrite>(api::AttributeModify, layer.data(), static_cast<void*>(nullptr)) !=
        api::err::NoError)
        return cancel;
    return go_on;
}

// Appends to the list without clearing it. When an entry cannot be read the answer is false, but
// the components added before it stay in the list.
bool Archi_element::list_components(std::vector<Archi_component_record>& out) const {
    namespace le = api::rec::listing_entry;
    namespace ld = api::rec::listing_data;
    handle_guard entries;
    std::int32_t count = 0;
    if (host::call<api::fn::ElementComponentsGet>(api::ElementComponentsGet, std::int32_t(type_id()), index(),
                                                  &entries.h, &count) != api::err::NoError)
        return false;
    // Limited by both the reported count and the size of the handle, as in is_observed; a null
    // handle gives no entries.
    const std::size_t n = entries.h ? std::min<std::size_t>(std::size_t(std::max(count, 0)),
                                                            std::size_t(BMGetHandleSize(entries.h)) / le::Size)
                                    : 0;
    auto text = [](const api::Record<ld::Size>& r, std::size_t from, std::size_t to) {
        const char* p = reinterpret_cast<const char*>(api::at(r.data(), from));
        // The text fields lie end to end, so the start of the next one bounds the length when a
        // text fills its field completely.
        return std::string(p, strnlen(p, to - from));
    };
    for (std::size_t i = 0; i < n; ++i) {
        const char* entry = *entries.h + i * le::Size;
        const std::uint32_t kind = api::get<std::uint32_t>(entry, le::Kind);
        // Entries of kind 1 are passed over and leave no trace in the result.
        if (kind == 1) continue;
        api::Record<ld::Size> data;
        data.set(ld::Field0, ld::Field0Value);
        // The two codes must be in the record before the call, as they are what tells the host
        // which component is meant.
        data.set(ld::CodeB, api::get<std::uint32_t>(entry, le::CodeB));
        data.set(ld::CodeA, api::get<std::uint32_t>(entry, le::CodeA));
        api::GSErrCode err = api::err::NoError;
        // Kind 0 is found by its codes alone, while kind 2 also needs the entry's key and the
        // element it belongs to.
        if (kind == 0) err = host::call<api::fn::ComponentGet>(api::ComponentGet, data.data());
        else if (kind == 2)
            err = host::call<api::fn::ListingDataGet>(api::ListingDataGet, api::get<std::uint32_t>(entry, le::Key),
                                                      std::int32_t(type_id()), index(), data.data());
        if (err != api::err::NoError) return false;
        Archi_component_record c;
        c.element_type = type_id();
        c.element_guid = guid();
        c.code_a = api::get<std::uint32_t>(entry, le::CodeA);
        c.code_b = api::get<std::uint32_t>(entry, le::CodeB);
        c.text1 = text(data, ld::Text1, ld::Text2);
        c.text2 = text(data, ld::Text2, ld::Text3);
        c.text3 = text(data, ld::Text3, ld::Text4);
        c.text4 = text(data, ld::Text4, ld::Text5);
        c.text5 = text(data, ld::Text5, ld::Text5End);
        // The quantity belongs to this element's entry; the component's own data supplies just the
        // texts.
        c.quantity = api::get<double>(entry, le::Quantity);
        out.push_back(std::move(c));
    }
    return true;
}

}  // namespace Archi_frame
