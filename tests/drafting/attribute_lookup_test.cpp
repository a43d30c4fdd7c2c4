// The project attributes that drafting fields name: the fill field's fill or (negated)
// composite on hatches and cut planes, a line's line type, and a label's text font by
// name; and a symbol label's parameters, read from its part, written, and read back as
// the part's script leaves them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "attributes/spec_cache.h"
#include "core/application.h"
#include "core/project.h"
#include "drafting/cut_plane.h"
#include "drafting/hatch.h"
#include "drafting/label.h"
#include "drafting/lines.h"
#include "host/parts/part_scripts.h"
#include "tests/part_script_guard.h"
#include "tests/drafting/drafting_fixture.h"

namespace {

using namespace drafting_test;
namespace lb = api::rec::drafting::label;

// The project these tests look things up in. Fill 3 and composite 3 share an index on purpose, so
// the sign of the fill field alone decides between "Brick" and "Stud Wall". Fill 9, line type 5
// and font 7 are absent and serve as the failing lookups. The order of the part's parameters
// matters too: a test below reaches memberLength by its position, 1.
inline const char* attributed_plan = R"({
  "stavework_project": 1,
  "stories": [{"index": 0, "level": 0.0, "name": "Ground Floor"}],
  "layers": [{"index": 1, "name": "ArchiCAD Layer"}],
  "line_types": [{"index": 1, "name": "Solid Line"}, {"index": 2, "name": "Dashed"}],
  "fills": [{"index": 1, "name": "Solid"}, {"index": 3, "name": "Brick"}],
  "composites": [{"index": 3, "name": "Stud Wall", "skins": [{"thickness": 0.09, "core": true}]}],
  "fonts": [{"index": 1, "name": "Arial Western"}, {"index": 2, "name": "Courier Western"}],
  "library": [{"name": "Member Label", "script": "Member Label", "parameters": [
      {"name": "memberName", "type": "string", "default": "none"},
      {"name": "memberLength", "type": "length", "default": 1.0},
      {"name": "labelWidth", "type": "length", "default": 0.0},
      {"name": "cutLengths", "type": "length", "dim1": 3, "dim2": 1, "default": [0.1, 0.2, 0.3]}]}],
  "databases": [{"type": 1, "index": 0, "number": 1, "name": "Floor Plan"}],
  "database": {"type": 1, "index": 0},
  "window": {"type": 1, "index": 0}
})";

class Attribute_lookup : public Drafting_host {
protected:
    // The base set-up has to come first; the project is then opened on the host it prepared.
    void SetUp() override {
        Drafting_host::SetUp();
        open(attributed_plan);
    }
};

// What a fill field names, on every wrapper that has one: a wrapper whose fill field holds
// the given value.
struct fill_case {
    const char* name;
    // Returns a new wrapper on each call, owned by the caller, so one case cannot pass its state
    // to the next.
    std::unique_ptr<Archi_element> (*make)(std::int16_t fill_field);
};

// The setters take positive indices, and the hatch does the negating: for -3 this calls
// set_composite with 3, and the test then expects the field to read -3.
std::unique_ptr<Archi_element> a_hatch(std::int16_t v) {
    auto h = std::make_unique<Archi_hatch>(host_record{}, nullptr, nullptr);
    if (v < 0) h->set_composite(test_attribute(attribute_type::composite, std::int16_t(-v)));
    else h->set_fill(test_attribute(attribute_type::fill, v));
    return h;
}
// The cut plane has no fill setter: the field as the host would give it.
std::unique_ptr<Archi_element> a_cut_plane(std::int16_t v) {
    host_record r;
    r.set<std::int16_t>(cp::Fill, v);
    return std::make_unique<Archi_cut_plane>(r, nullptr, nullptr);
}

// Runs the same three values through both wrappers: 3 finds the fill "Brick", -3 the composite
// "Stud Wall", and 9 finds nothing. fill_index returns the signed field as it stands, whereas
// fill_attribute turns it into an attribute whose own index is positive.
TEST_F(Attribute_lookup, TheFillFieldNamesAFillOrWhenNegativeAComposite) {
    const fill_case cases[] = {{"hatch", &a_hatch}, {"cut plane", &a_cut_plane}};
    for (const fill_case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Archi_element> e = c.make(3);
        ASSERT_EQ(e->fill_index(0), 3);
        const Archi_attribute* fill = e->fill_attribute(0);
        ASSERT_NE(fill, nullptr);
        EXPECT_EQ(fill->type(), attribute_type::fill);
        EXPECT_EQ(fill->name(), "Brick");

        // Read as an unsigned number, -3 would name fill 65533, which no project has.
        e = c.make(-3);
        ASSERT_EQ(e->fill_index(0), -3);
        const Archi_attribute* composite = e->fill_attribute(0);
        ASSERT_NE(composite, nullptr);
        EXPECT_EQ(composite->type(), attribute_type::composite);
        EXPECT_EQ(composite->index(), 3);
        EXPECT_EQ(composite->name(), "Stud Wall");

        e = c.make(9);
        EXPECT_EQ(e->fill_attribute(0), nullptr) << "no fill 9 in the project";
    }
}

TEST_F(Attribute_lookup, TheHatchNamesItsFillAndTheCacheKeepsTheObject) {
    Archi_hatch h(host_record{}, nullptr, nullptr);
    // Unlike set_composite, set_fill_index takes the field's signed value directly, so -3 below
    // selects the composite and 0 names nothing.
    h.set_fill_index(1);
    EXPECT_EQ(h.fill_name(), "Solid");
    // Compares addresses, not contents: a second lookup must return the very object the first one
    // did.
    EXPECT_EQ(h.fill_attribute(0), h.fill_attribute(0)) << "one kept object per attribute";
    h.set_fill_index(-3);
    EXPECT_EQ(h.fill_name(), "Stud Wall");
    h.set_fill_index(0);
    EXPECT_EQ(h.fill_name(), "");
}

TEST_F(Attribute_lookup, ALineNamesItsLineType) {
    Archi_line line(host_record{}, nullptr, nullptr);
    line.set_line_type(test_attribute(attribute_type::line_type, 2));
    ASSERT_NE(line.line_type(), nullptr);
    EXPECT_EQ(line.line_type()->type(), attribute_type::line_type);
    EXPECT_EQ(line.line_type_name(), "Dashed");
    // The setter accepts an index the project does not have. The lookup is where it shows: a null
    // attribute and an empty name, not the earlier "Dashed".
    line.set_line_type(test_attribute(attribute_type::line_type, 5));
    EXPECT_EQ(line.line_type(), nullptr);
    EXPECT_EQ(line.line_type_name(), "");
}

// The two ways of setting a font treat unknown values differently. By name, the font is looked up
// first, so "Arial Western" becomes index 1 and "Wingdings" is refused with the index kept. By
// index, 7 is taken without a lookup and shows up as an empty font name.
TEST_F(Attribute_lookup, ALabelsTextFontGoesByName) {
    Archi_label label(host_record{}, nullptr, nullptr);
    label.set_font(std::int16_t(2));
    EXPECT_EQ(label.font_name(), "Courier Western");
    EXPECT_TRUE(label.set_font_by_name("Arial Western"));
    EXPECT_EQ(label.text_font_index(), 1);
    EXPECT_FALSE(label.set_font_by_name("Wingdings"));
    EXPECT_EQ(label.text_font_index(), 1) << "an unknown name changes nothing";
    label.set_font(std::int16_t(7));
    EXPECT_EQ(label.font_name(), "");
}

// ---- symbol labels ----

class Symbol_label : public Attribute_lookup {
protected:
    // A symbol label of library part 1, the project's "Member Label". create_default hands over a
    // raw pointer that the caller must own, hence the wrapping. The label is not placed and has no
    // parameters loaded yet, so tests that use them call load_memo first.
    std::unique_ptr<Archi_label> new_label() {
        return std::unique_ptr<Archi_label>(Archi_label::create_default(lb::Symbol, 1));
    }
};

// Creating the label does not read the part. has_parameters is false until load_memo, which then
// fills in the part's defaults, "none" and 1.0.
TEST_F(Symbol_label, ANewLabelOfAnotherPartReadsThatPartsDefaultsOnFirstUse) {
    auto label = new_label();
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->has_parameters());
    EXPECT_TRUE(label->load_memo());
    EXPECT_EQ(label->get_string("memberName"), u"none");
    EXPECT_DOUBLE_EQ(label->get_length("MEMBERLENGTH"), 1.0) << "names go without regard to case";
    Archi_label text(host_record{}, nullptr, nullptr);
    EXPECT_FALSE(text.read_default_parameters()) << "a text label has no part";
}

TEST_F(Symbol_label, SettingAParameterMarksTheLabelChanged) {
    as_command([&] {
        auto label = new_label();
        ASSERT_TRUE(label->load_memo());
        ASSERT_TRUE(label->replace(&plan()));
        // Placing leaves the label unchanged, so the mark checked below can come from set_length
        // alone.
        ASSERT_FALSE(label->is_changed());
        EXPECT_TRUE(label->set_length("memberLength", 2.4));
        EXPECT_TRUE(label->is_changed());
    });
}

TEST_F(Symbol_label, PlacingReadsBackWhatThePartsScriptMadeOfTheValues) {
    // Stands in for the part's own script while the guard lives, so it has to outlast the replace
    // and the store below. It sets labelWidth to twice memberLength, a value the test never writes
    // itself, so finding it in the label proves the read-back.
    const test_support::Part_script_guard script(u"Member Label", [](::host::ScriptRun& run) {
        double length = 0;
        // The length is found in a first pass of its own, so the result does not depend on the
        // order of the parameters.
        for (const ::host::Parameter& p : run.values)
            if (p.name == "memberLength") length = p.numbers.at(0);
        for (::host::Parameter& p : run.values)
            if (p.name == "labelWidth") p.numbers.at(0) = 2 * length;
    });
    as_command([&] {
        auto label = new_label();
        ASSERT_TRUE(label->load_memo());
        label->set_string("memberName", u"Stud 4");
        label->set_length("memberLength", 2.4);
        label->set_angle(0.0);
        ASSERT_TRUE(label->replace(&plan()));
        EXPECT_DOUBLE_EQ(label->get_length("labelWidth"), 4.8) << "the script's value, read back";

        // The project holds the values given and the script's result.
        auto read = from_plan(label->guid());
        auto* stored = Archi_label::as_label(read.get());
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->get_string("memberName"), u"Stud 4");
        EXPECT_DOUBLE_EQ(stored->get_length("memberLength"), 2.4);
        EXPECT_DOUBLE_EQ(stored->get_length("labelWidth"), 4.8);

        // A later store reads back again; the part's own defaults are untouched.
        label->set_leader(Archi_point(10, 5, 0), Archi_point(0.1, 0.1, 0), Archi_point(0.1, 0.1, 0));
        label->set_length("memberLength", 3.0);
        ASSERT_TRUE(label->store());
        EXPECT_DOUBLE_EQ(label->get_length("labelWidth"), 6.0);
        // This is a second wrapper with values of its own, so it needs a refresh to see the later
        // store: 2 * 3.0 = 6.0 in place of 4.8.
        ASSERT_TRUE(stored->refresh());
        EXPECT_DOUBLE_EQ(stored->get_length("labelWidth"), 6.0);
        // The leader's second point was given as an offset from its first: 10 + 0.1 = 10.1.
        EXPECT_DOUBLE_EQ(stored->leader_point(1).x(), 10.1);
        // Position 1 is memberLength in the library part. It still holds the default 1.0, although
        // the label was stored with 3.0.
        EXPECT_DOUBLE_EQ(model().part(1)->parameters.at(1).numbers.at(0), 1.0);
    });
}

// The label was made without a drawing and never placed, so store has nowhere to write: it returns
// false and the host gains no label.
TEST_F(Symbol_label, AStoreOfAnUnplacedLabelWithoutADrawingWritesNothing) {
    auto label = new_label();
    ASSERT_TRUE(label->load_memo());
    EXPECT_FALSE(label->store());
    EXPECT_EQ(count_of_type(16), 0u);
}

TEST_F(Symbol_label, ALabelOfItsOwnTextIsStoredWithOneWriteAndNoReadBack) {
    as_command([&] {
        auto label = std::make_unique<Archi_label>();
        label->set_text("P1");
        ASSERT_TRUE(label->replace(&plan())) << "a text label has no parameters to read back";
        label->set_text("P2");
        label->set_angle(0.0);
        ASSERT_TRUE(label->store());
        auto read = from_plan(label->guid());
        // A label without text would compare as an empty string and fail the check, rather than
        // throw.
        EXPECT_EQ(Archi_label::as_label(read.get())->text().value_or(""), "P2");
        EXPECT_FALSE(label->has_parameters());
    });
}

// Follows a label's values into the host's default and back out by two routes. create_default
// brings the pen with the record, and load_memo then finds the length of 2.0 instead of the part's
// 1.0. The second route asks for the defaults directly on a hand-made record.
TEST_F(Symbol_label, MadeTheDefaultALabelIsWhatTheNextLabelStartsFrom) {
    Archi_label text(host_record{}, nullptr, nullptr);
    EXPECT_FALSE(text.read_defaults_from_host()) << "the host's default label shows no part";
    auto label = new_label();
    ASSERT_TRUE(label->load_memo());
    label->set_length("memberLength", 2.0);
    label->set_pen(std::int16_t(5));
    ASSERT_TRUE(label->make_default(&plan()));
    std::unique_ptr<Archi_label> next(Archi_label::create_default(lb::Symbol, 1));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->record().get<std::int16_t>(lb::Pen3), 5);
    ASSERT_TRUE(next->load_memo());
    EXPECT_TRUE(next->has_parameters());
    EXPECT_DOUBLE_EQ(next->get_length("memberLength"), 2.0) << "the same part keeps the default's values";
    // Variation and library index are what make this a label of part 1. read_defaults_from_host
    // then fills in the parameters itself, without a load_memo.
    host_record symbol;
    symbol.set<std::uint32_t>(lb::Variation, lb::Symbol);
    symbol.set<std::int32_t>(lb::LibraryIndex, 1);
    Archi_label fresh(symbol, nullptr, nullptr);
    ASSERT_TRUE(fresh.read_defaults_from_host());
    EXPECT_DOUBLE_EQ(fresh.get_length("memberLength"), 2.0);
}

// The pen lives in the record and the length among the parameters, so the test changes one of
// each. Both are checked in the host or through a new wrapper, because the label itself would show
// the new values even if nothing had been written. The guid is asked for after the change, so the
// lookup uses the one the label has by then.
TEST_F(Symbol_label, AChangeInPlaceWritesTheRecordAndStoresOnceMore) {
    as_command([&] {
        auto label = new_label();
        ASSERT_TRUE(label->load_memo());
        ASSERT_TRUE(label->replace(&plan()));
        label->set_pen(std::int16_t(6));
        label->set_length("memberLength", 4.0);
        ASSERT_TRUE(label->change_in_place());
        EXPECT_EQ(in_host(label->guid())->field<std::int16_t>(lb::Pen3), 6);
        auto read = from_plan(label->guid());
        EXPECT_DOUBLE_EQ(Archi_label::as_label(read.get())->get_length("memberLength"), 4.0);
    });
}

TEST_F(Symbol_label, ArrayValuesOutliveTheMemoTheyWereWrittenWith) {
    as_command([&] {
        auto label = new_label();
        ASSERT_TRUE(label->load_memo());
        // The first subscript counts from zero, so this replaces the 0.2 in the middle; 0.1 and
        // 0.3 on either side must survive.
        ASSERT_TRUE(label->set_length("cutLengths", 2.5, 1, 0));
        ASSERT_TRUE(label->replace(&plan()));
        EXPECT_DOUBLE_EQ(label->get_length("cutLengths", 1, 0), 2.5) << "read back through the host";
        // The wrapper read in the first round is destroyed at its end. The second round shows that
        // this did not take the host's array values with it.
        for (int round = 0; round < 2; ++round) {
            auto read = from_plan(label->guid());
            auto* stored = Archi_label::as_label(read.get());
            ASSERT_NE(stored, nullptr);
            EXPECT_DOUBLE_EQ(stored->get_length("cutLengths", 0, 0), 0.1) << round;
            EXPECT_DOUBLE_EQ(stored->get_length("cutLengths", 1, 0), 2.5) << round;
            EXPECT_DOUBLE_EQ(stored->get_length("cutLengths", 2, 0), 0.3) << round;
        }
    });
}

}  // namespace
