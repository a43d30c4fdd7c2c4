// The attribute cursor's walk over the host's attribute tables, the factory that maps each
// attribute type to its class, and the write-back of attribute records.
#include "attributes/specification.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "attributes/attribute_wrappers.h"
#include "attributes/layers.h"
#include "core/host_call.h"

namespace Archi_frame {

namespace {

namespace ar = api::rec::attribute;

std::map<std::uint32_t, Archi_specification::creator>& attribute_factory_map() {
    static std::map<std::uint32_t, Archi_specification::creator> map;
    return map;
}

// The map is filled once and shared by all specifications. For a type without an entry creator_for
// answers null, though the cursor can still stand on its attributes.
void fill_factory() {
    auto& map = attribute_factory_map();
    if (!map.empty()) return;
    map[Archi_pen::type_id] = &Archi_pen::create;
    map[Archi_layer::type_id] = &Archi_layer::create;
    map[Archi_line_type::type_id] = &Archi_line_type::create;
    map[Archi_fill_type::type_id] = &Archi_fill_type::create;
    map[Archi_comp_wall::type_id] = &Archi_comp_wall::create;
    map[Archi_material::type_id] = &Archi_material::create;
    map[Archi_city::type_id] = &Archi_city::create;
    map[Archi_layer_combo::type_id] = &Archi_layer_combo::create;
    map[Archi_zone_cat::type_id] = &Archi_zone_cat::create;
    map[Archi_font::type_id] = &Archi_font::create;
}

constexpr std::size_t looked_up_name_length = 255;

void put_header(attribute_record& record, std::uint32_t type, std::int32_t index) {
    record = attribute_record{};
    record.set<std::uint32_t>(ar::Type, type);
    record.set<std::int16_t>(ar::Index, static_cast<std::int16_t>(index));
}

}  // namespace

Archi_specification::creator Archi_specification::creator_for(std::uint32_t type) {
    auto& map = attribute_factory_map();
    auto it = map.find(type);
    return it == map.end() ? nullptr : it->second;
}

// The count is read before first() because step compares with count_ before it asks the host for a
// record. If the count is refused it stays 0, and the walk goes straight on to type 2.
Archi_specification::Archi_specification(Archi_project* owner) : Archi_database(owner) {
    fill_factory();
    type_ = next_type(0);
    count_of(type_, count_);
    first();
}

// On refusal count keeps its old value, so a caller that needs 0 sets it itself. A host count of
// 40000 becomes 32767.
bool Archi_specification::count_of(std::uint32_t type, std::int16_t& count) {
    std::int32_t n = 0;
    if (host::call<api::fn::AttributeCount>(api::AttributeCount, static_cast<std::int32_t>(type), &n) != api::err::NoError)
        return false;
    count = static_cast<std::int16_t>(std::clamp<std::int32_t>(n, 0, INT16_MAX));
    return true;
}

// The record is cleared before the filter is tested, so its old contents are lost even when the
// answer is false.
bool Archi_specification::get_record(attribute_record& record, std::int32_t index, std::uint32_t type,
                                     bool ignore_filter) const {
    put_header(record, type, index);
    if (!ignore_filter && type_filter_ != 0 && type_filter_ != type) return false;
    return host::call<api::fn::AttributeGet>(api::AttributeGet, record.data()) == api::err::NoError;
}

void Archi_specification::sync_current() {
    type_ = record_.get<std::uint32_t>(ar::Type);
    index_ = static_cast<std::uint32_t>(static_cast<std::int32_t>(record_.get<std::int16_t>(ar::Index)));
    count_of(type_, count_);
}

// The start lies one short of the first candidate, since i is moved before use. Forwards from
// index 3 of a type with 3 attributes, i becomes 4, exceeds the count, and the walk resumes at
// index 1 of the next type; under a filter it ends there instead. Each read goes into work and
// reaches record_ only on success, so a failed move keeps the cursor.
bool Archi_specification::step(std::int32_t i, bool forward) {
    std::uint32_t t = type_;
    std::int16_t c = count_;
    attribute_record work;
    for (;;) {
        if (forward && ++i > c) {
            if (type_filter_ != 0) return false;
            i = 1;
            t = next_type(t);
        } else if (!forward && --i < 1) {
            if (type_filter_ != 0) return false;
            t = previous_type(t);
            if (t != 0 && !count_of(t, c)) c = 0;
            i = c;
        }
        // Past type 14 forwards or type 1 backwards.
        if (t == 0) return false;
        // Forwards, the new type's count is first read here, in time for the next pass to compare
        // i with it. Without the 0 on refusal, the previous type's count would be used.
        if (!count_of(t, c)) c = 0;
        // Indices the host does not have (deleted attributes) are passed over.
        if (get_record(work, i, t, false)) {
            record_ = work;
            sync_current();
            return true;
        }
    }
}

bool Archi_specification::first() { return step(0, true); }
// The start is one past the current type's count: with a count of 5, index 5 is tried first.
// Without a filter the search still begins in the current type, not in type 14.
bool Archi_specification::last() { return step(count_ + 1, false); }
bool Archi_specification::next() { return step(static_cast<std::int32_t>(index_), true); }
bool Archi_specification::previous() { return step(static_cast<std::int32_t>(index_), false); }

// Only the header bytes are carried into the record sent, so a name set by find_by_name must lie
// within them. On failure the cursor has not moved, but the caller's record has lost what followed
// its header. Success also sets the filter, so later moves stop at the ends of this type.
bool Archi_specification::fetch(attribute_record& record) {
    attribute_record header_only;
    std::memcpy(header_only.data(), record.data(), ar::HeaderSize);
    record = header_only;
    if (host::call<api::fn::AttributeGet>(api::AttributeGet, record.data()) != api::err::NoError) return false;
    record_ = record;
    sync_current();
    type_filter_ = type_;
    return true;
}

std::uint32_t Archi_specification::resolve_type(std::uint32_t type, bool current_too) const {
    if (type != 0) return type;
    if (type_filter_ != 0) return type_filter_;
    return current_too ? type_ : 0;
}

// The name is copied without a terminator, which relies on put_header having cleared the record.
// With neither a type nor a filter the lookup fails.
bool Archi_specification::find_by_name(const std::string& name, std::uint32_t type, attribute_record& record) {
    const std::uint32_t t = resolve_type(type, false);
    if (t == 0) return false;
    put_header(record, t, 0);
    std::memcpy(api::at(record.data(), ar::Name), name.data(), std::min(name.size(), looked_up_name_length));
    return fetch(record);
}

bool Archi_specification::get_by_name(const std::string& name, std::uint32_t type) {
    attribute_record work;
    return find_by_name(name, type, work);
}

bool Archi_specification::get_by_index(std::uint16_t index, std::uint32_t type) {
    const std::uint32_t t = resolve_type(type, true);
    if (t == 0) return false;
    attribute_record work;
    put_header(work, t, index);
    return fetch(work);
}

// Type and index are copied out first because get_record clears the record they come from.
bool Archi_specification::fetch_type_index(attribute_record& record) {
    const auto type = record.get<std::uint32_t>(ar::Type);
    const auto index = record.get<std::int16_t>(ar::Index);
    return get_record(record, index, type, true);
}

Archi_attribute* Archi_specification::create_attribute(std::int16_t index, std::uint32_t type) {
    const std::uint32_t t = resolve_type(type, true);
    if (t == 0) return nullptr;
    attribute_record work;
    if (!get_record(work, index, t, true)) return nullptr;
    const creator make = creator_for(work.get<std::uint32_t>(ar::Type));
    return make ? make(work.data(), this) : nullptr;
}

// Index 0 is taken as a cursor that has found nothing yet. Types without a creator are passed over
// by moving the cursor itself, so after the call it may stand on a later attribute than before.
Archi_attribute* Archi_specification::create_current() {
    if (index_ == 0 && !first()) return nullptr;
    creator make = nullptr;
    while (!(make = creator_for(type_)))
        if (!next()) return nullptr;
    return make(record_.data(), this);
}

bool Archi_specification::write_attribute(void* record, void* definitions) {
    attribute_defs none;
    void* defs = definitions ? definitions : none.data();
    const int slot = api::get<std::int16_t>(record, ar::Index) != 0 ? api::AttributeModify : api::AttributeCreate;
    return host::call<api::fn::AttributeWrite>(slot, record, defs) == api::err::NoError;
}

// Filter, type and count are set before first(), which starts from them. A false answer does not
// undo the filter, so later moves stay restricted to the type asked for.
bool Archi_specification::set_type_filter(std::uint32_t type) {
    type_filter_ = type;
    type_ = type != 0 ? type : 1;
    if (!count_of(type_, count_) || count_ < 1) return false;
    return first();
}

void Archi_specification::show_and_unlock(Archi_layer& layer) {
    layer.show(*this);
    layer.unlock(*this);
}

void Archi_specification::show(Archi_layer& layer) { layer.show(*this); }

void Archi_specification::show_and_unlock_layer(std::uint16_t index) {
    std::unique_ptr<Archi_attribute> attribute(create_attribute(static_cast<std::int16_t>(index), ar::LayerType));
    if (auto* layer = dynamic_cast<Archi_layer*>(attribute.get())) show_and_unlock(*layer);
}

void Archi_specification::show_layer(std::uint16_t index) {
    std::unique_ptr<Archi_attribute> attribute(create_attribute(static_cast<std::int16_t>(index), ar::LayerType));
    if (auto* layer = dynamic_cast<Archi_layer*>(attribute.get())) show(*layer);
}

// The qualified create_current bypasses an override such as the cache's, so each layer is built
// from the cursor's own record. The filter makes next() end the loop after the last layer.
bool Archi_specification::show_all_layers() {
    if (!set_type_filter(ar::LayerType)) return false;
    do {
        // Only the hidden and locked bits are cleared: the layer's other flags (such as
        // being outside the user's workspace) are the host's to give.
        std::unique_ptr<Archi_attribute> attribute(Archi_specification::create_current());
        if (auto* layer = dynamic_cast<Archi_layer*>(attribute.get())) show_and_unlock(*layer);
    } while (next());
    return true;
}

}  // namespace Archi_frame
