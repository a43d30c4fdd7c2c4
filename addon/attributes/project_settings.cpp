#include "attributes/project_settings.h"

#include "api/host_records.h"
#include "api/record.h"
#include "core/host_call.h"
#include "platform/gsroot/GSMemory.hpp"

namespace Archi_frame {

Archi_project_settings::Archi_project_settings(std::uint32_t data_version, bool kept_in_project)
    : data_version_(data_version), kept_in_project_(kept_in_project) {}

Archi_project_settings::~Archi_project_settings() { BMKillHandle(&data_); }

bool Archi_project_settings::load() {
    api::Record<api::rec::module_data_info::Size> info;
    if (host::call<api::fn::ModuleDataInfoGet>(api::ModuleDataInfoGet, u"", info.data()) != api::err::NoError)
        return false;
    if (static_cast<std::uint32_t>(info.get<std::int32_t>(api::rec::module_data_info::DataVersion)) != data_version_)
        return false;
    GSHandle data = nullptr;
    if (host::call<api::fn::ModuleDataGet>(api::ModuleDataGet, u"", &data) != api::err::NoError) {
        BMKillHandle(&data);
        return false;
    }
    BMKillHandle(&data_);
    data_ = data;
    platform_ = info.get<std::uint16_t>(api::rec::module_data_info::Platform);
    return true;
}

void Archi_project_settings::release() {
    if (references_ > 0) --references_;
}

Archi_property* Archi_project_settings::find(const std::string& path) const {
    const Archi_property_tree* level = &root_;
    Archi_property* node = nullptr;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = path.find('\\', start);
        const std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        node = level ? level->find(part) : nullptr;
        if (!node) return nullptr;
        if (end == std::string::npos) return node;
        Archi_property_tree* children = nullptr;
        if (!node->get_children(children)) return nullptr;
        level = children;
        start = end + 1;
    }
}

}  // namespace Archi_frame
