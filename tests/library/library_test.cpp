// The library on the simulated host: lookups by name and file name, the cursor and its
// filters, the kinds of definition, definitions by name, their sections and parameter
// section, and the cache of definitions.
#include <gtest/gtest.h>

#include <cstring>
#include <typeinfo>

#include "api/host_codes.h"
#include "core/exceptions.h"
#include "core/host_call.h"
#include "host/model/model.h"
#include "platform/gsroot/GSMemory.hpp"
#include "tests/library/library_fixture.h"

namespace library_test {
namespace {

using namespace Archi_frame;

// Runs the library wrappers against a simulated host whose parts the tests also read and change
// directly through host().model(). Part indices count from 1, so part i is entry i - 1 of the
// model's vector, and 0 stands for no part. Lookups give an index, the cursor walks the indices
// its filter lets through, and create_definition() or the cache turns an index into a definition.
// A definition reads its parameters from the host when they are first needed, which is why several
// tests separate what a definition holds from what the host stores.
struct find_case {
    const char* what;
    const char16_t* name;
    std::uint32_t type;
    std::uint32_t index;
};

class FindIndex : public Library_host, public ::testing::WithParamInterface<find_case> {};

// Names with a dot are looked up by file name, the others by document name. The type narrows only
// some searches: "Window 2" gives window_2 under types 0 and 4 but 0 under 11, while "Brand" is
// found under 11.
TEST_P(FindIndex, NameWithADotIsAFileNameAndType11KeepsToPictures) {
    const find_case& c = GetParam();
    EXPECT_EQ(library().find_index(c.name, c.type), c.index);
    // The lookup of a definition takes no type, so it is compared with a search of type 0. "Window
    // 2" under type 11 therefore expects index 0 above and still a definition here.
    EXPECT_EQ(library().definition_by_name(c.name) != nullptr, library().find_index(c.name, 0) != 0);
}

const find_case find_cases[] = {
    {"file_name", u"Window 2.gsm", 0, window_2},
    {"document_name", u"Window 2", 0, window_2},
    {"document_name_among_pictures", u"Window 2", 11, 0},
    {"other_type_ignored", u"Window 2", 4, window_2},
    {"picture_by_document_name", u"Brand", 11, brand},
    {"file_name_ignores_type", u"brand.png", 11, brand},
    {"unknown_name", u"No Such Part", 0, 0},
};
// The text in `what` becomes part of the test's name, so it must be unique within the table and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Library, FindIndex, ::testing::ValuesIn(find_cases),
                         [](const auto& info) { return std::string(info.param.what); });

// The indices the cursor stops on, from first() on.
std::vector<std::uint32_t> walk(Archi_library& library) {
    std::vector<std::uint32_t> seen;
    // The cursor is read only after a move that succeeded. A failed next() leaves it on the last
    // part, so reading it then would list that part twice; a filter that lets nothing through
    // gives an empty list.
    for (bool on = library.first(); on; on = library.next()) seen.push_back(library.cursor());
    return seen;
}

TEST_F(Library_host, CursorVisitsEveryPartAndStaysOnTheLastAtTheEnd) {
    std::vector<std::uint32_t> all;
    for (std::uint32_t i = 1; i <= part_count; ++i) all.push_back(i);
    EXPECT_EQ(walk(library()), all);
    // The walk ended on a next() that failed, and the cursor has not moved past the end.
    // previous() on the first part behaves the same way below: it fails and stays on 1.
    EXPECT_EQ(library().cursor(), std::uint32_t(part_count));
    EXPECT_TRUE(library().last());
    EXPECT_EQ(library().cursor(), std::uint32_t(part_count));
    ASSERT_TRUE(library().first());
    EXPECT_FALSE(library().previous());
    EXPECT_EQ(library().cursor(), 1u);
    EXPECT_EQ(library().current_name(), u"Door");
}

TEST_F(Library_host, NameFilterIsACaseSensitiveBeginning) {
    ASSERT_TRUE(library().set_filter(0, nullptr, u"Door"));
    // Doorway passes because only the beginning of the name has to match, while lower_door_1 stays
    // out. A filter that no part passes makes set_filter() return false, as the next check shows.
    EXPECT_EQ(walk(library()), (std::vector<std::uint32_t>{door, door_1, doorway}));
    EXPECT_FALSE(library().set_filter(0, nullptr, u"Nothing"));
}

// Each set_filter() replaces the one before it: the window filter set after the door filter gives
// window_2, not the empty overlap of the two. Doors and windows come back under the object filter
// because their parents lead on to the general object.
TEST_F(Library_host, TypeFilterFollowsSubtypesNotTheRecordsTypeCode) {
    library().set_filter(Archi_library::type_door, nullptr, u"");
    EXPECT_EQ(walk(library()), (std::vector<std::uint32_t>{door, door_1, doorway}));
    library().set_filter(Archi_library::type_window, nullptr, u"");
    EXPECT_EQ(walk(library()), (std::vector<std::uint32_t>{window_2}));
    library().set_filter(Archi_library::type_object, nullptr, u"");
    EXPECT_EQ(walk(library()),
              (std::vector<std::uint32_t>{door, door_1, doorway, window_2, wall_frame, frame_macro, leader_label}))
        << "every part whose parents reach the general object";
}

TEST_F(Library_host, PredicateSeesEachCandidatesDefinition) {
    struct wide_parts : Archi_definition_predicate {
        // The default size decides here, not the parameter "A": wall_frame passes with 5.0, while
        // frame_macro has an "A" of 3.0 but a default size of 0.
        bool accept(Archi_libpart_definition& d) override { return d.default_a() > 4.0; }
    };
    ASSERT_TRUE(library().set_filter(0, std::make_unique<wide_parts>(), u""));
    EXPECT_EQ(walk(library()), (std::vector<std::uint32_t>{wall_frame}));
    // The walk has left the cursor on the last part that passed the predicate, so the current
    // definition is the wall frame's. The caller owns the object it gets.
    std::unique_ptr<Archi_libpart_definition> current = library().current_definition();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->name(), u"Tarnwick Wall Frame");
}

// count() follows the host's list until update_count() stores a number; from then on it repeats
// that number until reset_count() drops it.
TEST_F(Library_host, CountIsAskedEachTimeUntilItIsRemembered) {
    EXPECT_EQ(library().count(), std::uint32_t(part_count));
    host().model().library.push_back(host().model().library.front());
    host().model().library.back().name = u"Added";
    EXPECT_EQ(library().count(), std::uint32_t(part_count) + 1);
    EXPECT_EQ(library().update_count(), std::uint32_t(part_count) + 1);
    host().model().library.pop_back();
    // The model is back to part_count parts, but the stored number is still one higher. Code that
    // changes the library after update_count() has to reset or update the count itself.
    EXPECT_EQ(library().count(), std::uint32_t(part_count) + 1) << "remembered";
    library().reset_count();
    EXPECT_EQ(library().count(), std::uint32_t(part_count));
}

struct kind_case {
    std::uint32_t index;
    // A pointer, because type_info objects cannot be copied; the one typeid refers to lives until
    // the program ends.
    const std::type_info* kind;
    bool details_flag;
};

// lower_door_1, blank_door and brand get the object class although the object type filter leaves
// them out, so that class also serves parts whose parents lead to no known kind.
TEST_F(Library_host, EachPartGetsTheDefinitionClassOfItsKind) {
    const kind_case cases[] = {
        {door, &typeid(Archi_door_definition), false},
        {door_1, &typeid(Archi_door_definition), false},
        {doorway, &typeid(Archi_door_definition), false},
        {lower_door_1, &typeid(Archi_object_definition), false},
        {blank_door, &typeid(Archi_object_definition), false},
        {window_2, &typeid(Archi_window_definition), false},
        {wall_frame, &typeid(Archi_object_definition), false},
        {frame_macro, &typeid(Archi_macro_definition), false},
        {brand, &typeid(Archi_object_definition), false},
        {leader_label, &typeid(Archi_label_definition), true},
    };
    for (const kind_case& c : cases) {
        std::unique_ptr<Archi_libpart_definition> d = library().create_definition(c.index);
        ASSERT_NE(d, nullptr) << c.index;
        const std::unique_ptr<Archi_libpart_definition> cloned = d->clone();
        const Archi_libpart_definition &made = *d, &copy = *cloned;
        // typeid on a reference to a polymorphic object gives its actual class, so the match is
        // exact: a derived class does not pass for its base, and a clone() that cut the object
        // down to a base would fail the next check.
        EXPECT_EQ(typeid(made), *c.kind) << c.index;
        EXPECT_EQ(typeid(copy), *c.kind) << "clone keeps the class of " << c.index;
        // The flag exists only on object definitions and classes derived from them, so other kinds
        // skip this check.
        if (auto* object = dynamic_cast<Archi_object_definition*>(d.get())) {
            EXPECT_EQ(object->details_flag(), c.details_flag) << c.index;
        }
    }
    EXPECT_EQ(library().create_definition(part_count + 1), nullptr);
}

// The macro still answers 3.0 for its parameter "A"; only the default sizes are forced to 0. The
// wall frame shows the usual case, with 5.0 and 0.3.
TEST_F(Library_host, MacrosHaveNoSizeWhateverTheirParametersSay) {
    std::unique_ptr<Archi_libpart_definition> macro = library().create_definition(frame_macro);
    std::unique_ptr<Archi_libpart_definition> frame = library().create_definition(wall_frame);
    EXPECT_EQ(macro->default_a(), 0.0);
    EXPECT_EQ(macro->default_b(), 0.0);
    EXPECT_EQ(macro->get_length("A"), 3.0);
    EXPECT_EQ(frame->default_a(), 5.0);
    EXPECT_EQ(frame->default_b(), 0.3);
}

// An unknown name does not make the constructor throw. The definition has index 0, reports itself
// missing and counts no parameters; only asking for a parameter's value throws.
TEST_F(Library_host, DefinitionOfAnUnknownNameHasNoPartAndNoParameters) {
    Archi_libpart_definition unknown("No Such Part");
    EXPECT_EQ(unknown.index(), 0u);
    EXPECT_TRUE(unknown.missing());
    EXPECT_EQ(unknown.default_a(), 0.0);
    EXPECT_EQ(unknown.count(), 0);
    try {
        unknown.get_length("zzyzx");
        FAIL() << "no exception";
    } catch (const Archi_except_param& e) {
        // The message gives the part's name as empty, not the name that was asked for, since no
        // part was found to take a name from.
        EXPECT_NE(e.details().find("library part ''"), std::string::npos) << e.details();
    }
    Archi_libpart_definition frame("Tarnwick Wall Frame");
    EXPECT_EQ(frame.index(), std::uint32_t(wall_frame));
    EXPECT_FALSE(frame.missing());
    // Parameter names match whatever their case: this reads the same 2.4 that other tests read as
    // "zzyzx".
    EXPECT_EQ(frame.get_length("ZZYZX"), 2.4);
}

TEST_F(Library_host, DefinitionOfNoPartCountsAsLoadedOnceItHoldsParameters) {
    std::unique_ptr<Archi_libpart_definition> frame = library().create_definition(wall_frame);
    // Counting also makes the frame read its parameters. Without that step the assignment below
    // would have nothing loaded to copy.
    ASSERT_EQ(frame->count(), 3);
    Archi_libpart_definition free_standing;
    EXPECT_FALSE(free_standing.load_memo());
    // The qualified call assigns only the parameter memo, so the target gets the parameters but no
    // part index. Loading and reloading then succeed on what it holds, as there is no part to read
    // from.
    free_standing.Archi_parameter_memo::operator=(*frame);
    EXPECT_TRUE(free_standing.load_memo());
    EXPECT_TRUE(free_standing.reload_memo());
    EXPECT_EQ(free_standing.get_length("junction_len", 1, 1), 4.0);
}

// Changes not yet saved do not survive clone(): the copy starts with parameters but not as loaded,
// so its first read fetches the host's 2.4 over the 9.0 it was given. The original keeps 9.0.
TEST_F(Library_host, ACopyRereadsItsParametersOnFirstUse) {
    std::unique_ptr<Archi_libpart_definition> frame = library().create_definition(wall_frame);
    ASSERT_TRUE(frame->set_length("zzyzx", 9.0));
    std::unique_ptr<Archi_libpart_definition> copy = frame->clone();
    EXPECT_FALSE(copy->is_loaded());
    EXPECT_TRUE(copy->has_parameters());
    EXPECT_EQ(copy->get_length("zzyzx"), 2.4) << "the host's value replaces the clone";
    EXPECT_EQ(frame->get_length("zzyzx"), 9.0);
}

TEST_F(Library_host, SectionsAreListedAfterWhatTheListHeldAndReadByLow16BitsOfTheirId) {
    std::unique_ptr<Archi_libpart_definition> frame = library().create_definition(wall_frame);
    std::vector<section_header> headers(2);
    // The model's section list leaves out the parameter section, hence the extra one in the counts
    // below.
    const std::size_t stored = host().model().part(wall_frame)->sections.size();
    EXPECT_EQ(frame->list_sections(headers), std::int32_t(stored + 1)) << "the parameter section and the others";
    // Two headers were there before the call and stay in front, so the first one added is at index
    // 2, and it is the parameter section.
    ASSERT_EQ(headers.size(), 2 + stored + 1);
    EXPECT_EQ(headers[2].get<std::uint32_t>(api::rec::libpart_section::Type), api::code::PARD);
    // 65535 + 65536 is 131071, whose low 16 bits are 65535, so this finds the section stored under
    // that id. The handle belongs to the caller and is freed below.
    GSHandle preview = frame->get_section(api::code::GIFF, 65535u + 65536u);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(BMGetHandleSize(preview), 4);
    BMKillHandle(&preview);
    EXPECT_EQ(frame->get_section(api::fourcc("NONE"), 0), nullptr);
    EXPECT_TRUE(frame->rewrite_section(api::fourcc("2DSC"), 0));
    EXPECT_FALSE(frame->rewrite_section(api::fourcc("NONE"), 0));
}

TEST_F(Library_host, SavedParametersBecomeThePartsOwn) {
    std::unique_ptr<Archi_libpart_definition> frame = library().create_definition(wall_frame);
    // Saving does not load first: a definition that has read nothing has nothing to write and
    // returns false. The setters below load it.
    EXPECT_FALSE(frame->save_parameters()) << "never loaded";
    ASSERT_TRUE(frame->set_length("zzyzx", 3.0));
    // Array indices count from 0, so writing row 2 leaves a first dimension of 3, while the value
    // at row 1, column 0 is still 3.0 after the save.
    ASSERT_TRUE(frame->set_length("junction_len", 7.5, 2, 1, true));
    ASSERT_TRUE(frame->set_string("wallGuid", u"{00000000-0000-4000-8000-0000000000A1}"));
    // The lambda joins the host's log only when the assertion fails, because the streamed message
    // is not evaluated otherwise.
    ASSERT_TRUE(frame->save_parameters()) << [&] {
        std::string all;
        for (const auto& line : host().log()) all += line + "\n";
        return all;
    }();
    // A new definition reads from the host, so the checks below see what was stored and not what
    // `frame` still holds in memory.
    Archi_libpart_definition reread{std::uint32_t(wall_frame)};
    EXPECT_EQ(reread.get_length("zzyzx"), 3.0);
    EXPECT_EQ(reread.first_dimension("junction_len"), 3);
    EXPECT_EQ(reread.get_length("junction_len", 2, 1), 7.5);
    EXPECT_EQ(reread.get_length("junction_len", 1, 0), 3.0);
    EXPECT_EQ(reread.get_string("wallGuid"), u"{00000000-0000-4000-8000-0000000000A1}");
    EXPECT_EQ(reread.default_a(), 5.0);
}

TEST_F(Library_host, HostRefusesAParameterSectionThatIsNotOneAndKeepsThePart) {
    // A full copy rather than a reference, so that the comparison at the end can detect any change
    // the refused call made to the part.
    const ::host::LibraryPart before = *host().model().part(wall_frame);
    section_header header;
    header.set<std::uint32_t>(api::rec::libpart_section::Type, api::code::PARD);
    // Well-formed JSON whose "parameters" is a number and not a list, so the refusal comes from
    // its content.
    const std::string junk = "{\"a\": 1, \"parameters\": 7}";
    GSHandle content = BMAllocateHandle(Int64(junk.size()), ALLOCATE_CLEAR, 0);
    std::memcpy(*content, junk.data(), junk.size());
    EXPECT_EQ(Archi_frame::host::call<api::fn::LibpartSectionUpdate>(api::LibpartSectionUpdate,
                                                                     std::int32_t(wall_frame), header.data(), content,
                                                                     static_cast<const char16_t*>(nullptr)),
              api::err::BadParameter);
    // The handle still belongs to the caller after the host has refused the section.
    BMKillHandle(&content);
    EXPECT_EQ(*host().model().part(wall_frame), before);
}

TEST_F(Library_host, PartBecomesTheDefaultObject) {
    std::unique_ptr<Archi_libpart_definition> frame = library().create_definition(wall_frame);
    host_memo memo;
    ASSERT_TRUE(frame->change_object_defaults(memo));
    const auto& defaults = host().model().element_defaults;
    ASSERT_EQ(defaults.count(6), 1u);
}

// definition() returns a pointer to the object the cache keeps, the same one on every call until
// it is forgotten. definition_by_name() returns a separate copy that the caller owns and may
// change.
TEST_F(Library_host, CacheKeepsOneDefinitionPerIndexAndHandsOutCopies) {
    Archi_libpart_definition* first = cache().definition(wall_frame);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache().definition(wall_frame), first);
    std::unique_ptr<Archi_libpart_definition> copy = cache().definition_by_name(u"Tarnwick Wall Frame");
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy.get(), first);
    EXPECT_EQ(copy->name(), first->name());
    EXPECT_EQ(cache().definition(part_count + 1), nullptr);
    EXPECT_EQ(cache().cached(), 1u) << "a failed index is not kept";
    // `first` pointed into the cache and is not used from here on.
    cache().forget(wall_frame);
    EXPECT_EQ(cache().cached(), 0u);
    cache().definition(door);
    cache().clear();
    EXPECT_EQ(cache().cached(), 0u);
}

// An index has meaning only within one project. A cache kept across open() would still answer
// "Door" for index 1, and would give a definition for index 2, which the new library does not
// have.
TEST_F(Library_host, ANewProjectEmptiesTheCacheWhoseIndicesNameOtherParts) {
    ASSERT_EQ(cache().definition(1)->name(), u"Door");
    open(R"({"stavework_project": 1, "library": [{"name": "Other Part"}]})");
    Archi_libpart_definition* first = cache().definition(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name(), u"Other Part");
    EXPECT_EQ(cache().definition(2), nullptr);
}

struct id_case {
    const char* what;
    const char* first;
    const char* second;
    api::GSErrCode comp;  // 'COMP' of first and second
    api::GSErrCode clst;  // 'CLST' of first (own) and second (kind)
};

class KindCodes : public Library_host, public ::testing::WithParamInterface<id_case> {};

// COMP compares two ids and ignores the case of hex digits. CLST asks whether the parents of the
// first lead to the second, so order matters: Door 1 against the door kind gives 0, the reverse
// gives BadIndex, and so does an id against itself.
TEST_P(KindCodes, HostComparesIdsAndWalksParents) {
    const id_case& c = GetParam();
    // The host call takes plain char pointers while the ids are constants, so the cast is valid
    // only as long as the call just reads them.
    char* a = const_cast<char*>(c.first);
    char* b = const_cast<char*>(c.second);
    EXPECT_EQ(Archi_frame::host::utility(api::code::COMP, a, b), c.comp);
    EXPECT_EQ(Archi_frame::host::utility(api::code::CLST, a, b, nullptr), c.clst);
}

const id_case id_cases[] = {
    {"same_id", door_1_id, door_1_id, 0, api::err::BadIndex},
    {"other_case_of_hex", "{6a4e1f0c-0001-4c1d-9e10-00000000d001}-{00000000-0000-0000-0000-000000000001}", door_1_id,
     0, api::err::BadIndex},
    {"other_revision", door_subtype,
     "{11E85B84-8DD1-491B-A2FE-337454A91545}-{00000000-0000-0000-0000-000000000007}", api::err::AcceptedD2,
     api::err::BadIndex},
    {"derives_directly", door_1_id, door_subtype, api::err::BadIndex, 0},
    {"derives_through_a_loaded_part",
     "{6A4E1F0C-0002-4C1D-9E10-00000000D002}-{00000000-0000-0000-0000-000000000001}", door_subtype,
     api::err::BadIndex, 0},
    {"kind_is_not_its_own_subtype", door_subtype, door_1_id, api::err::BadIndex, api::err::BadIndex},
    {"not_an_id", "Door", door_subtype, api::err::BadIndex, api::err::BadIndex},
};
INSTANTIATE_TEST_SUITE_P(Library, KindCodes, ::testing::ValuesIn(id_cases),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(Library_host, ALoopOfParentIdsEndsTheSubtypeWalk) {
    auto& lib = host().model().library;
    // Doorway already has Door 1 as its parent, so this closes the circle. A walk that only
    // followed parents until none was left would never return.
    lib[door_1 - 1].parent_id = lib[doorway - 1].unique_id;  // Door 1 <-> Doorway
    char* own = const_cast<char*>(door_1_id);
    char* kind = const_cast<char*>(door_subtype);
    EXPECT_EQ(Archi_frame::host::utility(api::code::CLST, own, kind, nullptr), api::err::BadIndex);
    // A null id is a bad argument and gets its own code, unlike an id that simply leads nowhere.
    EXPECT_EQ(Archi_frame::host::utility(api::code::CLST, nullptr, kind, nullptr), api::err::BadParameter);
}

}  // namespace
}  // namespace library_test
