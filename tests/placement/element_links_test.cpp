// The host's element relations as the add-on reads them: links either way, and a wall's
// connection lists, read no further than the host's handles reach and freed whatever the
// host answers (the sanitizer build sees a handle left behind).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "api/host_records.h"
#include "elements/element_links.h"
#include "platform/gsroot/GSMemory.hpp"
#include "tests/placement/record_fixture.h"

namespace records_test {
namespace {

using namespace Archi_frame;
namespace wr = api::rec::wall_relations;

// A host that answers the relations of any wall with lists whose counts claim more items
// than their handles hold, or that fills them and then refuses.
struct overstated_relations {
    // The host calls relations through a plain function pointer that can carry no state, so the
    // answer and the partner travel in statics. They outlive a test, so each test that installs
    // the function sets both first.
    static inline api::GSErrCode answer = api::err::NoError;
    static inline API_Guid partner;

    static api::GSErrCode relations(api::ModuleHandle, const GS::Guid*, std::int32_t, void* record) {
        // Each of the record's four lists has its own length, from none to three items, so a list
        // read from the wrong slot shows up as a wrong size.
        for (std::size_t k = 0; k < 4; ++k) {
            const std::size_t held = k;  // list k holds k items
            // A fresh handle is made for each list and is not released here: whoever asked for the
            // relations has to free all four, the empty one of list 0 included.
            GSHandle items = BMAllocateHandle(Int64(held * wr::ItemSize), ALLOCATE_CLEAR, 0);
            for (std::size_t i = 0; i < held; ++i) {
                // The items are laid out by byte offset, so the guid is copied in with memcpy and
                // needs no alignment. The flag alternates: item 0 has 0, item 1 has 1, item 2 has
                // 0.
                std::memcpy(*items + i * wr::ItemSize + wr::ItemGuid, &partner, sizeof partner);
                (*items)[i * wr::ItemSize + wr::ItemFlag] = char(i % 2);
            }
            // The count claims five more than the handle holds: list 3 has three items and says 8,
            // list 0 has none and says 5. A reader trusting the count would run past the block.
            api::set<std::int32_t>(record, k * wr::ListSize + wr::Count, std::int32_t(held + 5));
            api::set<GSHandle>(record, k * wr::ListSize + wr::Items, items);
        }
        // The answer is given after the record is filled, so a refusal too leaves the caller with
        // four handles to free.
        return answer;
    }
};

class Element_links : public Records_host {};

TEST_F(Element_links, AreSeenFromEitherEndInTheHostsOrder) {
    std::vector<API_Guid> linked;
    ASSERT_TRUE(linked_elements(guid_of(wall_f), linked));
    ASSERT_EQ(linked.size(), 2u);
    EXPECT_NE(std::find(linked.begin(), linked.end(), guid_of(frame_fr)), linked.end());
    EXPECT_NE(std::find(linked.begin(), linked.end(), guid_of(truck_tr)), linked.end());

    // The vector still holds the two links of the first wall; a size of 2 again shows that the
    // call refills it, as appending would give 4.
    ASSERT_TRUE(linked_elements(guid_of(truck_tr), linked));
    EXPECT_EQ(linked.size(), 2u) << "the drop-off point sees both walls";

    ASSERT_TRUE(linked_elements(guid_of(wall_s), linked));
    EXPECT_TRUE(linked.empty());
}

TEST_F(Element_links, ALinkMadeIsSeenAndAnUnknownElementIsRefused) {
    as_command([&] {
        ASSERT_TRUE(link_elements(guid_of(wall_s), guid_of(frame_fr)));
        std::vector<API_Guid> linked;
        ASSERT_TRUE(linked_elements(guid_of(wall_s), linked));
        ASSERT_EQ(linked.size(), 1u);
        EXPECT_EQ(linked[0], guid_of(frame_fr));

        EXPECT_FALSE(link_elements(guid_of(wall_s), guid_of(missing_wall)));
        // Three blank guids are put in first, so the empty vector afterwards proves that a failed
        // call clears it and doesn't merely leave it alone.
        linked.assign(3, API_Guid());
        EXPECT_FALSE(linked_elements(guid_of(missing_wall), linked));
        EXPECT_TRUE(linked.empty());
    });
}

TEST_F(Element_links, ConnectionListsAreReadNoFurtherThanTheirHandles) {
    overstated_relations::answer = api::err::NoError;
    overstated_relations::partner = guid_of(wall_n);
    install(api::ElementRelationsGet, reinterpret_cast<api::HostFunction>(&overstated_relations::relations));
    wall_connections connections;
    ASSERT_TRUE(wall_relations(guid_of(wall_s), connections));
    for (std::size_t k = 0; k < 4; ++k) {
        // List k claims k + 5 items, and exactly the k that its handle holds must arrive.
        ASSERT_EQ(connections.lists[k].size(), k) << "list " << k;
        for (std::size_t i = 0; i < k; ++i) {
            EXPECT_EQ(connections.lists[k][i].guid, guid_of(wall_n));
            EXPECT_EQ(connections.lists[k][i].flag, i % 2 == 1);
        }
    }
    EXPECT_TRUE(in_connection_list(guid_of(wall_n), connections.lists[3]));
    EXPECT_FALSE(in_connection_list(guid_of(wall_n), connections.lists[0]));
}

TEST_F(Element_links, ARefusalLeavesNoListsAndNoHandles) {
    overstated_relations::answer = api::err::BadIndex;
    overstated_relations::partner = guid_of(wall_n);
    install(api::ElementRelationsGet, reinterpret_cast<api::HostFunction>(&overstated_relations::relations));
    wall_connections connections;
    // The entry left in list 2 makes the check below meaningful: a refusal must clear what the
    // caller had, and must not let the filled lists through either.
    connections.lists[2].push_back({guid_of(wall_s), true});
    EXPECT_FALSE(wall_relations(guid_of(wall_s), connections));
    for (const auto& list : connections.lists) EXPECT_TRUE(list.empty());
}

// A corner at A's end with B's start, and C's end on A's side.
TEST_F(Element_links, ConnectionListsOfACornerAndATee) {
    const char* a = "{5B0C1D2E-0000-4A00-8000-0000000000C1}";
    const char* b = "{5B0C1D2E-0000-4A00-8000-0000000000C2}";
    const char* c = "{5B0C1D2E-0000-4A00-8000-0000000000C3}";
    // The three walls differ only in guid and in their whole-number start and end points;
    // thickness, height and layer are the same for all.
    auto wall_json = [](const char* g, int x0, int y0, int x1, int y1) {
        return std::string(R"({"guid": ")") + g + R"(", "start": [)" + std::to_string(x0) + ", " + std::to_string(y0) +
               R"(], "end": [)" + std::to_string(x1) + ", " + std::to_string(y1) +
               R"(], "thickness": 0.2, "height": 2.7, "layer": 1})";
    };
    // A runs from (0, 0) to (6, 0), B from (6, 0) to (6, 4), and C from (3, 4) down to (3, 0). So
    // B starts where A ends, and C ends halfway along A.
    open(std::string(R"({"stavework_project": 1, "layers": [{"index": 1, "name": "ArchiCAD Layer"}], "walls": [)") +
         wall_json(a, 0, 0, 6, 0) + ", " + wall_json(b, 6, 0, 6, 4) + ", " + wall_json(c, 3, 4, 3, 0) + "]}");
    wall_connections of_a, of_c;
    ASSERT_TRUE(wall_relations(guid_of(a), of_a));
    // The place in the array tells how the walls meet. Seen from A, list 0 is for its start, where
    // nothing joins, list 1 for its end, list 2 for walls it abuts, and list 3 for walls abutting
    // it. The same tee seen from C puts A in list 2.
    EXPECT_TRUE(of_a.lists[0].empty());
    ASSERT_EQ(of_a.lists[1].size(), 1u);
    EXPECT_EQ(of_a.lists[1][0].guid, guid_of(b));
    EXPECT_TRUE(of_a.lists[1][0].flag) << "B meets A with its start";
    EXPECT_TRUE(of_a.lists[2].empty());
    ASSERT_EQ(of_a.lists[3].size(), 1u);
    EXPECT_TRUE(in_connection_list(guid_of(c), of_a.lists[3]));
    EXPECT_FALSE(of_a.lists[3][0].flag) << "C abuts A with its end";
    ASSERT_TRUE(wall_relations(guid_of(c), of_c));
    EXPECT_TRUE(in_connection_list(guid_of(a), of_c.lists[2]));
    // of_c still holds A from the call before, so the empty lists show that an unknown wall clears
    // an earlier result.
    EXPECT_FALSE(wall_relations(guid_of(missing_wall), of_c));
    for (const auto& list : of_c.lists) EXPECT_TRUE(list.empty());
}

TEST_F(Element_links, AStoredElementIdNamesItsElementWithinItsType) {
    std::unique_ptr<Archi_wall> s = wall(wall_s);
    ASSERT_NE(s, nullptr);
    API_Guid found;
    ASSERT_TRUE(element_id_to_guid(element_type::wall, std::int32_t(s->index()), found));
    EXPECT_EQ(found, guid_of(wall_s));
    // Unlike the link and connection lists, which a failure empties, the guid given here keeps its
    // earlier value.
    EXPECT_FALSE(element_id_to_guid(element_type::wall, 1000000, found));
    EXPECT_EQ(found, guid_of(wall_s)) << "untouched when none";
    EXPECT_FALSE(element_id_to_guid(element_type::slab, std::int32_t(s->index()), found)) << "no slab has the id";
}

TEST_F(Element_links, NoFormerStateOutsideANotification) {
    // The record names a wall that exists, so the refusal comes from there being no notification
    // under way and not from an unknown element.
    host_record record;
    record.set<std::int32_t>(api::rec::header::Type, std::int32_t(element_type::wall));
    record.set<API_Guid>(api::rec::header::Guid, guid_of(wall_s));
    EXPECT_FALSE(notify_parent_element(record));
}

TEST_F(Element_links, AHostWithoutTheServicesAnswersNothing) {
    // A null function stands for a host that lacks the service; each of the three readers must
    // then report false instead of calling through it.
    install(api::ElementRelationsGet, nullptr);
    install(api::ElementIdToGuid, nullptr);
    install(api::NotifyParentElementGet, nullptr);
    wall_connections connections;
    EXPECT_FALSE(wall_relations(guid_of(wall_s), connections));
    API_Guid out = guid_of(wall_s);
    EXPECT_FALSE(element_id_to_guid(element_type::wall, 1, out));
    EXPECT_EQ(out, guid_of(wall_s)) << "untouched";
    host_record record;
    EXPECT_FALSE(notify_parent_element(record));
}

}  // namespace
}  // namespace records_test
