// The panel member: a fill of a frame elevation read as a panel, its panel type, and its
// rows in the frame's panel arrays and in a cutting list.
#include "framing/members/framing_member_panel.h"

#include <stdexcept>

#include "drafting/hatch.h"
#include "library/object.h"

using namespace Archi_frame;

namespace {
[[noreturn]] void not_yet() { throw std::logic_error("panel operation not built yet"); }
}  // namespace

framing_member_panel::framing_member_panel(const Archi_hatch&, Archi_object&) { not_yet(); }
framing_member_panel::framing_member_panel(const framing_member_panel& other) : framing_member(other) {}
framing_member_panel::~framing_member_panel() {
    if (owns_element_) delete fill_;
}
void framing_member_panel::read_polygons() { not_yet(); }
bool framing_member_panel::is_editable() const { not_yet(); }
void framing_member_panel::erase() { not_yet(); }
std::unique_ptr<framing_member> framing_member_panel::clone_as_new() { not_yet(); }
host_header& framing_member_panel::element_header(host_header&) const { not_yet(); }
std::int16_t framing_member_panel::layer() const { not_yet(); }
API_Guid& framing_member_panel::linked_guid(API_Guid&) const { not_yet(); }
std::int32_t framing_member_panel::contour_count(std::int32_t&) { not_yet(); }
std::int32_t framing_member_panel::make_member_type(member_type_list&) { not_yet(); }
void framing_member_panel::store_in_frame(Archi_object&, std::int32_t, member_type_list&) { not_yet(); }
void framing_member_panel::attach_label(Archi_label&) { not_yet(); }
void framing_member_panel::rename(std::string) { not_yet(); }
void framing_member_panel::set_polygon(Archi_polygon) { not_yet(); }
void framing_member_panel::add_to_schedule(Archi_object&, std::uint32_t&, std::string, std::int32_t) { not_yet(); }
void framing_member_panel::look_up_panel_type(Archi_object&) { not_yet(); }
