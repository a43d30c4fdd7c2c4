// Two small records the element base exchanges with the host besides the element record:
// the 24-byte user-data record, by which the add-on attaches a versioned block of its own
// bytes to an element, an element set or an attribute, and one listing component of an
// element.
#pragma once
#include <cstdint>
#include <string>

#include "api/host_records.h"
#include "api/record.h"
#include "platform/gsroot/Guid.hpp"
#include "platform/gsroot/GSTypes.hpp"

namespace Archi_frame {

class Archi_user_data {
public:
    using record = api::Record<api::rec::user_data::Size>;

    // Version and the add-on's platform sign, no data.
    explicit Archi_user_data(std::uint16_t version = 0);
    // The record does not own its handle: copies name the same block.
    Archi_user_data(const Archi_user_data&) = default;
    Archi_user_data& operator=(const Archi_user_data&) = default;

    std::uint16_t version() const { return record_.get<std::uint16_t>(api::rec::user_data::Version); }
    std::uint16_t platform() const { return record_.get<std::uint16_t>(api::rec::user_data::Platform); }
    std::uint32_t flags() const { return record_.get<std::uint32_t>(api::rec::user_data::Flags); }
    GSHandle data() const { return record_.get<GSHandle>(api::rec::user_data::Data); }
    void set_version(std::uint16_t version) { record_.set(api::rec::user_data::Version, version); }
    void set_flags(std::uint32_t flags) { record_.set(api::rec::user_data::Flags, flags); }

    // Version, sign, flags, the field at 8 and the handle itself.
    void assign(const Archi_user_data& other);
    // The record's own handle resized to `size` (allocated when it has none) and the first
    // `size` bytes of `source` copied in; false when the handle cannot be had.
    bool set_data(GSConstHandle source, std::int32_t size);
    // The same from a byte buffer (the settings stream's written bytes).
    bool set_data_from(const char* bytes, std::int32_t size);
    // Version and sign; a non-empty block of the other is copied into a new handle.
    void copy_from(const Archi_user_data& other);
    // Kills the record's handle (the holder's duty, since the record does not own it).
    void free_data();

    // The host record itself.
    record& host_record() { return record_; }
    const record& host_record() const { return record_; }

private:
    record record_;
};

struct Archi_component_record {
    std::uint32_t element_type = 0;
    API_Guid element_guid;
    std::uint32_t code_a = 0;
    std::uint32_t code_b = 0;
    std::string text1, text2, text3, text4, text5;
    double quantity = 0.0;
};

}  // namespace Archi_frame
