// Frames following their walls between commands: a changed framed wall marks its frame out
// of date and leaves it as it is; a deleted one takes its frame, marker and drawing, and its
// neighbours' junctions with it are rebuilt; deleted markers redraw the plan once per batch;
// a detail linked to an object that is not a frame stays.
#include <algorithm>

#include "elements/plan.h"
#include "tests/placement/counted_services.h"
#include "tests/placement/edit_fixture.h"

namespace editing_test {
namespace {

class Project_open : public Framing_host {};

TEST_F(Project_open, EveryWallIsObservedAndThePlanCursorLeftFree) {
    for (const char* w : {wall_a, wall_b, wall_c, wall_g, wall_h, wall_i}) {
        element_holder each(plan().element_by_guid(guid_of(w), element_type::wall));
        ASSERT_NE(each, nullptr);
        EXPECT_TRUE(each->is_observed()) << w;
    }
    EXPECT_EQ(plan().fixed_type(), element_type::none) << "other types stay readable by index";
}

class Wall_notifications : public Framing_host {
protected:
    void SetUp() override {
        Framing_host::SetUp();
        place_frames({wall_a, wall_b, wall_c, wall_g});
    }
    std::unique_ptr<Archi_wall> wall(const char* text) {
        element_holder e(plan().element_by_guid(guid_of(text), element_type::wall));
        if (!as_wall(e.get())) return nullptr;
        return std::unique_ptr<Archi_wall>(as_wall(e.release()));
    }
    // What the host holds of the frame's parameters, but for the flags the add-on and the
    // part's script keep.
    std::vector<::host::Parameter> frame_parameters(const char* wall) {
        std::unique_ptr<Archi_object> frame = frame_of(wall);
        EXPECT_NE(frame, nullptr);
        if (!frame) return {};
        std::vector<::host::Parameter> out = model().elements.find(frame->guid())->parameters.list();
        std::erase_if(out, [](const ::host::Parameter& p) {
            return p.name == pf::frame_out_of_date || p.name == pf::wf_update_all;
        });
        return out;
    }
    bool out_of_date(const char* wall) {
        std::unique_ptr<Archi_object> frame = frame_of(wall);
        EXPECT_NE(frame, nullptr);
        return frame && frame->get_boolean(pf::frame_out_of_date);
    }
    // Deletes the elements in one host call, as one user operation.
    void delete_together(const std::vector<API_Guid>& guids) {
        std::vector<host_header> headers;
        for (const API_Guid& g : guids) {
            host_header h;
            h.set(api::rec::header::Guid, g);
            headers.push_back(h);
        }
        ASSERT_TRUE(as_command([&] { return delete_headers_in_host(headers); }));
    }
};

TEST_F(Wall_notifications, AMovedFramedWallMarksItsFrameOutOfDateAndLeavesItsParameters) {
    ASSERT_FALSE(out_of_date(wall_g));
    const auto before = frame_parameters(wall_g);
    ASSERT_FALSE(before.empty());
    std::string error;
    ASSERT_TRUE(host().move_wall(guid_of(wall_g), 0.5, 1.0, &error)) << error;
    ASSERT_TRUE(host().stretch_wall(guid_of(wall_g), false, 16.0, 11.0, &error)) << error;

    EXPECT_TRUE(out_of_date(wall_g));
    EXPECT_TRUE(frame_parameters(wall_g) == before) << "the frame waits for \"Update Frames\"";
    EXPECT_FALSE(out_of_date(wall_a)) << "only the changed wall's frame";
}

// A frame is written to mark it out of date only when it is not out of date already; the
// flag is read from what the host holds, so a frame undo brought back up to date is marked
// again.
TEST_F(Wall_notifications, AFrameOutOfDateAlreadyIsNotWrittenAgainButOneBroughtBackUpToDateIs) {
    std::string error;
    ASSERT_TRUE(host().move_wall(guid_of(wall_g), 0.5, 1.0, &error)) << error;
    ASSERT_TRUE(out_of_date(wall_g));
    std::vector<::host::Element> frames;
    for (const char* w : {wall_a, wall_b, wall_c, wall_g}) frames.push_back(*model().elements.find(frame_of(w)->guid()));
    {
        const placement_test::counted_services counted;
        ASSERT_TRUE(host().move_wall(guid_of(wall_g), -0.5, -1.0, &error)) << error;
        EXPECT_EQ(placement_test::counted_services::element_changes(), 0) << "no frame is written again";
    }
    for (const ::host::Element& frame : frames)
        EXPECT_TRUE(*model().elements.find(frame.guid) == frame) << frame.guid.ConvertToString();

    ASSERT_TRUE(host().undo());
    ASSERT_TRUE(host().undo());
    ASSERT_FALSE(out_of_date(wall_g)) << "undo brings the frame back up to date";
    {
        const placement_test::counted_services counted;
        ASSERT_TRUE(host().move_wall(guid_of(wall_g), 0.5, 1.0, &error)) << error;
        EXPECT_GT(placement_test::counted_services::element_changes(), 0);
    }
    EXPECT_TRUE(out_of_date(wall_g));
}

TEST_F(Wall_notifications, AWallTurnedToAnUnframedCompositeMarksItsFrameOutOfDate) {
    // Written by hand through the element services: a change (3) with its former state.
    std::unique_ptr<Archi_wall> g = wall(wall_g);
    ASSERT_NE(g, nullptr);
    g->set_fill_index(-unframed_composite);
    ASSERT_TRUE(as_command([&] { return g->store(); }));
    EXPECT_TRUE(out_of_date(wall_g)) << "its former state was framed";
}

TEST_F(Wall_notifications, DeletingAWallAtItsNeighboursEndLeavesFreeEndsAndTakesItsFrameMarkerAndDrawing) {
    std::unique_ptr<Archi_object> frame = frame_of(wall_a);
    ASSERT_NE(frame, nullptr);
    std::unique_ptr<Archi_detail> marker = add_marker(*frame);
    ASSERT_NE(marker, nullptr);
    ASSERT_TRUE(drawing_exists(*marker));
    ASSERT_EQ(end_partner(wall_b, true), text_of(wall_a));
    ASSERT_EQ(end_partner(wall_c, false), text_of(wall_a)) << "C's end abuts A's side";

    std::string error;
    ASSERT_TRUE(host().delete_element(guid_of(wall_a), &error)) << error;

    EXPECT_EQ(end_kinds(wall_b, true), (std::pair<std::int32_t, std::int32_t>{4, 0}));
    EXPECT_EQ(end_partner(wall_b, true), "");
    EXPECT_EQ(end_kinds(wall_c, false), (std::pair<std::int32_t, std::int32_t>{4, 0}));
    EXPECT_EQ(end_partner(wall_c, false), "");
    EXPECT_FALSE(exists(frame->guid()));
    EXPECT_FALSE(exists(marker->guid()));
    EXPECT_FALSE(drawing_exists(*marker));
    EXPECT_GE(log_lines("rebuild and redraw the view"), 1);
}

TEST_F(Wall_notifications, DeletingAWallThatAbuttedANeighboursSideRemovesItsMiddleJunction) {
    const std::string c_text = text_of(wall_c);
    std::vector<std::string> before = middle_partners(wall_a);
    ASSERT_NE(std::find(before.begin(), before.end(), c_text), before.end());
    std::string error;
    ASSERT_TRUE(host().delete_element(guid_of(wall_c), &error)) << error;
    std::vector<std::string> after = middle_partners(wall_a);
    EXPECT_EQ(std::find(after.begin(), after.end(), c_text), after.end());
    EXPECT_EQ(end_partner(wall_a, false), text_of(wall_b)) << "A's ends stay as they were";
}

TEST_F(Wall_notifications, MarkersDeletedInOneOperationRedrawThePlanOnce) {
    std::unique_ptr<Archi_object> frame_a = frame_of(wall_a), frame_b = frame_of(wall_b);
    ASSERT_TRUE(frame_a && frame_b);
    std::unique_ptr<Archi_detail> marker_a = add_marker(*frame_a), marker_b = add_marker(*frame_b);
    ASSERT_TRUE(marker_a && marker_b);
    host().clear_log();
    delete_together({marker_a->guid(), marker_b->guid()});
    EXPECT_EQ(log_lines("rebuild and redraw the view"), 1);
    EXPECT_FALSE(drawing_exists(*marker_a));
    EXPECT_FALSE(drawing_exists(*marker_b));
    EXPECT_TRUE(exists(frame_a->guid()) && exists(frame_b->guid()));
}

TEST_F(Wall_notifications, ADeletedFrameTakesItsMarker) {
    std::unique_ptr<Archi_object> frame = frame_of(wall_g);
    ASSERT_NE(frame, nullptr);
    std::unique_ptr<Archi_detail> marker = add_marker(*frame);
    ASSERT_NE(marker, nullptr);
    std::string error;
    ASSERT_TRUE(host().delete_element(frame->guid(), &error)) << error;
    EXPECT_FALSE(exists(marker->guid()));
    EXPECT_FALSE(drawing_exists(*marker));
}

TEST_F(Wall_notifications, ADeletedObjectThatIsNoFrameKeepsItsLinkedDetail) {
    std::unique_ptr<Archi_lib_part> part = Archi_lib_part::create_from_name(part_names::truck::part);
    auto* truck = dynamic_cast<Archi_object*>(part.get());
    ASSERT_NE(truck, nullptr);
    truck->set_position(Archi_point(40, 40, 0));
    ASSERT_TRUE(as_command([&] { return truck->replace(&plan()); }));
    std::unique_ptr<Archi_detail> detail = add_marker(*truck);
    ASSERT_NE(detail, nullptr);

    std::string error;
    ASSERT_TRUE(host().delete_element(truck->guid(), &error)) << error;
    EXPECT_TRUE(exists(detail->guid()));
    EXPECT_TRUE(drawing_exists(*detail));
}

// In a shared project a deleted wall's frame and marker are deleted only when the user can
// reserve them; otherwise both stay, as the teamwork member who holds them left them.
TEST_F(Wall_notifications, ADeletedWallInASharedProjectKeepsAFrameTheUserCannotReserve) {
    std::unique_ptr<Archi_object> frame = frame_of(wall_g);
    ASSERT_NE(frame, nullptr);
    std::unique_ptr<Archi_detail> marker = add_marker(*frame);
    ASSERT_NE(marker, nullptr);
    model().sharing.shared = true;
    model().sharing.online = false;  // nothing can be reserved

    std::string error;
    ASSERT_TRUE(host().delete_element(guid_of(wall_g), &error)) << error;
    EXPECT_TRUE(exists(frame->guid()));
    EXPECT_TRUE(exists(marker->guid()));
    EXPECT_TRUE(drawing_exists(*marker));
}

// A and B meet in a corner at (4, 0), where C's end meets them too at 45 degrees: three
// walls at one point.
class Three_walls_at_a_point : public Wall_notifications {
protected:
    std::string project_text() const override {
        return framed_project(framed_wall(wall_a, 0, 0, 4, 0) + ",\n    " + framed_wall(wall_b, 4, 0, 4, 3) +
                              ",\n    " + framed_wall(wall_c, 7, -3, 4, 0));
    }
    void SetUp() override {
        Framing_host::SetUp();
        place_frames({wall_a, wall_b, wall_c});
    }
    // Everything a frame's junctions name, with the kinds of its two ends.
    std::string junctions(const char* w) {
        std::string out = std::to_string(end_kinds(w, true).first) + "," + std::to_string(end_kinds(w, true).second) +
                          " " + end_partner(w, true) + " | " + std::to_string(end_kinds(w, false).first) + "," +
                          std::to_string(end_kinds(w, false).second) + " " + end_partner(w, false) + " | middle:";
        for (const std::string& m : middle_partners(w)) out += " " + m;
        return out;
    }
};

// Which wall is deleted; the two others survive.
struct Deleted_wall {
    const char* name;
    const char* deleted;
    friend void PrintTo(const Deleted_wall& d, std::ostream* out) { *out << d.name; }
};

class Deleting_one_of_three : public Three_walls_at_a_point, public ::testing::WithParamInterface<Deleted_wall> {
protected:
    // The end of each wall that lies at (4, 0).
    static bool end_at_point(const char* w) { return w == wall_b; }
};

TEST_P(Deleting_one_of_three, TheSurvivorsJoinEachOtherAndNothingNamesTheDeletedWall) {
    const char* deleted = GetParam().deleted;
    std::vector<const char*> survivors;
    for (const char* w : {wall_a, wall_b, wall_c})
        if (w != deleted) survivors.push_back(w);
    std::string error;
    ASSERT_TRUE(host().delete_element(guid_of(deleted), &error)) << error;

    for (std::size_t k = 0; k < survivors.size(); ++k) {
        const char* self = survivors[k];
        const char* other = survivors[1 - k];
        SCOPED_TRACE(std::string(self) + ": " + junctions(self));
        for (const bool at_start : {true, false}) EXPECT_NE(end_kinds(self, at_start).first, 0);
        EXPECT_EQ(end_partner(self, end_at_point(self)), text_of(other));
        const std::vector<std::string> middles = middle_partners(self);
        EXPECT_TRUE(middles.empty()) << "the survivors meet end to end, along no side";
    }
}

INSTANTIATE_TEST_SUITE_P(EachWall, Deleting_one_of_three,
                         ::testing::Values(Deleted_wall{"CornerFirst", wall_a}, Deleted_wall{"CornerSecond", wall_b},
                                           Deleted_wall{"ThirdWall", wall_c}),
                         [](const ::testing::TestParamInfo<Deleted_wall>& info) { return info.param.name; });

}  // namespace
}  // namespace editing_test
