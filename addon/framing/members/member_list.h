// The framing members (or panels) of the current database that a member filter accepts,
// in the host's element order: the list every member command starts from. The list is
// filled once, when it is made, by a walk of the project's shared plan cursor, which takes
// the filter over; it owns its members and lives for one command.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "framing/members/member_filter.h"

namespace Archi_frame {
class Archi_object;
}

class framing_member;

class member_list {
public:
    // Walks the current database once: every element of the filter's type (objects for
    // members, fills for panels) that passes the host's element filter with `filter_flags`
    // (api::element_filter) and then the member filter becomes a member. The shared plan
    // cursor owns the filter from then on, until the next walk replaces it. `frame` is the
    // frame object panels are built against; it may be null for a list of members.
    member_list(std::uint32_t filter_flags, std::unique_ptr<member_filter> filter, Archi_frame::Archi_object* frame);
    ~member_list();
    member_list(const member_list&) = delete;
    member_list& operator=(const member_list&) = delete;

    std::int32_t size() const { return std::int32_t(members_.size()); }
    // The member at that index, or null outside 0 .. size - 1; the list keeps it.
    framing_member* at(std::int32_t index) const;
    // The number of members whose element the host reports editable.
    std::int32_t count_editable() const;
    // Adds the members' elements to the host selection, or removes them from it, in one call.
    void select() const;
    void deselect() const;
    // Deletes every member's element from the project in one host call. The members stay in
    // the list and refer to deleted elements; the caller destroys the list next.
    bool delete_elements() const;

    std::uint32_t filter_flags() const { return filter_flags_; }
    bool members_wanted() const { return want_members_; }

private:
    void fill(std::unique_ptr<member_filter> filter);
    // The host selection takes (or gives up) the members' elements.
    void set_selected(bool selected) const;

    std::uint32_t filter_flags_ = 0;
    Archi_frame::Archi_object* frame_ = nullptr;
    bool want_members_ = true;
    std::vector<std::unique_ptr<framing_member>> members_;
};
