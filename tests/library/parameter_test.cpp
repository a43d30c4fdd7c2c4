// Parameter values: addressing, growing, resizing with rows and columns kept, unpacking
// and packing the host record, assignment and comparison.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/library/parameter_records.h"

namespace library_test {
namespace {

// An integer array of rows x columns holding 1, 2, 3, ... in row order.
std::unique_ptr<Archi_int_parameter> counted(handles& h, std::int32_t rows, std::int32_t columns) {
    // The elements go to h.array as doubles even for an integer array, because the host record
    // carries every number in that form.
    std::vector<double> values;
    for (std::int32_t k = 0; k < rows * columns; ++k) values.push_back(k + 1);
    return std::make_unique<Archi_int_parameter>(h.array(1, "grid", rows, columns, values).data());
}

// Element (i, j) of what `counted` made, or 0 outside it: where every value must stand
// after a resize or a growing set.
std::int32_t counted_at(std::int32_t rows, std::int32_t columns, std::int32_t i, std::int32_t j) {
    // Position in row order plus one: in a 2 x 3 array element (1, 2) is 1 * 3 + 2 + 1 = 6. The
    // stride is the old column count, so callers pass the size from before the change. Only the
    // upper ends are checked; i and j must not be negative.
    return i < rows && j < columns ? i * columns + j + 1 : 0;
}

// One call of set and what must come of it. `stored` is the expected result of set and also of a
// later get at the same place.
struct address_case {
    const char* what;
    bool array;  // a 2 x 3 array, or a single value
    std::int32_t i, j;
    // Permission to enlarge an array, not a promise: a single value and a negative index are
    // refused even when it is true.
    bool grow;
    bool stored;
    std::int32_t rows, columns;  // the size afterwards
};

class Addressing : public ::testing::TestWithParam<address_case> {};

// Sets 77 once, then checks the answer, the size and every element. No old value can be mistaken
// for 77, since a 2 x 3 array holds 1 to 6.
TEST_P(Addressing, StoresOnlyWhereTheSizeAllowsAndKeepsEveryOldValueInPlace) {
    const address_case& c = GetParam();
    handles h;
    // The single value is 1, which is also what counted_at gives for (0, 0) in a 1 x 1 size, so
    // both kinds share one expectation below.
    std::unique_ptr<Archi_int_parameter> p =
        c.array ? counted(h, 2, 3) : std::make_unique<Archi_int_parameter>(real_record(1, "one", 1).data());
    EXPECT_EQ(p->set(77, c.i, c.j, c.grow), c.stored);
    EXPECT_EQ(p->first_dimension(), c.rows);
    EXPECT_EQ(p->second_dimension(), c.columns);
    ASSERT_EQ(p->values().size(), std::size_t(c.rows * c.columns));
    // The old size goes to counted_at, which keeps the old stride. After growing to 2 x 5, element
    // (1, 0) must still be 1 * 3 + 0 + 1 = 4, and the new element (0, 3) must be 0.
    const std::int32_t old_rows = c.array ? 2 : 1, old_columns = c.array ? 3 : 1;
    for (std::int32_t i = 0; i < c.rows; ++i)
        for (std::int32_t j = 0; j < c.columns; ++j) {
            // No expected value is -1, so a get that returned true without writing would be
            // noticed.
            std::int32_t v = -1;
            ASSERT_TRUE(p->get(v, i, j));
            // After a refused set there is no target, and every element must hold its old value.
            const bool target = c.stored && i == c.i && j == c.j;
            EXPECT_EQ(v, target ? 77 : counted_at(old_rows, old_columns, i, j)) << "at " << i << ", " << j;
        }
    // Once set has stored, the address exists, so get succeeds in exactly the same cases. A
    // refused get must leave the caller's variable alone.
    std::int32_t untouched = 5;
    EXPECT_EQ(p->get(untouched, c.i, c.j), c.stored);
    if (!c.stored) {
        EXPECT_EQ(untouched, 5);
    }
}

// Growing takes the larger of the old size and index + 1 in each direction: (4, 3) on 2 x 3 gives
// 5 x 4. The address (1, -1) has flat position 1 * 3 - 1 = 2, which lies inside the array, so only
// a check of the column itself refuses it. The same goes for (0, 3), whose flat position is that
// of (1, 0).
const address_case address_cases[] = {
    {"single_at_origin", false, 0, 0, false, true, 1, 1},
    {"single_never_grows", false, 1, 0, true, false, 1, 1},
    {"single_second_column", false, 0, 1, true, false, 1, 1},
    {"array_last_element", true, 1, 2, false, true, 2, 3},
    {"array_row_past_end", true, 2, 0, false, false, 2, 3},
    {"array_column_past_end", true, 0, 3, false, false, 2, 3},
    {"negative_column_not_previous_row", true, 1, -1, false, false, 2, 3},
    {"negative_row", true, -1, 2, true, false, 2, 3},
    {"grow_rows", true, 5, 0, true, true, 6, 3},
    {"no_grow_rows", true, 5, 0, false, false, 2, 3},
    {"grow_columns", true, 1, 4, true, true, 2, 5},
    {"grow_both", true, 4, 3, true, true, 5, 4},
};
// The label becomes part of the test's name, so it must be unique in the table and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Parameter, Addressing, ::testing::ValuesIn(address_cases),
                         [](const auto& info) { return std::string(info.param.what); });

struct resize_case {
    std::int32_t rows, columns, new_rows, new_columns;
};

class Resizing : public ::testing::TestWithParam<resize_case> {};

// Works on set_dimensions directly and reads the flat values, so the new stride is tested too and
// not just what get makes of it.
TEST_P(Resizing, EveryValueKeepsItsRowAndColumn) {
    const resize_case& c = GetParam();
    handles h;
    auto p = counted(h, c.rows, c.columns);
    p->set_dimensions(c.new_rows, c.new_columns);
    EXPECT_EQ(p->first_dimension(), c.new_rows);
    EXPECT_EQ(p->second_dimension(), c.new_columns);
    // Must stop the test on a mismatch, because the loop below indexes the vector without a bounds
    // check.
    ASSERT_EQ(p->values().size(), std::size_t(c.new_rows * c.new_columns));
    for (std::int32_t i = 0; i < c.new_rows; ++i)
        for (std::int32_t j = 0; j < c.new_columns; ++j)
            EXPECT_EQ(p->values()[std::size_t(i * c.new_columns + j)], counted_at(c.rows, c.columns, i, j))
                << "at " << i << ", " << j;
}

// Going from 3 x 3 to 3 x 2 puts (1, 0) at flat position 2, where 4 must stand; merely cutting the
// vector short would leave 3 there. The cases that start with no elements expect zeros throughout.
const resize_case resize_cases[] = {
    {3, 3, 3, 2}, {3, 2, 1, 2}, {2, 2, 4, 2}, {0, 0, 2, 3}, {2, 2, 3, 3},
    {3, 2, 2, 1}, {2, 3, 2, 2}, {2, 3, 1, 3}, {4, 1, 6, 1}, {2, 0, 2, 2},
};
// Gives names such as 3x3_to_3x2. Two equal rows in the table would clash, as test names must
// differ.
INSTANTIATE_TEST_SUITE_P(Parameter, Resizing, ::testing::ValuesIn(resize_cases), [](const auto& info) {
    const resize_case& c = info.param;
    return std::to_string(c.rows) + "x" + std::to_string(c.columns) + "_to_" + std::to_string(c.new_rows) + "x" +
           std::to_string(c.new_columns);
});

// A single value is not an array with one element: set_dimensions leaves both its size and its
// value as they were.
TEST(Parameter, SingleValueIgnoresResizing) {
    Archi_real_parameter p(real_record(4, "r", 2.5).data());
    p.set_dimensions(3, 3);
    EXPECT_EQ(p.first_dimension(), 1);
    EXPECT_EQ(p.values(), std::vector<double>{2.5});
}

TEST(Parameter, UnpacksStoredDoublesByClass) {
    // In C++ converting NaN to an integer type is undefined, so the expected 0 needs a case of its
    // own in the class. As a boolean NaN is true, because it differs from zero, and so is 0.5,
    // although its integer is 0.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct {
        double stored;
        std::int32_t integer;
        bool boolean;
    } cases[] = {{2.9, 2, true}, {-2.9, -2, true}, {0.5, 0, true}, {0.0, 0, false}, {nan, 0, true}};
    for (const auto& c : cases) {
        Archi_int_parameter i(real_record(1, "i", c.stored).data());
        Archi_bool_parameter b(real_record(13, "b", c.stored).data());
        EXPECT_EQ(i.values().at(0), c.integer) << c.stored;
        EXPECT_EQ(b.values().at(0), c.boolean) << c.stored;
    }
}

// The set takes all 300 units and reports success; the text is looked at only after a trip through
// the record, which carries 255.
TEST(Parameter, SingleTextIsPackedToItsFirst255Units) {
    Archi_string_parameter p(record_of(12, "text").data());
    const std::u16string long_text(300, u'x');
    ASSERT_TRUE(p.set(long_text, 0, 0, false));
    const parameter_record r = p.record();
    Archi_string_parameter back(r.data());
    EXPECT_EQ(back.values().at(0), long_text.substr(0, 255));
}

TEST(Parameter, TextArrayReadsEachTextAndPacksThemEndToEnd) {
    handles h;
    parameter_record r = record_of(12, "names", pr::Array, 3, 1);
    // For an array the value field holds a handle to the elements, where a single number has its
    // double.
    r.set<GSHandle>(pr::Value, h.texts({u"ab", u"", u"c"}));
    Archi_string_parameter p(r.data());
    EXPECT_EQ(p.values(), (std::vector<std::u16string>{u"ab", u"", u"c"}));
    const parameter_record out = h.packed(p);
    GSHandle values = out.get<GSHandle>(pr::Value);
    EXPECT_NE(values, r.get<GSHandle>(pr::Value)) << "packing makes a new handle";
    // Each text is followed by a terminating zero: 3 units for "ab", 1 for the empty text and 2
    // for "c" make 6. The empty text in the middle must not end the reading early.
    EXPECT_EQ(BMGetHandleSize(values), Int64(6 * sizeof(char16_t)));
    EXPECT_EQ(Archi_string_parameter(out.data()).values(), p.values());
}

// With this flag the record counts neither as a single value nor as an array, so even (0, 0) is
// refused, with or without leave to grow.
TEST(Parameter, RecordWithAnotherArrayFlagHoldsNoValue) {
    parameter_record r = real_record(4, "odd", 3.5);
    r.set<std::int16_t>(pr::ArrayFlag, 1);
    Archi_real_parameter p(r.data());
    double v = 9;
    EXPECT_FALSE(p.get(v, 0, 0));
    EXPECT_FALSE(p.set(1.0, 0, 0, true));
    EXPECT_EQ(p.record().get<double>(pr::Value), 3.5) << "packing leaves the value field as it was";
}

// A size of 2 x 2 needs four numbers and the handle has three. The parameter then offers none of
// them, not the three that are there, and intact() tells this apart from an array that is truly
// empty.
TEST(Parameter, ArrayWhoseHandleHoldsFewerValuesThanItsSizeIsReadAsNothing) {
    handles h;
    Archi_real_parameter numbers(h.array(4, "short", 2, 2, {1, 2, 3}).data());
    EXPECT_FALSE(numbers.intact());
    EXPECT_TRUE(numbers.values().empty());
    parameter_record texts = record_of(12, "one_of_two", pr::Array, 2, 1);
    texts.set<GSHandle>(pr::Value, h.texts({u"ab"}));
    Archi_string_parameter s(texts.data());
    EXPECT_FALSE(s.intact());
    EXPECT_TRUE(s.values().empty());
    // A negative dimension is refused as well, although no element is missing from the handle.
    EXPECT_FALSE(Archi_real_parameter(h.array(4, "negative", -1, 2, {}).data()).intact());
}

struct assign_case {
    const char* what;
    std::int32_t source_rows, source_columns;
    bool keep_size;
    std::int32_t rows, columns;  // this parameter's size afterwards
};

class Assigning : public ::testing::TestWithParam<assign_case> {};

TEST_P(Assigning, SmallerSourceFillsItsCornerElseTheWholeSourceIsTaken) {
    const assign_case& c = GetParam();
    handles h;
    // The target holds 1 to 9, so -1 marks each element that came from the source.
    std::vector<double> source_values(std::size_t(c.source_rows * c.source_columns), -1);
    // The name differs from the target's only in its capital, which shows whether the name was
    // taken over with the values.
    Archi_int_parameter source(h.array(1, "Grid", c.source_rows, c.source_columns, source_values).data());
    auto target = counted(h, 3, 3);
    target->assign(source, c.keep_size);
    EXPECT_EQ(target->first_dimension(), c.rows);
    EXPECT_EQ(target->second_dimension(), c.columns);
    // The corner case is recognised by the unchanged 3 x 3 size. A 3 x 3 source taken whole would
    // look the same, so the table must not have one.
    const bool corner = c.rows == 3 && c.columns == 3;
    EXPECT_EQ(target->name(), corner ? "grid" : "Grid");
    for (std::int32_t i = 0; i < c.rows; ++i)
        for (std::int32_t j = 0; j < c.columns; ++j) {
            std::int32_t v = 0;
            ASSERT_TRUE(target->get(v, i, j));
            // With a 2 x 1 source and the size kept, (0, 0) and (1, 0) become -1 while (0, 1)
            // stays 2.
            const bool from_source = i < c.source_rows && j < c.source_columns;
            EXPECT_EQ(v, from_source ? -1 : counted_at(3, 3, i, j)) << "at " << i << ", " << j;
        }
}

// Keeping the size only works for a source that fits: the 4 x 4 one does not, so it replaces the
// target's size, name and values despite keep_size.
const assign_case assign_cases[] = {
    {"keep_size_row_source", 1, 2, true, 3, 3},
    {"keep_size_column_source", 2, 1, true, 3, 3},
    {"keep_size_larger_source", 4, 4, true, 4, 4},
    {"without_keep_size", 2, 1, false, 2, 1},
};
INSTANTIATE_TEST_SUITE_P(Parameter, Assigning, ::testing::ValuesIn(assign_cases),
                         [](const auto& info) { return std::string(info.param.what); });

// The pairs are closely related classes with different values, so an assignment that went through
// would show: the switch would turn true and the real would become 5.
TEST(Parameter, AssignAndEqualsTakeOnlyExactlyTheSameClass) {
    Archi_bool_parameter boolean(real_record(13, "b", 1).data());
    Archi_switch_parameter on(real_record(5, "s", 0).data());
    Archi_real_parameter real(real_record(4, "r", 2).data());
    Archi_length_parameter length(real_record(2, "l", 5).data());
    on.assign(boolean, false);
    real.assign(length, false);
    EXPECT_EQ(on.values().at(0), false);
    EXPECT_EQ(real.values().at(0), 2.0);
    EXPECT_EQ(real.name(), "r");
    // Holds the same 5 as the length, so only the class can make them unequal. Both directions are
    // asked, since either side may do the check.
    Archi_real_parameter same_value(real_record(4, "x", 5).data());
    EXPECT_FALSE(length.equals(same_value));
    EXPECT_FALSE(same_value.equals(length));
    Archi_separator_parameter line(record_of(14, "line").data());
    Archi_title_parameter title(record_of(15, "title").data());
    EXPECT_TRUE(line.equals(Archi_separator_parameter(record_of(14, "other").data())));
    EXPECT_FALSE(line.equals(title));
}

TEST(Parameter, EqualsComparesSizesAndValuesNotNames) {
    handles h;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Ends in -0.0 where b has 0.0. They must be equal, so the comparison is by number and not by
    // bytes.
    Archi_real_parameter a(h.array(4, "a", 2, 2, {1, 2, 3, -0.0}).data());
    Archi_real_parameter b(h.array(4, "b", 2, 2, {1, 2, 3, 0.0}).data());
    Archi_real_parameter c(h.array(4, "c", 2, 2, {1, 2, 3, 4}).data());
    // Has b's four values in the same flat order; only its 1 x 4 size sets it apart.
    Archi_real_parameter wide(h.array(4, "w", 1, 4, {1, 2, 3, 0}).data());
    // NaN is unequal to itself, so a parameter holding it does not even equal itself.
    Archi_real_parameter not_a_number(real_record(4, "n", nan).data());
    EXPECT_TRUE(a.equals(b));
    EXPECT_FALSE(a.equals(c));
    EXPECT_FALSE(a.equals(wide));
    EXPECT_FALSE(not_a_number.equals(not_a_number));
    Archi_real_parameter single(real_record(4, "s", 7).data());
    // An array of one element equals a single value: size and value count, the array flag does
    // not.
    Archi_real_parameter one_by_one(h.array(4, "o", 1, 1, {7}).data());
    EXPECT_TRUE(single.equals(one_by_one));
}

TEST(Parameter, SizedConstructorMakesAnArrayOnlyFromTwoElements) {
    Archi_pen_parameter pens(2, 3);
    Archi_pen_parameter one(1, 1);
    EXPECT_TRUE(pens.is_array());
    EXPECT_EQ(pens.values().size(), 6u);
    EXPECT_EQ(pens.type_code(), 11u);
    EXPECT_FALSE(one.is_array());
    EXPECT_EQ(one.values().size(), 1u);
    // Goes from 2 x 3 to 3 x 3: the six old zeros stay and only the three added elements get 4.
    pens.fill(3, 3, 4);
    EXPECT_EQ(pens.values(), (std::vector<std::int32_t>{0, 0, 0, 0, 0, 0, 4, 4, 4}));
}

}  // namespace
}  // namespace library_test
