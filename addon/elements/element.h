// The base of every element wrapper. A wrapper is an in-memory copy of one element of the
// host's model: the base keeps the 104-byte element header, a copy of the pick record the
// element was picked with, the drawing it belongs to, its 3D description and a changed
// flag; each wrapper adds its type's part of the 2768-byte element record and its memo
// parts. Writes go through the drawing (plan.h), which calls the host.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "api/host_records.h"
#include "api/record.h"
#include "elements/description_3d.h"
#include "platform/gsroot/Guid.hpp"

namespace Archi_frame {

class Archi_attribute;
class Archi_drawing;
class Archi_elem_cutter;
class Archi_event;
class Archi_point;
class Archi_poly_collection;
class Archi_rect;
class Archi_user_data;
struct Archi_component_record;

using host_header = api::Record<api::rec::header::Size>;
using host_record = api::Record<api::rec::element::Size>;
using host_memo = api::Record<api::rec::memo::Size>;
using host_pick = api::Record<api::rec::pick::Size>;
using host_edit = api::Record<api::rec::edit::Size>;

// Host element type ids the element model names.
namespace element_type {
constexpr std::uint32_t none = 0;
constexpr std::uint32_t wall = 1;
constexpr std::uint32_t window = 4;
constexpr std::uint32_t door = 5;
constexpr std::uint32_t object = 6;
constexpr std::uint32_t slab = 8;
constexpr std::uint32_t arc = 21;
constexpr std::uint32_t circle = 22;
constexpr std::uint32_t cut_plane = 25;
constexpr std::uint32_t detail = 32;
constexpr std::uint32_t elevation = 33;
constexpr std::uint32_t worksheet = 35;
constexpr std::uint32_t highest = 42;  // the walk's last type
}  // namespace element_type

// Attribute type ids (the attribute base's table, attribute.h).
namespace attribute_type {
constexpr std::uint32_t pen = 1;
constexpr std::uint32_t layer = 2;
constexpr std::uint32_t line_type = 3;
constexpr std::uint32_t fill = 4;
constexpr std::uint32_t composite = 5;
constexpr std::uint32_t material = 6;
constexpr std::uint32_t city = 7;
constexpr std::uint32_t layer_combination = 8;
constexpr std::uint32_t zone_category = 9;
constexpr std::uint32_t font = 10;
}  // namespace attribute_type

struct element_type_name_entry {
    std::uint32_t type;
    const char* name;
};
// The element type names, ended by the entry {0, ""}.
extern const element_type_name_entry element_type_names[31];

// The name of a type id, empty when it has none; the type id of a name (compared without
// case), 0 when none.
std::string element_type_name(std::uint32_t type);
std::uint32_t element_type_id(const std::string& name);
// The host's neighbour (pick) id of an element type, 0 for none; and back, through the
// host ('NTOE'), 0 when the host cannot tell.
std::uint32_t neighbour_id_of_type(std::uint32_t type);
std::uint32_t element_type_of_neighbour(std::uint32_t neighbour_id);

// The value an element record stores for an attribute: index times sign, in 16 bits.
std::int16_t stored_attribute_value(const Archi_attribute& attribute);
// A short name field (15 characters and a NUL) of a record.
std::string short_name_field(const void* record, std::size_t offset);
void set_short_name_field(void* record, std::size_t offset, const std::string& name);
// Attribute fields of a record: whether any of the fields holds the attribute's stored
// value (first match in the given order), and the value stored in every field.
bool any_field_holds(const void* record, std::initializer_list<std::size_t> fields, const Archi_attribute& a);
void store_in_fields(void* record, std::initializer_list<std::size_t> fields, const Archi_attribute& a);

// The attribute a fill field names, from the project's attribute cache: the composite -v
// for a negative value v, else the fill v; null when the project has none.
const Archi_attribute* fill_or_composite(std::int16_t v);
// The name of that attribute; empty when there is none.
std::string fill_or_composite_name(std::int16_t v);

class Archi_element {
public:
    Archi_element();
    explicit Archi_element(std::uint32_t type);
    Archi_element(const host_header& header, Archi_drawing* drawing, const host_pick* pick);
    // Builds from the first 104 bytes of a full element record.
    Archi_element(const host_record& record, Archi_drawing* drawing, const host_pick* pick);
    Archi_element(const Archi_element& other);
    Archi_element& operator=(const Archi_element& other);

    // The element protocol: what every element class provides or overrides.
    virtual bool store(const host_record* template_record = nullptr, host_memo* memo = nullptr) = 0;
    virtual bool replace(Archi_drawing* drawing = nullptr) = 0;
    virtual ~Archi_element();
    virtual bool refresh() = 0;
    virtual bool locate();
    virtual bool remove();
    virtual bool release();
    virtual bool reserve(void* argument);
    virtual bool uses_attribute(const Archi_attribute* attribute) const;
    virtual void set_attribute(const Archi_attribute* attribute);
    virtual void mark_changed();
    virtual const Archi_attribute* fill_attribute(std::uint32_t selector) const;
    virtual std::int16_t fill_index(std::uint32_t selector) const;
    virtual std::int16_t line_type_index() const;
    virtual bool polygon(Archi_poly_collection& out) const;
    virtual bool extra_value(std::uint64_t& out) const;
    virtual bool size_a(double& out) const;
    virtual bool size_b(double& out) const;
    virtual bool height(double& out) const;
    virtual bool bounding_box(Archi_rect& out) const;
    virtual bool position(Archi_point& out) const;
    virtual std::string name() const;
    virtual void set_name(const std::string& name);
    virtual std::int32_t reserved_query() const;
    virtual Archi_elem_cutter* cutter() const;
    virtual void set_layer(const Archi_attribute& layer);
    virtual bool uses_zone_category(const Archi_attribute& a) const;
    virtual bool uses_pen(const Archi_attribute& a) const;
    virtual bool uses_material(const Archi_attribute& a) const;
    virtual bool uses_line_type(const Archi_attribute& a) const;
    virtual bool uses_layer_combination(const Archi_attribute& a) const;
    virtual bool uses_font(const Archi_attribute& a) const;
    virtual bool uses_fill(const Archi_attribute& a) const;
    virtual bool uses_composite(const Archi_attribute& a) const;
    virtual bool uses_city(const Archi_attribute& a) const;
    virtual bool uses_layer(const Archi_attribute& a) const;
    virtual void set_zone_category(const Archi_attribute& a);
    virtual void set_pen(const Archi_attribute& a);
    virtual void set_material(const Archi_attribute& a);
    virtual void set_line_type(const Archi_attribute& a);
    virtual void set_layer_combination(const Archi_attribute& a);
    virtual void set_font(const Archi_attribute& a);
    virtual void set_fill(const Archi_attribute& a);
    virtual void set_composite(const Archi_attribute& a);
    virtual void set_city(const Archi_attribute& a);
    virtual void assign_layer(const Archi_attribute& a);
    // Places a copy as a new element in the wall with the GUID and answers a wrapper of the
    // placed copy, owned by the caller. Only openings (library/joinery.h) can be placed so;
    // any other element answers null.
    virtual Archi_element* place_copy_in(const API_Guid& wall);

    // Identity.
    void header(host_header& out) const { out = header_; }
    const host_header& header() const { return header_; }
    void set_header(const host_header& header) { header_ = header; }
    void guid(API_Guid& out) const { out = guid(); }
    API_Guid guid() const { return header_.get<API_Guid>(api::rec::header::Guid); }
    std::int32_t index() const { return header_.get<std::int32_t>(api::rec::header::Index); }
    std::uint32_t type_id() const { return header_.get<std::uint32_t>(api::rec::header::Type); }
    std::uint32_t variation() const { return header_.get<std::uint32_t>(api::rec::header::Variation); }
    std::int16_t layer() const { return header_.get<std::int16_t>(api::rec::header::Layer); }
    std::int16_t floor_index() const { return header_.get<std::int16_t>(api::rec::header::Story); }
    bool has_memo() const { return header_.get<std::uint8_t>(api::rec::header::HasMemo) != 0; }
    bool is_placed() const { return index() != 0; }
    Archi_drawing* drawing() const { return drawing_; }
    bool is_changed() const { return changed_; }
    bool is_type(std::uint32_t type) const { return type_id() == type; }
    bool is_type_named(const std::string& name) const;
    std::string type_name() const;
    void set_layer_index(std::int16_t layer);
    void set_floor_index(std::int16_t story);
    void forget_identity();
    void pick_record(host_pick& out) const;
    bool has_pick() const { return pick_ != nullptr; }

    // Exchange with the host.
    void fetch_defaults(host_record& record, std::uint32_t type);
    bool fetch_record(host_record& record);
    bool read_memo(host_memo& memo) const;
    bool store_record(host_record& record, const host_record* template_record, host_memo* memo);
    bool replace_record(host_record& record, host_memo* memo, Archi_drawing* drawing);
    bool change_record(host_record& record, host_memo* memo, Archi_drawing* drawing);
    bool create_with_marker(host_record& record, host_memo* memo, Archi_drawing* drawing,
                            const host_record* marker, const host_memo* marker_memo,
                            const host_record* second, const host_memo* second_memo);
    bool make_default(host_record& record, host_memo* memo, Archi_drawing* drawing);
    Archi_3d_description& three_d_description();

    // User data and observation.
    bool user_data(Archi_user_data& out) const;
    bool delete_user_data();
    bool attach_observer(bool only_when_new);
    bool detach_observer();
    bool is_observed() const;

    // Checks and edits.
    void lock();
    void unlock();
    bool is_grouped() const;
    bool is_selected() const;
    bool edit(const host_edit& edit) const;
    bool apply_user_action(const Archi_event& event) const;
    std::int32_t check_layer();
    bool list_components(std::vector<Archi_component_record>& out) const;

    // Helpers of the wrappers' store, replace and refresh: the record with the wrapper's
    // type part (`part` leading bytes) in a zeroed record; and the header taken from a
    // record the host answered.
    template <std::size_t N>
    static void put_part(host_record& record, const api::Record<N>& part) {
        record = host_record{};
        std::memcpy(record.data(), part.data(), N);
    }
    template <std::size_t N>
    static void take_part(const host_record& record, api::Record<N>& part) {
        std::memcpy(part.data(), record.data(), N);
    }
    void take_header(const host_record& record);

protected:
    void clear_changed() { changed_ = false; }

private:
    bool adopt_drawing(Archi_drawing*& drawing);
    template <typename Write>
    bool write_through(host_record& record, host_memo* memo, Archi_drawing* drawing, Write write);
    void prepare_record(host_record& record, const host_memo* memo);
    void copy_from(const Archi_element& other);

    std::unique_ptr<host_pick> pick_;
    host_header header_;
    Archi_drawing* drawing_ = nullptr;
    Archi_3d_description description_;
    bool changed_ = true;
};

// An owning holder of a wrapper handed out by the drawing.
using element_holder = std::unique_ptr<Archi_element>;

}  // namespace Archi_frame
