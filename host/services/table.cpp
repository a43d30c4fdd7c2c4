// The function table the host hands to the add-on: every slot the host serves, each bound
// to one C++ function that works on the current host's model. Other slots stay empty.
#include "host/services/element_services.h"

namespace host {

void HostServices::bind(api::FunctionTable& table) {
    table = api::FunctionTable{};
    services::bind_handlers(table);
    services::bind_undo(table);
    services::bind_environment(table);
    services::bind_interface(table);
    services::bind_utility(table);
    services::bind_automate_database(table);
    services::bind_library(table);
    services::bind_sharing(table);
    services::bind_module_data(table);
    services::bind_tools(table);
    services::bind_attributes(table);
    services::bind_elements(table);
    services::bind_element_relations(table);
    services::bind_wall_sync(table);
    services::bind_model3d(table);
}

}  // namespace host
