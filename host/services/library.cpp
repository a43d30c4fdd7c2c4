// The loaded library: searching a part by name (87), reading a part by index (111), the
// number of parts (112) and a part's binary sections (109).
#include <cstring>
#include <filesystem>

#include "api/core_records.h"
#include "api/host_records.h"
#include "api/record.h"
#include "host/services/service_util.h"
#include "platform/gsroot/GSMemory.hpp"

namespace host::services {

namespace {

namespace lp = api::rec::libpart;

void fill_record(HostState& d, void* rec, std::int32_t index) {
    const LibraryPart& part = *d.model.part(index);
    api::set<std::int32_t>(rec, lp::Type, part.type);
    api::set<std::int32_t>(rec, lp::Index, index);
    text::write_u16_field(api::at(rec, lp::DocumentName), lp::NameUnits, part.name);
    text::write_u16_field(api::at(rec, lp::FileName), lp::NameUnits, part.file_name);
    std::filesystem::path folder = d.model.library_folders.empty() ? std::filesystem::path(d.parts_dir)
                                                                   : std::filesystem::path(d.model.library_folders.front());
    IO::Location& where = d.part_locations[index];
    where = IO::Location(folder / std::filesystem::path(text::utf8(part.file_name)));
    api::set<IO::Location*>(rec, lp::Location, &where);
    text::write_c_field(api::at(rec, lp::OwnUniqueId), lp::UniqueIdBytes, part.unique_id);
    text::write_c_field(api::at(rec, lp::ParentUniqueId), lp::UniqueIdBytes, part.parent_id);
}

api::GSErrCode libpart_search(api::ModuleHandle handle, void* rec, bool) {
    HostState* d = host_for(handle, "library part search");
    if (!d) return api::err::BadParameter;
    if (!rec) return api::err::BadParameter;
    std::u16string name = text::read_u16_field(api::at(rec, lp::DocumentName), lp::NameUnits);
    std::u16string file = text::read_u16_field(api::at(rec, lp::FileName), lp::NameUnits);
    const std::int32_t type = api::get<std::int32_t>(rec, lp::Type);
    const auto& lib = d->model.library;
    for (std::size_t i = 0; i < lib.size(); ++i) {
        const LibraryPart& part = lib[i];
        if (type != 0 && part.type != type) continue;
        bool match = !name.empty() ? part.name == name : (!file.empty() && text::equal_ignoring_case(part.file_name, file));
        if (!match) continue;
        fill_record(*d, rec, std::int32_t(i + 1));
        return api::err::NoError;
    }
    // No such part: the record keeps its index 0, and the answer is the host's "not found".
    return api::err::LibpartNotFound;
}

api::GSErrCode libpart_get(api::ModuleHandle handle, void* rec) {
    HostState* d = host_for(handle, "library part get");
    if (!d) return api::err::BadParameter;
    if (!rec) return api::err::BadParameter;
    std::int32_t index = api::get<std::int32_t>(rec, lp::Index);
    if (!d->model.part(index)) return api::err::BadIndex;
    fill_record(*d, rec, index);
    return api::err::NoError;
}

api::GSErrCode libpart_count(api::ModuleHandle handle, std::int32_t* count) {
    HostState* d = host_for(handle, "library part count");
    if (!d) return api::err::BadParameter;
    if (!count) return api::err::BadParameter;
    *count = std::int32_t(d->model.library.size());
    return api::err::NoError;
}

api::GSErrCode section_get(api::ModuleHandle handle, std::int32_t index, const void* header, GSHandle* data) {
    HostState* d = host_for(handle, "library part section get");
    if (!d) return api::err::BadParameter;
    if (!header || !data) return api::err::BadParameter;
    namespace sh = api::rec::libpart_section;
    const LibraryPart* part = d->model.part(index);
    if (!part) return api::err::BadIndex;
    const std::uint32_t type = api::get<std::uint32_t>(header, sh::Type);
    const std::uint16_t sub = api::get<std::uint16_t>(header, sh::SubId);
    for (const Section& s : part->sections) {
        if (s.type != type || s.sub_id != sub) continue;
        GSHandle h = BMAllocateHandle(Int64(s.data.size()), ALLOCATE_CLEAR, 0);
        if (!h) return ErrMemoryFull;
        if (!s.data.empty()) std::memcpy(*h, s.data.data(), s.data.size());
        *data = h;
        return api::err::NoError;
    }
    return api::err::BadIndex;
}

}  // namespace

void bind_library(api::FunctionTable& table) {
    put<api::fn::LibpartSearch>(table, api::LibpartSearch, &libpart_search);
    put<api::fn::LibpartGet>(table, api::LibpartGet, &libpart_get);
    put<api::fn::LibpartCount>(table, api::LibpartCount, &libpart_count);
    put<api::fn::LibpartSectionGet>(table, api::LibpartSectionGet, &section_get);
}

}  // namespace host::services
