// A library part's definition as the host's library-part record gives it: its type, index,
// names and file location, and its sections. Parameters come with the library subsystem.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "api/core_records.h"
#include "platform/gsroot/GSTypes.hpp"
#include "platform/io/Location.hpp"

namespace Archi_frame {

class Archi_libpart_definition {
public:
    Archi_libpart_definition() = default;
    // From the host's 1344-byte library-part record (copied).
    explicit Archi_libpart_definition(const void* record1344);
    virtual ~Archi_libpart_definition() = default;

    std::int32_t type() const;
    std::int32_t index() const;
    std::u16string name() const;
    std::u16string file_name() const;
    // The file location of the part, taken from its record; empty when the record has none.
    IO::Location location() const;
    // A new handle with the section of that type and sub-identifier (the caller kills it);
    // null when the host reports an error.
    GSHandle get_section(std::uint32_t section_type, std::int32_t sub_id) const;

    const void* record() const { return record_.data(); }

private:
    alignas(8) std::array<unsigned char, api::rec::libpart::Size> record_{};
};

}  // namespace Archi_frame
