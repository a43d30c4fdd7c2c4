#include "library/library.h"

#include <algorithm>
#include <cstring>

#include "api/record.h"
#include "core/host_call.h"

namespace Archi_frame {

bool Archi_library::search(const std::u16string& name, std::uint32_t type, void* record) const {
    namespace lp = api::rec::libpart;
    std::memset(record, 0, lp::Size);
    const std::size_t field = name.find(u'.') != std::u16string::npos ? lp::FileName : lp::DocumentName;
    const std::size_t n = std::min<std::size_t>(name.size(), 255);
    std::memcpy(api::at(record, field), name.data(), n * sizeof(char16_t));
    if (type == static_cast<std::uint32_t>(lp::TypePictureFile)) api::set<std::int32_t>(record, lp::Type, lp::TypePictureFile);
    if (host::call<api::fn::LibpartSearch>(api::LibpartSearch, record, false) != api::err::NoError) return false;
    return api::get<std::int32_t>(record, lp::Index) != 0;
}

std::int32_t Archi_library::find_index(const std::u16string& name, std::uint32_t type) const {
    api::Record<api::rec::libpart::Size> record;
    return search(name, type, record.data()) ? record.get<std::int32_t>(api::rec::libpart::Index) : 0;
}

Archi_libpart_definition* Archi_library::definition_by_name(const std::u16string& name) {
    api::Record<api::rec::libpart::Size> record;
    if (!search(name, 0, record.data())) return nullptr;
    return new Archi_libpart_definition(record.data());
}

Archi_libpart_definition* Archi_lib_cache::definition_by_name(const std::u16string& name) {
    api::Record<api::rec::libpart::Size> record;
    if (!search(name, 0, record.data())) return nullptr;
    const std::int32_t index = record.get<std::int32_t>(api::rec::libpart::Index);
    auto& cached = cache_[index];
    if (!cached) cached = std::make_unique<Archi_libpart_definition>(record.data());
    return new Archi_libpart_definition(*cached);
}

}  // namespace Archi_frame
