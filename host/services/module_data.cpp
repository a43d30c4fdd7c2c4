// The add-on's data stored in the project by name (106 information, 107 get, 108 store).
// It is part of the project: saved with it and read back when it is opened.
#include <cstring>

#include "api/host_records.h"
#include "api/record.h"
#include "host/services/service_util.h"
#include "platform/gsroot/GSMemory.hpp"

namespace host::services {

namespace {

namespace mdi = api::rec::module_data_info;

// A null name becomes an empty string, but the three services below refuse null before they call
// this. An empty, non-null name is looked up and stored like other names.
std::u16string name_of(const char16_t* name) { return name ? std::u16string(name) : std::u16string(); }

api::GSErrCode info_get(api::ModuleHandle handle, const char16_t* name, void* info) {
    HostState* d = host_for(handle, "module data information");
    if (!d) return api::err::BadParameter;
    if (!name || !info) return api::err::BadParameter;
    auto it = d->model.module_data.find(name_of(name));
    // The lookup uses find, not operator[], so asking for an unknown name reports BadIndex and
    // leaves no empty entry in the project.
    if (it == d->model.module_data.end()) return api::err::BadIndex;
    api::set<std::int32_t>(info, mdi::DataVersion, it->second.version);
    api::set<std::uint16_t>(info, mdi::Platform, it->second.platform);
    api::set<std::int32_t>(info, mdi::DataSize, std::int32_t(it->second.bytes.size()));
    return api::err::NoError;
}

// Each successful call allocates a new handle and copies the stored bytes into it, so the caller
// can change its copy without touching the project. On failure *data keeps its old value.
api::GSErrCode data_get(api::ModuleHandle handle, const char16_t* name, GSHandle* data) {
    HostState* d = host_for(handle, "module data get");
    if (!d) return api::err::BadParameter;
    if (!name || !data) return api::err::BadParameter;
    auto it = d->model.module_data.find(name_of(name));
    if (it == d->model.module_data.end()) return api::err::BadIndex;
    const auto& bytes = it->second.bytes;
    GSHandle h = BMAllocateHandle(Int64(bytes.size()), ALLOCATE_CLEAR, 0);
    if (!h) return ErrMemoryFull;
    // Data stored with zero bytes is still found; the copy is skipped because an empty vector's
    // data() may be null.
    if (!bytes.empty()) std::memcpy(*h, bytes.data(), bytes.size());
    *data = h;
    return api::err::NoError;
}

// Copies the handle's contents and does not free or keep the handle.
api::GSErrCode data_store(api::ModuleHandle handle, const char16_t* name, std::int32_t version, GSHandle data) {
    HostState* d = host_for(handle, "module data store");
    if (!d) return api::err::BadParameter;
    if (!name || !data) return api::err::BadParameter;
    Int64 size = BMGetHandleSize(data);
    // A negative size must stop here, before it serves as a pointer offset below.
    if (size < 0) return api::err::BadParameter;
    ModuleData md;
    md.version = version;
    md.platform = GS_ACT_PLATFORM_SIGN;
    md.bytes.assign(reinterpret_cast<const std::uint8_t*>(*data), reinterpret_cast<const std::uint8_t*>(*data) + size);
    std::u16string key = name_of(name);
    // An existing entry of this name is replaced whole: version, platform and bytes.
    d->model.module_data[key] = std::move(md);
    d->changed();
    // md has been moved from by now, so the log takes its values from the parameter and the local
    // size.
    d->add_log("module data '" + text::utf8(key) + "' stored: version " + std::to_string(version) + ", " +
               std::to_string(size) + " bytes");
    return api::err::NoError;
}

}  // namespace

// The services have internal linkage, so this table is how code outside reaches them.
void bind_module_data(api::FunctionTable& table) {
    put<api::fn::ModuleDataInfoGet>(table, api::ModuleDataInfoGet, &info_get);
    put<api::fn::ModuleDataGet>(table, api::ModuleDataGet, &data_get);
    put<api::fn::ModuleDataStore>(table, api::ModuleDataStore, &data_store);
}

}  // namespace host::services
