// Member lists over a frame's elevation in the simulated host: the members or panels a
// filter accepts, in the host's element order, under the host's filter flags; selecting,
// deselecting and deleting them at once; counting the editable; the shared cursor owning
// the filter until the next search; and what a listed member keeps of its element (what
// it read, not a copy of every parameter).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "api/host_table.h"
#include "framing/members/dimension_frame.h"
#include "framing/members/framing_member.h"
#include "framing/members/member_list.h"
#include "host/model/model.h"
#include "tests/members/member_list_fixture.h"

namespace member_list_test {
namespace {

using namespace Archi_frame;

// Builds member_list objects over elements placed in the simulated host and checks their contents,
// the effect of their bulk actions on the host, and the lifetime of the filter. A list takes the
// host's filter flags, a filter handed over by unique_ptr, and a frame object or null. Elements
// are placed, layers locked and criteria added before the list is made. Tests compare the list
// with the host's own selection and elements. Lists and the frame lookup share one cursor, so a
// new search by either affects what the previous one left there.
class Member_list : public Member_host {
protected:
    std::unique_ptr<member_filter> members_only() { return std::make_unique<member_filter>(true); }

    // The GUIDs of the list's elements, in list order.
    static std::vector<API_Guid> guids_of(const member_list& list) {
        std::vector<API_Guid> out;
        for (std::int32_t i = 0; i < list.size(); ++i) {
            Archi_object* object = list.at(i)->object();
            // A panel has no object, so a default GUID takes its place; a fill listed by mistake
            // then shows up as a mismatch instead of a null dereference.
            out.push_back(object ? object->guid() : API_Guid());
        }
        return out;
    }
    // The GUID comes from the test's own wrapper, so the question can still be asked after the
    // host's element is deleted.
    bool in_project(const Archi_element& e) { return host().model().current_elements().find(e.guid()) != nullptr; }
};

TEST_F(Member_list, AnEmptyElevationGivesAnEmptyList) {
    const member_list list(0, members_only(), nullptr);
    EXPECT_EQ(list.size(), 0);
    EXPECT_EQ(list.at(0), nullptr);
    // Having nothing to delete counts as success, and here it needs no command step around it.
    EXPECT_TRUE(list.delete_elements());
}

TEST_F(Member_list, TheMembersTheFilterAcceptsInTheHostsElementOrder) {
    // The x positions 3, 1, 2 run against the order of placing, so a list sorted by position would
    // start with second and fail the comparison below.
    const auto first = place_member(3, {"MSG8", 2.4});
    const auto lookalike = place(lookalike_part, 0);
    const auto fill = place_fill(5);
    const auto second = place_member(1, {"LVL", 3.0});
    const auto third = place_member(2, {"MSG10", 2.7});

    const member_list all(0, members_only(), nullptr);
    EXPECT_TRUE(all.members_wanted());
    EXPECT_EQ(guids_of(all), (std::vector<API_Guid>{first->guid(), second->guid(), third->guid()}));
    // An index just outside either end gives null, so callers can test the result instead of the
    // range.
    EXPECT_EQ(all.at(-1), nullptr);
    EXPECT_EQ(all.at(all.size()), nullptr);
    ASSERT_NE(all.at(1), nullptr);
    EXPECT_EQ(all.at(1)->grade(), "LVL");
    EXPECT_DOUBLE_EQ(all.at(1)->length(), 3.0);

    auto graded = members_only();
    graded->add_criterion({part_names::member::member_grade, "starts with", "msg"});
    // The list takes the filter over and graded is empty afterwards, so criteria must be added
    // before this line. Lower-case "msg" matches MSG8 and MSG10 but not LVL, and the two left keep
    // their relative order.
    const member_list msg(0, std::move(graded), nullptr);
    EXPECT_EQ(guids_of(msg), (std::vector<API_Guid>{first->guid(), third->guid()}));
}

TEST_F(Member_list, TheHostsFilterFlagsComeFirst) {
    const auto shown = place_member(0, {.layer = plain_layer});
    const auto hidden = place_member(1, {.layer = hidden_layer});
    const auto locked = place_member(2, {.layer = locked_layer});
    lock_layer(locked_layer);
    struct flags_case {
        std::uint32_t flags;
        std::vector<API_Guid> listed;
    };
    // Flags of 0 restrict nothing, so even the hidden and locked members are listed. Visibility
    // alone drops the hidden one, and adding Editable drops the locked one too.
    for (const flags_case& c : std::vector<flags_case>{
             {0, {shown->guid(), hidden->guid(), locked->guid()}},
             {api::element_filter::OnVisibleLayer, {shown->guid(), locked->guid()}},
             {api::element_filter::Editable | api::element_filter::OnVisibleLayer, {shown->guid()}}}) {
        const member_list list(c.flags, members_only(), nullptr);
        EXPECT_EQ(guids_of(list), c.listed) << "flags " << c.flags;
        EXPECT_EQ(list.filter_flags(), c.flags);
    }
    const member_list all(0, members_only(), nullptr);
    // All three members are listed, and the hidden one counts as editable: only the lock takes one
    // away, leaving 2.
    EXPECT_EQ(all.count_editable(), 2) << "the member on the locked layer is not editable";
}

TEST_F(Member_list, SelectAndDeselectChangeOnlyTheMembersElements) {
    const auto a = place_member(0);
    const auto b = place_member(1);
    const auto other = place(lookalike_part, 2);
    // An element outside the list is selected first, so a select() that replaced the selection, or
    // a deselect() that cleared it, would be noticed.
    select({other.get()});

    auto graded = members_only();
    graded->add_criterion({part_names::member::member_grade, "is", "MSG8"});
    const member_list list(0, std::move(graded), nullptr);
    ASSERT_EQ(list.size(), 2);

    list.deselect();
    EXPECT_EQ(host_selection(), (std::vector<GS::Guid>{other->guid()})) << "deselecting what is not selected";
    list.select();
    // Both sides are sorted because only the set of selected elements matters here, not the order
    // in which the host keeps them.
    std::vector<GS::Guid> selected = host_selection();
    std::sort(selected.begin(), selected.end());
    std::vector<GS::Guid> expected = {other->guid(), a->guid(), b->guid()};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(selected, expected);
    list.deselect();
    EXPECT_EQ(host_selection(), (std::vector<GS::Guid>{other->guid()}));
}

TEST_F(Member_list, DeleteElementsRemovesEveryMemberAndNothingElse) {
    const auto a = place_member(0);
    const auto b = place_member(1);
    const auto other = place(lookalike_part, 2);
    const auto fill = place_fill(3);
    const member_list list(0, members_only(), nullptr);
    ASSERT_EQ(list.size(), 2);
    // The deletion changes the project, so it runs inside a command step, as the placing helpers
    // do.
    EXPECT_TRUE(as_command([&] { return list.delete_elements(); }));
    EXPECT_FALSE(in_project(*a));
    EXPECT_FALSE(in_project(*b));
    EXPECT_TRUE(in_project(*other));
    EXPECT_TRUE(in_project(*fill));
    // The list is no live view of the project: its size is still 2 although neither element exists
    // there, so it must not be used to count what remains.
    EXPECT_EQ(list.size(), 2) << "the members stay until the list goes";
}

// A member filter that tells when it goes.
class watched_filter : public member_filter {
public:
    explicit watched_filter(bool* gone) : member_filter(true), gone_(gone) {}
    ~watched_filter() override { *gone_ = true; }

private:
    // The destructor writes through this pointer, so the flag must outlive the filter, which can
    // itself outlive the list it was given to.
    bool* gone_;
};

TEST_F(Member_list, TheSharedCursorKeepsTheFilterUntilTheNextSearch) {
    const auto member = place_member(0);
    // The test selects nothing; with this one frame in the elevation the lookup below still
    // returns it.
    const auto frame = place(frame_by_id_part, 1);
    bool gone = false;
    {
        const member_list list(0, std::make_unique<watched_filter>(&gone), nullptr);
        EXPECT_EQ(list.size(), 1);
    }
    EXPECT_FALSE(gone) << "the cursor owns the filter after the list went";
    // The lookup must run before the test ends, since it makes the cursor drop the watched filter
    // while the local flag still exists.
    dimension_frame lookup;
    EXPECT_NE(lookup.find_selected_wall_frame(), nullptr);
    EXPECT_TRUE(gone) << "the lookup's restart of the cursor destroyed it";
    // Each search restarts the cursor: a list after the lookup walks the elevation again.
    const member_list again(0, members_only(), nullptr);
    EXPECT_EQ(again.size(), 1);
}

TEST_F(Member_list, PanelListsHoldTheFills) {
    const auto member = place_member(0);
    const auto fill_1 = place_fill(1, plain_layer);
    const auto fill_2 = place_fill(2, stud_layer);
    const auto frame = place(frame_by_id_part, 3);
    auto on_studs = std::make_unique<member_filter>(false);
    on_studs->set_layer(stud_layer);
    // The frame is passed as a plain pointer and stays owned by the test. Of the four elements
    // only fill_2 is listed: fill_1 is on another layer, and the member and the frame are not
    // fills.
    const member_list panels(0, std::move(on_studs), frame.get());
    EXPECT_FALSE(panels.members_wanted());
    ASSERT_EQ(panels.size(), 1);
    ASSERT_NE(panels.at(0)->fill(), nullptr);
    EXPECT_EQ(panels.at(0)->fill()->guid(), fill_2->guid());
    EXPECT_EQ(panels.at(0)->object(), nullptr);
}

TEST_F(Member_list, AListedMemberKeepsOnlyWhatItRead) {
    const auto placed = place_member(0, {"MSG8", 2.4});
    const member_list list(0, std::make_unique<member_filter>(true), nullptr);
    ASSERT_EQ(list.size(), 1);
    framing_member& member = *list.at(0);
    ASSERT_NE(member.object(), nullptr);
    // This must be checked before get_string() below, which brings the parameters back.
    EXPECT_FALSE(member.object()->has_parameters()) << "the member holds no copy of every parameter";
    // Grade, length and outline are available although the object holds no parameters at this
    // point.
    EXPECT_EQ(member.grade(), "MSG8");
    EXPECT_DOUBLE_EQ(member.length(), 2.4);
    EXPECT_GT(member.polygon().vertex_count(), 0);
    EXPECT_EQ(to_ansi(member.object()->get_string(part_names::member::member_grade)), "MSG8") << "asked for, the parameters come back";
}

}  // namespace
}  // namespace member_list_test
