// One class per attribute type the add-on handles. Each keeps its type's part of the
// host's 968-byte attribute record (the leading bytes its type's layout occupies) and
// writes it back with its own header over the header copy. Layer combinations and
// composites also read a list kept in the attribute's memo, once, on first use: the
// composite's skins give the thickness before its core and the core's thickness, from
// which walls find the middle of the core. Layers are in layers.h.
#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "api/host_records.h"
#include "api/record.h"
#include "attributes/specification.h"
#include "attributes/attribute.h"

namespace Archi_frame {

// What every wrapper shares: the type part, the creator the attribute factory keeps,
// writing, and copying. `Derived` is the wrapper class.
template <class Derived, std::uint32_t Type, std::size_t Part>
class Archi_attribute_of : public Archi_attribute {
public:
    static constexpr std::uint32_t type_id = Type;
    static constexpr std::size_t part_size = Part;

    Archi_attribute_of() : Archi_attribute(Type) {}
    // From a full host record, as the attribute cursor read it.
    Archi_attribute_of(const void* record, Archi_specification* owner) : Archi_attribute(record, owner) {
        std::memcpy(part_.data(), record, Part);
    }

    static Archi_attribute* create(const void* record, Archi_specification* owner) { return new Derived(record, owner); }

    // The type part into a work record whose other bytes carry nothing, under the header.
    bool write(Archi_specification& owner) override {
        attribute_record work;
        std::memcpy(work.data(), part_.data(), Part);
        return write_header(work.data(), owner);
    }
    Archi_attribute* clone() const override { return new Derived(static_cast<const Derived&>(*this)); }
    bool read() override { return false; }

protected:
    // The type part as read, its header copy included.
    std::array<unsigned char, Part> part_{};
};

namespace ar_part = api::rec::attribute;

class Archi_pen : public Archi_attribute_of<Archi_pen, 1, ar_part::PenPart> {
    using Archi_attribute_of::Archi_attribute_of;
};

class Archi_line_type : public Archi_attribute_of<Archi_line_type, 3, ar_part::LineTypePart> {
    using Archi_attribute_of::Archi_attribute_of;
};

class Archi_fill_type : public Archi_attribute_of<Archi_fill_type, 4, ar_part::FillPart> {
    using Archi_attribute_of::Archi_attribute_of;
};

class Archi_city : public Archi_attribute_of<Archi_city, 7, ar_part::CityPart> {
    using Archi_attribute_of::Archi_attribute_of;
};

class Archi_zone_cat : public Archi_attribute_of<Archi_zone_cat, 9, ar_part::ZoneCategoryPart> {
    using Archi_attribute_of::Archi_attribute_of;
};

class Archi_font : public Archi_attribute_of<Archi_font, 10, ar_part::FontPart> {
    using Archi_attribute_of::Archi_attribute_of;
};

class Archi_material : public Archi_attribute_of<Archi_material, 6, ar_part::MaterialPart> {
public:
    Archi_material();
    using Archi_attribute_of::Archi_attribute_of;

    // The index and name in the record's header copy: as they stood when it was read.
    std::int16_t material_index() const;
    std::string material_name() const;
    // The texture file's path; empty without a texture or when the host gives no path.
    std::string texture_path() const;
    // Each colour component times 255, truncated, in record order (red, green, blue).
    void colour(std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue) const;
};

// A layer combination's state of one layer: the host's 8-byte entry, carried unread.
class Archi_layer_state {
public:
    static constexpr std::size_t size = api::rec::layer_state::Size;
    Archi_layer_state() = default;
    explicit Archi_layer_state(const void* entry) { std::memcpy(payload_.data(), entry, size); }
    Archi_layer_state(const Archi_layer_state&) = default;
    Archi_layer_state& operator=(const Archi_layer_state&) = default;
    virtual ~Archi_layer_state() = default;

    const std::array<unsigned char, size>& payload() const { return payload_; }

private:
    std::array<unsigned char, size> payload_{};
};

// One skin of a composite: the host's 24-byte record, of which the flags (core) and the
// thickness are read.
class Archi_comp_wall_fill {
public:
    static constexpr std::size_t size = api::rec::skin::Size;
    Archi_comp_wall_fill() = default;
    explicit Archi_comp_wall_fill(const void* entry) { std::memcpy(payload_.data(), entry, size); }
    Archi_comp_wall_fill(const Archi_comp_wall_fill&) = default;
    Archi_comp_wall_fill& operator=(const Archi_comp_wall_fill&) = default;
    virtual ~Archi_comp_wall_fill() = default;

    bool is_core() const;
    double thickness() const;
    const std::array<unsigned char, size>& payload() const { return payload_; }

private:
    std::array<unsigned char, size> payload_{};
};

class Archi_layer_combo : public Archi_attribute_of<Archi_layer_combo, 8, ar_part::LayerCombinationPart> {
public:
    using Archi_attribute_of::Archi_attribute_of;

    // The state at a position from 0; Archi_except_badindex out of range. Reads the
    // states first (Archi_exception when the memo cannot be read).
    Archi_layer_state& layer(std::int32_t i);
    bool load_states();
    std::int32_t state_count() const;  // as the record gives it

private:
    bool read_states();
    std::vector<Archi_layer_state> states_;
};

class Archi_comp_wall : public Archi_attribute_of<Archi_comp_wall, 5, ar_part::CompositePart> {
public:
    using Archi_attribute_of::Archi_attribute_of;

    std::int16_t index_sign() const override { return -1; }

    // The skin at a position from 0; Archi_except_badindex out of range. Reads the skins
    // first (Archi_exception when the memo cannot be read).
    Archi_comp_wall_fill& fill(std::int32_t i);
    bool load_fills();
    std::int32_t fill_count() const;  // as the record gives it
    // The thicknesses of the core skins together; 0 without a core.
    double core_thickness();
    // The skins from the first face up to the first core skin; all of them without a core.
    double thickness_before_core();

private:
    bool read_fills();
    std::vector<Archi_comp_wall_fill> fills_;
};

}  // namespace Archi_frame
