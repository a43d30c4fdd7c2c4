// A library part as it stands in the loaded libraries, apart from any placed element: the
// host's library-part and details records, the part's default sizes A and B and its
// default parameters (read from the host on first use), and its sections, of which the
// parameter section can be rewritten from the parameters. The kinds of part (door,
// window, light, label, room, plan sign, macro, property, object) are subclasses.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "api/core_records.h"
#include "library/parameter_memo.h"
#include "platform/gsroot/GSTypes.hpp"
#include "platform/io/Location.hpp"

namespace Archi_frame {

using section_header = api::Record<api::rec::libpart_section::Size>;

// Fields of a 1344-byte library-part record: a name (UTF-16) and a unique id (8-bit), each
// up to its terminator or the end of its field.
std::u16string libpart_name_field(const void* record1344, std::size_t offset);
std::string libpart_id_field(const void* record1344, std::size_t offset);

class Archi_libpart_definition : public Archi_parameter_memo {
public:
    using part_record = std::array<unsigned char, api::rec::libpart::Size>;
    using details_record = std::array<unsigned char, api::rec::libpart_details::Size>;

    // Records zeroed: a definition that stands for no part (index 0).
    Archi_libpart_definition();
    // The part of that library index, its records read from the host.
    explicit Archi_libpart_definition(std::uint32_t library_index);
    // The part of that name in the project's library; the missing flag set when none.
    explicit Archi_libpart_definition(const char* name);
    // From the host's records (both copied); what the library makes for an index.
    Archi_libpart_definition(const void* record1344, const void* details3200);
    // The source's parameters, sizes and records; not loaded, so the first use rereads.
    Archi_libpart_definition(const Archi_libpart_definition& other);
    Archi_libpart_definition& operator=(const Archi_libpart_definition&) = delete;
    ~Archi_libpart_definition() override;

    // Changing a definition's parameters marks nothing.
    void changed() override {}
    virtual void hook() {}
    virtual double default_a();
    virtual double default_b();
    virtual bool reserved_query(const void*) const { return false; }
    virtual std::unique_ptr<Archi_libpart_definition> clone() const;

    bool load_memo() override;
    bool reload_memo() override;
    bool read_memo_from_host() override;
    bool write_memo_to_host(host_memo& memo) override;

    std::uint32_t index() const;
    std::int32_t type() const;
    std::u16string name() const;
    std::u16string file_name() const;
    // The file location of the part, taken from its record; empty when it has none.
    IO::Location location() const;
    std::string unique_id() const;
    std::string parent_id() const;
    bool missing() const;

    // Zeroes the record and the details (the parameters stay).
    void clear();
    // The records of that index from the host; the missing flag set when it has none.
    void load(std::uint32_t library_index);
    bool read_parameter_handle(GSHandle params);
    // Writes the parameters back into the part as its parameter section.
    bool save_parameters();

    // A new handle with the section of that type and sub-identifier (the caller kills
    // it); null when the host has none.
    GSHandle get_section(std::uint32_t section_type, std::uint32_t sub_id) const;
    // Appends the part's section headers; their number, 0 when the host call fails.
    std::int32_t list_sections(std::vector<section_header>& headers) const;
    // Writes a section back with its own content.
    bool rewrite_section(std::uint32_t section_type, std::uint32_t sub_id);
    // The memo's parameter list becomes the part's parameter section.
    bool rewrite_parameter_section(const host_memo& memo);
    // Makes the part the host's default object.
    bool change_object_defaults(const host_memo& memo);

    const void* record() const { return record_.data(); }
    const void* details() const { return details_.data(); }

protected:
    double a_ = 0.0;
    double b_ = 0.0;

private:
    alignas(8) part_record record_{};
    alignas(8) details_record details_{};
};

// Parts whose kind places them as objects; they tell whether the part keeps its size.
class Archi_object_definition : public Archi_libpart_definition {
public:
    using Archi_libpart_definition::Archi_libpart_definition;
    std::unique_ptr<Archi_libpart_definition> clone() const override;
    // True when the first byte of the details record is not 0.
    virtual bool details_flag() const;
};

class Archi_joinery_definition : public Archi_libpart_definition {
public:
    using Archi_libpart_definition::Archi_libpart_definition;
    std::unique_ptr<Archi_libpart_definition> clone() const override;
};

// A kind that adds only its identity to its base.
template <typename Self, typename Base>
class Archi_definition_kind : public Base {
public:
    using Base::Base;
    std::unique_ptr<Archi_libpart_definition> clone() const override {
        return std::make_unique<Self>(static_cast<const Self&>(*this));
    }
};

class Archi_door_definition : public Archi_definition_kind<Archi_door_definition, Archi_joinery_definition> {
public:
    using Archi_definition_kind::Archi_definition_kind;
};
class Archi_window_definition : public Archi_definition_kind<Archi_window_definition, Archi_joinery_definition> {
public:
    using Archi_definition_kind::Archi_definition_kind;
};
class Archi_light_definition : public Archi_definition_kind<Archi_light_definition, Archi_object_definition> {
public:
    using Archi_definition_kind::Archi_definition_kind;
};
class Archi_label_definition : public Archi_definition_kind<Archi_label_definition, Archi_object_definition> {
public:
    using Archi_definition_kind::Archi_definition_kind;
};
class Archi_room_definition : public Archi_definition_kind<Archi_room_definition, Archi_object_definition> {
public:
    using Archi_definition_kind::Archi_definition_kind;
};
class Archi_plan_sign_definition
    : public Archi_definition_kind<Archi_plan_sign_definition, Archi_object_definition> {
public:
    using Archi_definition_kind::Archi_definition_kind;
};
class Archi_property_definition : public Archi_definition_kind<Archi_property_definition, Archi_object_definition> {
public:
    using Archi_definition_kind::Archi_definition_kind;
};
// Macros have no size of their own: A and B are 0.0 without reading the parameters.
class Archi_macro_definition : public Archi_definition_kind<Archi_macro_definition, Archi_object_definition> {
public:
    using Archi_definition_kind::Archi_definition_kind;
    double default_a() override { return 0.0; }
    double default_b() override { return 0.0; }
};

}  // namespace Archi_frame
