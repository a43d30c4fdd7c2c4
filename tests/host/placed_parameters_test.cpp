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
        bytes.insert(bytes.end(), r, r + (array ? prec::Value : prec::Size));
        if (!array) continue;
        char** values = api::get<char**>(r, prec::Value);
        bytes.insert(bytes.end(), *values, *values + BMGetHandleSize(values));
        bytes.insert(bytes.end(), r + prec::Value + sizeof(char**), r + prec::Size);
    }
    host::free_parameter_handle(h);
    return bytes;
}

TEST(PlacedParameters, ElementsOfOnePartShareItsSchemaAndKeepTheirOwnValues) {
    const std::vector<Parameter> part = a_part_list();
    host::Element first, second;
    first.parameters = part;
    second.parameters = part;
    ASSERT_NE(first.parameters.schema(), nullptr);
    EXPECT_EQ(first.parameters.schema(), second.parameters.schema());

    second.parameters.edit([](std::vector<Parameter>& values) {
        values[0].numbers[0] = 4.5;
        values[3].dim1 = 3;
        values[3].texts.push_back(u"nog");
    });
    EXPECT_EQ(first.parameters.schema(), second.parameters.schema()) << "a change of values keeps the schema";
    EXPECT_EQ(first.parameters, part) << "the other element's values stay";
    EXPECT_EQ(second.parameters[0].numbers, std::vector<double>{4.5});
    EXPECT_EQ(second.parameters[3].texts, (std::vector<std::u16string>{u"stud", u"plate", u"nog"}));
    EXPECT_FALSE(first == second);
}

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
    host::PlacedParameters shared(part);
    for (const Case& k : cases) {
        std::vector<Parameter> other = part;
        k.change(other);
        host::PlacedParameters own(other);
        EXPECT_NE(own.schema(), shared.schema()) << k.what;
        EXPECT_EQ(own.list(), other) << k.what;
        EXPECT_FALSE(own == shared) << k.what;
        EXPECT_FALSE(own == part) << k.what;
        host::PlacedParameters again(other);
        EXPECT_EQ(again.schema(), own.schema()) << k.what << ": lists of the same parameters share";
    }
}

TEST(PlacedParameters, AnswersWhatTheWholeListAnswers) {
    const std::vector<Parameter> part = a_part_list();
    const host::PlacedParameters placed(part);
    EXPECT_EQ(placed.list(), part);
    EXPECT_EQ(placed.size(), part.size());
    EXPECT_EQ(records_of(host::make_parameter_handle(placed)), records_of(host::make_parameter_handle(part)));
    EXPECT_EQ(host::parameters_to_json(placed), host::parameters_to_json(part));
    ASSERT_TRUE(placed.find("COMPOSITENAME")) << "names compare without case";
    EXPECT_EQ(placed.find("compositeName")->texts[0], u"Clad Frame");
    EXPECT_FALSE(placed.find("missing"));
    EXPECT_THROW(placed.at(part.size()), std::out_of_range);

    host::PlacedParameters none;
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none.schema(), nullptr);
    EXPECT_EQ(none, std::vector<Parameter>{});
    none = part;
    none = std::vector<Parameter>{};
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none.schema(), nullptr) << "an emptied list lets its schema go";
}

}  // namespace
