// The member filter on tables of criteria: the twelve operators on text, number, integer
// and boolean parameters of placed framing-member objects, parameters missing or of
// another kind, the member part only, the layer, panels, and the selection snapshot.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framing/members/member_filter.h"
#include "tests/members/member_list_fixture.h"

namespace member_filter_test {
namespace {

using namespace Archi_frame;
using namespace member_list_test;

// Places members, look-alikes and fills in the simulated host's elevation, runs a member_filter
// over them and compares the verdicts with a string of ones and zeros. A test places its elements
// through the Member_host helpers, sets up a filter, then calls accepted(), which re-reads each
// element through fresh() before asking the filter. The verdicts therefore rest on what the host
// stored, not on values left in the test's own wrappers. Digits follow the order of the vector
// passed in, so adding or reordering elements means rewriting the expected strings.
class Member_filter : public Member_host {
protected:
    // A wrapper of the placed element read afresh from the host, as the cursor hands it over.
    std::unique_ptr<Archi_element> fresh(const Archi_element& placed) {
        // The pointer goes straight into a unique_ptr, so the caller destroys each probe. A null
        // result becomes an empty pointer, which accepted() has to check.
        return std::unique_ptr<Archi_element>(plan().element_by_guid(placed.guid(), placed.type_id()));
    }
    // Which of the elements the filter accepts, as a string of 1 and 0 in their order.
    std::string accepted(member_filter& filter, const std::vector<const Archi_element*>& elements) {
        std::string out;
        for (const Archi_element* e : elements) {
            std::unique_ptr<Archi_element> probe = fresh(*e);
            EXPECT_NE(probe, nullptr);
            // EXPECT_NE does not stop the loop, so the test of probe keeps a null pointer from
            // reaching accept(). A failed read still adds a '0', which keeps the later digits
            // aligned with their elements.
            out += probe && filter.accept(probe.get()) ? '1' : '0';
        }
        return out;
    }
};

// One row of the operator table: the criterion stands alone in its filter, and the text in what
// only labels a failure.
struct criterion_case {
    const char* what;
    member_criterion criterion;
    const char* accepted;  // of the members a, b, c
};

TEST_F(Member_filter, EveryOperatorOnTextsNumbersIntegersAndBooleans) {
    // a: "MSG8", 2.4 long, anchor 3, flat; b: "msg8", 3.0, anchor 0, not flat; c: "LVL", 2.4005.
    const auto a = place_member(0, {"MSG8", 2.4, 3, true});
    const auto b = place_member(1, {"msg8", 3.0, 0, false});
    // c is just 0.0005 longer than a, so the rows at 2.4 and 2.4005 show whether close lengths are
    // kept apart. Its anchor of -2 is the only negative one, which is why "integer <" with 0
    // expects "001".
    const auto c = place_member(2, {"LVL", 2.4005, -2, false});
    // accepted() dereferences every pointer it gets, and place() returns null when a part cannot
    // be made, so the test must stop here on a failed placement.
    ASSERT_TRUE(a && b && c);
    namespace pm = part_names::member;
    // Number rows give one value, or two for "><" with the lower bound first: between 2.4 and 3.0
    // only c's 2.4005 fits, as a and b sit on the bounds. The rows for a missing parameter or one
    // of another kind use operators such as "<>" and "is not", which would hold if absence counted
    // as being different; "000" shows that such a parameter fails the criterion instead.
    const std::vector<criterion_case> cases = {
        // Texts: "is" and "is not" exactly, the others without regard to case.
        {"is, exact", {pm::member_grade, "is", "MSG8"}, "100"},
        {"is, case counts", {pm::member_grade, "is", "Msg8"}, "000"},
        {"is not", {pm::member_grade, "is not", "MSG8"}, "011"},
        {"starts with, any case", {pm::member_grade, "starts with", "mS"}, "110"},
        {"starts with, not a prefix", {pm::member_grade, "starts with", "SG"}, "000"},
        {"ends with, any case", {pm::member_grade, "ends with", "G8"}, "110"},
        {"ends with, not a suffix", {pm::member_grade, "ends with", "MS"}, "000"},
        {"contains, any case", {pm::member_grade, "contains", "Sg"}, "110"},
        {"contains, absent", {pm::member_grade, "contains", "sg9"}, "000"},
        {"empty text is a prefix", {pm::member_grade, "starts with", ""}, "111"},
        {"empty text is a suffix", {pm::member_grade, "ends with", ""}, "111"},
        {"empty text is a part", {pm::member_grade, "contains", ""}, "111"},
        {"name in capitals", {"MEMBERGRADE", "is", "LVL"}, "001"},
        {"unknown text operator", {pm::member_grade, "like", "MSG8"}, "000"},
        {"text criterion on a length", {pm::member_length, "contains", ""}, "000"},
        {"text criterion on a boolean", {pm::member_flat, "is not", "x"}, "000"},
        // Lengths, as doubles without tolerance.
        {"=", {pm::member_length, "=", 2.4}, "100"},
        {"= has no tolerance", {pm::member_length, "=", 2.4000001}, "000"},
        {">", {pm::member_length, ">", 2.4}, "011"},
        {">=", {pm::member_length, ">=", 2.4005}, "011"},
        {"<", {pm::member_length, "<", 3.0}, "101"},
        {"<=", {pm::member_length, "<=", 2.4005}, "101"},
        {"<>", {pm::member_length, "<>", 2.4}, "011"},
        {"><, both bounds excluded", {pm::member_length, "><", 2.4, 3.0}, "001"},
        {"><, an empty range", {pm::member_length, "><", 3.0, 2.4}, "000"},
        {"length name in capitals", {"MEMBERLENGTH", ">=", 3.0}, "010"},
        {"unknown number operator", {pm::member_length, "==", 2.4}, "000"},
        // Integers.
        {"integer =", {pm::member_anchor, "=", 3}, "100"},
        {"integer <", {pm::member_anchor, "<", 0}, "001"},
        {"integer ><", {pm::member_anchor, "><", -3, 3}, "011"},
        {"integer <>", {pm::member_anchor, "<>", 0}, "101"},
        // Booleans count as 0 and 1.
        {"boolean = 1", {pm::member_flat, "=", 1}, "100"},
        {"boolean <> 1", {pm::member_flat, "<>", 1}, "011"},
        {"boolean > 0", {pm::member_flat, ">", 0}, "100"},
        {"boolean <= 0", {pm::member_flat, "<=", 0}, "011"},
        {"boolean ><", {pm::member_flat, "><", 0.5, 2}, "100"},
        // A number criterion on a string, or on a parameter the part lacks.
        {"number criterion on a string", {pm::member_grade, "<>", 0}, "000"},
        {"missing parameter", {"memberColour", "<>", 0}, "000"},
    };
    for (const criterion_case& row : cases) {
        // Criteria add up within a filter, so each row needs a new one. With a shared filter the
        // second row, which no member meets, would turn every later row into "000".
        member_filter filter(true);
        filter.add_criterion(row.criterion);
        EXPECT_EQ(accepted(filter, {a.get(), b.get(), c.get()}), row.accepted) << row.what;
    }
}

// Each rejected member fails just one criterion: a has the grade, but 2.4 is not above 2.5; c is
// long enough at 3.0, but its grade is LVL. Only b meets both.
TEST_F(Member_filter, AllCriteriaMustHoldInTheOrderGiven) {
    const auto a = place_member(0, {"MSG8", 2.4});
    const auto b = place_member(1, {"MSG8", 3.0});
    const auto c = place_member(2, {"LVL", 3.0});
    member_filter filter(true);
    EXPECT_TRUE(filter.add_criterion({part_names::member::member_grade, "is", "MSG8"}));
    EXPECT_TRUE(filter.add_criterion({part_names::member::member_length, ">", 2.5}));
    EXPECT_EQ(accepted(filter, {a.get(), b.get(), c.get()}), "010");
}

TEST_F(Member_filter, OnlyTheMemberPartIsAMember) {
    const auto member = place_member(0);
    const auto lookalike = place(lookalike_part, 1);
    const auto fill = place_fill(2);
    member_filter filter(true);
    EXPECT_EQ(accepted(filter, {member.get(), lookalike.get(), fill.get()}), "100");
    // Criteria the look-alike meets do not make it a member.
    member_filter graded(true);
    // Containing the empty text holds for any string, even the look-alike's empty default grade,
    // so only the check of the part itself can turn it away.
    graded.add_criterion({part_names::member::member_grade, "contains", ""});
    EXPECT_EQ(accepted(graded, {member.get(), lookalike.get()}), "10");
}

TEST_F(Member_filter, TheLayerNarrowsMembersAndPanels) {
    const auto on_1 = place_member(0, {.layer = plain_layer});
    const auto on_2 = place_member(1, {.layer = stud_layer});
    const auto fill_1 = place_fill(2, plain_layer);
    const auto fill_2 = place_fill(3, stud_layer);
    const std::vector<const Archi_element*> all = {on_1.get(), on_2.get(), fill_1.get(), fill_2.get()};
    struct layer_case {
        bool members;
        std::int32_t layer;
        const char* accepted;
    };
    // The first two digits are the members, the last two the fills. Layers 0 and -1 both leave the
    // layer unchecked, yet the kind still counts: {true, 0} gives "1100", not "1111". Nothing is
    // placed on the hidden layer, hence "0000".
    for (const layer_case& c : std::vector<layer_case>{
             {true, 0, "1100"}, {true, -1, "1100"}, {true, stud_layer, "0100"}, {true, hidden_layer, "0000"},
             {false, 0, "0011"}, {false, plain_layer, "0010"}, {false, stud_layer, "0001"}}) {
        member_filter filter(c.members);
        filter.set_layer(c.layer);
        EXPECT_EQ(accepted(filter, all), c.accepted) << (c.members ? "members" : "panels") << " on layer " << c.layer;
    }
}

TEST_F(Member_filter, PanelsAreAcceptedWhateverTheCriteria) {
    const auto member = place_member(0);
    const auto fill = place_fill(1);
    member_filter panels(false);
    // No element has this grade, so if a panel filter applied its criteria the fill would be
    // rejected too. The member is refused for its kind.
    panels.add_criterion({part_names::member::member_grade, "is", "no such grade"});
    EXPECT_FALSE(panels.members_wanted());
    EXPECT_EQ(accepted(panels, {member.get(), fill.get()}), "01");
}

TEST_F(Member_filter, TheSelectionIsTakenWhenTheTestIsSet) {
    const auto a = place_member(0);
    const auto b = place_member(1);
    const auto c = place_member(2);
    const std::vector<const Archi_element*> all = {a.get(), b.get(), c.get()};

    // Both filters take their snapshot while nothing is selected: an empty snapshot shuts
    // everything out of only_selected and nothing out of only_unselected.
    member_filter selected_of_none(true), unselected_of_none(true);
    selected_of_none.only_selected();
    unselected_of_none.only_unselected();
    EXPECT_EQ(accepted(selected_of_none, all), "000") << "nothing selected: only_selected accepts nothing";
    EXPECT_EQ(accepted(unselected_of_none, all), "111");

    select({b.get()});
    member_filter selected(true), unselected(true);
    selected.only_selected();
    unselected.only_unselected();
    select({a.get(), c.get()});  // later changes of the selection do not reach the filters
    // The snapshot holds b alone. A filter that looked at the live selection would let a and c
    // through here.
    EXPECT_EQ(accepted(selected, all), "010");
    EXPECT_EQ(accepted(unselected, all), "101");
    // The first filter's snapshot is still empty after two changes of the selection.
    EXPECT_EQ(accepted(selected_of_none, all), "000");
}

}  // namespace
}  // namespace member_filter_test
