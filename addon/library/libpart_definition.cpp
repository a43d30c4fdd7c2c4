#include "library/libpart_definition.h"

#include <cstring>

#include "api/host_records.h"
#include "api/record.h"
#include "core/host_call.h"

namespace Archi_frame {

namespace {
std::u16string wide_field(const void* record, std::size_t offset) {
    std::u16string text;
    for (std::size_t i = 0; i < api::rec::libpart::NameUnits; ++i) {
        const char16_t c = api::get<char16_t>(record, offset + i * sizeof(char16_t));
        if (c == 0) break;
        text += c;
    }
    return text;
}
}  // namespace

Archi_libpart_definition::Archi_libpart_definition(const void* record1344) {
    std::memcpy(record_.data(), record1344, record_.size());
}

std::int32_t Archi_libpart_definition::type() const {
    return api::get<std::int32_t>(record_.data(), api::rec::libpart::Type);
}

std::int32_t Archi_libpart_definition::index() const {
    return api::get<std::int32_t>(record_.data(), api::rec::libpart::Index);
}

std::u16string Archi_libpart_definition::name() const {
    return wide_field(record_.data(), api::rec::libpart::DocumentName);
}

std::u16string Archi_libpart_definition::file_name() const {
    return wide_field(record_.data(), api::rec::libpart::FileName);
}

IO::Location Archi_libpart_definition::location() const {
    const auto* location = api::get<const IO::Location*>(record_.data(), api::rec::libpart::Location);
    return location ? *location : IO::Location();
}

GSHandle Archi_libpart_definition::get_section(std::uint32_t section_type, std::int32_t sub_id) const {
    api::Record<api::rec::LibpartSectionHeader> header;
    header.set<std::uint32_t>(0, section_type);
    header.set<std::uint16_t>(4, static_cast<std::uint16_t>(sub_id));
    GSHandle data = nullptr;
    if (host::call<api::fn::LibpartSectionGet>(api::LibpartSectionGet, index(), header.data(), &data) !=
        api::err::NoError)
        return nullptr;
    return data;
}

}  // namespace Archi_frame
