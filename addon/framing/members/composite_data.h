// The framing settings a composite attribute can carry of its own: whether walls of that
// composite are framed, which wall-frame library part frames them and the values of that
// part's parameters, and the byte block in which the composite page keeps them as the
// composite's user data (docs/composite-data.md describes the block).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "api/host_records.h"
#include "library/parameter.h"
#include "library/parameter_memo.h"
#include "platform/gsroot/GSTypes.hpp"

namespace Archi_frame {
class Archi_object;
}

class composite_data {
public:
    // The platform sign of the blocks this add-on writes and reads (little-endian).
    static constexpr std::uint32_t own_platform_sign = api::rec::user_data::PlatformSign;
    // The sign of blocks written on a big-endian platform; never read (see read).
    static constexpr std::uint32_t foreign_platform_sign = 19789;
    // The data version the composite page stores; version 1 blocks have no part name.
    static constexpr std::int16_t stored_version = 2;
    static constexpr std::size_t name_field_size = 128;
    static constexpr std::size_t header_size = 8 + name_field_size;
    static constexpr std::size_t version1_header_size = 8;
    static constexpr std::size_t entry_size = 1088;

    composite_data();
    composite_data(const composite_data&) = delete;
    composite_data& operator=(const composite_data&) = delete;

    bool enabled() const { return enabled_; }
    void set_enabled(bool enabled) { enabled_ = enabled; }
    const std::string& library_part_name() const { return library_part_name_; }
    const Archi_frame::parameter_list& parameters() const { return parameters_; }

    void clear_parameters();
    // Not framed, no parameters; the part name stays.
    void reset();

    // Reads a stored block. A block of another platform sign raises "Change of platform";
    // a block whose counts or sizes do not agree with its length raises "Damaged composite
    // data" naming what is wrong. On any failure nothing here changes.
    bool read(GSConstHandle data, std::uint32_t platform_sign, std::int16_t version);
    bool read(const char* bytes, std::size_t size, std::uint32_t platform_sign, std::int16_t version);
    // A new handle holding the stored block, and its size; false with size 0 (and `out`
    // null) when the handle cannot be had.
    bool write(GSHandle& out, std::uint32_t& size) const;

    // The chosen part's name and every parameter of the host's object-settings record.
    bool read_object_settings(const void* object_settings5808);
    // The stored values into the object's parameters by name, keeping its sizes.
    void apply_to_object(Archi_frame::Archi_object& object) const;

    // The first parameter whose name equals `name` in lower case; false when none.
    bool find_parameter(const std::string& name, const Archi_frame::Archi_parameter*& out) const;
    // The first dimension of the named parameter (1 for a single value), 0 when absent.
    std::int32_t rows(const std::string& name) const;
    // The text at (i, j) of the named string parameter; false when absent, not a string
    // parameter, or (i, j) outside it.
    bool string_value(const std::string& name, std::u16string& value, std::int32_t i, std::int32_t j) const;
    // The "skinPreset" values, one a line; empty when not framed or without parameters.
    std::string skin_preset_list() const;

private:
    // The name cut to what the stored field holds with its terminator.
    void set_library_part_name(std::string name);

    bool enabled_ = false;
    Archi_frame::parameter_list parameters_;
    std::string library_part_name_;
};
