#include "elements/plan.h"

#include "core/host_call.h"

namespace Archi_frame {

Archi_drawing::~Archi_drawing() = default;

void Archi_drawing::set_pick_list(std::vector<API_Guid> elements) {
    pick_list_ = std::move(elements);
    pick_list_loaded_ = true;
}

void Archi_drawing::use_all() {
    pick_list_.clear();
    pick_list_loaded_ = false;
}

void Archi_drawing::rebuild_database() { host::database(api::code::RBDB); }

void Archi_drawing::rebuild() {
    std::uint32_t flag = 1;
    host::automate(api::code::RBLD, &flag);
}

}  // namespace Archi_frame
