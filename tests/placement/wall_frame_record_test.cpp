// The wall record: its three constructions, deep copies and what it owns, lookups that
// reach the host once (also when they find nothing), the composite identity and which
// reference lines flip it, the frame found among the objects linked to a wall, and the
// middle junctions.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/exceptions.h"
#include "framing/part_names.h"
#include "framing/placement/wall_frame_record.h"
#include "core/string_utils.h"
#include "tests/placement/record_fixture.h"

namespace records_test {
namespace {

using namespace Archi_frame;
namespace frame = part_names::frame;

// Counts the calls of two host services while passing them on.
struct call_counts {
    // The host table takes plain function pointers, which can carry no object, so the functions to
    // pass on to and the totals are static. They outlast each test, so they mean something only
    // after count_calls has set them.
    static inline api::HostFunction element_get = nullptr;
    static inline api::HostFunction links_get = nullptr;
    static inline int element_gets = 0;
    static inline int links_gets = 0;

    static api::GSErrCode count_element_get(api::ModuleHandle h, void* record, std::uint32_t flags) {
        ++element_gets;
        // The slot type is generic, so the stored pointer is cast back to the service's real
        // signature before the call. The result goes back unchanged, so the record behaves as it
        // would with the host's own function.
        return reinterpret_cast<api::fn::ElementGet>(element_get)(h, record, flags);
    }
    static api::GSErrCode count_links_get(api::ModuleHandle h, const GS::Guid* element, GSHandle* links) {
        ++links_gets;
        return reinterpret_cast<api::fn::ElementLinksGet>(links_get)(h, element, links);
    }
};

class Wall_record : public Records_host {
protected:
    // Call this at most once in a test, and before the calls to be counted. The originals must be
    // read before the counters are installed: read afterwards, or on a second call, the slot would
    // hold the counter itself and passing a call on would recurse without end.
    void count_calls() {
        call_counts::element_get = original(api::ElementGet);
        call_counts::links_get = original(api::ElementLinksGet);
        call_counts::element_gets = call_counts::links_gets = 0;
        install(api::ElementGet, reinterpret_cast<api::HostFunction>(&call_counts::count_element_get));
        install(api::ElementLinksGet, reinterpret_cast<api::HostFunction>(&call_counts::count_links_get));
    }
    // A junction for tests that look only at the partner text and the point. The remaining
    // arguments are fixed, so two junctions made here differ in nothing else.
    static junction_end junction(const std::string& partner, Archi_point p) {
        junction_end j;
        j.set(partner, nullptr, true, p, 0.0, 0.0, junction_kind::middle, junction_kind::corner_second);
        return j;
    }
};

TEST_F(Wall_record, FromAGuidFetchesNothingUntilAsked) {
    count_calls();
    wall_frame_record record(guid_of(wall_c));
    EXPECT_EQ(record.guid_text(), guid_to_string(guid_of(wall_c)));
    // Wall C lies on layer 2 in the project, so a 1 here is the record's own starting value and
    // shows that the wall has not been read.
    EXPECT_EQ(record.layer(), 1u);
    EXPECT_FALSE(record.selected());
    EXPECT_EQ(record.held_frame(), nullptr);
    EXPECT_EQ(record.start_kind(), junction_kind::none);
    EXPECT_EQ(record.end_kind(), junction_kind::none);
    // Neither total can go below zero, so a sum of zero means that neither service was called, by
    // the constructor or by the getters above.
    EXPECT_EQ(call_counts::element_gets + call_counts::links_gets, 0);
}

TEST_F(Wall_record, LoadsItsWallAndCompositeOnce) {
    count_calls();
    wall_frame_record record(guid_of(wall_c));
    ASSERT_NE(record.wall(), nullptr);
    // How many host reads one wall takes is left open. The count after the first load is the
    // baseline, and everything asked for later must leave it where it is.
    const int after_first = call_counts::element_gets;
    EXPECT_GE(after_first, 1);
    EXPECT_EQ(record.composite_name(), "Timber Stud 90");
    // The null GUID's text serves as a measure: the composite's text must have the same length, so
    // it is a whole GUID, but must not be equal to it.
    EXPECT_EQ(record.composite_guid_text().size(), guid_to_string(API_Guid()).size());
    EXPECT_NE(record.composite_guid_text(), guid_to_string(API_Guid()));
    EXPECT_DOUBLE_EQ(record.wall_thickness(), 0.1);
    EXPECT_TRUE(record.composite_flipped()) << "reference line code 2";
    EXPECT_NE(record.wall(), nullptr);
    EXPECT_EQ(call_counts::element_gets, after_first) << "the wall is read once";
}

TEST_F(Wall_record, AWallThatIsGoneIsLookedForOnce) {
    count_calls();
    wall_frame_record record(guid_of(missing_wall));
    EXPECT_EQ(record.wall(), nullptr);
    // The failed lookup may cost some reads, but only the first time. After it the getters answer
    // with zero, empty text or false instead of failing on the absent wall.
    const int after_first = call_counts::element_gets;
    EXPECT_EQ(record.wall(), nullptr);
    EXPECT_EQ(record.wall_thickness(), 0.0);
    EXPECT_EQ(record.composite_name(), "");
    EXPECT_FALSE(record.composite_flipped());
    EXPECT_EQ(call_counts::element_gets, after_first);
}

// Wall S has fill 1, a plain fill. Wall C has fill -4, where the negative sign marks a composite
// and 4 is its index, and so it gets the name that this wall lacks.
TEST_F(Wall_record, AWallWithAFillHasNoComposite) {
    wall_frame_record record(guid_of(wall_s));
    ASSERT_NE(record.wall(), nullptr);
    EXPECT_EQ(record.composite_name(), "");
    EXPECT_EQ(record.composite_guid_text(), "");
}

TEST_F(Wall_record, FindsItsFrameOnceAndOnlyOnce) {
    count_calls();
    wall_frame_record framed(guid_of(wall_f));
    EXPECT_TRUE(framed.has_frame());
    // held_frame returns only what the record already holds and does not search, so has_frame has
    // to come first. The assertion stops the test before the next line would use a null pointer.
    ASSERT_NE(framed.held_frame(), nullptr);
    EXPECT_EQ(framed.held_frame()->guid(), guid_of(frame_fr));
    EXPECT_TRUE(framed.has_frame());
    EXPECT_EQ(call_counts::links_gets, 1);

    wall_frame_record bare(guid_of(wall_s));
    EXPECT_FALSE(bare.has_frame());
    EXPECT_FALSE(bare.has_frame());
    // The total runs over both records: one links call for the framed wall and one for the bare
    // wall, although has_frame was asked twice of each.
    EXPECT_EQ(call_counts::links_gets, 2) << "an absent frame is remembered too";
    EXPECT_FALSE(bare.sync_junctions()) << "no frame, no junction pass";
}

// A foreign object linked to a wall must never be taken for its frame: writes would go
// into it, and deleting the wall would delete it.
TEST_F(Wall_record, FrameOfWallTakesOnlyObjectsOfTheFramePart) {
    EXPECT_EQ(wall_frame_record::frame_of_wall(guid_of(wall_x)), nullptr) << "only a drop-off point is linked";
    std::unique_ptr<Archi_object> found = wall_frame_record::frame_of_wall(guid_of(wall_f));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->guid(), guid_of(frame_fr)) << "the drop-off point linked before the frame is passed over";
    EXPECT_EQ(wall_frame_record::frame_of_wall(guid_of(missing_wall)), nullptr);

    wall_frame_record record(guid_of(wall_x));
    EXPECT_FALSE(record.has_frame());
}

TEST_F(Wall_record, TellsFramesFromOtherObjects) {
    EXPECT_TRUE(wall_frame_record::is_frame(*object(frame_fr)));
    EXPECT_FALSE(wall_frame_record::is_frame(*object(truck_tr)));
}

TEST_F(Wall_record, FromAFrameObjectTakesItsCompositeIdentity) {
    std::unique_ptr<Archi_object> fr = object(frame_fr);
    ASSERT_NE(fr, nullptr);
    // Both strings are set before the record is made, because this record has no wall from which
    // it could get a composite later.
    ASSERT_TRUE(fr->set_string(frame::composite_name, u"Timber Stud 90"));
    ASSERT_TRUE(fr->set_string(frame::composite_guid, u"1C0FFEE0-0000-4000-8000-000000000004"));
    // The move empties fr, so the address is kept beforehand. Finding the same address in the
    // record shows that it took over this very object and not a copy.
    Archi_object* held = fr.get();
    wall_frame_record record(std::move(fr));
    EXPECT_EQ(record.held_frame(), held);
    EXPECT_TRUE(record.has_frame());
    EXPECT_TRUE(record.wall_guid().IsNull());
    // The wall is asked for before the composite on purpose: a lookup that finds nothing must not
    // clear the identity taken from the frame.
    EXPECT_EQ(record.wall(), nullptr) << "no wall for the null GUID";
    EXPECT_EQ(record.composite_name(), "Timber Stud 90") << "kept after the wall lookup found nothing";
    EXPECT_EQ(record.composite_guid_text(), "1C0FFEE0-0000-4000-8000-000000000004");
    EXPECT_FALSE(record.composite_flipped());
}

TEST_F(Wall_record, AnObjectWithoutTheCompositeParametersIsRefused) {
    EXPECT_THROW(wall_frame_record record(object(truck_tr)), Archi_except_param);
}

TEST_F(Wall_record, FromAWallWrapperOwnsItAndHasNotLookedForTheFrame) {
    count_calls();
    std::unique_ptr<Archi_wall> w = wall(wall_f);
    ASSERT_NE(w, nullptr);
    Archi_wall* held = w.get();
    // Fetching the wrapper in this test already went through the counted service, so those reads
    // are taken as the baseline and only the record's own would show.
    const int reads = call_counts::element_gets;
    wall_frame_record record(std::move(w));
    EXPECT_EQ(record.wall(), held);
    EXPECT_EQ(record.wall_guid(), guid_of(wall_f));
    EXPECT_EQ(record.guid_text(), guid_to_string(guid_of(wall_f)));
    EXPECT_EQ(call_counts::element_gets, reads) << "the wall given is not read again";
    EXPECT_EQ(record.held_frame(), nullptr);
    EXPECT_EQ(call_counts::links_gets, 0);
    // This must stay last, since has_frame starts the search for the frame and would spoil the two
    // checks above it.
    EXPECT_TRUE(record.has_frame());
}

struct reference_line_case {
    const char* what;
    std::int32_t code;
    bool flipped;
};

class Reference_line : public Records_host, public ::testing::WithParamInterface<reference_line_case> {};

TEST_P(Reference_line, FlipsTheCompositeForCodesOneAndTwo) {
    std::unique_ptr<Archi_wall> w = wall(wall_c);
    ASSERT_NE(w, nullptr);
    host_record record;
    ASSERT_TRUE(w->fetch_record(record));
    // Only the reference line code is changed, in a fetched record from which a new wrapper is
    // made. One composite wall of the project thus serves for all the codes.
    record.set<std::int32_t>(api::rec::element::WallReferenceLocation, GetParam().code);
    auto made = std::unique_ptr<Archi_wall>(as_wall(wall_factory(record, &plan(), nullptr)));
    ASSERT_NE(made, nullptr);
    // Makes sure the wrapper really carries the code, so that a wrong flip below can only come
    // from the record.
    ASSERT_EQ(made->reference_line_location(), GetParam().code);
    wall_frame_record from_wrapper(std::move(made));
    EXPECT_EQ(from_wrapper.composite_flipped(), GetParam().flipped);
}

INSTANTIATE_TEST_SUITE_P(Codes, Reference_line,
                         ::testing::Values(reference_line_case{"OutsideFace", 0, false},
                                           reference_line_case{"Centre", 1, true},
                                           reference_line_case{"InsideFace", 2, true},
                                           reference_line_case{"CoreCentre", 3, false}),
                         [](const ::testing::TestParamInfo<reference_line_case>& info) { return info.param.what; });

TEST_F(Wall_record, CopiesAreDeepAndStartWithoutAnOutline) {
    auto original = std::make_unique<wall_frame_record>(guid_of(wall_f));
    // The frame and the wall are both loaded before copying. Otherwise the pointers compared below
    // could be null on both sides and would say nothing about deep copies.
    ASSERT_TRUE(original->has_frame());
    ASSERT_NE(original->wall(), nullptr);
    original->set_selected(true);
    original->set_layer(7);
    original->add_junction(junction("partner", Archi_point(1, 2, 0)));
    // An outline is built first, so that a count of zero in the copy means it was left behind and
    // not that there was none to copy.
    original->build_wall_outline();
    ASSERT_GT(original->outline().count(), 0);

    wall_frame_record copy(*original);
    EXPECT_NE(copy.wall(), original->wall());
    EXPECT_NE(copy.held_frame(), original->held_frame());
    EXPECT_EQ(copy.held_frame()->guid(), guid_of(frame_fr));
    EXPECT_TRUE(copy.selected());
    EXPECT_EQ(copy.layer(), 7u);
    ASSERT_EQ(copy.junctions().size(), 1u);
    EXPECT_EQ(copy.junctions()[0].partner_text(), "partner");
    EXPECT_EQ(copy.outline().count(), 0);

    wall_frame_record assigned(guid_of(wall_s));
    // The target gets an outline of wall S before the assignment. Keeping it would leave a record
    // of wall F with the shape of another wall.
    assigned.build_wall_outline();
    assigned = *original;
    EXPECT_EQ(assigned.wall_guid(), guid_of(wall_f));
    EXPECT_NE(assigned.wall(), original->wall());
    EXPECT_EQ(assigned.outline().count(), 0);

    original.reset();  // the copies own their own wrappers
    EXPECT_DOUBLE_EQ(copy.wall()->thickness(), 0.2);
    EXPECT_EQ(assigned.held_frame()->guid(), guid_of(frame_fr));
}

TEST_F(Wall_record, RecordSetKeepsOneRecordPerWallInGuidTextOrder) {
    frame_record_map map;
    wall_frame_record f(guid_of(wall_f)), s(guid_of(wall_s));
    // The map stores a copy and returns its address. A second insert for the same wall returns
    // that same entry, so three inserts leave two records.
    wall_frame_record* stored = map.insert(f);
    EXPECT_NE(stored, &f);
    EXPECT_EQ(map.insert(wall_frame_record(guid_of(wall_f))), stored);
    map.insert(s);
    EXPECT_EQ(map.size(), 2u);
    EXPECT_EQ(map.find(guid_of(wall_s))->wall_guid(), guid_of(wall_s));
    EXPECT_EQ(map.find(guid_of(wall_n)), nullptr);
    EXPECT_TRUE(s < f);  // ...A1 before ...A5
}

// Points are one junction when they agree at 6 decimals.
struct junction_point_case {
    const char* what;
    double first;
    double second;
    std::size_t count;
};

class Middle_junctions : public Wall_record, public ::testing::WithParamInterface<junction_point_case> {};

TEST_P(Middle_junctions, AreAddedUnlessThePartnerAndPointAreThere) {
    wall_frame_record record(guid_of(wall_s));
    record.add_junction(junction("P", Archi_point(GetParam().first, 0, 0)));
    record.add_junction(junction("P", Archi_point(GetParam().second, 0, 0)));
    EXPECT_EQ(record.junctions().size(), GetParam().count);
}

// 1.0000001 and 1.0000002 both round to 1.000000 and make one junction, while 1.000001 and
// 1.000002 still differ in the sixth decimal and make two.
INSTANTIATE_TEST_SUITE_P(Decimals, Middle_junctions,
                         ::testing::Values(junction_point_case{"SameAtSixDecimals", 1.0000001, 1.0000002, 1},
                                           junction_point_case{"ApartAtSixDecimals", 1.000001, 1.000002, 2},
                                           junction_point_case{"Equal", 2.5, 2.5, 1}),
                         [](const ::testing::TestParamInfo<junction_point_case>& info) { return info.param.what; });

// The partner is part of a junction's identity, so a shared point alone does not make the second
// one a duplicate.
TEST_F(Wall_record, AnotherPartnerAtTheSamePointIsAnotherJunction) {
    wall_frame_record record(guid_of(wall_s));
    record.add_junction(junction("P", Archi_point(1, 0, 0)));
    record.add_junction(junction("Q", Archi_point(1, 0, 0)));
    EXPECT_EQ(record.junctions().size(), 2u);
}

TEST_F(Wall_record, RemoveJunctionTakesOnlyTheFirstOfThatPartner) {
    wall_frame_record record(guid_of(wall_s));
    record.add_junction(junction("P", Archi_point(1, 0, 0)));
    record.add_junction(junction("Q", Archi_point(2, 0, 0)));
    record.add_junction(junction("P", Archi_point(3, 0, 0)));
    record.remove_junction("P");
    ASSERT_EQ(record.junctions().size(), 2u);
    EXPECT_EQ(record.junctions()[0].partner_text(), "Q");
    // The junction left at x = 3 shows that the earlier P, at x = 1, was the one removed and that
    // the others kept their order.
    EXPECT_EQ(record.junctions()[1].point(), Archi_point(3, 0, 0));
    // Removing a partner that has no junction changes nothing.
    record.remove_junction("R");
    EXPECT_EQ(record.junctions().size(), 2u);
}

}  // namespace
}  // namespace records_test
