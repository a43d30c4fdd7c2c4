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

namespace placement_test {
namespace {

using namespace Archi_frame;
namespace wr = api::rec::wall_relations;

// A host that answers the relations of any wall with lists whose counts claim more items
// than their handles hold, or that fills them and then refuses.
struct overstated_relations {
    static inline api::GSErrCode answer = api::err::NoError;
    static inline API_Guid partner;

    static api::GSErrCode relations(api::ModuleHandle, const GS::Guid*, std::int32_t, void* record) {
        for (std::size_t k = 0; k < 4; ++k) {
            const std::size_t held = k;  // list k holds k items
            GSHandle items = BMAllocateHandle(Int64(held * wr::ItemSize), ALLOCATE_CLEAR, 0);
            for (std::size_t i = 0; i < held; ++i) {
                std::memcpy(*items + i * wr::ItemSize + wr::ItemGuid, &partner, sizeof partner);
                (*items)[i * wr::ItemSize + wr::ItemFlag] = char(i % 2);
            }
            api::set<std::int32_t>(record, k * wr::ListSize + wr::Count, std::int32_t(held + 5));
            api::set<GSHandle>(record, k * wr::ListSize + wr::Items, items);
        }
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

    ASSERT_TRUE(linked_elements(guid_of(truck_tr), linked));
    EXPECT_EQ(linked.size(), 2u) << "the drop-off point sees both walls";

    ASSERT_TRUE(linked_elements(guid_of(wall_s), linked));
    EXPECT_TRUE(linked.empty());
}

TEST_F(Element_links, ALinkMadeIsSeenAndAnUnknownElementIsRefused) {
    ASSERT_TRUE(link_elements(guid_of(wall_s), guid_of(frame_fr)));
    std::vector<API_Guid> linked;
    ASSERT_TRUE(linked_elements(guid_of(wall_s), linked));
    ASSERT_EQ(linked.size(), 1u);
    EXPECT_EQ(linked[0], guid_of(frame_fr));

    EXPECT_FALSE(link_elements(guid_of(wall_s), guid_of(missing_wall)));
    linked.assign(3, API_Guid());
    EXPECT_FALSE(linked_elements(guid_of(missing_wall), linked));
    EXPECT_TRUE(linked.empty());
}

TEST_F(Element_links, ConnectionListsAreReadNoFurtherThanTheirHandles) {
    overstated_relations::answer = api::err::NoError;
    overstated_relations::partner = guid_of(wall_n);
    install(api::ElementRelationsGet, reinterpret_cast<api::HostFunction>(&overstated_relations::relations));
    wall_connections connections;
    ASSERT_TRUE(wall_relations(guid_of(wall_s), connections));
    for (std::size_t k = 0; k < 4; ++k) {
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
    connections.lists[2].push_back({guid_of(wall_s), true});
    EXPECT_FALSE(wall_relations(guid_of(wall_s), connections));
    for (const auto& list : connections.lists) EXPECT_TRUE(list.empty());
}

TEST_F(Element_links, AHostWithoutTheServicesAnswersNothing) {
    install(api::ElementRelationsGet, nullptr);
    install(api::ElementIdToGuid, nullptr);
    install(api::NotifyParentElementGet, nullptr);
    wall_connections connections;
    EXPECT_FALSE(wall_relations(guid_of(wall_s), connections));
    API_Guid out = guid_of(wall_s);
    EXPECT_FALSE(element_id_to_guid(1, out));
    EXPECT_EQ(out, guid_of(wall_s)) << "untouched";
    host_record record;
    EXPECT_FALSE(notify_parent_element(record));
}

}  // namespace
}  // namespace placement_test
