// The host's label field of a labelled element, as "Label and Schedule" relies on it: the
// host fills it when a label naming the element is placed, keeps it whatever an add-on
// writes there, clears it when the label goes, and gives a new element none; an element's
// label goes with the element; undo puts the field back.
#include "api/drafting_records.h"
#include "api/host_records.h"
#include "framing/members/framing_member.h"
#include "framing/members/member_filter.h"
#include "framing/members/member_list.h"
#include "tests/schedules/label_fixture.h"

namespace label_test {
namespace {

using namespace test_support::sample_house;

class Label_field : public Label_house {
protected:
    void SetUp() override {
        Label_house::SetUp();
        frame_reference_and_elevate();
        label(south_west);
    }
    // The label field of the first member object and of the first fill, by the host.
    std::pair<GS::Guid, GS::Guid> fields(const elevation& e) {
        const std::uint32_t drawing = drawing_of(south_west);
        const host::ElementStore& store = host().model().database_elements.at(drawing);
        const host::Element* member = store.find(e.members.front()->guid());
        const host::Element* fill = store.find(e.fills.front()->guid());
        EXPECT_TRUE(member && fill);
        if (!member || !fill) return {};
        return {member->field<GS::Guid>(api::rec::element::ObjectLinkedGuid),
                fill->field<GS::Guid>(api::rec::drafting::hatch::LinkedGuid)};
    }
    const Archi_label* label_of(const elevation& e, const API_Guid& target) {
        for (const auto& l : e.labels)
            if (l->target_guid() == target) return l.get();
        return nullptr;
    }
    // Removes the element of that GUID from the wall's elevation.
    void remove(const API_Guid& guid, std::uint32_t type) {
        show_elevation(south_west);
        host().run_command([&] {
            std::unique_ptr<Archi_element> e(application().project().plan().element_by_guid(guid, type));
            ASSERT_TRUE(e);
            ASSERT_TRUE(e->remove());
        }, "Remove");
        show_plan();
    }
};

TEST_F(Label_field, APlacedLabelIsKeptInTheFieldOfTheElementItNames) {
    const elevation e = elevation_of(south_west);
    const auto [member, fill] = fields(e);
    const Archi_label* member_label = label_of(e, e.members.front()->guid());
    const Archi_label* fill_label = label_of(e, e.fills.front()->guid());
    ASSERT_TRUE(member_label && fill_label);
    EXPECT_EQ(member, member_label->guid());
    EXPECT_EQ(fill, fill_label->guid());
}

TEST_F(Label_field, AnAddOnsStoreOfAStaleRecordLeavesTheFieldAsItIs) {
    const elevation e = elevation_of(south_west);
    const auto before = fields(e);
    show_elevation(south_west);
    host().run_command([&] {
        // The wrapper's record was read before the label existed.
        std::unique_ptr<Archi_object> stale = e.members.front()->copy();
        stale->set_name("RENAMED");
        ASSERT_TRUE(stale->store());
    }, "Rename");
    show_plan();
    EXPECT_EQ(fields(elevation_of(south_west)), before);
}

TEST_F(Label_field, RemovingTheLabelClearsTheFieldAndTheNextRunLabelsThePieceAgain) {
    elevation e = elevation_of(south_west);
    const API_Guid member = e.members.front()->guid();
    const std::size_t labels = e.labels.size();
    const host::Model labelled = model();
    remove(label_of(e, member)->guid(), element_type_drafting::label);
    EXPECT_TRUE(fields(elevation_of(south_west)).first.IsNull());
    // Undo puts label and field back.
    ASSERT_TRUE(host().undo());
    show_plan();
    EXPECT_TRUE(model() == labelled);
    remove(label_of(e, member)->guid(), element_type_drafting::label);
    label(south_west);
    e = elevation_of(south_west);
    EXPECT_EQ(e.labels.size(), labels);
    ASSERT_TRUE(label_of(e, member));
    EXPECT_EQ(fields(e).first, label_of(e, member)->guid());
}

TEST_F(Label_field, AnElementsLabelGoesWithIt) {
    elevation e = elevation_of(south_west);
    const API_Guid member = e.members.front()->guid();
    const API_Guid its_label = label_of(e, member)->guid();
    remove(member, element_type::object);
    e = elevation_of(south_west);
    for (const auto& l : e.labels) EXPECT_NE(l->guid(), its_label);
    EXPECT_EQ(e.labels.size(), e.members.size() + e.fills.size());
}

TEST_F(Label_field, ANewElementMadeFromALabelledOnesRecordHasNoLabel) {
    show_elevation(south_west);
    API_Guid made{};
    host().run_command([&] {
        member_list members(0, std::make_unique<member_filter>(true), nullptr);
        ASSERT_GT(members.size(), 0);
        std::unique_ptr<framing_member> clone = members.at(0)->clone_as_new();
        clone->rename("COPY");
        made = clone->object()->guid();
    }, "Copy a member");
    show_plan();
    const host::Element* copy = host().model().database_elements.at(drawing_of(south_west)).find(made);
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->field<GS::Guid>(api::rec::element::ObjectLinkedGuid).IsNull());
}

}  // namespace
}  // namespace label_test
