// The parameter memo: lookup by name, typed access and its exceptions, host lists in and
// out, copying by name.
#include <gtest/gtest.h>

#include "core/exceptions.h"
#include "library/parameter_memo.h"
#include "tests/library/list_memo.h"
#include "tests/library/parameter_records.h"

namespace library_test {
namespace {

// Gives each test a memo and the owner of the host handles it reads. load() only sets the source;
// the tests then put their questions to the memo without a separate read.
class Memo : public ::testing::Test {
protected:
    void load(const std::vector<parameter_record>& records) { memo.source = h.list(records); }
    // Declared before the memo so that it is destroyed after it: the handles are still there while
    // the memo goes.
    handles h;
    list_memo memo;
};

// "Width" and "width" are the same name to the lookup, so "WIDTH" answers 1, the value of the
// earlier record, not 2. Both still count as parameters.
TEST_F(Memo, NamesMatchWithoutCaseAndTheFirstOfEqualNamesWins) {
    load({real_record(2, "zzyzx", 2.4), real_record(4, "Width", 1), real_record(4, "width", 2)});
    ASSERT_NE(memo.find_parameter("ZZYZX"), nullptr);
    EXPECT_EQ(memo.find_parameter("ZZYZX")->name(), "zzyzx");
    EXPECT_EQ(memo.get_real("WIDTH"), 1.0);
    EXPECT_EQ(memo.find_parameter("width "), nullptr) << "no trimming";
    EXPECT_EQ(memo.count(), 3);
}

struct access_case {
    const char* what;
    std::uint32_t stored_type;
    // Each accessor is wrapped to answer a double, so one table can hold reads of different types.
    double (*read)(list_memo&);
    const char* type_word;  // the word of the exception, or null when the read is accepted
};

class TypedAccess : public ::testing::TestWithParam<access_case> {};

// The stored value is 3.0 in each case. An accepted read must give it back; a refused one must
// throw, and the full message is compared, so the part name, parameter name and type word all
// matter.
TEST_P(TypedAccess, AcceptsTheClassAndItsSubclassesAndNamesTheExpectedTypeOtherwise) {
    const access_case& c = GetParam();
    handles h;
    list_memo memo;
    memo.source = h.list({real_record(c.stored_type, "value", 3.0)});
    if (!c.type_word) {
        EXPECT_EQ(c.read(memo), 3.0);
        return;
    }
    try {
        c.read(memo);
        FAIL() << "no exception";
    } catch (const Archi_except_param& e) {
        EXPECT_EQ(e.details(), "Attempt to access missing parameter in library part 'Tarnwick Wall Frame'.\n"
                               "The missing parameter is 'value', of type " +
                                   std::string(c.type_word) + ".");
    }
}

// Acceptance runs one way: a pen (11) can be read as an integer, but an integer (1) not as a pen,
// and likewise a length (2) as a real but a real (4) not as a length. The boolean readers turn
// true into 3.0 to meet the value the test expects.
const access_case access_cases[] = {
    {"integer_reads_pen", 11, [](list_memo& m) { return m.get_integer("value"); }, nullptr},
    {"integer_reads_material", 9, [](list_memo& m) { return m.get_integer("value"); }, nullptr},
    {"pen_refuses_integer", 1, [](list_memo& m) { return double(m.get_pen("value")); }, "pen"},
    {"line_type_reads_line_type", 8, [](list_memo& m) { return double(m.get_line_type("value")); }, nullptr},
    {"real_reads_length", 2, [](list_memo& m) { return m.get_real("value"); }, nullptr},
    {"real_reads_intensity", 7, [](list_memo& m) { return m.get_real("value"); }, nullptr},
    {"length_refuses_real", 4, [](list_memo& m) { return m.get_length("value"); }, "length"},
    {"angle_refuses_length", 2, [](list_memo& m) { return m.get_angle("value"); }, "angle"},
    {"boolean_reads_switch", 5, [](list_memo& m) { return m.get_boolean("value") ? 3.0 : 0.0; }, nullptr},
    {"boolean_refuses_integer", 1, [](list_memo& m) { return m.get_boolean("value") ? 3.0 : 0.0; }, "boolean"},
    {"string_refuses_real", 4, [](list_memo& m) { return double(m.get_string("value").size()); }, "string"},
    {"integer_refuses_real", 4, [](list_memo& m) { return m.get_integer("value"); }, "integer"},
};
INSTANTIATE_TEST_SUITE_P(Memo, TypedAccess, ::testing::ValuesIn(access_cases),
                         [](const auto& info) { return std::string(info.param.what); });

// The message keeps the spelling of the caller. Writes and resets of a missing name throw as reads
// do, and leave the change count at zero.
TEST_F(Memo, MissingParameterThrowsWithTheNameAsGiven) {
    load({real_record(4, "height", 1)});
    try {
        memo.get_string("Missing_Name");
        FAIL() << "no exception";
    } catch (const Archi_except_param& e) {
        EXPECT_NE(e.details().find("'Missing_Name', of type string"), std::string::npos) << e.details();
        EXPECT_NE(e.details().find("'Tarnwick Wall Frame'"), std::string::npos) << e.details();
    }
    EXPECT_THROW(memo.set_real("Missing_Name", 1.0), Archi_except_param);
    EXPECT_THROW(memo.reset_values("Missing_Name"), Archi_except_param);
    EXPECT_EQ(memo.changes, 0);
}

// "sizes" has rows 0 and 1 and the single column 0. Column -1 of row 1 must be refused by itself:
// as a flat position, 1 * 1 - 1 is 0, it would reach the first value, 1.
TEST_F(Memo, ReadsOutsideAnArrayAnswerEmptyValuesWithoutThrowing) {
    load({real_record(13, "flag", 1), h.array(4, "sizes", 2, 1, {1, 2})});
    EXPECT_TRUE(memo.get_boolean("flag"));
    EXPECT_FALSE(memo.get_boolean("flag", 3, 0));
    EXPECT_EQ(memo.get_real("sizes", 1, 0), 2.0);
    EXPECT_EQ(memo.get_real("sizes", 2, 0), 0.0);
    EXPECT_EQ(memo.get_real("sizes", 1, -1), 0.0);
}

// Truncation is toward zero: 3.9 becomes 3, and -1.5 becomes -1, where rounding down would give
// -2.
TEST_F(Memo, PenAndLineTypeValuesAreTruncated) {
    load({real_record(11, "pen", 1), real_record(8, "line", 1)});
    EXPECT_TRUE(memo.set_pen("pen", 3.9));
    EXPECT_TRUE(memo.set_line_type("line", -1.5));
    EXPECT_EQ(memo.get_pen("pen"), 3);
    EXPECT_EQ(memo.get_line_type("line"), -1);
    EXPECT_EQ(memo.changes, 2);
}

// Row 1, column -1 of this 2 x 2 array would be flat position 1 * 2 - 1 = 1, the cell (0, 1), so
// that cell is read back to show it still holds 2. Growing to reach (3, 1) gives four rows, leaves
// the two columns, keeps the old cells in place and counts as one change.
TEST_F(Memo, AWriteOutsideAnArrayIsRefusedUnlessItAsksToGrow) {
    load({h.array(1, "rows", 2, 2, {1, 2, 3, 4})});
    EXPECT_FALSE(memo.set_integer("rows", 9, 3, 1));
    EXPECT_FALSE(memo.set_integer("rows", 9, 1, -1)) << "a negative column is no cell of the previous row";
    EXPECT_EQ(memo.get_integer("rows", 0, 1), 2.0);
    EXPECT_EQ(memo.changes, 0);
    EXPECT_TRUE(memo.set_integer("rows", 9, 3, 1, true));
    EXPECT_EQ(memo.changes, 1);
    EXPECT_EQ(memo.first_dimension("rows"), 4);
    EXPECT_EQ(memo.second_dimension("rows"), 2);
    EXPECT_EQ(memo.get_integer("rows", 3, 1), 9.0);
    EXPECT_EQ(memo.get_integer("rows", 1, 1), 4.0);
}

// Asking after the size of a missing name answers 0 and resizing it answers false; neither throws,
// unlike typed access. A single value counts as 1 x 1.
TEST_F(Memo, DimensionsOfMissingAndSingleParameters) {
    load({real_record(4, "one", 1), h.array(4, "grid", 3, 2, {1, 2, 3, 4, 5, 6})});
    EXPECT_EQ(memo.first_dimension("none"), 0);
    EXPECT_EQ(memo.second_dimension("none"), 0);
    EXPECT_FALSE(memo.set_dimensions("none", 2, 2));
    EXPECT_EQ(memo.first_dimension("one"), 1);
    EXPECT_EQ(memo.second_dimension("one"), 1);
    // Values keep their row and column when the size changes: cell (1, 0) held 3 in the 3 x 2 grid
    // and still does at 2 x 3. Moving them in flat order would put 4 there.
    EXPECT_TRUE(memo.set_dimensions("GRID", 2, 3));
    EXPECT_EQ(memo.get_real("grid", 1, 0), 3.0);
    EXPECT_EQ(memo.changes, 1);
    EXPECT_TRUE(memo.reset_values("grid"));
    EXPECT_EQ(memo.get_real("grid", 1, 0), 0.0);
}

// The unknown record comes last, so two good ones precede it; they must be dropped too, and
// "first" is then missing like any other absent name.
TEST_F(Memo, AnUnknownTypeFailsTheWholeRead) {
    parameter_record unknown = real_record(4, "third", 1);
    unknown.set<std::uint32_t>(pr::Type, 99);
    load({real_record(4, "first", 1), real_record(4, "second", 2), unknown});
    EXPECT_EQ(memo.count(), 0);
    EXPECT_FALSE(memo.is_loaded());
    EXPECT_FALSE(memo.has_parameters());
    EXPECT_THROW(memo.get_real("first"), Archi_except_param);
}

TEST_F(Memo, ACountTheHandleCannotHoldIsRefused) {
    GSHandle list = h.list({real_record(4, "a", 1), real_record(4, "b", 2), real_record(4, "c", 3)});
    // The third record's bytes stay where they were: a read that trusts the count finds it.
    GSHandle shrunk = BMReallocHandle(list, 2 * pr::Size, 0, 0);
    ASSERT_NE(shrunk, nullptr);
    // The reallocated handle takes the place of the old one in the owner, so that the current
    // handle is the one freed.
    h.owned.back() = shrunk;
    host_memo host;
    host.set<GSHandle>(api::rec::memo::Params, shrunk);
    EXPECT_FALSE(memo.read_memo(host, 3));
    EXPECT_FALSE(memo.has_parameters());
    // A count of 0 leaves the number to the handle: its two record sizes give two parameters,
    // while the count of 3 above was refused.
    EXPECT_TRUE(memo.read_memo(host, 0));
    memo.set_loaded(true);
    EXPECT_EQ(memo.count(), 2);
}

// A 2 x 2 array needs four numbers and the handle holds three. The whole list fails, including the
// sound record before it.
TEST_F(Memo, AnArrayWithAShortHandleFailsTheRead) {
    load({real_record(4, "first", 1), h.array(4, "short", 2, 2, {1, 2, 3})});
    EXPECT_EQ(memo.count(), 0);
    EXPECT_FALSE(memo.is_loaded());
}

TEST_F(Memo, WrittenListReadsBackEqual) {
    // Built by hand because the array helper stores numbers only; the texts go one after another,
    // each with its terminator.
    parameter_record names = record_of(12, "names", pr::Array, 2, 1);
    names.set<GSHandle>(pr::Value, h.texts({u"left", u"right"}));
    load({real_record(2, "zzyzx", 2.4), h.array(1, "rows", 2, 2, {1, 2, 3, 4}), names, record_of(14, "line")});
    // Grows the array to three rows before writing, so the written list must carry the new size
    // and value and not those first read.
    ASSERT_TRUE(memo.set_integer("rows", 8, 2, 0, true));
    host_memo host;
    ASSERT_TRUE(memo.write_memo(host));
    list_memo back;
    back.source = host.get<GSHandle>(api::rec::memo::Params);
    EXPECT_TRUE(back.equals(memo));
    EXPECT_EQ(back.get_integer("rows", 2, 0), 8.0);
    EXPECT_EQ(back.get_string("names", 1, 0), u"right");
    // The list with the value handles of its arrays goes together.
    for (std::int32_t k = 0; k < back.count(); ++k)
        if (back.parameter_at(k)->is_array()) h.keep(api::get<GSHandle>(*back.source + k * pr::Size, pr::Value));
    h.keep(back.source);
}

// A namesake is taken only when the class agrees: "height" takes the value 5 and also the spelling
// "Height", while "width" stays 2 because the source holds a length. Names found only in the
// source are not added, and the copying leaves the change count at zero.
TEST_F(Memo, CopyByNameTakesEachNamesakeOfTheSameClass) {
    load({real_record(2, "height", 1), real_record(4, "width", 2), real_record(13, "flag", 0)});
    list_memo source;
    source.source = h.list({real_record(2, "Height", 5), real_record(2, "width", 6), real_record(4, "extra", 7)});
    memo.copy_values_from(source, false);
    EXPECT_EQ(memo.get_length("HEIGHT"), 5.0);
    EXPECT_EQ(memo.find_parameter("height")->name(), "Height");
    EXPECT_EQ(memo.get_real("width"), 2.0) << "a length is not a real";
    EXPECT_FALSE(memo.get_boolean("flag"));
    EXPECT_EQ(memo.find_parameter("extra"), nullptr);
    EXPECT_EQ(memo.changes, 0);
}

TEST_F(Memo, LookupFollowsARenameMadeThroughAParameter) {
    load({real_record(4, "first", 1), real_record(4, "second", 2)});
    // Looks a name up before the rename, so the lookups that follow cannot pass merely because
    // names were first gathered afterwards.
    EXPECT_EQ(memo.get_real("second"), 2.0);
    // The record is a temporary that ends with this statement, so the parameter has to hold what
    // it needs from it by itself.
    Archi_real_parameter other(real_record(4, "renamed", 3).data());
    memo.find_parameter("first")->assign(other, false);
    EXPECT_EQ(memo.find_parameter("first"), nullptr);
    EXPECT_EQ(memo.get_real("RENAMED"), 3.0);
}

// "first" stands at position 0 in one list and 1 in the other. With positions mixed up, the
// reordered memo would answer 5 instead of 6, and the first memo 2 instead of 1.
TEST_F(Memo, MemosThatShareAnIndexEachFindTheirOwnNames) {
    load({real_record(4, "first", 1), real_record(4, "second", 2)});
    ASSERT_EQ(memo.get_real("second"), 2.0);
    list_memo copy(memo);
    // The same names in another order, read after: each memo answers its own positions.
    list_memo reordered;
    reordered.source = h.list({real_record(4, "second", 5), real_record(4, "first", 6)});
    EXPECT_EQ(reordered.get_real("FIRST"), 6.0);
    EXPECT_EQ(memo.get_real("first"), 1.0);

    Archi_real_parameter other(real_record(4, "renamed", 3).data());
    copy.find_parameter("first")->assign(other, false);
    EXPECT_EQ(copy.find_parameter("first"), nullptr);
    EXPECT_EQ(copy.get_real("renamed"), 3.0);
    EXPECT_EQ(memo.get_real("first"), 1.0) << "a rename in a copy leaves the original's names";
    EXPECT_EQ(memo.find_parameter("renamed"), nullptr);

    // A list read anew with other names is looked up by those.
    memo.source = h.list({real_record(4, "third", 7)});
    // The memo already holds a list, so the new source is read by an explicit reload.
    ASSERT_TRUE(memo.reload_memo());
    EXPECT_EQ(memo.find_parameter("first"), nullptr);
    EXPECT_EQ(memo.get_real("third"), 7.0);
}

TEST_F(Memo, CopiesHoldClonesAndAssignmentReplacesTheList) {
    load({real_record(4, "a", 1)});
    // Makes sure the list is held before the assignment, so there are parameters to copy.
    ASSERT_EQ(memo.count(), 1);
    list_memo copy;
    copy = memo;
    ASSERT_TRUE(copy.has_parameters());
    copy.set_loaded(true);
    ASSERT_TRUE(copy.set_real("a", 9));
    EXPECT_EQ(memo.get_real("a"), 1.0);
    EXPECT_FALSE(copy.equals(memo));
    // The map has one creator for each parameter type it knows; adding or removing a type means
    // changing this number.
    EXPECT_EQ(Archi_parameter_memo::creator_map().size(), 15u);
}

}  // namespace
}  // namespace library_test
