// Frame creation: whether the frame part frames a wall's composite (its own script decides,
// through "doNotFrame"), a new frame object made, sized and placed along its wall, linked
// to it both ways and observed; the first write of a placed frame, the out-of-date mark a
// changed wall puts on its frame, and the frame's marker detail.
#include <map>
#include <optional>

#include "api/core_records.h"
#include "api/host_records.h"
#include "attributes/attribute_wrappers.h"
#include "core/application.h"
#include "core/host_call.h"
#include "core/project.h"
#include "drafting/detail.h"
#include "elements/element_links.h"
#include "elements/plan.h"
#include "elements/wall.h"
#include "framing/part_names.h"
#include "framing/placement/host_parameters.h"
#include "framing/placement/wall_frame_record.h"
#include "library/library.h"
#include "library/object.h"
#include "core/string_utils.h"
#include "library/parameter.h"

using namespace Archi_frame;
namespace frame = part_names::frame;

namespace {

// ---- the composite test ----

// What the outermost live scope keeps of the frame part: its answers by composite GUID text
// and name (the name is what the part's script is given), and a new frame object as the
// part's defaults make it; none outside a scope.
struct part_answers {
    std::map<std::string, composite_framing> composites;
    std::unique_ptr<Archi_object> new_frame;
};

std::optional<part_answers>& kept_answers() {
    static std::optional<part_answers> answers;
    return answers;
}

std::unique_ptr<Archi_object> made_from_part() {
    std::unique_ptr<Archi_lib_part> made = Archi_lib_part::create_from_name(frame::part);
    if (!Archi_object::as_object(made.get())) return nullptr;
    return std::unique_ptr<Archi_object>(Archi_object::as_object(made.release()));
}

// A new frame object with the part's defaults. Within a scope each is a copy of the one kept
// there, whose name index its copies share: the part's defaults are read once a command.
std::unique_ptr<Archi_object> new_frame_object() {
    auto& kept = kept_answers();
    if (!kept) return made_from_part();
    if (!kept->new_frame) {
        kept->new_frame = made_from_part();
        if (!kept->new_frame) return nullptr;
        kept->new_frame->find_parameter(frame::wall_guid);
    }
    return kept->new_frame->copy();
}

// The skins in the part's answer, read as a junction row takes them of a frame.
void take_skins(const host_parameter_list& list, composite_framing& answer) {
    std::unique_ptr<Archi_object> values = new_frame_object();
    if (!values || !values->read_handle(list.handle)) return;
    answer.skins_at_start = read_partner_skins(*values, true);
    answer.skins_at_end = read_partner_skins(*values, false);
}

composite_framing ask_part(const Archi_comp_wall& composite) {
    composite_framing answer;
    const std::int32_t library_index = std::int32_t(
        application().project(0).library().find_index(to_unicode(frame::part), Archi_library::type_object));
    if (library_index == 0) return answer;

    namespace own = api::rec::param_owner;
    api::Record<own::Size> owner;
    owner.set<std::int32_t>(own::LibraryIndex, library_index);
    owner.set<std::int32_t>(own::ElementType, own::ObjectType);
    host_parameter_list list;
    if (host::utility(api::code::OPAR, owner.data()) == api::err::NoError) {
        if (list.read_edited()) {
            const std::u16string name = to_unicode(composite.name());
            const std::u16string guid = guid_to_unicode(composite.guid());
            change_edited_parameter(frame::composite_name, name);
            change_edited_parameter(frame::composite_guid, guid);
            // The values the script leaves once it has the composite; the list first read
            // when the last change fails.
            if (change_edited_parameter(frame::get_values, 1.0) == api::err::NoError) list.read_edited();
        }
        host::utility(api::code::CPAR);
    }
    // The part must still give its own parameters.
    host_parameter_list defaults;
    if (!defaults.read_part(library_index) || !list.handle) return answer;
    const std::int32_t do_not_frame = list.last_of(frame::do_not_frame);
    answer.framed = do_not_frame >= 0 && list.number(do_not_frame) == 0.0;
    if (answer.framed) take_skins(list, answer);
    return answer;
}

}  // namespace

composite_test_scope::composite_test_scope() : outermost_(!kept_answers()) {
    if (outermost_) kept_answers().emplace();
}

composite_test_scope::~composite_test_scope() {
    if (outermost_) kept_answers().reset();
}

composite_framing frame_part_answer(const Archi_comp_wall& composite) {
    auto& kept = kept_answers();
    if (!kept) return ask_part(composite);
    const std::string key = guid_to_string(composite.guid()) + composite.name();
    if (auto it = kept->composites.find(key); it != kept->composites.end()) return it->second;
    return kept->composites.emplace(key, ask_part(composite)).first->second;
}

bool composite_is_framed(const Archi_comp_wall& composite) { return frame_part_answer(composite).framed; }

// ---- creation ----

void wall_frame_record::create_frame_object() {
    load_wall();
    find_frame();
    if (!frame_ && wall_) {
        const Archi_comp_wall* composite = composite_of_wall(*wall_);
        if (!composite || !composite_is_framed(*composite)) return;
        composite_name_ = composite->name();
        composite_guid_ = guid_to_string(composite->guid());
        frame_ = new_frame_object();
        Archi_object* object = frame_.get();
        if (!object) return;

        object->set_angle(frame_angle());
        object->set_x_ratio(frame_edge().length());
        object->set_y_ratio(wall_thickness());
        object->set_string(frame::wall_guid, to_unicode(guid_text_));
        object->set_floor_index(wall_->floor_index());
        object->set_length(frame::wall_radius, centre_line_radius());
        object->set_string(frame::composite_name, to_unicode(composite_name_));
        object->set_string(frame::composite_guid, to_unicode(composite_guid_));
        object->set_boolean(frame::get_values, true);
        object->set_option_flag_1(1);
        object->set_option_flag_2(1);
        object->set_option_flag_3(1);
        object->set_option_flag_4(1);
    }
    // A frame this command wrote and let go of holds its wall's flip in the project:
    // setting it again would only read every value back.
    if (!frame_ || frame_values_let_go_) return;
    const bool flip = flip_value();
    frame_->set_boolean(frame::flip, flip);
    frame_->set_boolean(frame::composite_flipped, flip);
}

namespace {

// Puts a new frame into the plan at `at` on the layer, observed and linked to its wall both
// ways. All or nothing: when a step is refused, a frame that got into the project is taken
// out again (its links go with it), so no wall is left linked to a frame that is not there.
// A frame just placed is observed by nobody yet: it is attached without first listing every
// observed element, which would cost a walk over the whole project per frame. The frame
// part's script leaves its own values as they are: what it made of the new frame is read
// back without being written again.
bool place_in_plan(Archi_object& object, const API_Guid& wall, std::uint32_t layer, const Archi_point& at) {
    object.set_position(at);
    object.set_layer_index(std::int16_t(layer));
    const bool placed = object.replace_and_reread(&application().project(0).plan()) && object.attach_observer(false) &&
                        link_elements(wall, object.guid()) && link_elements(object.guid(), wall);
    if (!placed && object.is_placed()) object.remove();
    return placed;
}

}  // namespace

bool wall_frame_record::place_or_refresh(bool whole) {
    load_wall();
    find_frame();
    if (has_frame()) return write_frame_from_wall(*this);
    if (!frame_) create_frame_object();
    if (!frame_ || !wall_) return false;

    if (whole) {
        write_junction_rows(false);
        write_opening_rows(false);
        write_wall_polygon();
    }
    Archi_point at = start_junction_.point();
    at.set_z(at.z() + wall_->base_height());
    frame_->set_x_ratio(frame_edge().length());
    frame_->set_integer(frame::wf_update_all, 1);
    frame_->set_boolean(frame::frame_out_of_date, true);

    if (frame_->is_placed())
        return may_change(*frame_) && frame_->store() && frame_->move_to(at) && frame_->store_and_refresh(nullptr, nullptr, false);
    // A refused placement leaves the frame object with the record, not placed, so that the
    // caller can tell it from a wall that is not framed.
    return place_in_plan(*frame_, wall_guid_, layer_, at);
}

bool wall_frame_record::defer_placement() {
    load_wall();
    find_frame();
    if (has_frame_ || frame_ || !wall_) return false;
    const Archi_comp_wall* composite = composite_of_wall(*wall_);
    if (!composite) return false;
    composite_framing answer = frame_part_answer(*composite);
    if (!answer.framed) return false;
    // As the placed frame will hold them: its texts are stored as the host's, its flip is
    // its wall's, and the part's script gives it the skins of its composite.
    partner_frame_summary values;
    values.composite_name = to_ansi(to_unicode(composite->name()));
    values.composite_guid_text = to_ansi(to_unicode(guid_to_string(composite->guid())));
    values.flipped = flip_value();
    values.placed = true;
    values.skins_at_start = std::move(answer.skins_at_start);
    values.skins_at_end = std::move(answer.skins_at_end);
    deferred_partner_values_ = std::move(values);
    placement_deferred_ = true;
    return true;
}

bool wall_frame_record::reach_deferred_placement() {
    if (!placement_deferred_ || !wall_) return false;
    deferred_placement_reached_ = true;
    deferred_position_ = start_junction_.point();
    deferred_position_.set_z(deferred_position_.z() + wall_->base_height());
    return true;
}

bool wall_frame_record::place_deferred_frame() {
    if (!placement_deferred_) return false;
    // From here on the frame object gives what a junction takes of it.
    placement_deferred_ = false;
    deferred_partner_values_.reset();
    create_frame_object();
    if (!frame_ || !wall_) return false;
    // The frame enters the project with all the full write gives it, so that the part's
    // script lays its members out once, for the frame as written: placing it stands for
    // the write's first store.
    take_wall_state();
    fill_frame_from_wall();
    return place_in_plan(*frame_, wall_guid_, layer_, deferred_position_) && may_change(*frame_) &&
           settle_at_frame_start();
}

bool wall_frame_record::mark_out_of_date() {
    // The flag is all it writes: the junctions its frame holds are not needed for it.
    look_up_frame();
    if (!has_frame_ || !frame_ || !frame_->is_placed()) return true;
    return mark_frame_out_of_date(*frame_, true);
}

bool wall_frame_record::marked_out_of_date() {
    if (placement_deferred_) return deferred_placement_reached_;
    Archi_object* frame = frame_object();
    return frame && frame->get_boolean(frame::frame_out_of_date);
}

bool wall_frame_record::mark_frame_out_of_date(Archi_object& frame, bool reread) {
    if (!may_change(frame)) return false;
    frame.set_boolean(frame::frame_out_of_date, true);
    // The part's script leaves the values it made as they are: writing them again would
    // change nothing.
    return reread ? frame.store_and_reread() : frame.store_and_refresh(nullptr, nullptr, false);
}

std::unique_ptr<Archi_detail> wall_frame_record::frame_marker() {
    find_frame();
    if (!frame_ || !frame_->is_placed()) return nullptr;
    return first_linked<Archi_detail>(frame_->guid(), element_type::detail);
}
