// The attribute wrappers on the simulated host: composite skins and the core figures,
// layer-combination states, materials, writing a changed wrapper, and lists that the
// memo hands back shorter than the record counts them.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "attribute_fixture.h"
#include "attributes/attribute_wrappers.h"
#include "attributes/specification.h"
#include "core/exceptions.h"

namespace {

using namespace Archi_frame;
namespace ar = api::rec::attribute;

// Builds attribute wrappers from the simulated host's model and checks what they answer, write
// back and refuse. The make helper asks Archi_specification for an attribute by index and
// T::type_id and narrows it to T; a result that is not a T comes back as null, so the tests assert
// the pointer first. Composites and layer combinations fetch their lists from the memo service
// when first asked, and the shared watch() counts those calls and can shorten the list. A test
// that changes the model after make() thus separates what was read at creation from what is read
// later.
class Attribute_wrappers : public attributes_test::Attribute_host {
protected:
    template <typename T>
    std::unique_ptr<T> make(std::int16_t index) {
        Archi_specification spec(nullptr);
        std::unique_ptr<Archi_attribute> made(spec.create_attribute(index, T::type_id));
        T* typed = dynamic_cast<T*>(made.get());
        // Ownership moves to the typed pointer only once the cast has succeeded; on a mismatch
        // `made` still holds the object and deletes it.
        if (typed) made.release();
        return std::unique_ptr<T>(typed);
    }
};

struct core_case {
    const char* what;
    std::vector<::host::Skin> skins;
    // Expected sums of skin thickness: core adds the skins flagged true, before_core those in
    // front of the first flagged one, or all of them when none is flagged.
    double core, before_core;
};
// GoogleTest finds this overload through the argument's namespace and prints the case name in its
// messages instead of raw bytes.
void PrintTo(const core_case& c, std::ostream* out) { *out << c.what; }

class Composite_core : public Attribute_wrappers, public ::testing::WithParamInterface<core_case> {};

TEST_P(Composite_core, ThicknessAndThicknessBeforeTheCore) {
    const core_case& c = GetParam();
    host().model().composites = {{4, "Case", 0, c.skins}};
    auto composite = make<Archi_comp_wall>(4);
    ASSERT_TRUE(composite);
    EXPECT_DOUBLE_EQ(composite->core_thickness(), c.core);
    EXPECT_DOUBLE_EQ(composite->thickness_before_core(), c.before_core);
    EXPECT_EQ(composite->fill_count(), std::int32_t(c.skins.size()));
    EXPECT_EQ(attributes_test::watch().calls, 1) << "the skins are read once";
}

// In two_cores_apart the core is 40 + 50 = 90, leaving out the 10 between them, and the part
// before it ends at the first core, giving 5. With no skin flagged the core is 0 and the part
// before it is the whole wall: 10 + 100 + 15 = 125.
INSTANTIATE_TEST_SUITE_P(
    Cases, Composite_core,
    ::testing::Values(core_case{"middle_core", {{10, false}, {100, true}, {15, false}}, 100, 10},
                      core_case{"first_skin_core", {{100, true}, {15, false}}, 100, 0},
                      core_case{"no_core", {{10, false}, {100, false}, {15, false}}, 0, 125},
                      core_case{"two_cores_apart", {{5, false}, {40, true}, {10, false}, {50, true}, {7, false}}, 90, 5},
                      core_case{"last_skin_core", {{12.5, false}, {20, false}, {90, true}}, 90, 32.5}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(Attribute_wrappers, ACompositeIsStoredNegativeAndReadsItsSkinsByPosition) {
    auto composite = make<Archi_comp_wall>(1);
    ASSERT_TRUE(composite);
    EXPECT_EQ(composite->index_sign(), -1);
    // With a sign of -1, a product of -1 means index() itself stays the positive 1; the negative
    // form comes from multiplying the two.
    EXPECT_EQ(composite->index() * composite->index_sign(), -1);
    auto fill = make<Archi_fill_type>(1);
    ASSERT_TRUE(fill);
    EXPECT_EQ(fill->index_sign(), 1);
    EXPECT_TRUE(composite->fill(1).is_core());
    EXPECT_DOUBLE_EQ(composite->fill(2).thickness(), 15);
    EXPECT_THROW(composite->fill(-1), Archi_except_badindex);
    EXPECT_THROW(composite->fill(3), Archi_except_badindex);
    EXPECT_DOUBLE_EQ(composite->fill(0).thickness(), 10) << "the list stays loaded after a bad index";
}

TEST_F(Attribute_wrappers, AMemoThatCannotBeReadRaisesAndTheNextUseTriesAgain) {
    // The wrapper is made while composite 3 still exists, but its skins are not loaded yet, so the
    // removal below hits the first memo read.
    auto composite = make<Archi_comp_wall>(3);
    ASSERT_TRUE(composite);
    host().model().composites.pop_back();  // gone from the project after it was read
    try {
        composite->fill(0);
        FAIL() << "no exception";
    } catch (const Archi_except_badindex&) {
        FAIL() << "the memo is read before the position is checked";
    } catch (const Archi_exception& e) {
        EXPECT_EQ(e.details(), "Error retrieving composite memo data.");
    }
    // The failed read must not count as loaded: an empty list taken as valid would give a core of
    // 0 here instead of an exception.
    EXPECT_THROW(composite->core_thickness(), Archi_exception);
    // Failed reads are counted too, because the watcher increments before it forwards the call.
    EXPECT_EQ(attributes_test::watch().calls, 2);

    auto combination = make<Archi_layer_combo>(2);
    ASSERT_TRUE(combination);
    host().model().layer_combinations.clear();
    try {
        combination->layer(0);
        FAIL() << "no exception";
    } catch (const Archi_exception& e) {
        EXPECT_EQ(e.details(), "Error retrieving layer combination memo data.");
    }
}

TEST_F(Attribute_wrappers, ACloneOfALoadedCombinationAnswersWithoutReadingAgain) {
    auto combination = make<Archi_layer_combo>(2);
    ASSERT_TRUE(combination);
    // Combination 2 holds states for layers 2, 3 and 5, so position 2 is the state of layer 5.
    const Archi_layer_state& third = combination->layer(2);
    EXPECT_EQ(api::get<std::int32_t>(third.payload().data(), api::rec::layer_state::Layer), 5);
    EXPECT_THROW(combination->layer(3), Archi_except_badindex);
    std::unique_ptr<Archi_attribute> copy(combination->clone());
    auto* cloned = dynamic_cast<Archi_layer_combo*>(copy.get());
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->layer(2).payload(), third.payload());
    // Neither the position out of range nor the copy led to a second read.
    EXPECT_EQ(attributes_test::watch().calls, 1);
}

// The record counts more entries than the memo's handle holds: only what is there is read.
struct short_list_case {
    const char* what;
    std::uint32_t type;
};
void PrintTo(const short_list_case& c, std::ostream* out) { *out << c.what; }

class Short_memo_list : public Attribute_wrappers, public ::testing::WithParamInterface<short_list_case> {};

TEST_P(Short_memo_list, ReadsNoMoreEntriesThanTheHandleHolds) {
    // Set before the list is first used: the watcher then cuts one entry off the end of the
    // handle, while the count in the record stays 3.
    attributes_test::watch().drop_entries = 1;
    if (GetParam().type == Archi_comp_wall::type_id) {
        auto composite = make<Archi_comp_wall>(1);
        ASSERT_TRUE(composite);
        // The count comes from the record, so it can be larger than the number of positions fill()
        // accepts; a loop up to fill_count() can meet the exception.
        EXPECT_EQ(composite->fill_count(), 3);
        EXPECT_DOUBLE_EQ(composite->thickness_before_core(), 10);
        EXPECT_NO_THROW(composite->fill(1));
        EXPECT_THROW(composite->fill(2), Archi_except_badindex) << "the third skin is not in the handle";
    } else {
        auto combination = make<Archi_layer_combo>(2);
        ASSERT_TRUE(combination);
        EXPECT_EQ(combination->state_count(), 3);
        EXPECT_NO_THROW(combination->layer(1));
        EXPECT_THROW(combination->layer(2), Archi_except_badindex) << "the third state is not in the handle";
    }
}

INSTANTIATE_TEST_SUITE_P(Lists, Short_memo_list,
                         ::testing::Values(short_list_case{"skins", Archi_comp_wall::type_id},
                                           short_list_case{"layer_states", Archi_layer_combo::type_id}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(Attribute_wrappers, AMaterialGivesItsColourTextureAndTheValuesItWasReadWith) {
    auto pine = make<Archi_material>(1);
    auto brick = make<Archi_material>(2);
    ASSERT_TRUE(pine && brick);
    std::uint8_t r = 0, g = 0, b = 0;
    pine->colour(r, g, b);
    // Pine's red is 0.5, and 0.5 * 255 = 127.5 comes out as 127: the fraction is dropped, not
    // rounded.
    EXPECT_EQ(r, 127);
    EXPECT_EQ(g, 255);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(pine->texture_path(), "");
    EXPECT_EQ(brick->texture_path(), "brick.jpg");
    brick->set_name("Red Brick");
    EXPECT_EQ(brick->name(), "Red Brick");
    // set_name() changes the header's name, while material_name() keeps the one read from the
    // project.
    EXPECT_EQ(brick->material_name(), "Brick");
    EXPECT_EQ(brick->material_index(), 2);
    const Archi_material fresh;
    EXPECT_EQ(fresh.type(), 6u);
    EXPECT_EQ(fresh.index(), 0);
}

TEST_F(Attribute_wrappers, WritingStoresTheTypePartUnderTheCurrentHeader) {
    auto red = make<Archi_pen>(2);
    ASSERT_TRUE(red);
    red->set_name("A pen name much longer than thirty-one characters");
    EXPECT_TRUE(red->changed());
    Archi_specification spec(nullptr);
    EXPECT_TRUE(as_command([&] { return red->write(spec); }));
    EXPECT_FALSE(red->changed());
    // pens[1] is pen 2, as the vector counts from 0. The stored name is the first 31 characters.
    EXPECT_EQ(host().model().pens[1].name, "A pen name much longer than thi");

    auto solid = make<Archi_fill_type>(1);
    ASSERT_TRUE(solid);
    solid->set_name("Black");  // the host keeps fill names apart from pen names
    EXPECT_TRUE(as_command([&] { return solid->write(spec); }));
    EXPECT_EQ(host().model().fills[0].name, "Black");
    EXPECT_EQ(host().model().fills[0].kind, 0) << "the fill's own fields travel unchanged";

    solid->set_name("Empty");  // another fill's name: the host refuses
    EXPECT_FALSE(as_command([&] { return solid->write(spec); }));
    // A caller therefore learns of a refusal from the result of write(), not from changed().
    EXPECT_FALSE(solid->changed()) << "a refused write still clears the changed flag";
    EXPECT_EQ(host().model().fills[0].name, "Black");
}

TEST_F(Attribute_wrappers, TypeNamesAreMatchedWholeAndWithTheirCase) {
    EXPECT_EQ(Archi_attribute::type_from_name("Composite"), 5u);
    // 0 is the answer for a name that matches no type, the empty name included.
    EXPECT_EQ(Archi_attribute::type_from_name("composite"), 0u);
    EXPECT_EQ(Archi_attribute::type_from_name("Layers"), 0u);
    EXPECT_EQ(Archi_attribute::type_from_name(""), 0u);
    const Archi_zone_cat zone;
    EXPECT_TRUE(zone.is_type_named("Zone"));
    EXPECT_FALSE(zone.is_type_named("Zones"));
}

}  // namespace
