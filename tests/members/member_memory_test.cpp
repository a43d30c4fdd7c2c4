// What a member object's wrapper keeps: a placed, unchanged one lets go of its
// parameters, which come back from the host when asked for, stores included; an element
// that is not placed, or that changed, keeps them.
#include <gtest/gtest.h>

#include <memory>

#include "tests/members/member_list_fixture.h"

namespace member_memory_test {
namespace {

using namespace Archi_frame;
using namespace member_list_test;
namespace pm = part_names::member;

class Member_memory : public Member_host {
protected:
    std::unique_ptr<Archi_object> fresh(const Archi_element& placed) {
        return std::unique_ptr<Archi_object>(Archi_object::as_object(plan().element_by_guid(placed.guid(), placed.type_id())));
    }
    std::string grade_of(Archi_object& object) { return to_ansi(object.get_string(pm::member_grade)); }
};

TEST_F(Member_memory, AnUnchangedPlacedObjectReadsItsParametersAgainWhenAsked) {
    const auto placed = place_member(0, {"MSG8", 2.4});
    std::unique_ptr<Archi_object> object = fresh(*placed);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(grade_of(*object), "MSG8");
    EXPECT_TRUE(object->drop_memo());
    EXPECT_FALSE(object->is_loaded());
    EXPECT_FALSE(object->has_parameters());
    EXPECT_EQ(grade_of(*object), "MSG8");
    EXPECT_DOUBLE_EQ(object->get_length(pm::member_length), 2.4);

    // A store after the drop writes the element's own parameters back, not an empty list.
    object->drop_memo();
    object->set_angle(0.5);
    ASSERT_TRUE(as_command([&] { return object->store(); }));
    std::unique_ptr<Archi_object> stored = fresh(*placed);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(grade_of(*stored), "MSG8");
    EXPECT_DOUBLE_EQ(stored->get_length(pm::member_length), 2.4);
    EXPECT_DOUBLE_EQ(stored->angle(), 0.5);
}

TEST_F(Member_memory, ChangedOrUnplacedObjectsKeepTheirParameters) {
    const auto placed = place_member(0, {"MSG8", 2.4});
    std::unique_ptr<Archi_object> changed = fresh(*placed);
    ASSERT_NE(changed, nullptr);
    changed->set_string(pm::member_grade, to_unicode("LVL"));
    EXPECT_FALSE(changed->drop_memo());
    EXPECT_EQ(grade_of(*changed), "LVL");

    std::unique_ptr<Archi_object> copy = fresh(*placed);
    ASSERT_NE(copy, nullptr);
    copy->load_memo();
    copy->forget_identity();
    EXPECT_FALSE(copy->drop_memo());
    EXPECT_EQ(grade_of(*copy), "MSG8") << "an element that is not placed could not read them again";
}

}  // namespace
}  // namespace member_memory_test
