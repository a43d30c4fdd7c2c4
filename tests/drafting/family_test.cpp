// Rules every drafting wrapper keeps, over a table of types: the record fields its pens and
// line type live in (a uses operation finds a value in any of them, a set operation writes
// all of them and nothing else, and a type without such fields is left unchanged), and a
// record placed in the host, changed through a second wrapper and read back by a refresh.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/drafting/drafting_fixture.h"

namespace {

using namespace drafting_test;

// Runs two tests over a table of element types. The first presets or sets pens and line types
// through a wrapper and checks the raw fields in the host. The second places an element, changes
// it through another wrapper made from its guid, and reads it back. Both build their elements with
// the factory registered for the row's type, so the wrapper is handled only through its base
// class.
struct type_case {
    const char* name;
    std::uint32_t type;
    // Offsets of 16-bit fields in the record, here and in line_types.
    std::vector<std::size_t> pens;
    std::vector<std::size_t> line_types;
    bool recreated_by_store;  // a store deletes the element and creates it anew
};

// An offset has a meaning only together with its type: 106 is a pen of the hatch but the line type
// of the line. The polyline's empty lists make the first test check that its setters do nothing.
const type_case kTypes[] = {
    {"hatch", 18, {104, 106, 108, 144}, {112}, false},
    {"line", 19, {104, 118}, {106}, false},
    {"polyline", 20, {}, {}, false},
    {"arc", 21, {104, 118}, {106}, true},
    {"circle", 22, {104}, {106}, true},
    {"spline", 23, {104, 118}, {106}, false},
    {"placed_drawing", 30, {694}, {692}, false},
    {"detail", 32, {104}, {106}, false},
    {"worksheet", 35, {104}, {106}, false},
};

class Family : public Drafting_host, public ::testing::WithParamInterface<type_case> {
protected:
    // The record is taken by value, so the caller's preset fields stay and only the type and
    // ratios are written over them. If no factory is registered, the expectation fails and the
    // result is null.
    std::unique_ptr<Archi_element> made(host_record r) {
        r.set(api::rec::header::Type, GetParam().type);
        r.set(api::rec::drafting::arc::Ratio, 1.0);
        r.set(api::rec::drafting::circle::Ratio, 1.0);
        const element_factory make = factory_of(GetParam().type);
        EXPECT_NE(make, nullptr);
        return std::unique_ptr<Archi_element>(make ? make(r, &plan(), nullptr) : nullptr);
    }
    // Any kind other than pen is treated as a line type, here and in set.
    static bool uses(const Archi_element& e, std::uint32_t kind, std::int16_t value) {
        const test_attribute a(kind, value);
        return kind == attribute_type::pen ? e.uses_pen(a) : e.uses_line_type(a);
    }
    static void set(Archi_element& e, std::uint32_t kind, std::int16_t value) {
        const test_attribute a(kind, value);
        if (kind == attribute_type::pen) e.set_pen(a);
        else e.set_line_type(a);
    }
};

TEST_P(Family, PenAndLineTypeFieldsAreFoundInAnyAndSetInAll) {
    const type_case& c = GetParam();
    const std::pair<std::uint32_t, const std::vector<std::size_t>*> kinds[] = {{attribute_type::pen, &c.pens},
                                                                               {attribute_type::line_type, &c.line_types}};
    for (const auto& [kind, fields] : kinds) {
        SCOPED_TRACE(kind == attribute_type::pen ? "pens" : "line types");
        // One field at a time holds 5. For the hatch's pens that makes four elements, with 5 at
        // 104, 106, 108 and 144 in turn, so a lookup that skips one of them fails with that offset
        // in the message.
        for (std::size_t at : *fields) {
            host_record r;
            r.set<std::int16_t>(at, 5);
            auto e = made(r);
            EXPECT_TRUE(uses(*e, kind, 5)) << "field " << at;
            EXPECT_FALSE(uses(*e, kind, 6)) << "field " << at;
        }
        auto e = made(host_record{});
        set(*e, kind, 7);
        EXPECT_EQ(e->is_changed(), !fields->empty()) << "a type without such fields is left unchanged";
        EXPECT_EQ(uses(*e, kind, 7), !fields->empty());
        // The element is sent to the host and its fields are read there by offset, so the check
        // does not lean on the wrapper's own getters.
        ASSERT_TRUE(e->replace(&plan()));
        const ::host::Element* in = in_host(e->guid());
        ASSERT_NE(in, nullptr);
        for (std::size_t at : *fields) EXPECT_EQ(in->field<std::int16_t>(at), 7) << "field " << at;
        // The fields of the other kind must still be zero, which catches a pen setter that spills
        // into a line type or the reverse.
        for (const auto& [other_kind, other_fields] : kinds) {
            if (other_kind == kind) continue;
            for (std::size_t at : *other_fields) EXPECT_EQ(in->field<std::int16_t>(at), 0) << "other field " << at;
        }
    }
}

TEST_P(Family, ARecordChangedThroughAnotherWrapperComesBackWithARefresh) {
    const type_case& c = GetParam();
    auto e = made(host_record{});
    ASSERT_TRUE(e->replace(&plan()));
    ASSERT_EQ(count_of_type(std::int32_t(c.type)), 1u);
    auto other = from_plan(e->guid());
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->type_id(), c.type);
    EXPECT_FALSE(other->is_changed());
    other->set_layer_index(2);
    if (!c.pens.empty()) set(*other, attribute_type::pen, 9);
    ASSERT_TRUE(other->store());
    EXPECT_FALSE(other->is_changed());
    EXPECT_EQ(count_of_type(std::int32_t(c.type)), 1u);

    // Where a store recreates the element, as for the arc, the first wrapper's guid no longer
    // leads anywhere, and only the wrapper that stored can refresh. Otherwise the first wrapper
    // reads, which shows that the change really passed through the host.
    Archi_element& reader = c.recreated_by_store ? *other : *e;
    if (c.recreated_by_store) {
        EXPECT_FALSE(e->refresh()) << "the first element is gone";
    }
    ASSERT_TRUE(reader.refresh());
    EXPECT_EQ(reader.layer(), 2);
    if (!c.pens.empty()) {
        EXPECT_TRUE(uses(reader, attribute_type::pen, 9));
    }

    ASSERT_TRUE(reader.remove());
    EXPECT_EQ(count_of_type(std::int32_t(c.type)), 0u);
    EXPECT_FALSE(reader.refresh()) << "an element no longer in the project";
}

// The test framework needs unique suffixes made of letters, digits and underscores, so the names
// in the table must keep to that.
std::string type_name(const ::testing::TestParamInfo<type_case>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(DraftingTypes, Family, ::testing::ValuesIn(kTypes), type_name);

}  // namespace
