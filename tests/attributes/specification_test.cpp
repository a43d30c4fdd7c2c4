// The attribute specification on the simulated host: walks over every type and within
// one, gaps in the indices, lookups by index and name, the factory, writing records, and
// the layer operations; and the attribute cache built on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "attribute_fixture.h"
#include "attributes/attribute_wrappers.h"
#include "attributes/layers.h"
#include "attributes/spec_cache.h"
#include "attributes/specification.h"

namespace {

using namespace Archi_frame;
namespace ar = api::rec::attribute;
using position = std::pair<std::uint32_t, std::uint32_t>;  // type, index

// Derives from the attribute host fixture, so each test gets its own model and may change it.
// Positions are pairs of type and index, whereas the lookups under test take the index first:
// get_by_index(1, 3) ends at position (3, 1).
class Specification : public attributes_test::Attribute_host {
protected:
    // Every (type, index) the host's project holds, in walking order.
    std::vector<position> all_attributes() {
        const ::host::Model& m = host().model();
        std::vector<position> out;
        // The walk goes by ascending index and not by the order in the model's lists, so the
        // indices are sorted before they are paired with their type. Composites 1 and 3 give (5,
        // 1) and (5, 3); gaps simply do not appear.
        auto add = [&](std::uint32_t type, const auto& list) {
            std::vector<std::uint32_t> indices;
            for (const auto& a : list) indices.push_back(std::uint32_t(a.index));
            std::sort(indices.begin(), indices.end());
            for (std::uint32_t i : indices) out.emplace_back(type, i);
        };
        // The order of these calls is the order of the walk, by type number. Profiles are included
        // although the factory has no class for them, because the cursor does stop on them.
        add(1, m.pens), add(2, m.layers), add(3, m.line_types), add(4, m.fills), add(5, m.composites);
        add(6, m.materials), add(7, m.cities), add(8, m.layer_combinations), add(9, m.zone_categories);
        add(10, m.fonts), add(11, m.profiles);
        return out;
    }
    static position at(const Archi_specification& s) { return {s.current_type(), s.current_index()}; }
    // The result of the search is dereferenced without a check, so the index must be one the model
    // holds. In the tests below that rules out 4, the gap between layers 3 and 5.
    const ::host::Layer& layer(std::int32_t index) { return *::host::find_attribute(host().model().layers, index); }
};

TEST_F(Specification, WalksEveryTypeForwardsAndBackwardsPastTheGaps) {
    Archi_specification spec(nullptr);
    const std::vector<position> expected = all_attributes();
    // next() moves before there is anything to record, so the starting position is put in first.
    // Without it the first pen would be absent from the comparison.
    std::vector<position> forwards{at(spec)};
    while (spec.next()) forwards.push_back(at(spec));
    EXPECT_EQ(forwards, expected) << "a fresh specification stands on the first pen";
    EXPECT_EQ(at(spec), expected.back()) << "a failed step leaves the cursor";

    // No reset is needed: the failed next() left the cursor on the last attribute, which is where
    // the reversed list starts.
    std::vector<position> backwards{at(spec)};
    while (spec.previous()) backwards.push_back(at(spec));
    EXPECT_EQ(backwards, std::vector<position>(expected.rbegin(), expected.rend()));
    EXPECT_EQ(at(spec), position(1, 1)) << "previous from the first pen fails";
}

TEST_F(Specification, PreviousFromATypesFirstAttributeGoesToThePreviousTypesHighest) {
    Archi_specification spec(nullptr);
    // This lookup moves to layer 1 and also narrows the filter to layers. The filter must go back
    // to 0 on the next line, or the walk could not cross from pens to layers.
    ASSERT_TRUE(spec.get_by_index(1, 2));
    ASSERT_TRUE(spec.set_type_filter(0));  // opens the walk and stands on the first pen
    while (at(spec) != position(2, 1)) ASSERT_TRUE(spec.next());
    // From (2, 1) there is no lower layer index, so the step goes back one type and lands on its
    // highest index, 5, not on its first.
    ASSERT_TRUE(spec.previous());
    EXPECT_EQ(at(spec), position(1, 5));
    ASSERT_TRUE(spec.last());
    EXPECT_EQ(at(spec), position(1, 5)) << "last stays within the current type when it has attributes";
}

TEST_F(Specification, AFilterKeepsTheWalkWithinItsType) {
    Archi_specification spec(nullptr);
    ASSERT_TRUE(spec.set_type_filter(5));
    EXPECT_EQ(at(spec), position(5, 1));
    ASSERT_TRUE(spec.next());
    EXPECT_EQ(at(spec), position(5, 3)) << "index 2 is a gap";
    // Types after 5 do hold attributes, for example profile 1, so it is the filter that stops this
    // step and not the end of the project.
    EXPECT_FALSE(spec.next());
    EXPECT_EQ(at(spec), position(5, 3));
    // The call answers false because there is nothing to stand on, yet the filter itself is
    // changed. A caller cannot take false to mean that the old filter is still in force.
    EXPECT_FALSE(spec.set_type_filter(7)) << "no cities";
    EXPECT_EQ(spec.type_filter(), 7u);
}

TEST_F(Specification, LookupsResolveTheirTypeAndMoveIntoIt) {
    Archi_specification spec(nullptr);
    // Type 0 asks the lookup to find the type itself. By name it takes the filter, which is 0 on a
    // fresh specification, so it fails; by index it can fall back on the type under the cursor,
    // here pens.
    EXPECT_FALSE(spec.get_by_name("Red", 0)) << "no filter: a name needs its type";
    EXPECT_TRUE(spec.get_by_index(2, 0)) << "an index falls back on the current type";
    EXPECT_EQ(at(spec), position(1, 2));
    // A successful lookup also sets the filter to the type it found. That is why the name lookup
    // that follows works with type 0 although the one above did not.
    EXPECT_EQ(spec.type_filter(), 1u);
    EXPECT_TRUE(spec.get_by_name("Blue", 0)) << "the filter now gives the type";
    EXPECT_EQ(at(spec), position(1, 5));

    // Index 1 of type 3, the line types. The explicit type overrides the filter left at 1 and
    // becomes the new filter, which then confines next().
    ASSERT_TRUE(spec.get_by_index(1, 3));
    EXPECT_EQ(spec.type_filter(), 3u);
    EXPECT_FALSE(spec.next()) << "the one line type: the walk does not leave the type";

    api::Record<ar::Size> record;
    // The record doubles as the request: type and name are written into it before the host is
    // asked, and they remain there when nothing is found. A filled name is therefore no sign of
    // success; the return value is.
    EXPECT_FALSE(spec.find_by_name("Attic", 2, record));
    EXPECT_EQ(record.get<std::uint32_t>(ar::Type), 2u);
    EXPECT_STREQ(reinterpret_cast<const char*>(api::at(record.data(), ar::Name)), "Attic");
    EXPECT_EQ(at(spec), position(3, 1)) << "a failed lookup leaves the cursor";
    ASSERT_TRUE(spec.find_by_name("Frame Layer", 2, record));
    EXPECT_EQ(record.get<std::int16_t>(ar::Index), 3);
}

TEST_F(Specification, ANameIsLookedUpByItsFirst255Characters) {
    const std::string long_name(255, 'L');
    host().model().layers.push_back({9, long_name, false, false, false});
    Archi_specification spec(nullptr);
    // The name passed has 300 characters, 255 L's and 45 x's. Cut to 255 it equals the stored
    // name, so layer 9 is found.
    EXPECT_TRUE(spec.get_by_name(long_name + std::string(45, 'x'), 2));
    EXPECT_EQ(at(spec), position(2, 9));
}

TEST_F(Specification, TheFactoryMakesTheClassOfEachTypeAndNothingPastFonts) {
    Archi_specification spec(nullptr);
    // The factory hands over a new object that the caller must delete, hence the unique_ptr around
    // each result that is not expected to be null.
    std::unique_ptr<Archi_attribute> pen(spec.create_current());
    EXPECT_NE(dynamic_cast<Archi_pen*>(pen.get()), nullptr);
    std::unique_ptr<Archi_attribute> layer(spec.create_attribute(3, 2));
    ASSERT_NE(dynamic_cast<Archi_layer*>(layer.get()), nullptr);
    EXPECT_EQ(layer->name(), "Frame Layer");
    EXPECT_EQ(at(spec), position(1, 1)) << "create_attribute does not move the cursor";
    EXPECT_EQ(spec.create_attribute(1, 11), nullptr) << "the host has profile 1, but profiles have no class";
    // Layer 4 is a gap, so null here means no such attribute, while null for the profile above
    // means no class. The return value does not tell the two apart.
    EXPECT_EQ(spec.create_attribute(4, 2), nullptr);

    while (spec.current_type() != 11) ASSERT_TRUE(spec.next());
    EXPECT_EQ(spec.create_current(), nullptr) << "types 11 to 14 have no class: the walk ends";
}

TEST_F(Specification, WritingARecordCreatesAtIndex0AndModifiesOtherwise) {
    Archi_specification spec(nullptr);
    // The index is not set here, and the test relies on the record starting with 0 there, which
    // asks for a new attribute. The host's choice, 3, comes back in the same record.
    api::Record<ar::Size> record;
    record.set<std::uint32_t>(ar::Type, 10);
    std::strcpy(reinterpret_cast<char*>(api::at(record.data(), ar::Name)), "Courier New Western");
    ASSERT_TRUE(as_command([&] { return spec.write_attribute(record.data(), nullptr); }));
    EXPECT_EQ(record.get<std::int16_t>(ar::Index), 3);
    EXPECT_EQ(host().model().fonts.back().name, "Courier New Western");

    api::Record<ar::Size> walls;
    walls.set<std::uint32_t>(ar::Type, 2);
    walls.set<std::int16_t>(ar::Index, 2);
    // The whole record is read before one field is changed, because a write sends the full record
    // back. The flags are then replaced, not combined with what was read.
    ASSERT_TRUE(spec.fetch_type_index(walls));
    walls.set<std::int16_t>(ar::Flags, ar::LayerLocked);
    ASSERT_TRUE(as_command([&] { return spec.write_attribute(walls.data(), nullptr); }));
    EXPECT_TRUE(layer(2).locked);
    // Still four layers: with index 2 in the record the write changed the existing layer and added
    // none.
    EXPECT_EQ(host().model().layers.size(), 4u);
}

TEST_F(Specification, LayerOperationsWriteOnlyWhatChanges) {
    Archi_specification spec(nullptr);
    // Counts the log lines that begin with this text; rfind with position 0 is a prefix test. The
    // log is not cleared between steps, so the count is a running total for the test.
    const auto writes = [&] {
        return std::count_if(host().log().begin(), host().log().end(),
                             [](const std::string& l) { return l.rfind("attribute modified", 0) == 0; });
    };
    as_command([&] {
        spec.show_layer(4);  // no such layer
        spec.show_layer(2);  // already shown
        spec.show_and_unlock_layer(1);
    });
    EXPECT_EQ(writes(), 0) << "nothing was written";
    as_command([&] { spec.show_layer(3); });
    EXPECT_FALSE(layer(3).hidden);
    as_command([&] { spec.show_and_unlock_layer(5); });
    EXPECT_FALSE(layer(5).locked);
    // One write for unhiding layer 3 and one for unlocking layer 5, with none added by the three
    // calls of the first command.
    EXPECT_EQ(writes(), 2);
}

TEST_F(Specification, ShowingAllLayersClearsOnlyHiddenAndLocked) {
    // All three flags are set on this layer, so the test can tell clearing hidden and locked from
    // clearing every flag.
    host().model().layers.push_back({6, "Consultant", true, true, true});
    Archi_specification spec(nullptr);
    EXPECT_TRUE(as_command([&] { return spec.show_all_layers(); }));
    for (const ::host::Layer& l : host().model().layers) {
        EXPECT_FALSE(l.hidden) << l.name;
        EXPECT_FALSE(l.locked) << l.name;
    }
    EXPECT_TRUE(layer(6).outside_workspace) << "the workspace flag is the host's";
    // The operation leaves the specification filtered to layers. A caller that walks on afterwards
    // has to set the filter it wants.
    EXPECT_EQ(spec.type_filter(), 2u);
}

// ---- the cache ----

class Spec_cache : public Specification {};

TEST_F(Spec_cache, KeepsOneObjectPerAttributeAndHandsOutCopies) {
    Archi_spec_cache cache(nullptr);
    // The cache owns this object, so it is held in a plain pointer and not deleted here. What
    // create_attribute returns belongs to the caller.
    Archi_attribute* kept = cache.get_attribute(3, 2);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(cache.get_attribute(3, 2), kept);
    std::unique_ptr<Archi_attribute> first(cache.create_attribute(3, 2));
    std::unique_ptr<Archi_attribute> second(cache.create_attribute(3, 2));
    EXPECT_NE(first.get(), kept);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(first->name(), "Frame Layer");
    EXPECT_EQ(cache.get_attribute(4, 2), nullptr);
    EXPECT_EQ(cache.kept_count(), 1u) << "nothing is kept for a missing attribute";

    cache.drop(1, 1);  // not kept: nothing happens
    EXPECT_EQ(cache.kept_count(), 1u);
    // Position 2 in the model's list is the layer with index 3. The model is changed behind the
    // cache's back, so the kept object goes on showing the old name.
    host().model().layers[2].name = "Renamed";
    EXPECT_EQ(cache.get_attribute(3, 2)->name(), "Frame Layer") << "a kept object does not follow the project";
    // The pointer taken above must not be used after this, since the cache gives the object up;
    // the next line asks for the attribute again.
    cache.drop(*kept);
    EXPECT_EQ(cache.get_attribute(3, 2)->name(), "Renamed") << "after a drop the project is read again";
    cache.flush();
    EXPECT_EQ(cache.kept_count(), 0u);
    EXPECT_EQ(first->name(), "Frame Layer") << "copies outlive a flush";
}

TEST_F(Spec_cache, OrdersItsKeysByTypeThenIndex) {
    Archi_spec_cache cache(nullptr);
    // The three are requested as layer 1, pen 5, pen 1 and come back as pen 1, pen 5, layer 1.
    // Sorting by index first would put layer 1 ahead of pen 5, so the test tells the two orders
    // apart.
    ASSERT_NE(cache.get_attribute(1, 2), nullptr);
    ASSERT_NE(cache.get_attribute(5, 1), nullptr);
    ASSERT_NE(cache.get_attribute(1, 1), nullptr);
    const auto keys = cache.kept_keys();
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(std::make_pair(keys[0].type, keys[0].index), std::make_pair(1u, std::int16_t(1)));
    EXPECT_EQ(std::make_pair(keys[1].type, keys[1].index), std::make_pair(1u, std::int16_t(5)));
    EXPECT_EQ(std::make_pair(keys[2].type, keys[2].index), std::make_pair(2u, std::int16_t(1)));
}

TEST_F(Spec_cache, GetCurrentDoesNotMovePastTypesWithoutAClass) {
    Archi_spec_cache cache(nullptr);
    ASSERT_NE(cache.get_current(), nullptr);
    // The lookup itself succeeds, because the host holds profile 1. It is the making of an object
    // that yields null, and neither call goes on to look for a type that has a class.
    ASSERT_TRUE(cache.get_by_index(1, 11));
    EXPECT_EQ(cache.get_current(), nullptr);
    EXPECT_EQ(cache.create_current(), nullptr);
    // The project holds four layers, 1, 2, 3 and 5, so the answer 5 matches the highest index and
    // not the number of layers. Loops up to this value must expect gaps.
    EXPECT_EQ(cache.attribute_count(2), 5);
    EXPECT_EQ(cache.attribute_count(7), 0);
}

TEST_F(Spec_cache, ShowingALayerWritesACopyAndLeavesTheKeptObject) {
    Archi_spec_cache cache(nullptr);
    Archi_attribute* kept = cache.get_attribute(5, 2);
    ASSERT_NE(kept, nullptr);
    as_command([&] { cache.show_and_unlock_layer(5); });
    EXPECT_FALSE(layer(5).locked);
    EXPECT_EQ(kept->flags(), ar::LayerLocked) << "the kept object is not refreshed until it is dropped";
    EXPECT_EQ(cache.get_attribute(5, 2), kept);
    cache.flush();
    // After the flush the old pointer is finished with, so the check goes through a newly read
    // object, which has the lock cleared.
    EXPECT_EQ(cache.get_attribute(5, 2)->flags(), 0);
}

TEST_F(Spec_cache, ACachedCompositeReadsItsSkinsOnceForEveryCopy) {
    Archi_spec_cache cache(nullptr);
    auto* kept = dynamic_cast<Archi_comp_wall*>(cache.get_attribute(1, 5));
    ASSERT_NE(kept, nullptr);
    EXPECT_DOUBLE_EQ(kept->core_thickness(), 100);
    std::unique_ptr<Archi_attribute> copy(cache.create_attribute(1, 5));
    // Casting to a reference makes a wrong class throw and fail the test, so no null check is
    // needed here.
    EXPECT_DOUBLE_EQ(dynamic_cast<Archi_comp_wall&>(*copy).thickness_before_core(), 10);
    // Both the kept object and its copy have answered a question about skins by now, yet the
    // fixture counted a single call. The copy must therefore take over what the kept object has
    // read.
    EXPECT_EQ(attributes_test::watch().calls, 1);
}

}  // namespace
