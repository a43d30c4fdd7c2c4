// The base of the add-on's attribute objects. Each object keeps its own copy of the
// attribute's 296-byte header; each subclass adds its type's part of the 968-byte host
// attribute record. Elements are given attributes as these objects and store an
// attribute as its index times its sign, so one field holds a fill or (negated) a
// composite. Objects are written back through the attribute specification that made them.
#pragma once
#include <cstdint>
#include <string>

#include "api/host_records.h"
#include "api/record.h"
#include "platform/gsroot/Guid.hpp"

namespace Archi_frame {

class Archi_specification;

// What an attribute object is written through: the attribute specification implements it
// (create when the record's index is 0, else modify; true on success).
class Archi_attribute_writer {
public:
    virtual bool write_attribute(void* record, void* definitions) = 0;

protected:
    ~Archi_attribute_writer() = default;
};

struct attribute_type_name_entry {
    std::uint32_t type;
    const char* name;
};
// The ten attribute types the add-on handles, ended by {0, ""}.
extern const attribute_type_name_entry attribute_type_names[11];

class Archi_attribute {
public:
    using header_record = api::Record<api::rec::attribute_header::Size>;

    explicit Archi_attribute(std::uint32_t type);
    // From the header of a full 968-byte record.
    Archi_attribute(const void* record, Archi_specification* owner);
    Archi_attribute(const Archi_attribute& other) = default;
    Archi_attribute& operator=(const Archi_attribute& other) = delete;

    // The attribute protocol. Nothing reloads an object: every class answers false to read.
    virtual bool write(Archi_specification& owner) = 0;
    virtual ~Archi_attribute() = default;
    virtual std::int16_t index_sign() const { return 1; }
    virtual Archi_attribute* clone() const = 0;
    virtual bool read() = 0;

    std::uint32_t type() const { return header_.get<std::uint32_t>(api::rec::attribute_header::Type); }
    std::int16_t index() const { return header_.get<std::int16_t>(api::rec::attribute_header::Index); }
    std::int16_t flags() const { return header_.get<std::int16_t>(api::rec::attribute_header::Flags); }
    API_Guid guid() const { return header_.get<API_Guid>(api::rec::attribute_header::Guid); }
    std::string name() const;
    bool changed() const { return changed_; }
    Archi_specification* owner() const { return owner_; }
    const header_record& header() const { return header_; }

    void set_index(std::int16_t index) { header_.set(api::rec::attribute_header::Index, index); }
    void set_flags(std::int16_t flags);
    // Keeps at most the first 31 characters.
    void set_name(const std::string& name);

    bool is_type(std::uint32_t type) const { return this->type() == type; }
    static std::uint32_t type_from_name(const std::string& name);
    bool is_type_named(const std::string& name) const { return is_type(type_from_name(name)); }

    // Creates an attribute in the project from the header of a caller's 968-byte record
    // (index 0); true when the host took it (the record then carries the new index).
    bool create_in_project(void* record);

protected:
    // The subclasses' write: the header over the record's first 296 bytes, the writer's
    // answer, and the record's header taken back (index and GUID of a new attribute);
    // the changed flag is cleared in every case.
    bool write_header(void* record, Archi_attribute_writer& writer);
    // Takes the header of a full record, clears the changed flag; false.
    bool read_header(const void* record);

    bool loaded_ = false;

private:
    bool changed_ = false;
    header_record header_;
    Archi_specification* owner_ = nullptr;
};

}  // namespace Archi_frame
