// The host's attribute tables of every type: counts and reads with gaps in the indices,
// reads by name, creating and changing attributes, the lists kept in attribute memos,
// layer combinations and story commands. Project files: attribute_services_test.cpp.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>

#include "api/core_records.h"
#include "api/host_records.h"
#include "api/record.h"
#include "host/app/host.h"
#include "host/model/model.h"
#include "platform/gsroot/GSMemory.hpp"
#include "tests/host/fake_addon.h"
#include "tests/host/started_host.h"

namespace {

namespace ar = api::rec::attribute;
using Attribute = api::Record<ar::Size>;

// Tests reading, creating and changing the host's attributes, along with the lists in their memos,
// the current layer combination and story commands. SetUp fills the model with small tables,
// several with gaps in their indices. A test prepares a record with head and passes it to get,
// create or modify; the last two, like the other calls that change the project, run inside
// as_command, while reads go straight to the host. The results are checked in the returned record
// and in the model.
class AttributeTables : public Started_host {
protected:
    void SetUp() override {
        Started_host::SetUp();
        if (HasFatalFailure()) return;
        host::Model& m = host.model();
        m.pens = {{1, "Black", 0}, {3, "Red", 0}};
        // After the name come locked, hidden and a third flag, so Walls starts out hidden and
        // Frame Layer locked. The combination test relies on both.
        m.layers = {{1, "ArchiCAD Layer", false, false, false},
                    {2, "Walls", false, true, false},
                    {4, "Frame Layer", true, false, false}};
        m.line_types = {{2, "Dashed", 0}};
        m.fills = {{1, "Solid", 0, {}}};
        // Each skin lists thickness, core, fill and pen, so the 90 thick skin is the core and has
        // fill 0.
        m.composites = {{2, "Stud Wall", 0, {{10, false, 1, 1}, {90, true, 0, 2}, {13, false, 1, 1}}}};
        m.cities = {{1, "Wellington", 0}};
        // The states name layers 2 and 4 and clear both flags, which is the opposite of how those
        // two layers start out.
        m.layer_combinations = {{3, "Framing", 0, {{2, false, false}, {4, false, false}}}};
        m.zone_categories = {{5, "Living", 0}};
        m.fonts = {{1, "Arial Western", 0}, {2, "Arial Baltic", 0}};
        m.profiles = {{7, "Top Plate", 0}};
    }

    std::int32_t count(std::int32_t type) {
        std::int32_t n = -1;
        EXPECT_EQ(fake::call<api::fn::AttributeCount>(api::AttributeCount, type, &n), 0);
        return n;
    }
    static void head(Attribute& rec, std::int32_t type, std::int16_t index, const char* name = "") {
        // Clearing the record removes flags, GUID and name left by an earlier call, so one record
        // can serve several requests. It also leaves a zero in the last byte of the name, which
        // the shortened copy below never reaches.
        std::memset(rec.data(), 0, rec.size);
        rec.set<std::uint32_t>(ar::Type, std::uint32_t(type));
        rec.set<std::int16_t>(ar::Index, index);
        std::strncpy(reinterpret_cast<char*>(api::at(rec.data(), ar::Name)), name, ar::NameSize - 1);
    }
    api::GSErrCode get(Attribute& rec) { return fake::call<api::fn::AttributeGet>(api::AttributeGet, rec.data()); }
    api::GSErrCode create(Attribute& rec) {
        // Creating passes a definitions record, while modify passes a null pointer in the same
        // place.
        api::Record<api::rec::attribute_definitions::Size> defs;
        return as_command(
            [&] { return fake::call<api::fn::AttributeWrite>(api::AttributeCreate, rec.data(), defs.data()); });
    }
    api::GSErrCode modify(Attribute& rec) {
        return as_command([&] {
            return fake::call<api::fn::AttributeWrite>(api::AttributeModify, rec.data(), static_cast<void*>(nullptr));
        });
    }
    static std::string name(const Attribute& rec) {
        const char* p = reinterpret_cast<const char*>(api::at(rec.data(), ar::Name));
        return std::string(p, strnlen(p, ar::NameSize));
    }
};

struct ReadCase {
    const char* what;
    std::int32_t type;
    std::int16_t index;
    std::int32_t count;   // the type's count
    const char* name;     // nullptr: the index is empty
};
void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.what; }

class AttributeReads : public AttributeTables, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(AttributeReads, CountToTheHighestIndexAndRefuseEmptyOnes) {
    const ReadCase& c = GetParam();
    EXPECT_EQ(count(c.type), c.count);
    Attribute rec;
    head(rec, c.type, c.index);
    // Cases for an empty index end here, so the checks below can count on an attribute that was
    // found.
    if (!c.name) {
        EXPECT_EQ(get(rec), api::err::BadIndex);
        return;
    }
    ASSERT_EQ(get(rec), 0);
    EXPECT_EQ(rec.get<std::uint32_t>(ar::Type), std::uint32_t(c.type));
    EXPECT_EQ(rec.get<std::int16_t>(ar::Index), c.index);
    EXPECT_EQ(name(rec), c.name);
    // The tables in SetUp are given no GUIDs, so the host has to supply one for the record.
    EXPECT_FALSE(rec.get<GS::Guid>(ar::Guid).IsNull());
}

// Type 13 is known but has no table, so its count is 0 and a read gives BadIndex, whereas the
// types 0 and 15 in the next test give BadParameter. The font case asks for index 3 where the
// count is 2, one past the end.
INSTANTIATE_TEST_SUITE_P(
    Types, AttributeReads,
    ::testing::Values(ReadCase{"pen", ar::PenType, 3, 3, "Red"}, ReadCase{"pen_gap", ar::PenType, 2, 3, nullptr},
                      ReadCase{"layer", ar::LayerType, 4, 4, "Frame Layer"},
                      ReadCase{"layer_gap", ar::LayerType, 3, 4, nullptr},
                      ReadCase{"line_type", ar::LineTypeType, 2, 2, "Dashed"},
                      ReadCase{"composite", ar::CompositeType, 2, 2, "Stud Wall"},
                      ReadCase{"composite_gap", ar::CompositeType, 1, 2, nullptr},
                      ReadCase{"city", ar::CityType, 1, 1, "Wellington"},
                      ReadCase{"combination", ar::LayerCombinationType, 3, 3, "Framing"},
                      ReadCase{"zone_category", ar::ZoneCategoryType, 5, 5, "Living"},
                      ReadCase{"font", ar::FontType, 2, 2, "Arial Baltic"},
                      ReadCase{"profile", ar::ProfileType, 7, 7, "Top Plate"},
                      ReadCase{"profile_gap", ar::ProfileType, 1, 7, nullptr},
                      ReadCase{"type_without_table", 13, 1, 0, nullptr},
                      ReadCase{"index_past_the_count", ar::FontType, 3, 2, nullptr}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(AttributeTables, TypesOutsideTheHostsAreRefused) {
    std::int32_t n = 0;
    EXPECT_EQ(fake::call<api::fn::AttributeCount>(api::AttributeCount, std::int32_t(15), &n), api::err::BadParameter);
    EXPECT_EQ(fake::call<api::fn::AttributeCount>(api::AttributeCount, std::int32_t(0), &n), api::err::BadParameter);
    Attribute rec;
    head(rec, 15, 1);
    EXPECT_EQ(get(rec), api::err::BadParameter);
}

TEST_F(AttributeTables, RecordsCarryLayerFlagsAndCompositeAndCombinationCounts) {
    Attribute rec;
    head(rec, ar::LayerType, 2);
    ASSERT_EQ(get(rec), 0);
    // Compared as a whole and not by one bit, so a layer that is only hidden must not show as
    // locked too.
    EXPECT_EQ(rec.get<std::int16_t>(ar::Flags), ar::LayerHidden);
    head(rec, ar::LayerType, 4);
    ASSERT_EQ(get(rec), 0);
    EXPECT_EQ(rec.get<std::int16_t>(ar::Flags), ar::LayerLocked);
    head(rec, ar::CompositeType, 2);
    ASSERT_EQ(get(rec), 0);
    // The record carries just the number of skins; the skins themselves come from the memo, which
    // a later test reads.
    EXPECT_EQ(rec.get<std::int16_t>(ar::SkinCount), 3);
    head(rec, ar::LayerCombinationType, 3);
    ASSERT_EQ(get(rec), 0);
    EXPECT_EQ(rec.get<std::int16_t>(ar::StateCount), 2);
}

TEST_F(AttributeTables, IndexZeroReadsByName) {
    Attribute rec;
    // With index 0 the name is the key, and the host writes the index it found into the record:
    // Frame Layer gives 4.
    head(rec, ar::LayerType, 0, "Frame Layer");
    ASSERT_EQ(get(rec), 0);
    EXPECT_EQ(rec.get<std::int16_t>(ar::Index), 4);
    // The same name in lower case is not found, so the lookup respects case.
    head(rec, ar::LayerType, 0, "frame layer");
    EXPECT_EQ(get(rec), api::err::BadIndex);
    head(rec, ar::PenType, 0, "Frame Layer");
    EXPECT_EQ(get(rec), api::err::BadIndex) << "names are looked up within their type";
}

TEST_F(AttributeTables, CreateAppendsAfterTheHighestIndexAndRefusesNamesInUse) {
    Attribute rec;
    head(rec, ar::LayerType, 0, "Dimensions");
    // The flags have to be set after head, which clears the whole record.
    rec.set<std::int16_t>(ar::Flags, ar::LayerLocked);
    ASSERT_EQ(create(rec), 0);
    // The highest index is 4, so the new layer gets 5 although 3 is free. The gap is not filled.
    EXPECT_EQ(rec.get<std::int16_t>(ar::Index), 5);
    EXPECT_FALSE(rec.get<GS::Guid>(ar::Guid).IsNull());
    // The table now has four entries but its count is 5, because the count is the highest index
    // and not the number of layers.
    ASSERT_EQ(host.model().layers.size(), 4u);
    EXPECT_EQ(host.model().layers.back(), (host::Layer{5, "Dimensions", true, false, false}));
    EXPECT_EQ(count(ar::LayerType), 5);

    // Another layer is already called Walls, and creating does not replace it or return its index.
    head(rec, ar::LayerType, 0, "Walls");
    EXPECT_EQ(create(rec), api::err::BadParameter);
    head(rec, ar::LayerType, 0, "");
    EXPECT_EQ(create(rec), api::err::BadParameter);
    head(rec, ar::CompositeType, 0, "New Composite");
    EXPECT_EQ(create(rec), api::err::BadParameter) << "a composite needs its skins";
    // The refused calls must leave both tables as they were.
    EXPECT_EQ(host.model().layers.size(), 4u);
    EXPECT_EQ(host.model().composites.size(), 1u);
}

TEST_F(AttributeTables, ModifyTakesNameAndFlagsAndDropsTheCurrentCombination) {
    // Set directly in the model, so that the change of a layer below has a current combination to
    // drop.
    host.model().current_layer_combination = 3;
    Attribute rec;
    head(rec, ar::LayerType, 2);
    // The record is read first because modify takes the name as well as the flags; this way the
    // name sent back is still Walls.
    ASSERT_EQ(get(rec), 0);
    rec.set<std::int16_t>(ar::Flags, ar::LayerLocked);
    ASSERT_EQ(modify(rec), 0);
    // The new flags replace the old ones as a whole: the layer was hidden, and setting only the
    // locked bit shows it again.
    EXPECT_EQ(host.model().layers[1], (host::Layer{2, "Walls", true, false, false}));
    EXPECT_EQ(host.model().current_layer_combination, 0) << "the layers no longer follow the combination";

    head(rec, ar::PenType, 3);
    ASSERT_EQ(get(rec), 0);
    // Only the name changes; index 3, left in the record by the read, still says which pen is
    // meant.
    std::strcpy(reinterpret_cast<char*>(api::at(rec.data(), ar::Name)), "Crimson");
    ASSERT_EQ(modify(rec), 0);
    EXPECT_EQ(host.model().pens[1].name, "Crimson");

    std::strcpy(reinterpret_cast<char*>(api::at(rec.data(), ar::Name)), "Black");
    EXPECT_EQ(modify(rec), api::err::BadParameter) << "another pen has the name";
    // Pen 2 is a gap, and modify does not create what is absent, so the table must still hold two
    // pens.
    head(rec, ar::PenType, 2, "Blue");
    EXPECT_EQ(modify(rec), api::err::BadIndex);
    EXPECT_EQ(host.model().pens.size(), 2u);
}

TEST_F(AttributeTables, TheMemoHoldsTheSkinsAndTheLayerStates) {
    namespace am = api::rec::attribute_memo;
    api::Record<am::Size> memo;
    ASSERT_EQ(fake::call<api::fn::AttributeMemoGet>(api::AttributeMemoGet, ar::CompositeType, std::int16_t(2), memo.data()), 0);
    // The memo passes the skins in a handle, which is checked for null before its size and
    // contents are read.
    GSHandle skins = memo.get<GSHandle>(am::Skins);
    ASSERT_NE(skins, nullptr);
    // The size of the block tells how many skins there are: three records laid one after another,
    // with nothing extra.
    ASSERT_EQ(BMGetHandleSize(skins), Int64(3 * api::rec::skin::Size));
    const auto& expected = host.model().composites[0].skins;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // A handle points to a pointer to the block, so one dereference gives its start, and skin
        // 2 begins two record sizes in.
        const char* r = *skins + i * api::rec::skin::Size;
        EXPECT_EQ(api::get<double>(r, api::rec::skin::Thickness), expected[i].thickness);
        // Masked before the comparison, so other bits in the flags do not matter here.
        EXPECT_EQ((api::get<std::int16_t>(r, api::rec::skin::Flags) & api::rec::skin::Core) != 0, expected[i].core);
        EXPECT_EQ(api::get<std::int16_t>(r, api::rec::skin::Fill), expected[i].fill);
    }
    // The handle of the list that a composite does not have stays null.
    EXPECT_EQ(memo.get<GSHandle>(am::LayerStates), nullptr);
    // The test frees the handle itself, after its last read through it.
    BMKillHandle(&skins);

    // A fresh memo, because only the local copy of the handle was passed to BMKillHandle and the
    // first memo still holds the old value.
    api::Record<am::Size> states_memo;
    ASSERT_EQ(fake::call<api::fn::AttributeMemoGet>(api::AttributeMemoGet, ar::LayerCombinationType, std::int16_t(3),
                                                    states_memo.data()),
              0);
    GSHandle states = states_memo.get<GSHandle>(am::LayerStates);
    ASSERT_NE(states, nullptr);
    EXPECT_EQ(BMGetHandleSize(states), Int64(2 * api::rec::layer_state::Size));
    // One record size in is the second state, which must be layer 4, so the states keep the order
    // they have in the combination.
    EXPECT_EQ(api::get<std::int32_t>(*states + api::rec::layer_state::Size, api::rec::layer_state::Layer), 4);
    BMKillHandle(&states);

    api::Record<am::Size> none;
    // Composite 1 is a gap, and asking for its memo gives the same error as asking for its record.
    EXPECT_EQ(fake::call<api::fn::AttributeMemoGet>(api::AttributeMemoGet, ar::CompositeType, std::int16_t(1), none.data()),
              api::err::BadIndex);
}

TEST_F(AttributeTables, MakingACombinationCurrentSetsItsLayers) {
    // Starts at -1 to show that the call writes the 0, which stands for no current combination.
    std::int16_t current = -1;
    ASSERT_EQ(fake::dispatch(api::EnvironmentCall, api::code::GCLC, &current), 0);
    EXPECT_EQ(current, 0);
    std::int16_t wanted = 3;
    ASSERT_EQ(as_command([&] { return fake::dispatch(api::EnvironmentCall, api::code::CCLC, &wanted); }), 0);
    // Position 1 is layer 2, which was hidden, and position 2 is layer 4, which was locked. The
    // combination's states have cleared both.
    EXPECT_FALSE(host.model().layers[1].hidden);
    EXPECT_FALSE(host.model().layers[2].locked);
    ASSERT_EQ(fake::dispatch(api::EnvironmentCall, api::code::GCLC, &current), 0);
    EXPECT_EQ(current, 3);
    // No combination has the index 1. The call must fail and leave 3 as the current one.
    wanted = 1;
    EXPECT_EQ(as_command([&] { return fake::dispatch(api::EnvironmentCall, api::code::CCLC, &wanted); }),
              api::err::BadIndex);
    EXPECT_EQ(host.model().current_layer_combination, 3);
}

TEST_F(AttributeTables, DisposingDefinitionsFreesTheirHandlesAndClearsThem) {
    api::Record<api::rec::attribute_definitions::Size> defs;
    // The handle goes straight into the record at byte 16. The test does not free it afterwards,
    // because the dispose call takes that over and leaves null in its place.
    defs.set<GSHandle>(16, BMAllocateHandle(32, ALLOCATE_CLEAR, 0));
    ASSERT_EQ(fake::call<api::fn::AttributeDefsDispose>(api::AttributeDefsDispose, defs.data()), 0);
    EXPECT_EQ(defs.get<GSHandle>(16), nullptr);
    EXPECT_EQ(fake::call<api::fn::AttributeDefsDispose>(api::AttributeDefsDispose, static_cast<void*>(nullptr)),
              api::err::BadParameter);
}

TEST_F(AttributeTables, OnlyGoingToAStoryAndSettingItsLevelAreServed) {
    host.model().stories = {{0, 0.0, "Ground"}, {1, 2.7, "First"}};
    namespace sc = api::rec::story_command;
    api::Record<sc::Size> command;
    for (std::uint32_t action : {1u, 2u, 3u, 5u}) {
        command.set<std::uint32_t>(sc::Action, action);
        // Story 1 exists, so each refusal in this loop comes from the action and not from the
        // index.
        command.set<std::int16_t>(sc::Index, 1);
        EXPECT_EQ(as_command([&] { return fake::dispatch(api::EnvironmentCall, api::code::CSTO, command.data()); }),
                  api::err::BadParameter)
            << action;
    }
    command.set<std::uint32_t>(sc::Action, sc::SetLevel);
    // The action is served now, but no story has the index 4, so the error changes from
    // BadParameter to BadIndex.
    command.set<std::int16_t>(sc::Index, 4);
    EXPECT_EQ(as_command([&] { return fake::dispatch(api::EnvironmentCall, api::code::CSTO, command.data()); }),
              api::err::BadIndex);
    command.set<std::int16_t>(sc::Index, 0);
    // The story above lies at 2.7, so raising the ground floor to 3.0 would put the two out of
    // order.
    command.set<double>(sc::Level, 3.0);
    EXPECT_EQ(as_command([&] { return fake::dispatch(api::EnvironmentCall, api::code::CSTO, command.data()); }),
              api::err::BadParameter)
        << "the ground floor cannot rise above the first";
    // The refused command must leave the level at its old value.
    EXPECT_EQ(host.model().stories[0].level, 0.0);
}

}  // namespace
