// The host's element links compared as an undo step compares them: a copy equals its source
// until either changes, sets built apart are equal by their links alone, and a set moved
// from is empty and equal to one never changed.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "host/model/link_set.h"

namespace {

using host::LinkSet;

// Pads n with zeros to the twelve digits of the last group, so 7 gives
// 00000000-0000-4000-8000-000000000007. Equal numbers give equal GUIDs, which lets sets built
// apart be compared; n must not be negative, as a minus sign is no GUID digit.
GS::Guid guid_of(int n) {
    GS::Guid g;
    EXPECT_TRUE(g.ConvertFromString("00000000-0000-4000-8000-" + std::string(12 - std::to_string(n).size(), '0') +
                                    std::to_string(n)));
    return g;
}

// A chain 1-2-3: GUID 2 is in both links, GUIDs 1 and 3 in one each. The counts expected below
// rest on this.
LinkSet two_links() {
    LinkSet links;
    links.insert({guid_of(1), guid_of(2)});
    links.insert({guid_of(2), guid_of(3)});
    return links;
}

TEST(Link_set, ACopyEqualsItsSourceUntilEitherChanges) {
    LinkSet source = two_links();
    LinkSet copy = source;
    EXPECT_TRUE(copy == source);

    copy.insert({guid_of(3), guid_of(4)});
    EXPECT_FALSE(copy == source) << "a link added to the copy";
    EXPECT_FALSE(source == copy);
    EXPECT_EQ(source.size(), 2u) << "the source keeps its own links";
    EXPECT_EQ(source.count({guid_of(3), guid_of(4)}), 0u);
    // GUID 3 is the second end of one link and the first end of the other; the lookup gives the
    // opposite end in both cases.
    EXPECT_EQ(copy.linked(guid_of(3)), (std::vector<GS::Guid>{guid_of(2), guid_of(4)})) << "in the order made";

    LinkSet other = source;
    // Only the link 2-3 touches GUID 3, so one link is returned and 1-2 stays.
    ASSERT_EQ(other.remove_links_of(guid_of(3)).size(), 1u);
    EXPECT_FALSE(other == source) << "a link removed from a copy";
    EXPECT_EQ(source.linked(guid_of(3)), std::vector<GS::Guid>{guid_of(2)}) << "the source keeps it";
    // The copy was taken before this insert, so the check covers the other direction: a change of
    // the source after copying.
    source.insert({guid_of(7), guid_of(8)});
    EXPECT_EQ(other.count({guid_of(7), guid_of(8)}), 0u) << "nor does a change of the source reach a copy";

    LinkSet again = source;
    EXPECT_FALSE(again.insert({guid_of(1), guid_of(2)})) << "a link already there";
    EXPECT_TRUE(again == source) << "an insert that added nothing changes nothing";
    EXPECT_TRUE(again.remove_links_of(guid_of(9)).empty());
    EXPECT_TRUE(again == source) << "a removal that found nothing changes nothing";
}

TEST(Link_set, SetsBuiltApartAreEqualByTheirLinks) {
    EXPECT_TRUE(two_links() == two_links());
    LinkSet changed_back = two_links();
    changed_back.insert({guid_of(5), guid_of(6)});
    // GUIDs 5 and 6 occur in no other link, so this takes out just the link added above. Equality
    // therefore can't depend on how many changes a set has been through.
    changed_back.remove_links_of(guid_of(5));
    EXPECT_TRUE(changed_back == two_links()) << "a link added and taken out again";
    EXPECT_FALSE(LinkSet() == two_links());
}

TEST(Link_set, ASetMovedFromIsEmptyAndEqualsOneNeverChanged) {
    LinkSet source = two_links();
    LinkSet moved = std::move(source);
    EXPECT_TRUE(moved == two_links());
    // The standard promises no particular content for a moved-from object in general; LinkSet has
    // to leave an empty one, and one that can still be compared and queried.
    EXPECT_TRUE(source.empty());  // NOLINT(bugprone-use-after-move): what a move leaves is the point
    EXPECT_TRUE(source == LinkSet());
    EXPECT_FALSE(source == moved);

    LinkSet assigned;
    assigned = std::move(moved);
    EXPECT_TRUE(assigned == two_links());
    EXPECT_FALSE(moved == assigned);  // NOLINT(bugprone-use-after-move)
    // GUID 2 had two links before the move, so a lookup that still held old entries would show
    // them here.
    EXPECT_TRUE(moved.links_of(guid_of(2)).empty());  // NOLINT(bugprone-use-after-move)
}

}  // namespace
