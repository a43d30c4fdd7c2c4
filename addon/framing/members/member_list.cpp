// Member lists: the framing members or panels of the current database that a member
// filter accepts, found in one walk of the shared plan cursor, and what the member
// commands do with all of them at once (select, deselect, delete, count the editable).
#include "framing/members/member_list.h"

#include <utility>

#include "core/application.h"
#include "core/project.h"
#include "drafting/hatch.h"
#include "drafting/record_element.h"
#include "elements/plan.h"
#include "elements/select.h"
#include "framing/members/framing_member.h"
#include "library/object.h"

using namespace Archi_frame;

namespace {

// Room the lists' own selections start with.
constexpr std::int32_t selection_room = 20;

Archi_plan& shared_cursor() { return application().project().plan(); }

}  // namespace

member_list::member_list(std::uint32_t filter_flags, std::unique_ptr<member_filter> filter, Archi_object* frame)
    : filter_flags_(filter_flags), frame_(frame) {
    // The flags and the frame are already set by the initialiser list, which matters because fill
    // reads both.
    fill(std::move(filter));
}

// Defined here, where framing_member.h is included: the header only declares framing_member, and
// destroying the owning pointers needs the complete type.
member_list::~member_list() = default;

void member_list::fill(std::unique_ptr<member_filter> filter) {
    // This has to be read before the filter is released below, after which the pointer is null.
    // The element type and the kind of member built both follow from it.
    want_members_ = filter->members_wanted();
    const std::uint32_t type = want_members_ ? element_type::object : element_type_drafting::hatch;
    Archi_plan& cursor = shared_cursor();
    Archi_select found(nullptr, selection_room);
    // The cursor receives the raw pointer, so the list must not touch the filter again. If the
    // cursor refuses the filter, the list stays empty.
    if (!cursor.set_filter(filter_flags_, type, filter.release(), 0)) return;
    cursor.collect(&found);
    for (std::int32_t i = 0; i < found.count(); ++i) {
        std::unique_ptr<framing_member> member =
            create_framing_member(found.pick_at(i)->element(), want_members_, frame_);
        // Elements that yield no member are left out, so the list can be shorter than the walk's
        // result but holds no null entry; the loops below rely on that when they dereference
        // members unchecked.
        if (member) members_.push_back(std::move(member));
    }
}

framing_member* member_list::at(std::int32_t index) const {
    // The signed index is checked before the cast, which would turn -1 into a huge position.
    if (index < 0 || index >= size()) return nullptr;
    return members_[std::size_t(index)].get();
}

std::int32_t member_list::count_editable() const {
    std::int32_t n = 0;
    for (const auto& member : members_)
        if (member->is_editable()) ++n;
    return n;
}

void member_list::select() const { set_selected(true); }

void member_list::deselect() const { set_selected(false); }

// The host selection is changed through copies, so the members keep their own elements. A member
// that has no object, or no fill in a panel list, is skipped.
void member_list::set_selected(bool selected) const {
    Archi_select elements(nullptr, selection_room);
    for (const auto& member : members_) {
        Archi_element* copy = nullptr;
        if (want_members_) {
            if (const Archi_object* object = member->object()) copy = object->copy().release();
        } else if (const Archi_hatch* fill = member->fill()) {
            copy = fill->copy();
        }
        if (copy) elements.add_element(copy, false);
    }
    if (elements.count() == 0) return;
    if (selected) elements.select_all();
    else elements.deselect_all();
}

bool member_list::delete_elements() const {
    // An empty list counts as success and makes no host call.
    if (members_.empty()) return true;
    std::vector<host_header> headers;
    headers.reserve(members_.size());
    for (const auto& member : members_) {
        host_header header;
        // All headers are gathered first so that a single call can delete the elements together.
        headers.push_back(member->element_header(header));
    }
    return shared_cursor().delete_headers(headers);
}
