// "Trim Members to Outline" in a frame's elevation: the selected members of each skin's
// layer cut down to that skin's envelope (kept, cut back, split, deleted), members on a
// hidden skin layer, of a skin without an envelope row and unselected members left as
// they were; undone in one step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/members/member_editing_fixture.h"

namespace member_editing_test {
namespace {

class Trim : public Member_editing {};

member_setup on_layer(member_setup m, std::int16_t layer) {
    m.layer = layer;
    return m;
}

TEST_F(Trim, EachSkinsSelectedMembersAreCutToItsEnvelope) {
    const std::vector<std::pair<double, double>> rectangle = {{0, 0}, {3, 0}, {3, 2.4}, {0, 2.4}};
    // The battens' envelope has a notch from the top down to 1.0 between x 1 and 2.
    const std::vector<std::pair<double, double>> notched = {{0, 0}, {3, 0}, {3, 2.4}, {2, 2.4},
                                                            {2, 1.0}, {1, 1.0}, {1, 2.4}, {0, 2.4}};
    place_frame({{"Framing", rectangle}, {"Hidden", rectangle}, {"Battens", notched}, {"Linings", {}}});
    const std::vector<member_setup> members = {
        vertical("too tall", 1.0, 0, 2.6, true),
        horizontal("outside", 3.5, 1.0, 1.0, true),
        horizontal("inside", 0.5, 0.5, 1.0, true),
        vertical("unselected", 2.0, 0, 2.6),
        on_layer(vertical("hidden", 1.5, 0, 2.6, true), hidden_layer),
        on_layer(horizontal("batten", 0, 2.0, 3.0, true), battens_layer),
        on_layer(horizontal("lining", -1.0, 0.5, 5.0, true), linings_layer),
    };
    const std::vector<API_Guid> guids = place_members(members);
    const auto before = members_now();

    run_menu("Trim Members to Outline");
    auto after = members_now();

    auto state_of = [&](std::size_t i) {
        const auto it = after.find(guids[i].ConvertToString());
        return it == after.end() ? nullptr : &it->second;
    };
    auto expect_state = [&](std::size_t i, const Archi_polygon& outline, double length, double x, double y) {
        const member_state* got = state_of(i);
        ASSERT_NE(got, nullptr) << members[i].name;
        EXPECT_TRUE(same_outline(got->outline, outline)) << members[i].name << ": " << text_of(got->outline);
        EXPECT_NEAR(got->length, length, same_point) << members[i].name;
        EXPECT_NEAR(got->position.x(), x, same_point) << members[i].name;
        EXPECT_NEAR(got->position.y(), y, same_point) << members[i].name;
    };
    expect_state(0, box(1.0, 0, 1.0 + width, 2.4), 2.4, 1.0 + width, 0);
    EXPECT_EQ(state_of(1), nullptr) << "wholly outside its skin's envelope: deleted";
    expect_state(2, box(0.5, 0.5, 1.5, 0.5 + width), 1.0, 0.5, 0.5);
    expect_state(3, box(2.0, 0, 2.0 + width, 2.6), 2.6, 2.0 + width, 0);
    expect_state(4, box(1.5, 0, 1.5 + width, 2.6), 2.6, 1.5 + width, 0);
    // The batten falls apart at the notch: one piece stays, the other is a new member.
    const member_state* batten = state_of(5);
    ASSERT_NE(batten, nullptr);
    const Archi_polygon left = box(0, 2.0, 1, 2.0 + width), right = box(2, 2.0, 3, 2.0 + width);
    const bool kept_left = same_outline(batten->outline, left);
    EXPECT_TRUE(kept_left || same_outline(batten->outline, right)) << text_of(batten->outline);
    expect_state(5, kept_left ? left : right, 1.0, kept_left ? 0.0 : 2.0, 2.0);
    expect_state(6, box(-1.0, 0.5, 4.0, 0.5 + width), 5.0, -1.0, 0.5);

    for (const API_Guid& g : guids) after.erase(g.ConvertToString());
    ASSERT_EQ(after.size(), 1u) << "one member added, for the batten's second piece";
    const member_state& added = after.begin()->second;
    EXPECT_EQ(added.name, "batten");
    EXPECT_TRUE(same_outline(added.outline, kept_left ? right : left)) << text_of(added.outline);
    EXPECT_NEAR(added.length, 1.0, same_point);
    EXPECT_NEAR(added.position.x(), kept_left ? 2.0 : 0.0, same_point);

    std::string step;
    ASSERT_TRUE(host().undo(&step));
    EXPECT_EQ(step, "Trim Members");
    expect_same_states(members_now(), before, "after undo");
}

// Two skins naming one layer trim its selected members once to each envelope.
TEST_F(Trim, TwoSkinsOfOneLayerTrimToBothEnvelopes) {
    place_frame({{"Framing", {{0, 0}, {3, 0}, {3, 2.4}, {0, 2.4}}}, {"Framing", {{0, 0}, {3, 0}, {3, 2.0}, {0, 2.0}}}});
    const std::vector<API_Guid> guids = place_members({vertical("stud", 1.0, 0, 2.6, true)});
    run_menu("Trim Members to Outline");
    const auto after = members_now();
    ASSERT_EQ(after.size(), 1u);
    const member_state& stud = after.at(guids[0].ConvertToString());
    EXPECT_TRUE(same_outline(stud.outline, box(1.0, 0, 1.0 + width, 2.0))) << text_of(stud.outline);
    EXPECT_NEAR(stud.length, 2.0, same_point);
}

// An envelope the kernel refuses (its outline crosses itself) says nothing of what lies
// inside it: its skin's members stay as they were, and the next skin is still trimmed.
TEST_F(Trim, AnEnvelopeTheKernelRefusesLeavesItsMembersAndTheNextSkinIsTrimmed) {
    const std::vector<std::pair<double, double>> crossed = {{0, 0}, {3, 2.4}, {3, 0}, {0, 2.4}};
    place_frame({{"Framing", crossed}, {"Battens", {{0, 0}, {3, 0}, {3, 2.4}, {0, 2.4}}}});
    const std::vector<API_Guid> guids = place_members({vertical("stud", 1.0, 0, 2.6, true),
                                                       horizontal("nog", 3.5, 1.0, 1.0, true),
                                                       on_layer(horizontal("batten", -1.0, 2.0, 5.0, true), battens_layer)});
    auto before = members_now();
    run_menu("Trim Members to Outline");
    auto after = members_now();
    ASSERT_EQ(after.size(), before.size());
    const std::string batten = guids[2].ConvertToString();
    ASSERT_TRUE(after.count(batten));
    EXPECT_TRUE(same_outline(after.at(batten).outline, box(0, 2.0, 3.0, 2.0 + width))) << text_of(after.at(batten).outline);
    after.erase(batten);
    before.erase(batten);
    expect_same_states(after, before, "on the skin whose envelope was refused");
}

}  // namespace
}  // namespace member_editing_test
