// The framing members of an elevation: the base, the placed framing-member object and the
// factory that makes a member for an element of a member list.
#include "framing/members/framing_member.h"

#include <stdexcept>

#include "framing/members/framing_member_panel.h"
#include "library/object.h"

using namespace Archi_frame;

namespace {
[[noreturn]] void not_yet() { throw std::logic_error("framing member operation not built yet"); }
}  // namespace

framing_member::framing_member() : outline_(false, 5) {}

framing_member::framing_member(const framing_member& other)
    : position_(other.position_), length_(other.length_), outline_(other.outline_), macro_(other.macro_),
      preset_(other.preset_), guid_(other.guid_), purpose_(other.purpose_), label_(other.label_),
      description_(other.description_), treatment_(other.treatment_), grade_(other.grade_) {}

Archi_object* framing_member::object() { return nullptr; }
Archi_hatch* framing_member::fill() { return nullptr; }
std::int32_t framing_member::skin_of_layer(std::int16_t, Archi_object&) { not_yet(); }

framing_member_object::framing_member_object(const Archi_object&) { not_yet(); }
framing_member_object::framing_member_object(const framing_member_object& other) : framing_member(other) {}
framing_member_object::~framing_member_object() {
    if (owns_element_) delete element_;
}
void framing_member_object::read_polygons() { not_yet(); }
bool framing_member_object::is_editable() const { not_yet(); }
void framing_member_object::erase() { not_yet(); }
std::unique_ptr<framing_member> framing_member_object::clone_as_new() { not_yet(); }
host_header& framing_member_object::element_header(host_header&) const { not_yet(); }
std::int16_t framing_member_object::layer() const { not_yet(); }
API_Guid& framing_member_object::linked_guid(API_Guid&) const { not_yet(); }
std::int32_t framing_member_object::contour_count(std::int32_t&) { not_yet(); }
std::int32_t framing_member_object::make_member_type(member_type_list&) { not_yet(); }
void framing_member_object::store_in_frame(Archi_object&, std::int32_t, member_type_list&) { not_yet(); }
void framing_member_object::attach_label(Archi_label&) { not_yet(); }
void framing_member_object::rename(std::string) { not_yet(); }
void framing_member_object::set_polygon(Archi_polygon) { not_yet(); }
void framing_member_object::add_to_schedule(Archi_object&, std::uint32_t&, std::string, std::int32_t) { not_yet(); }

std::unique_ptr<framing_member> create_framing_member(Archi_element*, bool, Archi_object*) { not_yet(); }
