// The framing macro manager under a dialog script: the kinds and their macros by the subtype
// graph, the buttons, and what OK commits to the host's library by section copy (and what
// Cancel leaves alone).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "api/core_records.h"
#include "api/host_records.h"
#include "host/model/element_store.h"
#include "host/parts/framing_macros.h"
#include "host/parts/part_scripts.h"
#include "tests/dialogs/macro_fixture.h"

namespace macro_test {
namespace {

// `macros` is compared with the list's rows in order, so each entry keeps its names sorted as the
// dialog sorts them. A kind with no macros directly under it has an empty list: those of the kinds
// below it are not shown.
struct kind_case {
    const char* kind;
    std::vector<std::string> macros;
};

// The macros of each kind in the project's library, by the parent ids of their part files.
const std::vector<kind_case> kind_cases = {
    {"Wall Framing", {}},
    {"Framing Skin", {"Tarnwick Frame Skin 70", "Tarnwick Frame Skin 90"}},
    {"Batten Skin", {"Tarnwick Batten Skin 450"}},
    {"Panel Skin", {"Tarnwick Sheet Skin"}},
    {"Panel", {"Tarnwick Sheet 1200x2400"}},
    {"Framing Members", {}},
    {"Timber Framing Member", {"Tarnwick Batten 45x19", "Tarnwick Timber 70x45", "Tarnwick Timber 90x45"}},
    {"Top Plates", {"Tarnwick Top Plates 70x45", "Tarnwick Top Plates 90x45"}},
    {"Bottom Plates", {"Tarnwick Bottom Plate 70x45", "Tarnwick Bottom Plate 90x45"}},
    {"Stud Setout", {"Site Studs", "Tarnwick Stud Setout 600 70x45", "Tarnwick Stud Setout 600 90x45"}},
    {"Nogs", {"Tarnwick Nogs 70x45", "Tarnwick Nogs 90x45"}},
    {"End Junction Rules", {"Tarnwick End Junction Rules"}},
    {"End Junctions",
     {"Tarnwick Corner Stop", "Tarnwick Corner Through", "Tarnwick Free End", "Tarnwick In Line End", "Tarnwick Mitre End"}},
    {"Intersection Rules", {"Tarnwick Intersection Rules"}},
    {"Intersections", {"Tarnwick Tee Backing"}},
    {"Opening Rules", {"Tarnwick Opening Rules"}},
    {"Openings", {"Tarnwick Door Framing", "Tarnwick Window Framing"}},
    {"Lintels", {"Tarnwick Lintel Table"}},
};

using Manager = Macro_host;

// Every case is a dialog run of its own, ended by Cancel. The actions are queued first, and
// run_manager then opens the dialog, which takes them in order.
TEST_F(Manager, EachKindListsTheMacrosOfItsSubtypeAndTheButtonsFollowTheList) {
    for (const kind_case& c : kind_cases) {
        SCOPED_TRACE(c.kind);
        DG::ClearShown();
        choose_kind(c.kind);
        click(item::cancel);
        run_manager();
        const DG::DialogView& view = last_manager();
        EXPECT_EQ(rows(view_item(view, item::list)), c.macros);
        const bool any = !c.macros.empty();
        for (short b : {item::rename, item::edit, item::duplicate}) EXPECT_EQ(view_item(view, b).enabled, any) << b;
        // Removal needs a second macro, so a kind cannot be emptied: with one lintel table Rename
        // is enabled and removal is not, with two nogs macros both are.
        EXPECT_EQ(view_item(view, item::remove).enabled, c.macros.size() >= 2);
    }
}

// The rows come from closing the dialog without choosing a kind. Depth-first order differs from
// kind_cases: Top Plates is eighth there and third here, since it follows its parent Framing Skin.
TEST_F(Manager, TheTreeHoldsTheKindsUnderTheirParentsInTheirOrder) {
    click(item::cancel);
    run_manager();
    // Depth-first, two spaces of indent a level: each kind under its parent, in table order.
    EXPECT_EQ(rows(view_item(last_manager(), item::tree)),
              (std::vector<std::string>{"Wall Framing", "  Framing Skin", "    Top Plates", "    Bottom Plates",
                                        "    Stud Setout", "    Nogs", "    End Junction Rules", "      End Junctions",
                                        "    Intersection Rules", "      Intersections", "    Opening Rules",
                                        "      Openings", "        Lintels", "  Batten Skin", "  Panel Skin", "    Panel",
                                        "Framing Members", "  Timber Framing Member"}));
}

// The copied section types of a part's sections, in order.
std::vector<host::Section> copied(const host::LibraryPart& p) {
    std::vector<host::Section> out;
    // Dropping ZZZZ is enough for the fixture's own part: of its 2DSC, GIFF and ZZZZ sections the
    // first two are left. Another type that no copy takes would have to be excluded here as well.
    for (const host::Section& s : p.sections)
        if (s.type != api::fourcc("ZZZZ")) out.push_back(s);
    return out;
}

TEST_F(Manager, OkCopiesRenamesAndDeletesBySectionCopyAndLeavesEveryOtherPartAsItWas) {
    // A snapshot by value, because OK writes into this same library. The two indices are also
    // taken now: once their parts are deleted, the names no longer find them.
    const std::vector<host::LibraryPart> before = host().model().library;
    const std::int32_t site = host().model().find_part_by_name(u"Site Studs");
    const std::int32_t plates = host().model().find_part_by_name(u"Tarnwick Top Plates 70x45");
    const host::LibraryPart source = *part(u"Tarnwick Stud Setout 600 90x45");
    const host::LibraryPart site_before = *part(u"Site Studs");

    choose_kind("Stud Setout");
    choose_macro("Tarnwick Stud Setout 600 90x45");
    name_with(item::duplicate, "Studs 450");
    // The new name sorts after the old one: the source is deleted in the same commit.
    choose_macro("Site Studs");
    name_with(item::rename, "Studs Site Renamed");
    choose_kind("Top Plates");
    choose_macro("Tarnwick Top Plates 70x45");
    click(item::remove);
    // The clicks before this one leave the library as it was; OK commits the duplicate, the rename
    // and the deletion together.
    click(item::ok);
    run_manager();

    const host::LibraryPart* copy = part(u"Studs 450");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parameters, source.parameters);
    EXPECT_EQ(copy->parent_id, source.parent_id) << "the copy derives from the stud set-out subtype";
    EXPECT_EQ(copy->type, 4);
    EXPECT_NE(copy->unique_id, source.unique_id);
    EXPECT_EQ(*part(u"Tarnwick Stud Setout 600 90x45"), source) << "the source of a duplicate stays";

    const host::LibraryPart* renamed = part(u"Studs Site Renamed");
    ASSERT_NE(renamed, nullptr);
    EXPECT_EQ(renamed->parameters, site_before.parameters) << "read before its source was deleted";
    EXPECT_EQ(renamed->sections, copied(site_before)) << "the copied types only, in their order";
    EXPECT_EQ(renamed->script, site_before.script) << "the copy runs its source's script";
    EXPECT_EQ(site_before.type, 10);
    EXPECT_EQ(renamed->type, 4) << "written as an object whatever its source's type";
    EXPECT_EQ(part(u"Site Studs"), nullptr);
    EXPECT_EQ(part(u"Tarnwick Top Plates 70x45"), nullptr);
    EXPECT_TRUE(host().model().part(site)->deleted) << "a deleted part keeps its index";
    EXPECT_TRUE(host().model().part(plates)->deleted);

    // The manager opened again lists what the libraries now hold.
    choose_kind("Stud Setout");
    click(item::cancel);
    run_manager();
    EXPECT_EQ(rows(view_item(last_manager(), item::list)),
              (std::vector<std::string>{"Studs 450", "Studs Site Renamed", "Tarnwick Stud Setout 600 70x45",
                                        "Tarnwick Stud Setout 600 90x45"}));

    // The duplicate and the rename each append a part, and neither deletion removes an entry: n
    // parts become n + 2.
    ASSERT_EQ(host().model().library.size(), before.size() + 2);
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (std::int32_t(i + 1) == site || std::int32_t(i + 1) == plates) continue;
        EXPECT_EQ(host().model().library[i], before[i]) << host::text::utf8(before[i].name);
    }
}

// The list goes from two rows to three with the duplicate, the rename replaces one, and the
// removal takes 70x45 away, which leaves the two new names.
TEST_F(Manager, CancelAfterEveryKindOfOperationLeavesTheLibraryUntouched) {
    const std::vector<host::LibraryPart> before = host().model().library;
    choose_kind("Nogs");
    choose_macro("Tarnwick Nogs 70x45");
    name_with(item::duplicate, "Nogs Copy");
    choose_macro("Tarnwick Nogs 90x45");
    name_with(item::rename, "Nogs Renamed");
    choose_macro("Tarnwick Nogs 70x45");
    click(item::edit);
    click(item::remove);
    click(item::cancel);
    run_manager();
    EXPECT_EQ(rows(view_item(last_manager(), item::list)), (std::vector<std::string>{"Nogs Copy", "Nogs Renamed"}))
        << "the dialog showed the operations";
    EXPECT_EQ(host().model().library, before);
}

TEST_F(Manager, AMacroMadeAndDeletedInOneRunLeavesItsSourceAlone) {
    const std::vector<host::LibraryPart> before = host().model().library;
    choose_kind("Nogs");
    choose_macro("Tarnwick Nogs 70x45");
    name_with(item::duplicate, "Nogs Passing");
    choose_macro("Nogs Passing");
    click(item::remove);
    click(item::ok);
    run_manager();
    // The comparison covers the number of entries, so the passing macro may not even leave a
    // deleted entry behind.
    EXPECT_EQ(host().model().library, before);
}

TEST_F(Manager, AMacroMadeAndRenamedInOneRunIsMadeUnderItsLastName) {
    const host::LibraryPart source = *part(u"Tarnwick Nogs 70x45");
    choose_kind("Nogs");
    choose_macro("Tarnwick Nogs 70x45");
    name_with(item::duplicate, "Nogs First");
    choose_macro("Nogs First");
    // The macro renamed here has no part in the library yet, so the rename has to carry the
    // original source along: the part is made from Tarnwick Nogs 70x45, which must not be deleted
    // as a renamed source would be.
    name_with(item::rename, "Nogs Second");
    click(item::ok);
    run_manager();
    EXPECT_EQ(part(u"Nogs First"), nullptr);
    ASSERT_NE(part(u"Nogs Second"), nullptr);
    EXPECT_EQ(part(u"Nogs Second")->parameters, source.parameters);
    EXPECT_EQ(*part(u"Tarnwick Nogs 70x45"), source);
}

// A plain rename appends a new part and deletes the old one, which changes both index and id. The
// way back has to cancel the way out before OK, or the part would be replaced by an equal one
// under another index.
TEST_F(Manager, RenamingAMacroAwayAndBackLeavesItWhereItWas) {
    const std::vector<host::LibraryPart> before = host().model().library;
    choose_kind("Nogs");
    choose_macro("Tarnwick Nogs 70x45");
    name_with(item::rename, "Nogs Away");
    choose_macro("Nogs Away");
    name_with(item::rename, "Tarnwick Nogs 70x45");
    click(item::ok);
    run_manager();
    EXPECT_EQ(host().model().library, before) << "same index, same id, same content: placed objects keep their part";
}

TEST_F(Manager, RenamingToTheNameOfADeletedMacroReplacesThatMacro) {
    const host::LibraryPart batten = *part(u"Tarnwick Batten 45x19");
    const std::int32_t timber = host().model().find_part_by_name(u"Tarnwick Timber 70x45");
    choose_kind("Timber Framing Member");
    choose_macro("Tarnwick Timber 70x45");
    // The removal comes first, since it frees the name; while the macro is listed, its name is
    // refused.
    click(item::remove);
    choose_macro("Tarnwick Batten 45x19");
    name_with(item::rename, "Tarnwick Timber 70x45");
    click(item::ok);
    run_manager();
    EXPECT_EQ(part(u"Tarnwick Batten 45x19"), nullptr);
    const host::LibraryPart* replaced = part(u"Tarnwick Timber 70x45");
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(replaced->parameters, batten.parameters);
    // The old entry is deleted, not overwritten, so the replacement has an index of its own.
    EXPECT_TRUE(host().model().part(timber)->deleted);
}

TEST_F(Manager, EditRewritesAPartFromItsOwnSectionsAndChangesNothing) {
    const std::vector<host::LibraryPart> before = host().model().library;
    choose_kind("Stud Setout");
    choose_macro("Site Studs");
    click(item::edit);
    click(item::ok);
    run_manager();
    // Unlike a rename, which drops ZZZZ and writes type 4, an edit is expected to leave Site Studs
    // with all three sections and its type 10.
    EXPECT_EQ(host().model().library, before);
    // An unchanged library could also mean that the rewrite was refused, so the log is searched
    // for that word.
    for (const std::string& line : host().log()) EXPECT_EQ(line.find("refused"), std::string::npos) << line;
}

// A frame placed with a composite whose framing skin is "Tarnwick Frame Skin 90": the number
// of studs its script lays out on the part's default 3 m wall.
int studs_of_a_new_frame(host::Model& model) {
    host::Composite c;
    c.index = 1;
    c.name = "Clad Frame";
    // Skins and presets correspond by position: the second skin, 0.09 thick and the one flagged
    // true, gets the frame skin.
    c.skins = {{0.019, false}, {0.09, true}, {0.013, false}};
    c.skin_presets = {"Tarnwick Batten Skin 450", "Tarnwick Frame Skin 90", "Tarnwick Sheet Skin"};
    model.composites = {c};
    const std::int32_t frame = model.find_part_by_name(u"Tarnwick Wall Frame");
    host::Element e = host::Element::of(GS::Guid::Generate(), host::kObjectType);
    e.set_field<std::uint32_t>(api::rec::element::ObjectLibraryIndex, std::uint32_t(frame));
    e.parameters = model.part(frame)->parameters;
    e.parameters.edit([](std::vector<host::Parameter>& values) {
        for (host::Parameter& p : values) {
            if (p.name == "compositeName") p.texts[0] = u"Clad Frame";
            if (p.name == "getValues") p.numbers[0] = 1;
        }
    });
    EXPECT_TRUE(host::run_element_script(host::ScriptEvent::ElementCreated, e, model));
    EXPECT_TRUE(host::run_element_script(host::ScriptEvent::ParametersRead, e, model));
    const host::ParameterView names = e.parameters.find("frameElementName").value();
    // The names array may be longer than the count, so counting stops after the first
    // nFrameElements entries; n must not exceed the array's length.
    const int n = int(e.parameters.find("nFrameElements").value().numbers[0]);
    return int(std::count(names.texts.begin(), names.texts.begin() + n, u"stud"));
}

// The parameter's own type picks which argument is stored, in its first value; the other argument
// is ignored. The name must exist in the part, as the position found is used directly as a
// subscript.
void set_parameter(host::LibraryPart& p, const char* name, double number, const std::u16string& text) {
    host::Parameter& value = p.parameters[std::size_t(p.find_parameter(name))];
    if (value.type == host::ParamType::String) value.texts[0] = text;
    else value.numbers[0] = number;
}

TEST_F(Manager, AFrameUsingACopiedStudSetoutLaysOutWithIt) {
    choose_kind("Stud Setout");
    choose_macro("Tarnwick Stud Setout 600 90x45");
    name_with(item::duplicate, "Studs 450");
    click(item::ok);
    run_manager();
    host::Model& model = host().model();
    // The counts agree with the multiples of the centres strictly inside the 3 m wall: 0.6, 1.2,
    // 1.8 and 2.4 give 4 here, and 0.45 to 2.7 give 6 below.
    EXPECT_EQ(studs_of_a_new_frame(model), 4) << "the skin still names its own set-out: studs at 600";
    // The library's author gives the copy its own centres and has the skin name it.
    host::LibraryPart* copy = model.part(model.find_part_by_name(u"Studs 450"));
    ASSERT_NE(copy, nullptr);
    set_parameter(*copy, "studCentres", 0.45, u"");
    // The skin refers to its set-out by name, so a copy has no effect on a frame until this text
    // names it.
    set_parameter(*model.part(model.find_part_by_name(u"Tarnwick Frame Skin 90")), "studSetout", 0, u"Studs 450");
    EXPECT_EQ(studs_of_a_new_frame(model), 6) << "studs at 450 from the copy";
    // The copy owns its parameter values: setting its centres to 0.45 leaves the source at 0.6.
    EXPECT_EQ(model.part(model.find_part_by_name(u"Tarnwick Stud Setout 600 90x45"))->parameters[0].numbers[0], 0.6);
}

}  // namespace
}  // namespace macro_test
