// The element base on its own: the type-name and pick-id tables, pick records, identity,
// copies, the attribute routing and the values an attribute is stored as.
#include <gtest/gtest.h>

#include "attributes/attribute.h"
#include "elements/user_data.h"
#include "tests/elements/element_fixture.h"

namespace {

using namespace element_test;

class plain_attribute : public Archi_attribute {
public:
    // The sign defaults to 1, which stores the index unchanged; -1 makes the stored value
    // negative. The index belongs to the base, so it is set in the body.
    plain_attribute(std::uint32_t type, std::int16_t index, std::int16_t sign = 1)
        : Archi_attribute(type), sign_(sign) {
        set_index(index);
    }
    bool write(Archi_specification&) override { return false; }
    std::int16_t index_sign() const override { return sign_; }
    Archi_attribute* clone() const override { return new plain_attribute(*this); }
    bool read() override { return false; }

private:
    std::int16_t sign_;
};

struct type_name_case {
    std::uint32_t type;
    const char* name;
};

void PrintTo(const type_name_case& c, std::ostream* os) { *os << "type " << c.type; }

class Type_names : public ::testing::TestWithParam<type_name_case> {};

TEST_P(Type_names, NameAndIdAgree) {
    EXPECT_EQ(element_type_name(GetParam().type), GetParam().name);
    // Types without a name are checked one way only: type 3 gives an empty name, but looking up an
    // empty name gives 0, not 3.
    if (*GetParam().name) {
        EXPECT_EQ(element_type_id(GetParam().name), GetParam().type);
    }
}

INSTANTIATE_TEST_SUITE_P(Elements, Type_names,
                         ::testing::Values(type_name_case{1, "Wall"}, type_name_case{15, "Text"},
                                           type_name_case{20, "PolyLine"}, type_name_case{29, "Section"},
                                           type_name_case{35, "Worksheet"}, type_name_case{3, ""},
                                           type_name_case{33, ""}, type_name_case{36, ""}),
                         [](const ::testing::TestParamInfo<type_name_case>& info) {
                             // Rows are labelled by number because three of them have an empty
                             // type name, and gtest needs nonempty, unique test names.
                             return "type_" + std::to_string(info.param.type);
                         });

TEST(Element_tables, NamesCompareWithoutCaseAndPickIdsFollowTheTable) {
    EXPECT_EQ(element_type_id("wall"), 1u);
    EXPECT_EQ(element_type_id("WALLS"), 0u);
    EXPECT_EQ(element_type_id(""), 0u);
    // Each pair is a type and its pick id. The ids follow no simple step from the type (2 gives 5,
    // 6 gives 13), and 0 means the type has none.
    const std::pair<std::uint32_t, std::uint32_t> ids[] = {{1, 1}, {2, 5}, {3, 0}, {6, 13}, {14, 30}, {26, 52}, {27, 0}};
    for (auto [type, id] : ids) EXPECT_EQ(neighbour_id_of_type(type), id) << "type " << type;
    // 0 is both ends of the walk over types: going back from 0 starts at 42, while stepping past
    // 42 or below 1 gives 0 and ends it.
    EXPECT_EQ(next_element_type(41), 42u);
    EXPECT_EQ(next_element_type(42), 0u);
    EXPECT_EQ(previous_element_type(0), 42u);
    EXPECT_EQ(previous_element_type(1), 0u);
}

TEST(Element_base, PickRecordsOfTypedAndUntypedElements) {
    probe_element wall(element_type::wall);
    host_pick pick;
    // With only a type to go on, the record is built from the table: pick id 1 for a wall, an
    // InIndex of 1 and no GUID.
    wall.pick_record(pick);
    EXPECT_EQ(pick.get<std::uint32_t>(api::rec::pick::NeighbourId), 1u);
    EXPECT_EQ(pick.get<std::uint16_t>(api::rec::pick::InIndex), 1u);
    EXPECT_TRUE(pick.get<API_Guid>(api::rec::pick::Guid).IsNull());

    probe_element untyped(0);
    // The pick still holds the wall's values here, so matching a new host_pick proves that an
    // untyped element resets the record instead of leaving it as it was.
    untyped.pick_record(pick);
    EXPECT_EQ(pick.bytes, host_pick{}.bytes);

    // A wrapper made from a pick keeps it, with its current GUID.
    host_pick picked;
    picked.set(api::rec::pick::NeighbourId, std::uint32_t(1));
    picked.set(api::rec::pick::InIndex, std::uint16_t(7));
    host_record record;
    const API_Guid id = API_Guid::Generate();
    record.set(api::rec::header::Type, element_type::wall);
    record.set(api::rec::header::Guid, id);
    // The pick passed in has no GUID; the one expected below comes from the element's header. An
    // InIndex of 7, not the 1 of a built record, shows that the given pick was kept.
    probe_element from_pick(record, nullptr, &picked);
    from_pick.pick_record(pick);
    EXPECT_EQ(pick.get<std::uint16_t>(api::rec::pick::InIndex), 7u);
    EXPECT_EQ(pick.get<API_Guid>(api::rec::pick::Guid), id);
}

TEST(Element_base, ChangedFlagAndIdentity) {
    probe_element fresh(element_type::wall);
    EXPECT_TRUE(fresh.is_changed());
    host_record record;
    record.set(api::rec::header::Type, element_type::wall);
    record.set(api::rec::header::Index, std::int32_t(9));
    record.set(api::rec::header::Guid, API_Guid::Generate());
    // An element made from a host record starts unchanged, while one made from a type alone starts
    // changed, having nothing in the host yet.
    probe_element placed(record, nullptr, nullptr);
    EXPECT_FALSE(placed.is_changed());
    placed.set_floor_index(2);
    EXPECT_FALSE(placed.is_changed()) << "the story is set without a change mark";
    placed.set_layer_index(4);
    EXPECT_TRUE(placed.is_changed());
    EXPECT_EQ(placed.layer(), 4);
    // Only the identity goes: index and GUID are cleared, but the type stays, so the type name
    // checks below still answer "Wall".
    placed.forget_identity();
    EXPECT_EQ(placed.index(), 0);
    EXPECT_TRUE(placed.guid().IsNull());
    EXPECT_TRUE(placed.remove()) << "an unplaced element has nothing to remove";
    EXPECT_EQ(placed.type_name(), "Wall");
    EXPECT_TRUE(placed.is_type_named("WALL"));
}

struct routing_case {
    const char* what;
    std::uint32_t type;
    std::int16_t index;
    std::int16_t sign;
    bool fill_field;  // the attribute goes to the fill field
    std::int16_t stored;
};

void PrintTo(const routing_case& c, std::ostream* os) { *os << c.what; }

class Attribute_routing : public ::testing::TestWithParam<routing_case> {};

TEST_P(Attribute_routing, SetAndUseTheFieldOfTheType) {
    const routing_case& c = GetParam();
    const plain_attribute attribute(c.type, c.index, c.sign);
    probe_element wall(element_type::wall);
    // The attribute's type picks the field. Fill and composite share the fill field and are told
    // apart by the sign of the stored value, so index 7 is kept as 7 for a fill and as -7 for a
    // composite.
    wall.set_attribute(&attribute);
    EXPECT_EQ(stored_attribute_value(attribute), c.stored);
    EXPECT_TRUE(wall.uses_attribute(&attribute));
    if (c.fill_field) EXPECT_EQ(wall.fill_index(0), c.stored);
    else EXPECT_EQ(wall.layer(), c.stored);
}

INSTANTIATE_TEST_SUITE_P(
    Elements, Attribute_routing,
    ::testing::Values(routing_case{"fill", attribute_type::fill, 7, 1, true, 7},
                      routing_case{"composite", attribute_type::composite, 7, -1, true, -7},
                      routing_case{"layer", attribute_type::layer, 12, 1, false, 12}),
    [](const ::testing::TestParamInfo<routing_case>& info) { return std::string(info.param.what); });

TEST(Element_base, AttributesOfOtherTypesAndNoneAreNotRouted) {
    probe_element wall(element_type::wall);
    // Both attributes have index 3, so a wrongly routed one would show up as a nonzero fill index
    // at the end.
    const plain_attribute pen(attribute_type::pen, 3), outside(11, 3);
    wall.set_attribute(&pen);
    wall.set_attribute(&outside);
    wall.set_attribute(nullptr);
    EXPECT_FALSE(wall.uses_attribute(&pen)) << "the base has no pen field";
    EXPECT_FALSE(wall.uses_attribute(&outside));
    EXPECT_FALSE(wall.uses_attribute(nullptr));
    EXPECT_EQ(wall.fill_index(0), 0);
}

TEST(User_data, NewRecordsAssignAndCopies) {
    // Data blocks are counted handles that the records do not release by themselves here, so the
    // test frees each block and then compares the count.
    const Int64 before = BMLiveHandleCount();
    Archi_user_data one(1);
    EXPECT_EQ(one.host_record().get<std::uint16_t>(0), 1u);
    EXPECT_EQ(one.host_record().get<std::uint16_t>(2), 0x5757u);
    EXPECT_EQ(one.data(), nullptr);

    const char block[] = "frame";
    // The size is 6, with the closing zero counted in, which the string comparison on the copy
    // depends on.
    ASSERT_TRUE(one.set_data_from(block, sizeof block));
    Archi_user_data shared(9);
    // After assign both records name one block, so only one of them may free it; below, that is
    // done through the first record.
    shared.assign(one);
    EXPECT_EQ(shared.data(), one.data()) << "assign names the same block";
    EXPECT_EQ(shared.version(), 1u);

    Archi_user_data copy(3);
    // copy_from makes a block of its own, which has to be freed separately from the source's.
    copy.copy_from(one);
    ASSERT_NE(copy.data(), nullptr);
    EXPECT_NE(copy.data(), one.data());
    EXPECT_STREQ(*copy.data(), "frame");

    Archi_user_data empty_source(5), target(2);
    // The empty source is freed at the end like the others, while the target never receives a
    // block and needs no freeing.
    ASSERT_TRUE(empty_source.set_data_from(nullptr, 0));
    target.copy_from(empty_source);
    EXPECT_EQ(target.version(), 5u);
    EXPECT_EQ(target.data(), nullptr) << "an empty block copies version and sign only";

    one.free_data();
    copy.free_data();
    empty_source.free_data();
    EXPECT_EQ(BMLiveHandleCount(), before);
}

}  // namespace
