// The attribute specification: the add-on's cursor over the project's attribute tables,
// over every type in turn (1 to 14) or restricted to one, with lookups by index and by
// name. It is also the attribute factory (a full host record gives the object of its
// type's class) and the way attribute records are written back to the project.
#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "api/host_records.h"
#include "api/record.h"
#include "attributes/attribute.h"
#include "core/database.h"

namespace Archi_frame {

class Archi_project;
class Archi_layer;

using attribute_record = api::Record<api::rec::Attribute>;
using attribute_defs = api::Record<api::rec::attribute_definitions::Size>;

class Archi_specification : public Archi_database, public Archi_attribute_writer {
public:
    using creator = Archi_attribute* (*)(const void* record, Archi_specification* owner);

    // Fills the factory on first use, then stands on the first attribute (the first pen).
    explicit Archi_specification(Archi_project* owner);
    Archi_specification(const Archi_specification&) = delete;
    Archi_specification& operator=(const Archi_specification&) = delete;

    // Cursor moves; false leaves the cursor where it was.
    bool first() override;
    bool last() override;
    bool next() override;
    bool previous() override;

    // Lookups that make the found attribute current and keep the cursor within its type.
    // A type of 0 means the filter's type; get_by_index also falls back on the current type.
    virtual bool find_by_name(const std::string& name, std::uint32_t type, attribute_record& record);
    virtual bool get_by_name(const std::string& name, std::uint32_t type);
    virtual bool get_by_index(std::uint16_t index, std::uint32_t type);
    // Reads the attribute the record's header names into it and makes it current.
    virtual bool fetch(attribute_record& record);

    // New objects, owned by the caller; null when the attribute or its type's class is missing.
    virtual Archi_attribute* create_attribute(std::int16_t index, std::uint32_t type);
    virtual Archi_attribute* create_current();

    // Creates the attribute when the record's index is 0, otherwise changes it.
    bool write_attribute(void* record, void* definitions) override;
    // Restricts the cursor to one type (0: all) and moves to its first attribute.
    virtual bool set_type_filter(std::uint32_t type);
    // Reads the attribute (type, index) of the record's header into it; the cursor stays.
    virtual bool fetch_type_index(attribute_record& record);

    virtual void show_and_unlock_layer(std::uint16_t index);
    virtual void show_and_unlock(Archi_layer& layer);
    virtual void show_layer(std::uint16_t index);
    virtual void show(Archi_layer& layer);

    // Shows and unlocks every layer, writing only those that change; the filter stays on layers.
    bool show_all_layers();

    std::uint32_t current_type() const { return type_; }
    std::uint32_t current_index() const { return index_; }
    std::uint32_t type_filter() const { return type_filter_; }
    const attribute_record& current_record() const { return record_; }

    static std::uint32_t next_type(std::uint32_t type) { return type >= last_type ? 0 : type + 1; }
    static std::uint32_t previous_type(std::uint32_t type) { return type == 0 ? last_type : type - 1; }
    static constexpr std::uint32_t last_type = 14;

protected:
    // The creator for a type, or null.
    static creator creator_for(std::uint32_t type);
    // The host's count of a type, clamped to the record's index range; false when it refuses.
    static bool count_of(std::uint32_t type, std::int16_t& count);

private:
    bool step(std::int32_t start, bool forward);
    bool get_record(attribute_record& record, std::int32_t index, std::uint32_t type, bool ignore_filter) const;
    void sync_current();
    std::uint32_t resolve_type(std::uint32_t type, bool current_too) const;

    attribute_record record_;
    std::uint32_t type_ = 0;
    std::uint32_t index_ = 0;
    std::uint32_t type_filter_ = 0;
    std::int16_t count_ = 0;
};

}  // namespace Archi_frame
