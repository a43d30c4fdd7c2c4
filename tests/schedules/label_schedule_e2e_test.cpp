// "Label and Schedule" end to end on the sample house's elevations: the groups of one frame
// as worked out by hand from its wall, names and labels on every piece of every frame and
// a cutting list whose rows count them, a second run that changes nothing, a member cut to
// another length, the host listing the pieces in another order, undo, the plan left alone,
// and the labelling that "Elevate Frames" runs.
#include <cmath>
#include <random>
#include <set>
#include <tuple>

#include "framing/members/framing_member.h"
#include "framing/members/member_filter.h"
#include "framing/members/member_list.h"
#include "geometry/poly_collection.h"
#include "geometry/polygon.h"
#include "host/app/elevation_svg.h"
#include "tests/schedules/label_fixture.h"

namespace label_test {
namespace {

using namespace test_support::sample_house;
namespace pf = part_names::frame;

long mm(double metres) { return std::lround(metres * 1000.0); }

// What a piece is cut as, read from its own parameters: purpose, type, length and the
// outline's corners in its own coordinates (sorted, so that the start corner plays no part).
using cut = std::tuple<std::string, std::string, std::string, std::string, long, std::multiset<std::pair<long, long>>>;
cut cut_of(Archi_object& m) {
    std::multiset<std::pair<long, long>> corners;
    const std::int32_t n = std::int32_t(m.get_integer(pm::member_polygon_n));
    for (std::int32_t k = 0; k < n; ++k)
        corners.insert({mm(m.get_length(pm::member_polygon, 0, 2 * k)), mm(m.get_length(pm::member_polygon, 0, 2 * k + 1))});
    return {to_ansi(m.get_string(pm::member_purpose)), to_ansi(m.get_string(pm::member_macro)),
            to_ansi(m.get_string(pm::member_preset)), to_ansi(m.get_string(pm::member_guid)),
            mm(m.get_length(pm::member_length)), corners};
}

// Names of the members, by where they stand and what they are.
std::map<std::tuple<long, long, std::string>, std::string> names_by_place(elevation& e) {
    std::map<std::tuple<long, long, std::string>, std::string> out;
    for (auto& m : e.members)
        out[{mm(m->position().x()), mm(m->position().y()), to_ansi(m->get_string(pm::member_purpose))}] = m->name();
    for (auto& f : e.fills) {
        Archi_poly_collection outline;
        EXPECT_TRUE(f->polygon(outline));
        const Archi_rect box = outline.bounding_box();
        out[{mm(box.min(0)), mm(box.min(1)), "fill"}] = f->name();
    }
    return out;
}

class Label_and_schedule : public Label_house {
protected:
    // A member of the wall's elevation given a shorter outline: its top comes down by
    // `shorter`. The member chosen is the first full-height stud in the host's order.
    void cut_stud(const char* wall, double full_length, double shorter) {
        show_elevation(wall);
        host().run_command([&] {
            member_list members(0, std::make_unique<member_filter>(true), nullptr);
            for (std::int32_t i = 0; i < members.size(); ++i) {
                framing_member* m = members.at(i);
                if (m->purpose() != "Stud" || mm(m->length()) != mm(full_length)) continue;
                const Archi_rect box = m->polygon().bounding_box();
                Archi_polygon outline(Archi_rect(Archi_point(box.min(0), box.min(1), 0.0),
                                                 Archi_point(box.max(0), box.max(1) - shorter, 0.0)));
                m->set_polygon(outline);
                return;
            }
            ADD_FAILURE() << "no stud of that length";
        }, "Cut a stud");
        show_plan();
    }
};

// The South West wall is 6 m long and 2.7 m high with one window 1.3 m wide: one bottom
// and two top plates of 45 mm, each the wall's length; studs at 600 mm centres, the two
// the window takes replaced by the studs on its sides, so eleven run the full height
// (2.7 m less three plates: 2.565 m); the nogs between studs 600 mm apart are 555 mm long,
// four of them clear of the window and the end studs; one lintel; five sheets of 1.2 m
// across the 6 m, each 2.4 m high with a strip of 0.3 m above it.
TEST_F(Label_and_schedule, TheSouthWestFrameGroupsAsWorkedByHand) {
    frame_reference_and_elevate();
    label(south_west);
    elevation e = elevation_of(south_west);
    ASSERT_EQ(e.cutting_lists.size(), 1u);
    Archi_object& list = *e.cutting_lists.front();
    std::map<std::pair<std::string, long>, std::pair<std::set<std::string>, std::int32_t>> by_cut;
    for (auto& m : e.members) {
        auto& [names, count] = by_cut[{text(*m, pm::member_purpose), mm(m->get_length(pm::member_length))}];
        names.insert(m->name());
        ++count;
    }
    struct expected_group {
        const char* purpose;
        long length_mm;
        std::int32_t count;
    };
    for (const expected_group& g : {expected_group{"Stud", 2565, 11}, expected_group{"Plate", 6000, 3},
                                    expected_group{"Nog", 555, 4}, expected_group{"Lintel", 1410, 1}}) {
        SCOPED_TRACE(g.purpose);
        const auto& [names, count] = by_cut[{g.purpose, g.length_mm}];
        EXPECT_EQ(count, g.count);
        ASSERT_EQ(names.size(), 1u) << "one cut, one group";
        bool row_found = false;
        for (std::int32_t r = 0; r < integer(list, cl::n_members); ++r)
            if (text(list, cl::member_label, r) == *names.begin()) {
                row_found = true;
                EXPECT_EQ(integer(list, cl::member_num, r), g.count);
                EXPECT_EQ(mm(list.get_length(cl::member_length, r)), g.length_mm);
            }
        EXPECT_TRUE(row_found);
    }
    // Sheet rows by size and count: the three whole sheets clear of the window in one
    // group, the two the window cuts each a group of its own, the five strips above them.
    std::multiset<std::tuple<long, long, std::int32_t>> sheets;
    for (std::int32_t r = 0; r < integer(list, cl::n_panels); ++r)
        sheets.insert({mm(list.get_length(cl::panel_length, r)), mm(list.get_length(cl::panel_width, r)),
                       integer(list, cl::panel_num, r)});
    const std::multiset<std::tuple<long, long, std::int32_t>> expected_sheets = {
        {1200, 2400, 3}, {1200, 2400, 1}, {1200, 2400, 1}, {1200, 300, 5}};
    EXPECT_EQ(sheets, expected_sheets);
}

TEST_F(Label_and_schedule, EveryPieceOfEveryFrameIsNamedAndLabelledAndCountedInItsCuttingList) {
    frame_reference_and_elevate();
    for (const char* wall : framed_walls) {
        SCOPED_TRACE(wall);
        label(wall);
        elevation e = elevation_of(wall);
        ASSERT_FALSE(e.members.empty());
        ASSERT_EQ(e.cutting_lists.size(), 1u);
        Archi_object& list = *e.cutting_lists.front();

        // Names and labels: one label a piece, naming it, its leader bent 0.1 up and right.
        std::map<API_Guid, const Archi_label*> label_of;
        for (const auto& l : e.labels) EXPECT_TRUE(label_of.emplace(l->target_guid(), l.get()).second);
        EXPECT_EQ(e.labels.size(), e.members.size() + e.fills.size());
        for (auto& m : e.members) {
            EXPECT_FALSE(m->name().empty());
            ASSERT_TRUE(label_of.count(m->guid()));
            const Archi_label& l = *label_of[m->guid()];
            EXPECT_EQ(mm(l.leader_point(0).x()), mm(m->position().x()));
            EXPECT_EQ(mm(l.leader_point(0).y()), mm(m->position().y()));
            EXPECT_EQ(mm(l.leader_point(2).x() - l.leader_point(0).x()), 100);
            EXPECT_EQ(mm(l.leader_point(2).y() - l.leader_point(0).y()), 100);
            EXPECT_EQ(l.layer(), m->layer());
        }
        for (auto& f : e.fills) {
            EXPECT_FALSE(f->name().empty());
            EXPECT_TRUE(label_of.count(f->guid()));
        }

        // Members of one name are one cut; members of two names are two cuts.
        std::map<std::string, std::vector<Archi_object*>> named;
        for (auto& m : e.members) named[m->name()].push_back(m.get());
        std::set<cut> cuts;
        for (auto& [name, members] : named) {
            for (Archi_object* m : members) EXPECT_EQ(cut_of(*m), cut_of(*members.front())) << name;
            EXPECT_TRUE(cuts.insert(cut_of(*members.front())).second) << name << " repeats another group's cut";
        }

        // One member row a name, counting its members and carrying their values.
        ASSERT_EQ(integer(list, cl::n_members), std::int32_t(named.size()));
        std::int32_t listed = 0;
        for (std::int32_t r = 0; r < integer(list, cl::n_members); ++r) {
            const std::string name = text(list, cl::member_label, r);
            SCOPED_TRACE(name);
            ASSERT_TRUE(named.count(name));
            Archi_object& first = *named[name].front();
            EXPECT_EQ(integer(list, cl::member_num, r), std::int32_t(named[name].size()));
            EXPECT_EQ(integer(list, cl::member_members, r), 1);
            EXPECT_EQ(text(list, cl::member_purpose, r), text(first, pm::member_purpose));
            EXPECT_EQ(text(list, cl::member_grade, r), text(first, pm::member_grade));
            EXPECT_EQ(text(list, cl::member_treatment, r), text(first, pm::member_treatment));
            EXPECT_EQ(mm(list.get_length(cl::member_length, r)), mm(first.get_length(pm::member_length)));
            EXPECT_EQ(integer(list, cl::member_polygon_n, r), integer(first, pm::member_polygon_n));
            listed += integer(list, cl::member_num, r);
        }
        EXPECT_EQ(listed, std::int32_t(e.members.size()));

        // One panel row a name of the fills, counting them.
        std::map<std::string, std::int32_t> fills_named;
        for (auto& f : e.fills) ++fills_named[f->name()];
        ASSERT_EQ(integer(list, cl::n_panels), std::int32_t(fills_named.size()));
        for (std::int32_t r = 0; r < integer(list, cl::n_panels); ++r)
            EXPECT_EQ(integer(list, cl::panel_num, r), fills_named[text(list, cl::panel_label, r)]);

        // A new cutting list stands below the frame and carries its panel identifier.
        std::unique_ptr<Archi_object> frame = wall_frame_record::frame_of_wall(guid_of(wall));
        EXPECT_EQ(text(list, cl::panel_id), text(*frame, pf::panel_id));
        EXPECT_FALSE(text(list, cl::panel_id).empty());
        EXPECT_EQ(mm(list.position().x()), 0);
        EXPECT_EQ(mm(list.position().y()), -2000);
    }
}

TEST_F(Label_and_schedule, ASecondRunChangesNothing) {
    frame_reference_and_elevate();
    for (const char* wall : framed_walls) label(wall);
    const host::Model once = model();
    for (const char* wall : framed_walls) label(wall);
    EXPECT_TRUE(model() == once);
}

TEST_F(Label_and_schedule, AStudCutToAnotherLengthGetsAGroupOfItsOwnAndEveryNameFollowsItsGroup) {
    frame_reference_and_elevate();
    label(south_west);
    const std::size_t labels_before = elevation_of(south_west).labels.size();
    cut_stud(south_west, 2.565, 0.3);
    label(south_west);
    elevation e = elevation_of(south_west);
    Archi_object& list = *e.cutting_lists.front();
    std::map<std::string, std::int32_t> row_of;
    for (std::int32_t r = 0; r < integer(list, cl::n_members); ++r) row_of[text(list, cl::member_label, r)] = r;
    std::set<std::string> full, cut_down;
    for (auto& m : e.members) {
        // Every name is its group's row, renumbered or not.
        ASSERT_TRUE(row_of.count(m->name())) << m->name();
        EXPECT_EQ(mm(list.get_length(cl::member_length, row_of[m->name()])), mm(m->get_length(pm::member_length)));
        if (text(*m, pm::member_purpose) != "Stud") continue;
        if (mm(m->get_length(pm::member_length)) == 2565) full.insert(m->name());
        if (mm(m->get_length(pm::member_length)) == 2265) cut_down.insert(m->name());
    }
    ASSERT_EQ(full.size(), 1u);
    ASSERT_EQ(cut_down.size(), 1u);
    EXPECT_NE(*full.begin(), *cut_down.begin());
    EXPECT_EQ(integer(list, cl::member_num, row_of[*full.begin()]), 10);
    EXPECT_EQ(integer(list, cl::member_num, row_of[*cut_down.begin()]), 1);
    // The pieces keep their labels: none is added or lost.
    EXPECT_EQ(e.labels.size(), labels_before);
}

TEST_F(Label_and_schedule, PiecesListedInAnotherOrderGetTheSameNames) {
    frame_reference_and_elevate();
    label(south_west);
    elevation first = elevation_of(south_west);
    const auto names = names_by_place(first);
    ASSERT_TRUE(host().undo());
    show_plan();
    // The elevation's pieces made anew in a shuffled order: the host lists them so.
    show_elevation(south_west);
    host().run_command([&] {
        Archi_plan& plan = application().project().plan();
        // Each piece twice: the wrapper that makes it anew, and the one that removes it.
        std::vector<std::pair<std::unique_ptr<Archi_element>, std::unique_ptr<Archi_element>>> pieces;
        Archi_select objects(&plan, 20), fills(&plan, 20);
        if (plan.set_filter(0, element_type::object, nullptr, 0)) plan.collect(&objects);
        for (std::int32_t i = 0; i < objects.count(); ++i)
            if (const Archi_object* o = Archi_object::as_object(objects.pick_at(i)->element()); o && o->part_name() == pm::part)
                pieces.emplace_back(o->copy(), o->copy());
        if (plan.set_filter(0, element_type_drafting::hatch, nullptr, 0)) plan.collect(&fills);
        for (std::int32_t i = 0; i < fills.count(); ++i)
            if (const Archi_hatch* h = Archi_hatch::as_hatch(fills.pick_at(i)->element()))
                pieces.emplace_back(h->copy(), h->copy());
        plan.use_all();
        std::mt19937 shuffle(20261227);
        std::shuffle(pieces.begin(), pieces.end(), shuffle);
        for (auto& [again, gone] : pieces) {
            if (Archi_object* o = Archi_object::as_object(again.get())) o->load_memo();
            if (Archi_hatch* h = Archi_hatch::as_hatch(again.get())) h->load_memo();
            ASSERT_TRUE(gone->remove());
            again->forget_identity();
            ASSERT_TRUE(again->replace(&plan));
        }
    }, "Shuffle");
    show_plan();
    elevation shuffled_before = elevation_of(south_west);
    ASSERT_EQ(shuffled_before.members.size(), first.members.size());
    ASSERT_NE(shuffled_before.members.front()->guid(), first.members.front()->guid());
    label(south_west);
    elevation shuffled = elevation_of(south_west);
    EXPECT_EQ(names_by_place(shuffled), names);
}

TEST_F(Label_and_schedule, UndoRestoresEachRunExactly) {
    frame_reference_and_elevate();
    const std::size_t steps_before = host().undoable_steps().size();
    const host::Model before = model();
    label(south_west);
    const std::size_t steps_labelled = host().undoable_steps().size();
    const host::Model labelled = model();
    ASSERT_FALSE(labelled == before);
    cut_stud(south_west, 2.565, 0.3);
    const std::size_t steps_cut = host().undoable_steps().size();
    const host::Model cut = model();
    label(south_west);
    ASSERT_FALSE(model() == cut);
    // Undo back to where each snapshot was taken, and compare the plan's and the drawings'
    // elements there (each undo brings back the window its step began in, so the window in
    // front may differ). Besides the command, the undone steps may only be the window
    // tracking's, which kept the frame copy and the plan frame in step as windows changed.
    const auto undo_back_to = [&](std::size_t steps, const std::string& command, const host::Model& then) {
        bool met = false;
        while (host().undoable_steps().size() > steps) {
            std::string step;
            ASSERT_TRUE(host().undo(&step));
            if (step == command) met = true;
            else EXPECT_EQ(step, "Synchronise Elevation");
        }
        EXPECT_TRUE(met) << command << " was not undone";
        EXPECT_TRUE(model().elements == then.elements) << "undoing " << command;
        EXPECT_TRUE(model().database_elements == then.database_elements) << "undoing " << command;
    };
    undo_back_to(steps_cut, "Label Frame Members", cut);
    undo_back_to(steps_labelled, "Cut a stud", labelled);
    undo_back_to(steps_before, "Label Frame Members", before);
}

TEST_F(Label_and_schedule, InThePlanNothingIsLabelledOrScheduled) {
    frame_reference_and_elevate();
    const host::Model before = model();
    run_menu("Label and Schedule");
    EXPECT_TRUE(model() == before);
}

TEST_F(Label_and_schedule, WithoutTheLabelPartTheGroupsAreStillScheduledButNothingIsLabelledOrRenamed) {
    frame_reference_and_elevate(false);
    label(south_west);
    elevation e = elevation_of(south_west);
    EXPECT_TRUE(e.labels.empty());
    for (auto& m : e.members) EXPECT_EQ(m->name(), "");
    ASSERT_EQ(e.cutting_lists.size(), 1u);
    Archi_object& list = *e.cutting_lists.front();
    std::int32_t listed = 0;
    for (std::int32_t r = 0; r < integer(list, cl::n_members); ++r) {
        EXPECT_FALSE(text(list, cl::member_label, r).empty());
        listed += integer(list, cl::member_num, r);
    }
    EXPECT_EQ(listed, std::int32_t(e.members.size()));
}

TEST_F(Label_and_schedule, ElevateFramesWithItsBoxLabelsEveryElevationAndAgainChangesNothing) {
    open(sample_house());
    run_menu("Place Frames", framed_walls);
    host().user().click(-5, -1);
    run_menu("Reference Frames");
    elevate(true);
    for (const char* wall : framed_walls) {
        SCOPED_TRACE(wall);
        elevation e = elevation_of(wall);
        ASSERT_FALSE(e.members.empty());
        EXPECT_EQ(e.labels.size(), e.members.size() + e.fills.size());
        for (auto& m : e.members) EXPECT_FALSE(m->name().empty());
        EXPECT_EQ(e.cutting_lists.size(), 1u);
    }
    // The layers shown and unlocked for the labelling get their state back.
    const host::Model once = model();
    host().user().check_item(elevate_dialog, elevate_item::label_and_schedule, true);
    host().user().click_item(elevate_dialog, elevate_item::ok);
    run_menu("Elevate Frames");
    EXPECT_TRUE(model() == once);
}

// With skins on separate layers every skin is labelled and scheduled on its own: a cutting
// list per skin layer, on that layer, counting that layer's pieces.
TEST_F(Label_and_schedule, WithSkinsOnSeparateLayersEachSkinLayerGetsACuttingListOfItsOwn) {
    open(sample_house());
    run_menu("Place Frames", framed_walls);
    host().user().click(-5, -1);
    run_menu("Reference Frames");
    const auto elevate_by_skin = [&] {
        host().user().check_item(elevate_dialog, elevate_item::separate_layers, true);
        elevate(true);
    };
    elevate_by_skin();
    elevation e = elevation_of(south_west);
    std::map<std::int16_t, std::int32_t> pieces_on;
    for (auto& m : e.members) ++pieces_on[m->layer()];
    for (auto& f : e.fills) ++pieces_on[f->layer()];
    ASSERT_GE(pieces_on.size(), 3u);
    ASSERT_EQ(e.cutting_lists.size(), pieces_on.size());
    for (auto& list : e.cutting_lists) {
        SCOPED_TRACE(list->layer());
        std::int32_t listed = 0;
        for (std::int32_t r = 0; r < integer(*list, cl::n_members); ++r) listed += integer(*list, cl::member_num, r);
        for (std::int32_t r = 0; r < integer(*list, cl::n_panels); ++r) listed += integer(*list, cl::panel_num, r);
        EXPECT_EQ(listed, pieces_on[list->layer()]);
    }
    const host::Model once = model();
    host().user().check_item(elevate_dialog, elevate_item::separate_layers, true);
    host().user().check_item(elevate_dialog, elevate_item::label_and_schedule, true);
    host().user().click_item(elevate_dialog, elevate_item::ok);
    run_menu("Elevate Frames");
    EXPECT_TRUE(model() == once);
}

TEST_F(Label_and_schedule, ReElevatingAFrameTakesItsLabelsAwayWithItsMembers) {
    frame_reference_and_elevate();
    label(south_west);
    elevate(false);
    elevation e = elevation_of(south_west);
    EXPECT_FALSE(e.members.empty());
    EXPECT_TRUE(e.labels.empty());
    EXPECT_TRUE(e.cutting_lists.empty());
}

// The elevation's picture: a label per piece showing its name at its leader's end, and the
// cutting list as a table beside the frame, a line per row with its label and count.
TEST_F(Label_and_schedule, ThePictureShowsTheLabelsAndTheCuttingList) {
    frame_reference_and_elevate();
    const std::string unlabelled = host::elevation_svg(host().model(), drawing_of(south_west));
    EXPECT_EQ(unlabelled.find("class=\"label\""), std::string::npos);
    EXPECT_EQ(unlabelled.find("cutting-list"), std::string::npos);
    label(south_west);
    const std::string picture = host::elevation_svg(host().model(), drawing_of(south_west));
    elevation e = elevation_of(south_west);
    const auto count = [&](const std::string& what) {
        std::size_t n = 0;
        for (std::size_t at = picture.find(what); at != std::string::npos; at = picture.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("<g class=\"label\""), e.labels.size());
    // The text a label shows, read from its own group.
    const auto label_text = [&](const API_Guid& target) {
        const std::size_t at = picture.find("data-target=\"" + target.ConvertToString() + "\"");
        if (at == std::string::npos) return std::string("(no label)");
        const std::size_t end = picture.find("</text>", at), begin = picture.rfind('>', end);
        return picture.substr(begin + 1, end - begin - 1);
    };
    for (auto& m : e.members) EXPECT_EQ(label_text(m->guid()), m->name());
    for (auto& f : e.fills) EXPECT_EQ(label_text(f->guid()), f->name());
    Archi_object& list = *e.cutting_lists.front();
    EXPECT_EQ(count("data-kind=\"member\""), std::size_t(integer(list, cl::n_members)));
    EXPECT_EQ(count("data-kind=\"panel\""), std::size_t(integer(list, cl::n_panels)));
    for (std::int32_t r = 0; r < integer(list, cl::n_members); ++r)
        EXPECT_EQ(count("data-kind=\"member\" data-label=\"" + text(list, cl::member_label, r) + "\" data-count=\"" +
                        std::to_string(integer(list, cl::member_num, r)) + "\""),
                  1u);
}

}  // namespace
}  // namespace label_test
