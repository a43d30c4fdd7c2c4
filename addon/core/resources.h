// The add-on's own resource module: registered with the host's resource manager when the
// library is loaded, removed when it is unloaded. Every read of the add-on's strings makes
// it the active module for the time of the read and restores the previous one.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/gsroot/Resources.hpp"

namespace Archi_frame {

// The registered module of this library (registers it on first use).
GSResModule addon_resource_module();

// Makes the add-on's module the active one; returns the module that was active.
GSResModule host_resources_activate_own();
// Makes `module` the active one again.
void host_resources_set_active(GSResModule module);

// Keeps the add-on's module active for its lifetime and restores the previous one,
// also when the guarded call throws.
class Own_resources {
public:
    Own_resources() : previous_(host_resources_activate_own()) {}
    ~Own_resources() { host_resources_set_active(previous_); }
    Own_resources(const Own_resources&) = delete;
    Own_resources& operator=(const Own_resources&) = delete;

private:
    GSResModule previous_;
};
// Item `index` (from 1) of string list `list_id` of the active module into `buffer`
// of `size` bytes, NUL-terminated; false when it does not exist.
bool host_resource_string_get(char* buffer, std::size_t size, std::uint16_t list_id, std::int16_t index);
bool host_fixed_resource_string_get(char* buffer, std::size_t size, std::uint16_t list_id, std::int16_t index);

// The resource base added to every resource id of the add-on (0 in this build).
std::int16_t resource_base();
void set_resource_base(std::int16_t base);

}  // namespace Archi_frame
