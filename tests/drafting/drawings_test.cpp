// Placed drawings and worksheets: the drawing link as the host answers it, and the refused
// ask; the record-only writes of a placed drawing; its outline in the source's coordinates;
// a worksheet with its marker owning a drawing database that goes with it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "drafting/drawings.h"
#include "host/model/project_file.h"
#include "library/object.h"
#include "platform/gsroot/GSMemory.hpp"
#include "platform/io/Location.hpp"
#include "tests/drafting/drafting_fixture.h"

namespace {

using namespace drafting_test;
namespace mm = api::rec::memo;
namespace pd = api::rec::drafting::placed_drawing;
namespace dl = api::rec::drafting::drawing_link;
namespace ws = api::rec::drafting::worksheet;
namespace dbi = api::rec::database_info;

// A placed drawing's outline reaches the host apart from its record, and its link is kept in the
// model's drawing_links under the drawing's GUID. The link tests fill that entry directly and read
// it through the wrapper.
class Drawings : public Drafting_host {
protected:
    // A placed drawing in the plan with the outline in the host.
    std::unique_ptr<Archi_placed_drawing> placed(const Archi_polygon& outline) {
        auto d = std::make_unique<Archi_placed_drawing>();
        d->set_polygon(outline);
        d->set_layer_index(default_layer());
        EXPECT_TRUE(d->load_memo()) << "an unplaced drawing holding an outline counts as loaded";
        EXPECT_TRUE(d->replace(&plan()));
        EXPECT_FALSE(in_host(d->guid())->memo.count(mm::Coords)) << "a replace sends the record alone";
        // Placing takes two steps: replace sends the record, then change_with_memo sends the
        // outline to the element now in the plan. Tests that look for Coords of a placed drawing
        // depend on both.
        EXPECT_TRUE(d->change_with_memo());
        EXPECT_TRUE(in_host(d->guid())->memo.count(mm::Coords));
        return d;
    }
    ::host::DrawingLink& link_of(const Archi_element& d) { return model().drawing_links[d.guid()]; }
    const ::host::View* drawing_database(std::int32_t type, std::int32_t number) {
        for (const ::host::View& v : model().databases)
            if (v.type == type && std::int32_t(v.number) == number) return &v;
        return nullptr;
    }
};

// Opened in place of the fixture's plan by the test of marker parameters. The one part has a
// parameter whose default is 1, so a marker set to 0 can be told from the default.
const char* marker_project = R"({
  "stavework_project": 1,
  "layers": [{"index": 1, "name": "ArchiCAD Layer"}],
  "databases": [{"type": 1, "index": 0, "number": 1, "name": "Floor Plan"}],
  "library": [
    {"name": "Tarnwick Wall Frame Marker", "a": 1.0, "b": 1.0,
     "unique_id": "{6A4E1F0C-0008-4C1D-9E10-00000000F008}-{00000000-0000-0000-0000-000000000001}",
     "parameters": [{"name": "GS_ShowDetName", "type": "boolean", "default": 1}]}
  ]
})";

// Copies the text with its terminator into the record at the given byte offset. The field has to
// be long enough for both, as the length is not looked at here.
void set_text(Archi_placed_drawing& d, std::size_t at, const char* text) {
    std::memcpy(api::at(d.record_block().data(), at), text, std::strlen(text) + 1);
}

TEST_F(Drawings, TheLinkAnswersWhatTheHostKeepsForTheDrawing) {
    as_command([&] {
        auto d = placed(rectangle(0, 0, 2, 1));
        const API_Guid source = API_Guid::Generate();
        ::host::DrawingLink& link = link_of(*d);
        // link_of goes through operator[], so calling it is what gives the drawing a link. A test
        // of a drawing without one must not call it beforehand.
        link.value1 = 3;
        link.source = source;
        link.location = "/projects/site/Detail 4.pln";
        link.text1 = "Detail 4";
        link.text2 = "1:20";
        link.value2 = 17;
        link.flag = true;
        link.block = {1, 2, 3, 4};

        EXPECT_EQ(d->link_guid(), source);
        EXPECT_EQ(d->link_value_1(), 3);
        EXPECT_EQ(d->link_value_2(), 17);
        EXPECT_TRUE(d->link_flag());
        // The slashes of the host's path come out as backslashes here, while link_location keeps
        // the text as the link has it.
        EXPECT_EQ(d->source_path(), "\\projects\\site\\Detail 4.pln");
        std::unique_ptr<IO::Location> location = d->link_location();
        ASSERT_NE(location, nullptr);
        EXPECT_EQ(location->NativePathText(), link.location) << "the caller owns it";

        // Both own texts and both link texts are filled, so the result depends on the mode alone:
        // 0 takes the link's text, OwnText the drawing's.
        set_text(*d, pd::Text1, "Own title");
        set_text(*d, pd::Text2, "Own scale");
        d->record_block().set<std::int32_t>(pd::Text1Mode, 0);
        d->record_block().set<std::int32_t>(pd::Text2Mode, pd::OwnText);
        EXPECT_EQ(d->text_1(), "Detail 4") << "the link's text";
        EXPECT_EQ(d->text_2(), "Own scale") << "mode 2: the drawing's own text, though the link has one";
    });
}

TEST_F(Drawings, WithoutALinkEveryLinkMemberGivesItsFailureValue) {
    as_command([&] {
        auto d = placed(rectangle(0, 0, 2, 1));
        // The text mode is left untouched; with no link to ask, text_1 falls back to the drawing's
        // own text.
        set_text(*d, pd::Text1, "Own title");
        EXPECT_TRUE(d->link_guid().IsNull());
        EXPECT_EQ(d->link_value_1(), 0);
        EXPECT_EQ(d->link_value_2(), 0);
        EXPECT_FALSE(d->link_flag());
        EXPECT_EQ(d->link_location(), nullptr);
        EXPECT_EQ(d->source_path(), "");
        EXPECT_EQ(d->text_1(), "Own title") << "the drawing's own text";

        // Gives the drawing its first link, so that the removal has an entry to take away.
        link_of(*d).text1 = "Linked";
        EXPECT_TRUE(d->remove());
        EXPECT_TRUE(model().drawing_links.empty()) << "the link goes with the drawing";
    });
}

TEST_F(Drawings, ARefusedAskLeavesNothingOfAnEarlierAnswer) {
    as_command([&] {
        // The host leaves the record as it was when it refuses; an answer still there would be
        // taken for this one and its allocations released a second time.
        auto with_link = placed(rectangle(0, 0, 2, 1));
        ::host::DrawingLink& link = link_of(*with_link);
        link.value1 = 4;
        link.location = "/projects/site/Plan.pln";
        link.block = {9, 9};
        auto without = placed(rectangle(0, 0, 1, 1));

        // One answer object serves both asks. The pointer checks first prove that it held a
        // location and a block, so the nulls after the refusal show that it no longer keeps them.
        Archi_drawing_link answer;
        ASSERT_TRUE(answer.fetch(with_link->guid()));
        ASSERT_NE(answer.record().get<IO::Location*>(dl::Location), nullptr);
        ASSERT_NE(answer.record().get<GSPtr>(dl::PointerBlock), nullptr);
        EXPECT_FALSE(answer.fetch(without->guid()));
        EXPECT_EQ(answer.record().get<IO::Location*>(dl::Location), nullptr);
        EXPECT_EQ(answer.record().get<GSPtr>(dl::PointerBlock), nullptr);
        EXPECT_EQ(answer.record().get<std::int32_t>(dl::Value1), 0);
        EXPECT_EQ(answer.take_location(), nullptr);
        EXPECT_FALSE(answer.fetch(API_Guid::Generate())) << "no such element";
    });
}

TEST_F(Drawings, LinkTextsAndPathsStayWithinTheirFields) {
    as_command([&] {
        auto d = placed(rectangle(0, 0, 2, 1));
        ::host::DrawingLink& link = link_of(*d);
        // Input that is too long is treated in two ways: 400 characters of text are cut to 255,
        // while a path of 301 characters gives an empty string and not a shortened path.
        link.text1 = std::string(400, 'T');
        link.location = "/" + std::string(300, 'p');
        EXPECT_EQ(d->text_1(), std::string(255, 'T'));
        EXPECT_EQ(d->source_path(), "") << "longer than the host's path string";
        // Fills the field to its last byte, so no terminator is left. Reading has to stop by the
        // field's length and gives 255 characters.
        std::memset(api::at(d->record_block().data(), pd::Text2), 'o', pd::TextSize);
        d->record_block().set<std::int32_t>(pd::Text2Mode, pd::OwnText);
        EXPECT_EQ(d->text_2(), std::string(255, 'o')) << "an own text without its terminator";
    });
}

TEST_F(Drawings, AStoreSendsTheRecordAloneAndTheHostKeepsTheOutline) {
    as_command([&] {
        auto d = placed(rectangle(0, 0, 2, 1));
        // A copy of the bytes, not a reference, so the comparison after the store is against the
        // outline as it was before.
        const std::vector<std::uint8_t> outline = in_host(d->guid())->memo.at(mm::Coords);
        ASSERT_TRUE(d->has_memo());
        host_memo given;
        // Marks the caller's memo: Text in the host's element afterwards would mean that it was
        // passed on. The memo stays the test's to dispose of.
        ASSERT_TRUE(allocate_memo_part(given, mm::Text, 4));
        d->set_pen_1(test_attribute(attribute_type::pen, 9));
        EXPECT_TRUE(d->store(nullptr, &given)) << "a drawing with an outline can be stored";
        dispose_memo(given);
        EXPECT_EQ(in_host(d->guid())->field<std::int16_t>(pd::Pen), 9);
        EXPECT_FALSE(in_host(d->guid())->memo.count(mm::Text)) << "the caller's memo is not passed on";
        EXPECT_EQ(in_host(d->guid())->memo.at(mm::Coords), outline);
        ASSERT_TRUE(d->refresh());
        EXPECT_TRUE(d->has_memo()) << "the host's header declares the outline it kept";
        EXPECT_TRUE(d->store()) << "and the next store goes through too";
    });
}

TEST_F(Drawings, TheOutlineMapsBackIntoTheSource) {
    Archi_placed_drawing d(host_record{}, &plan(), nullptr);
    // The scales multiply to 10 and the reference point is (10, 0), as only its first coordinate
    // is set. Vertex (12, 4) maps to ((12 - 10) / 10, (4 - 0) / 10) = (0.2, 0.4), and z = 3
    // becomes 0.
    d.record_block().set<double>(pd::Scale1, 2.0);
    d.record_block().set<double>(pd::Scale2, 5.0);
    d.record_block().set<double>(pd::ReferencePoint, 10.0);
    Archi_polygon outline;
    for (auto [x, y] : {std::pair{12.0, 4.0}, {14.0, 4.0}, {14.0, 6.0}}) outline.add_vertex(Archi_point(x, y, 3.0));
    d.set_polygon(outline);
    const Archi_polygon source = d.source_polygon();
    ASSERT_EQ(source.vertex_count(), 3);
    EXPECT_NEAR(source.vertex(0).x(), 0.2, 1e-12);
    EXPECT_NEAR(source.vertex(0).y(), 0.4, 1e-12);
    EXPECT_EQ(source.vertex(0).z(), 0.0);

    Archi_placed_drawing empty(host_record{}, &plan(), nullptr);
    EXPECT_EQ(empty.source_polygon().vertex_count(), 0);
}

TEST_F(Drawings, AWorksheetCreatedWithItsMarkerOwnsADrawingThatGoesWithIt) {
    as_command([&] {
        Archi_worksheet sheet;
        sheet.set_polygon(rectangle(0, 0, 5, 3));
        host_record marker = marker_object();
        ASSERT_TRUE(sheet.create_with_marker(&plan(), marker, nullptr));
        ASSERT_TRUE(sheet.is_placed());
        EXPECT_EQ(count_of_type(element_type::object), 1u);
        const ::host::View* drawing = drawing_database(ws::DrawingDatabase, sheet.database_number());
        ASSERT_NE(drawing, nullptr) << "a worksheet drawing of its own";
        // Filled before the removal, because its number is needed afterwards to look for the
        // drawing.
        database_info_record info;
        sheet.database_info(info);
        EXPECT_EQ(info.get<std::int32_t>(dbi::Type), ws::DrawingDatabase);
        EXPECT_TRUE(sheet.shows_database(info));
        EXPECT_TRUE(in_host(sheet.guid())->memo.count(mm::Coords)) << "the boundary went with it";

        ASSERT_TRUE(sheet.remove());
        EXPECT_EQ(drawing_database(ws::DrawingDatabase, info.get<std::int32_t>(dbi::Number)), nullptr);
    });
}

TEST_F(Drawings, AWorksheetTakesItsMarkerObjectsParametersAndReleasesTheirMemo) {
    open(marker_project);
    as_command([&] {
        std::unique_ptr<Archi_lib_part> part = Archi_lib_part::create_from_name("Tarnwick Wall Frame Marker");
        // marker refers to the object that part owns, so part has to live as long as marker is
        // used.
        Archi_object* marker = Archi_object::as_object(part.get());
        ASSERT_NE(marker, nullptr);
        ASSERT_TRUE(marker->load_memo()) << "the part's default parameters";
        ASSERT_TRUE(marker->set_boolean("GS_ShowDetName", false));
        Archi_worksheet sheet;
        sheet.set_polygon(rectangle(0, 0, 5, 3));
        // The marker holds its parameters by now, so an equal count afterwards means the call kept
        // none of the handles it made.
        const Int64 handles = BMLiveHandleCount();
        ASSERT_TRUE(sheet.create_with_marker(&plan(), *marker));
        EXPECT_EQ(BMLiveHandleCount(), handles) << "the marker's memo is released after the call";
        EXPECT_NE(drawing_database(ws::DrawingDatabase, sheet.database_number()), nullptr);

        const ::host::Element* placed_marker = nullptr;
        for (const ::host::Element& e : model().elements)
            if (e.type == element_type::object) placed_marker = &e;
        ASSERT_NE(placed_marker, nullptr);
        ASSERT_EQ(placed_marker->parameters.size(), 1u) << "the marker carries its parameters";
        EXPECT_EQ(placed_marker->parameters[0].numbers, std::vector<double>{0.0}) << "as set, not the part's default";
        EXPECT_TRUE(model().element_links.count({sheet.guid(), placed_marker->guid}));
    });
}

TEST_F(Drawings, TheLinkedObjectIsTheObjectOfItsIndexOrNone) {
    as_command([&] {
        // The plan makes a wrapper through the factory registered for an element's type, so the
        // object type needs one before linked_object can answer.
        register_element_factory(element_type::object, &Archi_object::create_from_element);
        host_record object = marker_object();
        Archi_worksheet sheet;
        ASSERT_TRUE(sheet.create_with_marker(&plan(), object, nullptr));
        std::int32_t object_index = 0;
        for (const ::host::Element& e : model().elements)
            if (e.type == element_type::object) object_index = e.index;
        ASSERT_GE(object_index, 1);

        Archi_placed_drawing d(host_record{}, &plan(), nullptr);
        // 0 and -3 name no element, and object_index + 5 lies past the elements placed here. Each
        // gives null, so callers have to test the result before they use it.
        for (std::int32_t index : {0, -3, object_index + 5}) {
            d.record_block().set<std::int32_t>(pd::LinkedObject, index);
            EXPECT_EQ(d.linked_object(), nullptr) << index;
        }
        d.record_block().set<std::int32_t>(pd::LinkedObject, object_index);
        std::unique_ptr<Archi_object> linked = d.linked_object();
        ASSERT_NE(linked, nullptr);
        EXPECT_EQ(linked->index(), object_index);
    });
}

TEST_F(Drawings, AWorksheetWithoutBoundaryCoordinatesIsWrittenWithoutAMemo) {
    as_command([&] {
        Archi_worksheet sheet;
        sheet.set_polygon(rectangle(0, 0, 5, 3));
        ASSERT_TRUE(sheet.replace(&plan()));
        ASSERT_EQ(sheet.record().get<std::int32_t>(ws::PolygonCounts), 5) << "four corners and the closing one";
        ASSERT_TRUE(in_host(sheet.guid())->memo.count(mm::Coords));

        // Shares the worksheet's GUID, so its store writes to the element already placed. Clearing
        // the count in the copy leaves the record of sheet as it was.
        Archi_worksheet marker_only(sheet);
        marker_only.record_block().set<std::int32_t>(ws::PolygonCounts, 0);
        host_memo given;
        ASSERT_TRUE(allocate_memo_part(given, mm::Text, 2));
        marker_only.set_pen_1(test_attribute(attribute_type::pen, 4));
        EXPECT_TRUE(marker_only.store(nullptr, &given));
        dispose_memo(given);
        // The pen shows that the record did arrive, so the missing Text is not just the sign of a
        // store that did nothing.
        EXPECT_EQ(in_host(sheet.guid())->field<std::int16_t>(ws::Pen), 4);
        EXPECT_FALSE(in_host(sheet.guid())->memo.count(mm::Text));
    });
}

// links is pasted in as JSON text and has to be a whole array. The project holds a placed drawing,
// which may have a link, and a line, which may not.
std::string drawing_project(const std::string& links) {
    return R"({
  "stavework_project": 1,
  "layers": [{"index": 1, "name": "ArchiCAD Layer"}],
  "databases": [{"type": 1, "index": 0, "number": 1, "name": "Floor Plan"}],
  "elements": [{"guid": "0000001E-0000-4000-8000-000000000001", "type": "placed_drawing"},
               {"guid": "00000013-0000-4000-8000-000000000002", "type": "line"}],
  "drawing_links": )" + links + "}";
}

TEST_F(Drawings, AProjectFileGivesTheLinksAndKeepsThemThroughASave) {
    open(drawing_project(R"([{"drawing": "0000001E-0000-4000-8000-000000000001",
        "source": "00000020-0000-4000-8000-000000000009", "kind": 2, "text1": "Detail 9", "flag": true, "hex": "0102"}])"));
    const API_Guid drawing = guid("0000001E-0000-4000-8000-000000000001");
    auto read = from_plan(drawing);
    auto* d = dynamic_cast<Archi_placed_drawing*>(read.get());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->link_guid(), guid("00000020-0000-4000-8000-000000000009"));
    EXPECT_EQ(d->link_value_1(), 2);
    EXPECT_EQ(d->text_1(), "Detail 9");
    EXPECT_TRUE(d->link_flag());
    // Writes the model out and reads it again; comparing the whole link map covers the fields that
    // the checks through the wrapper leave out.
    const ::host::Model again = ::host::project_from_json(::host::project_to_json(model()));
    EXPECT_EQ(again.drawing_links, model().drawing_links);
}

TEST_F(Drawings, AProjectFileLinkOfNoPlacedDrawingIsRefusedWhereItStands) {
    // position is the path into the JSON that the error has to report, with entries counted from
    // 0. In the repeated case the first entry is accepted and the second refused, hence
    // /drawing_links/1. The long text has 256 characters, one more than the 255 a drawing's text
    // getter returns.
    const struct {
        const char* what;
        std::string links, position;
    } cases[] = {
        {"a line", R"([{"drawing": "00000013-0000-4000-8000-000000000002"}])", "/drawing_links/0/drawing"},
        {"no element", R"([{"drawing": "0000001E-0000-4000-8000-0000000000FF"}])", "/drawing_links/0/drawing"},
        {"a long text", R"([{"drawing": "0000001E-0000-4000-8000-000000000001", "text2": ")" + std::string(256, 'x') + R"("}])",
         "/drawing_links/0/text2"},
        {"twice", R"([{"drawing": "0000001E-0000-4000-8000-000000000001"}, {"drawing": "0000001E-0000-4000-8000-000000000001"}])",
         "/drawing_links/1/drawing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            ::host::project_from_json(nlohmann::json::parse(drawing_project(c.links)));
            // Reached only if the loader accepted the link. An exception of another type is not
            // caught here and fails the test too.
            ADD_FAILURE() << "loaded";
        } catch (const ::host::JsonFormatError& e) {
            EXPECT_EQ(e.position(), c.position) << e.message();
        }
    }
}

}  // namespace
