// The composition root's wiring: hands each lower layer what it asks for from above (the
// project context's maker, the element factories, the library's picture parts) when the
// add-on's code is loaded, before any entry point or test runs. Every binary links this
// file whole (addon/CMakeLists.txt), as no other file refers to it.
#include "app/element_factories.h"
#include "app/project_context.h"
#include "core/application.h"
#include "elements/plan.h"
#include "library/library.h"
#include "services/image.h"

namespace Archi_frame {

namespace {

// Only plain function pointers are set: no object of the add-on is made before main.
const bool layers_wired = [] {
    set_project_maker(&make_project_context);
    set_element_factory_filler(&fill_element_factory_map);
    set_picture_part_finder(&find_picture_part);
    return true;
}();

}  // namespace

}  // namespace Archi_frame
