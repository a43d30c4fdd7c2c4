// Registration of the add-on's resource module with the host, and string reads made with
// that module active.
#include "core/resources.h"

#include <dlfcn.h>

#include <cstdio>
#include <string>

#include "core/host_call.h"
#include "platform/gsroot/Embedded.hpp"
#include "platform/win/Windows.hpp"

extern const stavework::EmbeddedFile addon_resource_files[];
extern const std::size_t addon_resource_files_count;

namespace Archi_frame {

namespace {

constexpr const char* module_name = "Tarnwick Stavework.apx";

std::int16_t the_resource_base = 0;

// The path of the library file that holds this code.
std::string own_file_path() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&own_file_path), &info) == 0 || !info.dli_fname) return std::string();
    return info.dli_fname;
}

// Registers the add-on's resources when the library is loaded and removes them when it is
// unloaded. An unload while the host still holds the module handle means that free data
// never ran: that is reported on the debug output.
class resource_registration {
public:
    resource_registration() { module(); }
    ~resource_registration() {
        if (module_ != InvalidResModule) RSUnregisterModule(module_);
        module_ = InvalidResModule;
        if (host::boundary().module_handle != 0) {
            const std::string text = "Abnormal add-on termination (\"" + own_file_path() + "\")\n";
            OutputDebugStringA(text.c_str());
        }
    }

    GSResModule module() {
        if (module_ == InvalidResModule) {
            std::string error;
            module_ = RSRegisterModule(module_name, addon_resource_files, addon_resource_files_count, &error);
            if (module_ == InvalidResModule) {
                const std::string text = "The resources of " + std::string(module_name) +
                                         " could not be registered: " + error + "\n";
                OutputDebugStringA(text.c_str());
            }
        }
        return module_;
    }

private:
    GSResModule module_ = InvalidResModule;
};

resource_registration& registration() {
    static resource_registration the_registration;
    return the_registration;
}

// The host reads some resources (the identifiers, the embedded library part) without calling
// the add-on: they are registered as soon as the library is loaded.
[[maybe_unused]] const bool registered_at_load = (registration(), true);

}  // namespace

GSResModule addon_resource_module() { return registration().module(); }

GSResModule host_resources_activate_own() { return RSSetActiveModule(addon_resource_module()); }

void host_resources_set_active(GSResModule module) { RSSetActiveModule(module); }

bool host_resource_string_get(char* buffer, std::size_t size, std::uint16_t list_id, std::int16_t index) {
    return RSGetIndString(buffer, size, static_cast<GSResID>(list_id), index, InvalidResModule);
}

bool host_fixed_resource_string_get(char* buffer, std::size_t size, std::uint16_t list_id, std::int16_t index) {
    return RSGetIndFixString(buffer, size, static_cast<GSResID>(list_id), index, InvalidResModule);
}

std::int16_t resource_base() { return the_resource_base; }

void set_resource_base(std::int16_t base) { the_resource_base = base; }

}  // namespace Archi_frame
