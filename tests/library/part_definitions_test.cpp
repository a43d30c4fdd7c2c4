// The add-on's own library parts as the host loads them: each part file reads, declares
// exactly the parameters of the framing code's table with their types and shapes, keeps
// the arrays that commands resize together at one row count and its counts within its
// arrays, and is accepted by the accessors the code uses. A project names the parts and
// loads them; the add-on finds each by name, and tells frames from the other parts by
// their subtype.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/localised_strings.h"
#include "framing/part_names.h"
#include "host/model/library.h"
#include "host/model/library_kinds.h"
#include "host/model/project_file.h"
#include "host/model/text.h"
#include "library/libpart_definition.h"
#include "library/library.h"
#include "tests/library/library_fixture.h"
#include "tests/library/list_memo.h"

namespace part_names {
// Failure messages name the part instead of showing its bytes.
static void PrintTo(const part_spec& part, std::ostream* out) { *out << part.name; }
}  // namespace part_names

namespace library_test {
namespace {

namespace pn = part_names;
using Archi_frame::Archi_library;
using Archi_frame::definition_ptr;

// The file is found by the part's own name, so renaming a part in the table means renaming its
// file too.
std::string part_file(const char* part) { return host::default_parts_dir() + "/" + part + ".json"; }

// Reads the file anew on each call and returns a part of its own, so the tests share no loaded
// state.
host::LibraryPart load(const char* part) { return host::load_part_file(part_file(part)); }

// The result points into `part` and must not outlive it, so never pass a temporary and keep the
// reference. An absent name throws, which fails the test with the name in the message instead of
// indexing with -1.
const host::Parameter& parameter(const host::LibraryPart& part, const char* name) {
    const int k = part.find_parameter(name);
    if (k < 0) throw std::runtime_error(std::string("no parameter ") + name);
    return part.parameters[std::size_t(k)];
}

// A test name from a text: its words, each capitalised, without the other characters.
std::string test_name(const char* text) {
    std::string name;
    bool word_start = true;
    for (const char* c = text; *c; ++c) {
        // The character functions are undefined for negative values, which a plain char above 127
        // can have.
        const unsigned char u = static_cast<unsigned char>(*c);
        if (!std::isalnum(u)) {
            word_start = true;
            continue;
        }
        // A letter after a skipped character starts a word: "end junctions, start and end" becomes
        // EndJunctionsStartAndEnd.
        name += word_start ? char(std::toupper(u)) : *c;
        word_start = false;
    }
    return name;
}

// A null parent_id in the table means that the part stands directly under the root of its kind;
// otherwise the table names the parent itself.
std::string expected_parent(const pn::part_spec& spec) {
    return spec.parent_id ? spec.parent_id : Archi_library::kind_id(spec.type);
}

class Part_definition : public ::testing::TestWithParam<pn::part_spec> {
protected:
    // Loaded when the fixture is constructed, so each test body starts with a fresh part for its
    // table row.
    host::LibraryPart part = load(GetParam().name);
};

TEST_P(Part_definition, LoadsUnderItsOwnNameWithItsTypeAndParent) {
    const pn::part_spec& spec = GetParam();
    EXPECT_EQ(part.name, host::text::utf16(spec.name));
    // The definition is read from a .json file but carries the .gsm name that the host knows it
    // by.
    EXPECT_EQ(part.file_name, host::text::utf16(std::string(spec.name) + ".gsm"));
    EXPECT_EQ(part.type, std::int32_t(spec.type));
    EXPECT_EQ(host::compare_ids(part.parent_id, expected_parent(spec)), host::IdComparison::Same) << part.parent_id;
    EXPECT_GT(part.a, 0);
    EXPECT_GT(part.b, 0);
}

// Walks from the table to the part; the next test walks the other way, and only the two together
// make the sets of parameters equal.
TEST_P(Part_definition, DeclaresEveryParameterOfTheTableWithItsTypeAndShape) {
    for (const pn::parameter_spec& p : GetParam().parameters) {
        const int k = part.find_parameter(p.name);
        // Ends the test when the name is absent, because k is used as an index just below.
        ASSERT_GE(k, 0) << p.name << " is missing";
        const host::Parameter& declared = part.parameters[std::size_t(k)];
        // Fails a name that the lookup accepted but that is not spelt exactly as in the table.
        EXPECT_EQ(declared.name, p.name) << "declared under another spelling";
        EXPECT_EQ(std::uint32_t(declared.type), std::uint32_t(p.type)) << p.name;
        EXPECT_EQ(declared.dim1, p.rows) << p.name;
        EXPECT_EQ(declared.dim2, p.columns) << p.name;
    }
}

TEST_P(Part_definition, DeclaresNoParameterTheTableLacks) {
    const std::span<const pn::parameter_spec> table = GetParam().parameters;
    for (const host::Parameter& declared : part.parameters) {
        bool listed = false;
        for (const pn::parameter_spec& p : table)
            listed = listed || host::text::equal_ignoring_ascii_case(declared.name, p.name);
        EXPECT_TRUE(listed) << declared.name << " is not in the table";
    }
    // With each declared name in the table and each table name declared, the counts can differ
    // only through a repetition. A part declaring both "x" and "X" passes the loop above, since
    // case is ignored there, and fails here.
    EXPECT_EQ(part.parameters.size(), table.size()) << "a name listed twice";
}

// Reads (0, 0) through the accessor of `used_as` and writes the value back, as the framing
// code will; the memo throws when the declared type is one the accessor refuses.
bool read_and_write_back(list_memo& memo, const pn::parameter_spec& p) {
    // There is no default branch, so a compiler can warn when an accessor is added and not handled
    // here.
    switch (p.used_as) {
    case pn::accessor::string: return memo.set_string(p.name, memo.get_string(p.name));
    case pn::accessor::length: return memo.set_length(p.name, memo.get_length(p.name));
    case pn::accessor::real: return memo.set_real(p.name, memo.get_real(p.name));
    case pn::accessor::angle: return memo.set_angle(p.name, memo.get_angle(p.name));
    case pn::accessor::integer: return memo.set_integer(p.name, std::int32_t(memo.get_integer(p.name)));
    case pn::accessor::boolean: return memo.set_boolean(p.name, memo.get_boolean(p.name));
    }
    // Reached only with a value outside the cases above; the false then fails the caller's check.
    return false;
}

TEST_P(Part_definition, IsAcceptedByTheAccessorTheCodeUsesForEachParameter) {
    // The handle belongs to this test and is freed by hand at the end. After this assertion the
    // loop uses only EXPECT checks, which carry on after a failure, so the release is still
    // reached.
    char** records = host::make_parameter_handle(part.parameters);
    ASSERT_NE(records, nullptr);
    list_memo memo;
    memo.part = GetParam().name;
    memo.source = records;
    for (const pn::parameter_spec& p : GetParam().parameters) {
        // Starts as false so that a throw, which skips the assignment, also fails the second
        // check.
        bool written = false;
        EXPECT_NO_THROW(written = read_and_write_back(memo, p)) << p.name;
        EXPECT_TRUE(written) << p.name;
    }
    host::free_parameter_handle(records);
}

// Punctuation and spaces are dropped from the names, so two parts that differ only in those would
// get the same test name.
INSTANTIATE_TEST_SUITE_P(Parts, Part_definition, ::testing::ValuesIn(pn::parts),
                         [](const auto& info) { return test_name(info.param.name); });

// Loads all parts first, because uniqueness can only be judged between them.
TEST(Part_definitions, HaveUniqueIdsOfTheirOwnAndTheSubtypeCarriesTheFramesParentId) {
    std::vector<host::LibraryPart> parts;
    for (const pn::part_spec& spec : pn::parts) parts.push_back(load(spec.name));
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // Comparing an id with itself looks pointless but tests its form: text that is not an id
        // does not compare as Same even with itself.
        EXPECT_EQ(host::compare_ids(parts[i].unique_id, parts[i].unique_id), host::IdComparison::Same)
            << pn::parts[i].name << ": not an id: " << parts[i].unique_id;
        // Starting at i + 1 takes each pair once and never a part with itself.
        for (std::size_t k = i + 1; k < parts.size(); ++k)
            EXPECT_EQ(host::compare_ids(parts[i].unique_id, parts[k].unique_id), host::IdComparison::Different)
                << pn::parts[i].name << " and " << pn::parts[k].name;
    }
    // The code recognises frames by this constant, so the subtype's file must carry the very same
    // id. If one is changed, the other has to follow.
    EXPECT_EQ(host::compare_ids(load(pn::wall_frame_subtype::part).unique_id, pn::wall_frame_subtype_id),
              host::IdComparison::Same);
}

TEST(Part_definitions, LoadIntoAProjectThatNamesThemAndOnlyFramesDeriveFromTheWallFrameSubtype) {
    // The library starts as an empty JSON array that takes part names only; the host finds the
    // files from them.
    nlohmann::json project = {{"stavework_project", 1}, {"library", nlohmann::json::array()}};
    for (const pn::part_spec& spec : pn::parts) project["library"].push_back(spec.name);
    const host::Model model = host::project_from_json(project);
    // The lookup numbers parts from 1 and answers 0 for a name it does not have.
    for (const pn::part_spec& spec : pn::parts)
        EXPECT_NE(model.find_part_by_name(host::text::utf16(spec.name)), 0) << spec.name;

    // Takes 1 off the part number to get the position in the vector: part 1 is library[0]. The
    // name must be in the project, since 0 would give no valid position.
    auto id_of = [&](const char* name) {
        return model.library[std::size_t(model.find_part_by_name(host::text::utf16(name)) - 1)].unique_id;
    };
    const std::string objects = Archi_library::kind_id(Archi_library::type_object);
    // The frame is tested against its direct parent and then against the root of all objects,
    // which it reaches only by way of that parent. A check that looked one step up would miss the
    // second.
    EXPECT_TRUE(host::derives_from(model.library, id_of(pn::frame::part), pn::wall_frame_subtype_id));
    EXPECT_TRUE(host::derives_from(model.library, id_of(pn::frame::part), objects))
        << "a frame counts among the objects through its subtype";
    // These parts are objects too, so being an object is not enough to be taken for a frame.
    for (const char* other : {pn::member::part, pn::cutting_list::part, pn::marker::part, pn::truck::part}) {
        EXPECT_FALSE(host::derives_from(model.library, id_of(other), pn::wall_frame_subtype_id)) << other;
        EXPECT_TRUE(host::derives_from(model.library, id_of(other), objects)) << other;
    }
    // The label has a root of its own and is therefore left out of the loop over objects.
    EXPECT_TRUE(host::derives_from(model.library, id_of(pn::label::part), Archi_library::kind_id(Archi_library::type_label)));
}

// The add-on's view of a project that loads its parts by name.
class Own_parts : public Library_host {
protected:
    // The same project as in the test above, handed over as JSON text because the fixture takes
    // its project in that form.
    std::string project_json() const override {
        nlohmann::json project = {{"stavework_project", 1}, {"library", nlohmann::json::array()}};
        for (const pn::part_spec& spec : pn::parts) project["library"].push_back(spec.name);
        return project.dump();
    }
};

TEST_F(Own_parts, AreFoundByNameAndTheFrameIsKnownByItsParentAsAFrameAndAnObject) {
    for (const pn::part_spec& spec : pn::parts) {
        const definition_ptr definition = library().definition_by_name(host::text::utf16(spec.name));
        ASSERT_NE(definition, nullptr) << spec.name;
        // The ids are compared as plain text here, not with compare_ids, so the definition's side
        // is first brought to upper case, the form the expected side must have.
        EXPECT_EQ(Archi_frame::make_upper(definition->parent_id()), expected_parent(spec)) << spec.name;
    }
    const definition_ptr frame = library().definition_by_name(host::text::utf16(pn::frame::part));
    // The kind comes first and the part's own id second; the answer has to follow the chain of
    // parents, as the frame is not directly under the object root.
    EXPECT_TRUE(Archi_library::is_of_kind(Archi_library::kind_id(Archi_library::type_object), frame->unique_id()));
    const definition_ptr label = library().definition_by_name(host::text::utf16(pn::label::part));
    // The lookup returns a base pointer, and the cast shows that a label part gets the label class
    // behind it.
    EXPECT_NE(dynamic_cast<Archi_frame::Archi_label_definition*>(label.get()), nullptr);

    std::vector<std::string> objects;
    // A false result means there is no current part to read, so the test stops here.
    ASSERT_TRUE(library().set_filter(Archi_library::type_object, nullptr, u""));
    // The filter already stands on its first match, so the name is read before next() is called;
    // calling next() first would skip that match. The loop ends when next() returns false.
    for (bool on = true; on; on = library().next()) objects.push_back(host::text::utf8(library().current_name()));
    EXPECT_THAT(objects, ::testing::Contains(std::string(pn::frame::part))) << "a frame is listed among the objects";
}

// Arrays that a command resizes as one group (or writes in place by row) must start with
// one row count: a group at odd sizes loses rows of some arrays at the first write.
struct row_group {
    const char* what;
    const char* part;
    std::span<const char* const> arrays;
    std::int32_t rows;  // the rows the group must have, 0 when any count will do
};

// The arrays are the lists the framing code itself uses, so a name added to one of them is checked
// here without a change. Only the end junctions have a fixed count: one row for the start and one
// for the end.
const row_group row_groups[] = {
    {"middle junctions", pn::frame::part, pn::frame::junction_arrays, 0},
    {"end junctions, start and end", pn::frame::part, pn::frame::end_junction_arrays, 2},
    {"openings", pn::frame::part, pn::frame::opening_arrays, 0},
    {"skins", pn::frame::part, pn::frame::skin_arrays, 0},
    {"frame elements", pn::frame::part, pn::frame::frame_element_arrays, 0},
    {"member types", pn::frame::part, pn::frame::member_type_arrays, 0},
    {"panels", pn::frame::part, pn::frame::panel_arrays, 0},
    {"panel types", pn::frame::part, pn::frame::panel_type_arrays, 0},
    {"cutting list members", pn::cutting_list::part, pn::cutting_list::member_row_arrays, 0},
    {"cutting list panels", pn::cutting_list::part, pn::cutting_list::panel_row_arrays, 0},
};

// Found by the test library through the argument's namespace, so it must stay in the same one as
// row_group.
void PrintTo(const row_group& group, std::ostream* out) { *out << group.what; }

class Row_group : public ::testing::TestWithParam<row_group> {};

TEST_P(Row_group, StartsWithOneRowCountInEveryArray) {
    const row_group& g = GetParam();
    const host::LibraryPart part = load(g.part);
    // Where the table gives 0, the first array sets the count and the others are measured against
    // it.
    const std::int32_t rows = g.rows ? g.rows : parameter(part, g.arrays[0]).dim1;
    // Arrays that all agree on zero rows would pass the loop, so at least one row is asked for
    // separately.
    EXPECT_GE(rows, 1);
    for (const char* name : g.arrays) {
        const host::Parameter& p = parameter(part, name);
        // Checked apart from the row count, so that a single value cannot pass as one row of a
        // group.
        EXPECT_TRUE(p.is_array()) << name;
        EXPECT_EQ(p.dim1, rows) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Groups, Row_group, ::testing::ValuesIn(row_groups),
                         [](const auto& info) { return test_name(info.param.what); });

// A count that a part declares beside its arrays stays within them in the defaults, and the
// status columns keep pace with the coordinate columns: what readers walk by the count is
// there to read.
struct size_rule {
    // A rule is a pair of numbers worked out from the loaded part. The functions are std::function
    // because lambdas have different types and have to fit in one table.
    const char* what;
    const char* part;
    std::function<double(const host::LibraryPart&)> needed;
    std::function<double(const host::LibraryPart&)> declared;
    // True asks for equal numbers; false lets `declared` be larger, as spare rows or columns do no
    // harm to a reader that goes by the count.
    bool exact;
};

// The default value of a single number. The checked at() throws when the parameter holds no
// numbers, which fails the rule instead of reading past the end.
double value(const host::LibraryPart& part, const char* name) { return parameter(part, name).numbers.at(0); }
// Sizes are returned as doubles so that rules can set them against default values, which are
// doubles as well.
double rows(const host::LibraryPart& part, const char* name) { return parameter(part, name).dim1; }
double columns(const host::LibraryPart& part, const char* name) { return parameter(part, name).dim2; }

namespace fr = pn::frame;
namespace me = pn::member;
namespace cl = pn::cutting_list;
using lp = const host::LibraryPart&;

// Outlines keep x and y in neighbouring columns, so n vertices need 2n: four vertices take 8
// columns. Status arrays have one code per vertex, hence 4 codes beside those 8 columns. The
// envelope is counted without doubling because its x values have an array to themselves. New rules
// go here with the smaller or required side first.
const size_rule size_rules[] = {
    {"frame elements within their rows", fr::part, [](lp p) { return value(p, fr::n_frame_elements); },
     [](lp p) { return rows(p, fr::frame_element_name); }, false},
    {"panels within their rows", fr::part, [](lp p) { return value(p, fr::n_panels); },
     [](lp p) { return rows(p, fr::panel_position); }, false},
    {"wall outline within its columns", fr::part, [](lp p) { return 2 * value(p, fr::wall_polygon_n); },
     [](lp p) { return columns(p, fr::wall_polygon); }, false},
    {"envelope within its columns", fr::part, [](lp p) { return value(p, fr::envelope_n); },
     [](lp p) { return columns(p, fr::envelope_x); }, false},
    {"frame element outline of at least 8 columns", fr::part, [](lp) { return 8.0; },
     [](lp p) { return columns(p, fr::frame_element_polygon); }, false},
    {"frame element status codes half the outline columns", fr::part,
     [](lp p) { return columns(p, fr::frame_element_polygon); },
     [](lp p) { return 2 * columns(p, fr::frame_element_polygon_s); }, true},
    {"panel status codes half the outline columns", fr::part, [](lp p) { return columns(p, fr::panel_polygon); },
     [](lp p) { return 2 * columns(p, fr::panel_polygon_s); }, true},
    {"end junction texts of two columns", fr::part, [](lp) { return 2.0; },
     [](lp p) { return columns(p, fr::end_junc_str); }, false},
    {"member outline within its columns", me::part, [](lp p) { return 2 * value(p, me::member_polygon_n); },
     [](lp p) { return columns(p, me::member_polygon); }, false},
    {"member side codes, one per vertex", me::part, [](lp p) { return value(p, me::member_polygon_n); },
     [](lp p) { return columns(p, me::member_polygon_s); }, false},
    {"comparison polygons within their rows", me::part, [](lp p) { return value(p, me::n_comparison_polygons); },
     [](lp p) { return rows(p, me::comparison_polygon); }, false},
    {"comparison vertices within their columns", me::part,
     [](lp p) { return 2 * value(p, me::comparison_polygon_n); },
     [](lp p) { return columns(p, me::comparison_polygon); }, false},
    {"cutting list members within their rows", cl::part, [](lp p) { return value(p, cl::n_members); },
     [](lp p) { return rows(p, cl::member_label); }, false},
    {"cutting list panels within their rows", cl::part, [](lp p) { return value(p, cl::n_panels); },
     [](lp p) { return rows(p, cl::panel_label); }, false},
};

void PrintTo(const size_rule& rule, std::ostream* out) { *out << rule.what; }

class Size_rule : public ::testing::TestWithParam<size_rule> {};

TEST_P(Size_rule, HoldsInTheDefaults) {
    const size_rule& r = GetParam();
    const host::LibraryPart part = load(r.part);
    // The order of the two matters in the inexact case: `needed` must not exceed `declared`.
    if (r.exact) EXPECT_EQ(r.needed(part), r.declared(part));
    else EXPECT_LE(r.needed(part), r.declared(part));
}

INSTANTIATE_TEST_SUITE_P(Rules, Size_rule, ::testing::ValuesIn(size_rules),
                         [](const auto& info) { return test_name(info.param.what); });

}  // namespace
}  // namespace library_test
