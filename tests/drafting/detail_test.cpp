// Details: the marker fields, the drawing database the host gives a new detail and deletes
// with it, placing a detail with its marker object, and writes with and without boundary.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/host_call.h"
#include "drafting/detail.h"
#include "library/object.h"
#include "platform/gsroot/GSMemory.hpp"
#include "tests/drafting/drafting_fixture.h"

namespace {

using namespace drafting_test;
namespace dt = api::rec::drafting::detail;
namespace dbi = api::rec::database_info;
namespace mm = api::rec::memo;

// The tests start from the fixture's plan, whose one database is the floor plan; the marker
// parameter test opens a project of its own.
class Detail : public Drafting_host {
protected:
    // Goes by type and number together, since a number alone could belong to a database of another
    // type. Null means no drawing. The pointer leads into the model's own list, so look it up
    // again after databases change.
    const ::host::View* drawing_of(const Archi_detail& d) {
        for (const ::host::View& v : model().databases)
            if (v.type == dt::DrawingDatabase && std::int32_t(v.number) == d.database_number()) return &v;
        return nullptr;
    }
    // The detail is not yet placed and has no boundary; a test that needs one calls set_polygon
    // before replace. The unequal coordinates 3 and 4 would show a mix-up.
    std::unique_ptr<Archi_detail> marker_detail() {
        auto d = std::make_unique<Archi_detail>();
        d->set_id(u"Frame 7");
        d->set_name(u"Wall Frame");
        d->set_option_1(false);
        d->set_angle(1.5);
        d->set_position(Archi_point(3, 4, 0));
        d->set_option_2(1);
        d->set_layer_index(default_layer());
        return d;
    }
};

TEST_F(Detail, ANewDetailOwnsADrawingDatabaseThatGoesWithIt) {
    as_command([&] {
        auto d = marker_detail();
        ASSERT_TRUE(d->replace(&plan()));
        const ::host::View* drawing = drawing_of(*d);
        ASSERT_NE(drawing, nullptr) << "database " << d->database_number();
        database_info_record info;
        d->database_info(info);
        EXPECT_TRUE(d->shows_database(info));
        EXPECT_EQ(info.get<std::int32_t>(dbi::Type), dt::DrawingDatabase);

        auto second = marker_detail();
        ASSERT_TRUE(second->replace(&plan()));
        EXPECT_NE(second->database_number(), d->database_number()) << "each detail its own drawing";

        // Counted after both details are placed, so the difference belongs to the removal alone.
        // Losing both drawings would give before - 2.
        const std::size_t before = model().databases.size();
        ASSERT_TRUE(d->remove());
        EXPECT_EQ(model().databases.size(), before - 1);
        EXPECT_NE(drawing_of(*second), nullptr) << "the other detail keeps its drawing";
    });
}

TEST_F(Detail, DeletingTheDrawingLeavesTheDetailAndTheFloorPlanIsRefused) {
    as_command([&] {
        auto d = marker_detail();
        ASSERT_TRUE(d->replace(&plan()));
        database_info_record info;
        d->database_info(info);
        EXPECT_EQ(Archi_frame::host::database(api::code::DDAT, info.data()), api::err::NoError);
        EXPECT_EQ(drawing_of(*d), nullptr);
        EXPECT_NE(in_host(d->guid()), nullptr);
        // The same record is sent twice. The first call deletes the drawing, and the second finds
        // nothing under it and has to give BadIndex.
        EXPECT_EQ(Archi_frame::host::database(api::code::DDAT, info.data()), api::err::BadIndex) << "gone already";
        // Number 1 is the floor plan's in the fixture's project, so the record names a database
        // that exists. The call may give any error code, but the floor plan must remain.
        database_info_record floor_plan;
        floor_plan.set<std::int32_t>(dbi::Type, dbi::FloorPlan);
        floor_plan.set<std::int32_t>(dbi::Number, 1);
        EXPECT_NE(Archi_frame::host::database(api::code::DDAT, floor_plan.data()), api::err::NoError);
        EXPECT_EQ(model().databases.front().type, dbi::FloorPlan);
    });
}

TEST_F(Detail, TheMarkerFieldsReachTheHost) {
    as_command([&] {
        auto d = marker_detail();
        ASSERT_TRUE(d->replace(&plan()));
        // The fields are read through a second wrapper built from the host's element, because d
        // would return what its setters left there even if nothing had reached the host.
        auto read = from_plan(d->guid());
        auto* detail = dynamic_cast<Archi_detail*>(read.get());
        ASSERT_NE(detail, nullptr);
        EXPECT_EQ(detail->id(), u"Frame 7");
        EXPECT_EQ(detail->detail_name(), u"Wall Frame");
        EXPECT_EQ(detail->marker_angle(), 1.5);
        EXPECT_EQ(detail->marker_position().y(), 4.0);
        EXPECT_EQ(detail->option_1(), 0);
        EXPECT_EQ(detail->option_2(), 1);
    });
}

TEST_F(Detail, TextFieldsKeep255UnitsAndTheTerminator) {
    Archi_detail d(host_record{}, &plan(), nullptr);
    // 300 units are longer than either field. 255 are kept, and the unit at index 255 stays the
    // terminator; char16_t takes two bytes here, hence the byte offset 2 * 255.
    const std::u16string long_text(300, u'x');
    d.set_name(long_text);
    d.set_id(long_text);
    EXPECT_EQ(d.detail_name().size(), 255u);
    EXPECT_EQ(d.id().size(), 255u);
    EXPECT_EQ(d.record().get<char16_t>(dt::Name + 2 * 255), u'\0');
    EXPECT_EQ(d.record().get<char16_t>(dt::Id + 2 * 255), u'\0');
    EXPECT_TRUE(d.is_changed());
}

TEST_F(Detail, ShowsDatabaseIgnoresTheFirstPartOfTheId) {
    host_record r;
    r.set<std::uint16_t>(dt::DatabaseId, 1);
    r.set<std::uint16_t>(dt::DatabaseIdPart16, 2);
    r.set<std::int32_t>(dt::DatabaseNumber, 9);
    Archi_detail d(r, &plan(), nullptr);
    database_info_record info;
    d.database_info(info);
    // Overwrites only the first 16 bits of the id, so 1 becomes 77 and the match holds. The
    // changed number, 8 against 9, then breaks it.
    info.set<std::uint16_t>(dbi::Id, 77);
    EXPECT_TRUE(d.shows_database(info));
    info.set<std::int32_t>(dbi::Number, 8);
    EXPECT_FALSE(d.shows_database(info));
    // Number is not set in expected, so it has to arrive within the IdSize bytes copied from the
    // detail. Comparing the whole record also catches a stray byte that shows_database would pass
    // over.
    database_info_record fresh;
    d.database_info(fresh);
    database_info_record expected;
    expected.set<std::int32_t>(dbi::Type, dt::DrawingDatabase);
    std::memcpy(api::at(expected.data(), dbi::Id), api::at(r.data(), dt::DatabaseId), dbi::IdSize);
    EXPECT_EQ(std::memcmp(fresh.data(), expected.data(), dbi::Size), 0) << "every other byte zero";
}

TEST_F(Detail, OptionOneStoresOneForAnyTrueValue) {
    Archi_detail d(host_record{}, &plan(), nullptr);
    d.set_option_1(bool(7));
    EXPECT_EQ(d.option_1(), 1);
    d.set_option_1(false);
    EXPECT_EQ(d.option_1(), 0);
}

TEST_F(Detail, ABoundaryGoesToTheHostAndABoundarylessStorePassesNoMemo) {
    as_command([&] {
        auto d = marker_detail();
        d->set_polygon(rectangle(0, 0, 3, 2));
        ASSERT_TRUE(d->replace(&plan()));
        ASSERT_TRUE(in_host(d->guid())->memo.count(mm::Coords));
        EXPECT_TRUE(d->has_memo());

        // A detail whose boundary counts no coordinates: no memo reaches the host even when one
        // is given, and the header no longer declares one, so the store is not refused.
        Archi_detail marker_only(*d);
        // The copy carries the same GUID, so its store writes to the element that d placed, while
        // the record of d keeps its own count.
        marker_only.record_block().set<std::int32_t>(dt::PolygonCounts, 0);
        host_memo given;
        // The Text part is a tracer: it would turn up in the host's element if this memo were
        // passed on. The test made the memo and disposes of it after the store.
        ASSERT_TRUE(allocate_memo_part(given, mm::Text, 2));
        marker_only.set_angle(0.5);
        EXPECT_TRUE(marker_only.store(nullptr, &given));
        EXPECT_FALSE(marker_only.has_memo());
        EXPECT_EQ(in_host(d->guid())->field<double>(dt::Angle), 0.5);
        EXPECT_FALSE(in_host(d->guid())->memo.count(mm::Text));
        dispose_memo(given);
    });
}

// A refresh that kept the loaded boundary let the next store write it back over the
// boundary another wrapper had stored.
TEST_F(Detail, ARefreshReadsTheBoundaryAgainSoTheNextStoreKeepsTheProjectsOne) {
    as_command([&] {
        auto d = marker_detail();
        d->set_polygon(rectangle(0, 0, 3, 2));
        ASSERT_TRUE(d->replace(&plan()));
        // d has to hold the boundary of width 3 in memory before the other wrapper writes, or the
        // refresh would have no old copy to drop.
        ASSERT_TRUE(d->load_memo());
        auto other = from_plan(d->guid());
        auto* o = dynamic_cast<Archi_detail*>(other.get());
        o->set_polygon(rectangle(0, 0, 8, 8));
        ASSERT_TRUE(o->store());
        ASSERT_TRUE(d->refresh());
        EXPECT_FALSE(d->is_loaded()) << "read again on next use";
        // The pen gives the store a change that has nothing to do with the boundary. A width of 3
        // afterwards would mean the old outline was written back, 8 that the other wrapper's
        // survived.
        d->set_pen(test_attribute(attribute_type::pen, 3));
        ASSERT_TRUE(d->store());
        EXPECT_EQ(d->Archi_polygon_memo::polygon()->bounding_box().extent(0), 8.0);
        auto read = from_plan(d->guid());
        auto* r = dynamic_cast<Archi_detail*>(read.get());
        ASSERT_TRUE(r->reload_memo());
        EXPECT_EQ(r->Archi_polygon_memo::polygon()->bounding_box().extent(0), 8.0) << "the other writer's boundary";
    });
}

TEST_F(Detail, WithItsMarkerTheDetailIsPlacedLinkedToTheMarkerObject) {
    as_command([&] {
        auto d = marker_detail();
        host_record marker = marker_object();
        marker.set<std::int16_t>(api::rec::header::Layer, 2);
        ASSERT_TRUE(d->create_with_marker(&plan(), marker, nullptr));
        ASSERT_TRUE(d->is_placed());
        EXPECT_NE(drawing_of(*d), nullptr);
        EXPECT_EQ(count_of_type(element_type::object), 1u);
        // The pairs have the linking element's GUID first. Each comparison adds 0 or 1, so the sum
        // counts the links starting at this detail, and a doubled link gives 2.
        std::size_t links = 0;
        for (const auto& link : model().element_links) links += link.first == d->guid();
        EXPECT_EQ(links, 1u);
    });
}

TEST_F(Detail, AMarkedDetailsDrawingCanBeSwitchedToAndGoesWithTheDetail) {
    as_command([&] {
        auto d = marker_detail();
        host_record marker = marker_object();
        ASSERT_TRUE(d->create_with_marker(&plan(), marker, nullptr));
        database_info_record drawing;
        d->database_info(drawing);

        // The database dispatcher makes the drawing current; the user's window can show it.
        ASSERT_EQ(Archi_frame::host::database(api::code::CDAT, drawing.data()), api::err::NoError);
        database_info_record current;
        ASSERT_EQ(Archi_frame::host::database(api::code::GDAT, current.data()), api::err::NoError);
        EXPECT_EQ(current.get<std::int32_t>(dbi::Type), dt::DrawingDatabase);
        EXPECT_TRUE(d->shows_database(current));
        // The current database and the window's database are separate states: CDAT changes the one
        // that GDAT reads, CHWD the one that GWIN reads. Each is therefore set and checked on its
        // own.
        ASSERT_EQ(Archi_frame::host::automate(api::code::CHWD, drawing.data()), api::err::NoError);
        database_info_record window;
        ASSERT_EQ(Archi_frame::host::database(api::code::GWIN, window.data()), api::err::NoError);
        EXPECT_TRUE(d->shows_database(window));

        // Window and current database both go back to the floor plan first, so the detail is
        // removed while its drawing is neither shown nor current.
        database_info_record floor_plan;
        floor_plan.set<std::int32_t>(dbi::Type, dbi::FloorPlan);
        ASSERT_EQ(Archi_frame::host::automate(api::code::CHWD, floor_plan.data()), api::err::NoError);
        ASSERT_EQ(Archi_frame::host::database(api::code::CDAT, floor_plan.data()), api::err::NoError);

        ASSERT_TRUE(d->remove());
        EXPECT_EQ(drawing_of(*d), nullptr);
        EXPECT_NE(Archi_frame::host::database(api::code::CDAT, drawing.data()), api::err::NoError)
            << "no database to switch to once the detail is gone";
    });
}

TEST_F(Detail, AMarkerObjectGoesWithItsParametersAndItsMemoIsReleased) {
    open(R"({"stavework_project": 1,
      "layers": [{"index": 1, "name": "ArchiCAD Layer"}],
      "library": [{"name": "Frame Marker", "parameters": [{"name": "GS_ShowDetName", "type": "boolean", "default": 1}]}],
      "databases": [{"type": 1, "index": 0, "number": 1, "name": "Floor Plan"}],
      "database": {"type": 1, "index": 0}, "window": {"type": 1, "index": 0}})");
    as_command([&] {
        host_record r;
        r.set(api::rec::header::Type, element_type::object);
        r.set<std::uint32_t>(api::rec::element::ObjectLibraryIndex, 1);
        set_object_sizes(r);
        on_default_layer(r);
        Archi_object marker(r, nullptr, nullptr);
        ASSERT_TRUE(marker.load_memo());
        // The part's default is 1, so a 0 found in the host comes from this marker's own
        // parameters and not from the library part.
        ASSERT_TRUE(marker.set_boolean("GS_ShowDetName", false));

        auto d = marker_detail();
        // Taken once the marker and the detail hold their own memory, so an equal count afterwards
        // concerns just what create_with_marker allocated.
        const Int64 handles = BMLiveHandleCount();
        ASSERT_TRUE(d->create_with_marker(&plan(), marker));
        EXPECT_EQ(BMLiveHandleCount(), handles) << "the memos made for the call are released";
        ASSERT_TRUE(d->is_placed());
        const ::host::Element* object = nullptr;
        for (const ::host::Element& e : model().elements)
            if (e.type == std::int32_t(element_type::object)) object = &e;
        ASSERT_NE(object, nullptr);
        ASSERT_EQ(object->parameters.size(), 1u) << "the marker's parameters reach the host";
        EXPECT_EQ(object->parameters[0].numbers.at(0), 0.0);
    });
}

}  // namespace
