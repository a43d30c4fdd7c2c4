// The base of the add-on's attribute objects: a copy of one attribute's 296-byte host
// header, the table of the attribute types the add-on handles, and the sign with which
// an element stores an attribute's index (composites are stored negative).
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "api/host_records.h"
#include "platform/gsroot/Guid.hpp"

namespace Archi_frame {

class Archi_specification;

class Archi_attribute {
public:
    explicit Archi_attribute(std::uint32_t type);
    Archi_attribute(const void* record, Archi_specification* owner);
    Archi_attribute(const Archi_attribute&) = default;
    Archi_attribute& operator=(const Archi_attribute&) = delete;

    // Stores the object in the project through the given specification.
    virtual bool write(Archi_specification& owner) = 0;
    virtual ~Archi_attribute() = default;
    virtual std::int16_t index_sign() const { return 1; }
    virtual Archi_attribute* clone() const = 0;
    // Nothing reloads an object: every class answers false and changes nothing.
    virtual bool read() = 0;

    std::uint32_t type() const;
    std::int16_t index() const;
    std::int16_t flags() const;
    API_Guid guid() const;
    std::string name() const;
    bool changed() const { return changed_; }
    Archi_specification* owner() const { return owner_; }

    void set_index(std::int16_t index);
    void set_flags(std::int16_t flags);
    // Keeps at most the first 31 characters.
    void set_name(const std::string& name);

    bool is_type(std::uint32_t type) const { return this->type() == type; }
    static std::uint32_t type_from_name(const std::string& name);
    bool is_type_named(const std::string& name) const { return is_type(type_from_name(name)); }

    // Creates an attribute from the header of a caller's 968-byte record; true when the
    // host took it (the record then carries the new index).
    bool create_in_project(void* record);

protected:
    // Puts the header over the record's first bytes and writes it through the owner; the
    // record's header (with an index the host gave) comes back into the object.
    bool write_header(void* record, Archi_specification& owner);
    bool read_header(const void* record);

    bool loaded_ = false;

private:
    bool changed_ = false;
    std::array<unsigned char, api::rec::attribute::HeaderSize> header_{};
    Archi_specification* owner_ = nullptr;
};

}  // namespace Archi_frame
