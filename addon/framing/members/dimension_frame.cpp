// "Dimension Members" and the frame lookup that every member command shares: the first
// frame object of the current database, found by its library part's parent subtype.
#include "framing/members/dimension_frame.h"

#include "core/addon_menu.h"
#include "core/application.h"
#include "core/project.h"
#include "api/drafting_records.h"
#include "core/shared_project.h"
#include "elements/plan.h"
#include "framing/placement/wall_frame_record.h"
#include "library/object.h"

using namespace Archi_frame;

dimension_frame::dimension_frame() = default;

dimension_frame::~dimension_frame() = default;

bool dimension_frame::menu_command(Archi_event& event) {
    return is_addon_menu(event) && event.menu_item_index() == menu_item::dimension_members;
}

Archi_object* dimension_frame::find_selected_wall_frame() {
    if (frame_) return frame_.get();
    Archi_plan& plan = application().project().plan();
    if (!plan.set_filter(0, element_type::object, nullptr, 0)) return nullptr;
    do {
        std::unique_ptr<Archi_element> element(plan.current_element());
        const Archi_object* object = Archi_object::as_object(element.get());
        if (object && wall_frame_record::is_frame(*object)) {
            frame_.reset(Archi_object::as_object(element.release()));
            return frame_.get();
        }
    } while (plan.next());
    return nullptr;
}

void dimension_frame::forget_frame() { frame_.reset(); }

Archi_object* dimension_frame::find_elevation_frame() {
    if (!is_database_type(api::rec::drafting::detail::DrawingDatabase)) return nullptr;
    return find_selected_wall_frame();
}
