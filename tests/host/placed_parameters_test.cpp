// The parameter lists of placed library parts: elements of one part share one schema and
// keep only their values, and every answer made from a list (its records, its part-file
// form, its comparisons) is the one the whole list gives.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "api/host_records.h"
#include "api/record.h"
#include "host/model/element_store.h"
#include "host/model/placed_parameters.h"
#include "platform/gsroot/GSMemory.hpp"

namespace {

using host::Parameter;
using host::ParamType;

// A list with a single number, a numeric array, a single text, a text array and a title.
std::vector<Parameter> a_part_list() {
    // Tests change these entries by position, so their order matters. The two numbers after the
    // description are dim1 and dim2: a single value has 0 and 0 but still holds one entry, while
    // an array holds dim1 times dim2 of them, as 1 x 4 gives four numbers and 2 x 1 gives two
    // texts. The title holds none.
    return {
        Parameter{"A", ParamType::Length, "Frame length", 0, 0, {3.0}, {}},
        Parameter{"wallPolygon", ParamType::Real, "Wall outline", 1, 4, {0, 0, 3, 0.09}, {}},
        Parameter{"compositeName", ParamType::String, "Composite", 0, 0, {}, {u"Clad Frame"}},
        Parameter{"frameElementName", ParamType::String, "Member names", 2, 1, {}, {u"stud", u"plate"}},
        Parameter{"sizes", ParamType::Title, "Sizes", 0, 0, {}, {}},
    };
}

// The records' bytes, each array's handle replaced by the values it holds.
std::vector<unsigned char> records_of(char** h) {
    namespace prec = api::rec::parameter;
    std::vector<unsigned char> bytes;
    for (std::size_t at = 0; at + prec::Size <= std::size_t(BMGetHandleSize(h)); at += prec::Size) {
        const unsigned char* r = reinterpret_cast<const unsigned char*>(*h) + at;
        const bool array = api::get<std::int16_t>(r, prec::ArrayFlag) == prec::Array;
        // An array's record stops short here at its value field, because that field holds a
        // pointer, which differs between two handles even when their contents agree.
        bytes.insert(bytes.end(), r, r + (array ? prec::Value : prec::Size));
        if (!array) continue;
        char** values = api::get<char**>(r, prec::Value);
        // The array's values stand in for the pointer; the rest of the record after the pointer
        // follows, so no other byte escapes the comparison.
        bytes.insert(bytes.end(), *values, *values + BMGetHandleSize(values));
        bytes.insert(bytes.end(), r + prec::Value + sizeof(char**), r + prec::Size);
    }
    // The handle is used up here: callers pass a freshly made one and must not touch or free it
    // afterwards.
    host::free_parameter_handle(h);
    return bytes;
}

// Two elements are given equal lists separately, not by copying one to the other, so a common
// schema pointer shows that equal parameters are matched up on assignment.
TEST(PlacedParameters, ElementsOfOnePartShareItsSchemaAndKeepTheirOwnValues) {
    const std::vector<Parameter> part = a_part_list();
    host::Element first, second;
    first.parameters = part;
    second.parameters = part;
    ASSERT_NE(first.parameters.schema(), nullptr);
    EXPECT_EQ(first.parameters.schema(), second.parameters.schema());

    second.parameters.edit([](std::vector<Parameter>& values) {
        values[0].numbers[0] = 4.5;
        // The array grows from 2 x 1 to 3 x 1, and the added text keeps the count of values in
        // step with the dimensions. Since the schema must stay the same, dimensions count as
        // values and not as part of the schema.
        values[3].dim1 = 3;
        values[3].texts.push_back(u"nog");
    });
    EXPECT_EQ(first.parameters.schema(), second.parameters.schema()) << "a change of values keeps the schema";
    EXPECT_EQ(first.parameters, part) << "the other element's values stay";
    EXPECT_EQ(second.parameters[0].numbers, std::vector<double>{4.5});
    EXPECT_EQ(second.parameters[3].texts, (std::vector<std::u16string>{u"stud", u"plate", u"nog"}));
    EXPECT_FALSE(first == second);
}

// Name, type, description and number of parameters each tell one schema from another; each case
// changes just one of them.
TEST(PlacedParameters, AListOfOtherParametersHasASchemaOfItsOwn) {
    const std::vector<Parameter> part = a_part_list();
    struct Case {
        const char* what;
        void (*change)(std::vector<Parameter>&);
    };
    const Case cases[] = {
        {"another description", [](std::vector<Parameter>& l) { l[1].description = "Outline"; }},
        {"another name", [](std::vector<Parameter>& l) { l[1].name = "wallOutline"; }},
        {"another type", [](std::vector<Parameter>& l) { l[0].type = ParamType::Real; }},
        {"one parameter fewer", [](std::vector<Parameter>& l) { l.pop_back(); }},
    };
    // Stays alive through the loop, so its schema is still in use whenever a case's schema pointer
    // is compared with it.
    host::PlacedParameters shared(part);
    for (const Case& k : cases) {
        std::vector<Parameter> other = part;
        k.change(other);
        host::PlacedParameters own(other);
        EXPECT_NE(own.schema(), shared.schema()) << k.what;
        EXPECT_EQ(own.list(), other) << k.what;
        EXPECT_FALSE(own == shared) << k.what;
        EXPECT_FALSE(own == part) << k.what;
        // Built while own still exists, so both hold the schema at the moment the pointers are
        // compared.
        host::PlacedParameters again(other);
        EXPECT_EQ(again.schema(), own.schema()) << k.what << ": lists of the same parameters share";
    }
}

// Checks the placed list against the plain vector it was made from, through each form of answer:
// list, size, records, JSON, lookup by name and by index. An empty list has no schema at all.
TEST(PlacedParameters, AnswersWhatTheWholeListAnswers) {
    const std::vector<Parameter> part = a_part_list();
    const host::PlacedParameters placed(part);
    EXPECT_EQ(placed.list(), part);
    EXPECT_EQ(placed.size(), part.size());
    EXPECT_EQ(records_of(host::make_parameter_handle(placed)), records_of(host::make_parameter_handle(part)));
    EXPECT_EQ(host::parameters_to_json(placed), host::parameters_to_json(part));
    // Asserted rather than expected, because the next line dereferences the result of the same
    // lookup.
    ASSERT_TRUE(placed.find("COMPOSITENAME")) << "names compare without case";
    EXPECT_EQ(placed.find("compositeName")->texts[0], u"Clad Frame");
    EXPECT_FALSE(placed.find("missing"));
    EXPECT_THROW(placed.at(part.size()), std::out_of_range);

    host::PlacedParameters none;
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none.schema(), nullptr);
    EXPECT_EQ(none, std::vector<Parameter>{});
    // Filled first, so that the empty assignment has a schema to drop; a list that was never
    // filled would pass without showing anything.
    none = part;
    none = std::vector<Parameter>{};
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none.schema(), nullptr) << "an emptied list lets its schema go";
}

}  // namespace

namespace {

namespace prec = api::rec::parameter;

// A list whose first parameter has a description beyond ASCII.
std::vector<Parameter> a_list_with_accents() {
    std::vector<Parameter> list = a_part_list();
    // The two escaped bytes are one letter in UTF-8, so this text takes 18 bytes here but 17
    // UTF-16 units in a record. A comparison of the two forms cannot go by byte count or byte by
    // byte.
    list[0].description = "L\xC3\xA4nge des Rahmens";
    return list;
}

// What read_handle must give: the list read_parameter_handle reads, or its fault.
struct Read {
    bool ok = false;
    std::string error;
    std::vector<Parameter> list;
};

// The handle is only read, not freed, so the caller can read it again and must free it itself.
Read read_whole(char** h) {
    Read r;
    r.ok = host::read_parameter_handle(h, r.list, &r.error);
    return r;
}

void set_description(char** h, std::size_t i, std::u16string_view text) {
    unsigned char* r = reinterpret_cast<unsigned char*>(*h) + i * prec::Size + prec::Description;
    // Clears the whole field first, or a shorter text would keep the tail of the old one: "Wall
    // outlin" written over "Wall outline" would still end in "e".
    std::memset(r, 0, prec::DescriptionUnits * 2);
    // Copies no terminator; the zeros left by the clearing serve as one. A text of
    // DescriptionUnits units fills the field and leaves none, which one of the cases below relies
    // on.
    std::memcpy(r, text.data(), std::min(text.size(), prec::DescriptionUnits) * 2);
}

// Each case alters one thing in the records of a known list, then reads the same handle both ways.
// The plain read sets the expected result, so the table states only whether the schema survives,
// and that is checked only when the read succeeds.
TEST(PlacedParameters, ReadingAHandleGivesWhatReadingItsWholeListGives) {
    struct Case {
        const char* what;
        void (*change)(char** h);
        bool same_schema;
    };
    const Case cases[] = {
        {"other values", [](char** h) {
             unsigned char* r = reinterpret_cast<unsigned char*>(*h);
             api::set<double>(r, prec::Value, 7.25);
         }, true},
        {"the same description beyond ASCII", [](char**) {}, true},
        {"a description differing beyond ASCII", [](char** h) { set_description(h, 0, u"Lange des Rahmens"); }, false},
        {"a description with an ASCII letter where an accent was",
         [](char** h) { set_description(h, 0, u"Lxnge des Rahmens"); }, false},
        {"a description one letter longer", [](char** h) { set_description(h, 1, u"Wall outlines"); }, false},
        {"a description one letter shorter", [](char** h) { set_description(h, 1, u"Wall outlin"); }, false},
        {"a name of another case", [](char** h) {
             // Turns "wallPolygon" into "WallPolygon". Lookup by name ignores case, yet the schema
             // keeps the exact spelling, so this must give another schema.
             unsigned char* r = reinterpret_cast<unsigned char*>(*h) + prec::Size;
             r[prec::Name] = 'W';
         }, false},
        {"another type", [](char** h) {
             api::set<std::uint32_t>(reinterpret_cast<unsigned char*>(*h), prec::Type, std::uint32_t(ParamType::Real));
         }, false},
        {"a description without its terminator", [](char** h) {
             set_description(h, 2, std::u16string(prec::DescriptionUnits, u'x'));
         }, false},
        {"an array whose values its handle does not hold", [](char** h) {
             // The record now claims 1 x 9 numbers while its handle still holds the four it was
             // made with.
             unsigned char* r = reinterpret_cast<unsigned char*>(*h) + prec::Size;
             api::set<std::int32_t>(r, prec::Dim2, 9);
         }, true},
        {"an unknown array flag", [](char** h) {
             api::set<std::int16_t>(reinterpret_cast<unsigned char*>(*h) + 2 * prec::Size, prec::ArrayFlag, 7);
         }, true},
    };
    const std::vector<Parameter> part = a_list_with_accents();
    for (const Case& k : cases) {
        // Made anew for each case, so a schema or values taken in one case cannot affect the next.
        host::PlacedParameters placed(part);
        const host::ParameterSchema* schema = placed.schema();
        char** h = host::make_parameter_handle(part);
        k.change(h);
        // Both reads must come before the handle is freed, and both see the same altered records.
        const Read whole = read_whole(h);
        std::string error;
        const bool ok = placed.read_handle(h, &error);
        host::free_parameter_handle(h);

        EXPECT_EQ(ok, whole.ok) << k.what;
        if (!whole.ok) {
            EXPECT_EQ(error, whole.error) << k.what;
            EXPECT_EQ(placed, part) << k.what << ": a refused handle leaves the list as it was";
            continue;
        }
        EXPECT_EQ(placed.list(), whole.list) << k.what;
        EXPECT_EQ(placed.schema() == schema, k.same_schema) << k.what;
    }
}

// An empty list has no schema to compare the records with, so a read into it must find or make
// one; a null handle must fail with the same error as the plain read and leave the list alone.
TEST(PlacedParameters, ReadingAHandleIntoAnEmptyListOrFromNoneAnswersAsTheWholeRead) {
    const std::vector<Parameter> part = a_part_list();
    host::PlacedParameters empty;
    char** h = host::make_parameter_handle(part);
    std::string error;
    EXPECT_TRUE(empty.read_handle(h, &error)) << error;
    host::free_parameter_handle(h);
    EXPECT_EQ(empty, part);
    EXPECT_EQ(empty.schema(), host::PlacedParameters(part).schema());

    // A new list after a list of other parameters: what the whole read gives, values and all.
    std::vector<Parameter> other = a_list_with_accents();
    // Together with the accented description, this makes the list differ from the first one in
    // both its first and its last parameter.
    other[4].name = "heights";
    other[0].numbers[0] = 2.5;
    const host::PlacedParameters other_placed(other);
    // Reads into a newly made empty list each time, so nothing held by the target can help the
    // read; the records are freed before the list is returned.
    const auto read_new = [&error](const std::vector<Parameter>& list) {
        host::PlacedParameters fresh;
        char** records = host::make_parameter_handle(list);
        EXPECT_TRUE(fresh.read_handle(records, &error)) << error;
        host::free_parameter_handle(records);
        return fresh;
    };
    // Goes back to the first list after the other, so a schema met earlier must be found again
    // after a different one was read.
    const std::vector<Parameter>* reads[] = {&part, &other, &part};
    for (const std::vector<Parameter>* read : reads) {
        const host::PlacedParameters previous = read_new(*read == part ? other : part);
        // The first pass comes right after a read of different parameters, the second right after
        // a read of the same ones; both must give the same answer.
        for (int again = 0; again < 2; ++again) {
            const host::PlacedParameters fresh = read_new(*read);
            EXPECT_EQ(fresh, *read) << again;
            EXPECT_EQ(fresh.schema(), host::PlacedParameters(*read).schema()) << again;
        }
    }

    host::PlacedParameters placed(part);
    const Read whole = read_whole(nullptr);
    EXPECT_FALSE(placed.read_handle(nullptr, &error));
    EXPECT_EQ(error, whole.error);
    EXPECT_EQ(placed, part);
}

}  // namespace

namespace {

// A copy of an element shares its list's values: the copies the undo history, the
// notifications and a watch keep are not copies of every value. Whichever way either then
// takes other values, the other keeps its own.
TEST(PlacedParameters, ACopySharesTheValuesUntilEitherTakesOthers) {
    struct Case {
        const char* what;
        void (*take)(host::PlacedParameters& list);
    };
    const Case cases[] = {
        {"a whole list", [](host::PlacedParameters& list) {
             std::vector<Parameter> other = a_part_list();
             other[0].numbers[0] = 4.5;
             list = other;
         }},
        {"an edit", [](host::PlacedParameters& list) {
             list.edit([](std::vector<Parameter>& values) { values[2].texts[0] = u"Lined Frame"; });
         }},
        {"the records of a handle", [](host::PlacedParameters& list) {
             std::vector<Parameter> other = a_part_list();
             other[1].numbers[3] = 0.14;
             char** h = host::make_parameter_handle(other);
             std::string error;
             EXPECT_TRUE(list.read_handle(h, &error)) << error;
             host::free_parameter_handle(h);
         }},
    };
    for (const Case& c : cases) {
        // Changes the copy in one pass and the original in the next, since neither side may write
        // through to the other.
        for (const bool change_the_copy : {true, false}) {
            host::Element original;
            original.parameters = a_part_list();
            host::Element copy = original;
            // Equal addresses show one storage rather than equal values. Indexing must therefore
            // not separate the lists, even though both elements are non-const here.
            EXPECT_EQ(&copy.parameters[1].numbers, &original.parameters[1].numbers) << c.what << ": shared";
            c.take(change_the_copy ? copy.parameters : original.parameters);
            const host::Element& changed = change_the_copy ? copy : original;
            const host::Element& kept = change_the_copy ? original : copy;
            // Compared with a newly built list, not with the other element, so a change that
            // reached both sides would be caught.
            EXPECT_TRUE(kept.parameters == a_part_list()) << c.what << ": the other keeps its values";
            EXPECT_FALSE(changed.parameters == a_part_list()) << c.what << ": the one changed has the new values";
            EXPECT_FALSE(changed == kept) << c.what;
        }
    }
}

}  // namespace
