// The element services through the function table, as the add-on calls them: records
// and memos handed out and taken back, indices with holes, masks, the checks a host makes
// before a change, what goes with a deleted wall, notifications, the selection as pick
// records, sets, user data, links, and elements that belong to another database.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "api/host_records.h"
#include "api/record.h"
#include "api/services_records.h"
#include "host/app/host.h"
#include "host/model/element_exchange.h"
#include "host/model/element_layout.h"
#include "host/model/model.h"
#include "platform/gsroot/GSMemory.hpp"
#include "tests/host/fake_addon.h"
#include "tests/host/started_host.h"

namespace {

using fake::call;
namespace el = api::rec::element;
namespace lh = api::rec::header;
using Record = api::Record<api::rec::element::Size>;
using Memo = api::Record<api::rec::memo::Size>;

// Fixture whose helpers go through the function table, so a test sees what an add-on would: a
// record goes in, and the host fills it or writes its identity back into it. Calls that change
// elements, sets, links or user data run inside as_command; reads, the selection, notification
// requests and defaults are called directly.
class ElementServices : public Started_host {
protected:
    // The base set-up runs first because the model is filled on top of what it leaves. The layer
    // list is replaced, but the library parts are appended, so the library indices 1 and 2 used by
    // create_opening hold only while the library is empty at this point.
    void SetUp() override {
        Started_host::SetUp();
        host::Model& m = host.model();
        // The first flag locks a layer and the second hides it. Layer 1 is the plain one that
        // create_wall uses by default; the tests use layer 2 to have a creation refused and layer
        // 3 for a wall that can be edited but not seen.
        m.layers = {host::Layer{1, "Walls", false, false}, host::Layer{2, "Locked", true, false},
                    host::Layer{3, "Hidden", false, true}};
        // The parts that openings place: a window (library index 1) and a door (2).
        for (std::int32_t part_type : {2, 3}) {
            host::LibraryPart part;
            part.name = part_type == 2 ? u"Window" : u"Door";
            part.type = part_type;
            m.library.push_back(part);
        }
    }
    // A wall from (x0, 0) to (x1, 0) created through the table; its record as the host
    // wrote it back.
    Record create_wall(double x0, double x1, std::int16_t layer = 1) {
        Record r;
        r.set<std::uint32_t>(lh::Type, host::kWallType);
        r.set<std::int16_t>(lh::Layer, layer);
        r.set<double>(el::WallStart, x0);
        r.set<double>(el::WallEnd, x1);
        r.set<double>(el::WallHeight, 2.7);
        r.set<double>(el::WallThickness, 0.3);
        // This is an EXPECT because the ASSERT macros return without a value and so cannot stand
        // in a function that returns a record. After a failed creation the test therefore goes on,
        // with a record that may lack its index and GUID.
        EXPECT_EQ(as_command([&] {
                      return call<api::fn::ElementCreate>(api::ElementCreate, r.data(),
                                                          static_cast<const void*>(nullptr));
                  }),
                  0);
        // The record now carries the index and GUID the host gave, which the tests use as the key
        // for later gets, changes and deletions.
        return r;
    }
    // Returns the error instead of checking it, since some tests pass an owner that must be
    // refused. The record is copied to out even after a failure, so its GUID means something only
    // when the result is 0.
    api::GSErrCode create_opening(std::int32_t type, const GS::Guid& wall, Record* out = nullptr) {
        Record r;
        r.set<std::uint32_t>(lh::Type, type);
        r.set<std::int16_t>(lh::Layer, 1);  // the wall's
        // The index must match the order in which SetUp adds the parts: the window first, then the
        // door.
        r.set<std::uint32_t>(host::layout::opening::LibraryIndex, type == host::kWindowType ? 1 : 2);
        r.set<double>(host::layout::opening::Width, 0.9);
        r.set<double>(host::layout::opening::Height, 1.2);
        r.set<double>(el::OpeningDistance, 1.0);
        r.set<GS::Guid>(el::OpeningOwner, wall);
        api::GSErrCode err = as_command([&] {
            return call<api::fn::ElementCreate>(api::ElementCreate, r.data(), static_cast<const void*>(nullptr));
        });
        if (out) *out = r;
        return err;
    }
    // The record is both question and answer: it must hold the type and either an index or a GUID
    // before the call, and the element's fields overwrite it on success. A record returned by
    // create_wall can be passed as it is.
    api::GSErrCode get(Record& r) { return call<api::fn::ElementGet>(api::ElementGet, r.data(), std::uint32_t(0)); }
    // Deletes in one call the elements whose headers are given. The headers lie end to end in one
    // block, the second starting at lh::Size, and the first lh::Size bytes of a record are its
    // header. The block stays the caller's and is released here after the call.
    api::GSErrCode delete_headers(const std::vector<Record>& records) {
        GSHandle h = BMAllocateHandle(std::int64_t(records.size() * lh::Size), ALLOCATE_CLEAR, 0);
        for (std::size_t i = 0; i < records.size(); ++i) std::memcpy(*h + i * lh::Size, records[i].data(), lh::Size);
        api::GSErrCode err = as_command(
            [&] { return call<api::fn::ElementDelete>(api::ElementDelete, h, std::int32_t(records.size())); });
        BMKillHandle(&h);
        return err;
    }
    // Takes over the handle: the GUIDs are copied out and the block is released, so the caller's
    // variable must not be used again until another call has filled it. The count comes from the
    // block's size, so 32 bytes give two GUIDs of 16.
    std::vector<GS::Guid> guids_of(GSHandle h) {
        std::vector<GS::Guid> out(std::size_t(BMGetHandleSize(h)) / sizeof(GS::Guid));
        // An empty vector may have a null data pointer, so nothing is copied for an empty list.
        if (!out.empty()) std::memcpy(out.data(), *h, out.size() * sizeof(GS::Guid));
        BMKillHandle(&h);
        return out;
    }
    // Picks the element notifications out of the fake add-on's log, in the order they came. The
    // log gathers from the start of the test, so a test that compares the whole list clears it
    // just before the step it watches.
    std::vector<std::string> element_calls() {
        std::vector<std::string> out;
        for (const std::string& c : fake::state().calls)
            if (c.rfind("element ", 0) == 0) out.push_back(c);
        return out;
    }
};

TEST_F(ElementServices, ACreatedWallIsFoundByGuidAndByIndexAndIndicesKeepTheirHoles) {
    // The different end points, 4, 5 and 6, tell the walls apart when they are read back below.
    Record a = create_wall(0, 4), b = create_wall(0, 5), c = create_wall(0, 6);
    EXPECT_EQ(a.get<std::int32_t>(lh::Index), 1);
    EXPECT_EQ(c.get<std::int32_t>(lh::Index), 3);
    EXPECT_FALSE(a.get<GS::Guid>(lh::Guid).IsNull());
    EXPECT_NE(a.get<GS::Guid>(lh::Guid), b.get<GS::Guid>(lh::Guid));

    ASSERT_EQ(delete_headers({b}), 0);
    std::int32_t count = 0;
    ASSERT_EQ(call<api::fn::ElementCount>(api::ElementCount, std::int32_t(host::kWallType), &count), 0);
    EXPECT_EQ(count, 3);  // the highest index given, the hole counted
    Record d = create_wall(0, 7);
    // The deleted wall had index 2, yet the new one gets 4: the next index follows the highest one
    // given, not the number of walls left, which is 2 here.
    EXPECT_EQ(d.get<std::int32_t>(lh::Index), 4);  // an index is never given twice

    struct Ask {
        const char* what;
        std::int32_t index;
        GS::Guid guid;
        api::GSErrCode result;
        double end_x;
    };
    // Index 3 still finds the wall ending at 6, so walls after a hole are not renumbered. The
    // refused asks expect an end of 0, which means that a failed get must leave no wall data in
    // the record.
    for (const Ask& ask : {Ask{"by index", 3, GS::Guid(), 0, 6}, Ask{"the hole", 2, GS::Guid(), api::err::BadIndex, 0},
                           Ask{"beyond the count", 5, GS::Guid(), api::err::BadIndex, 0},
                           Ask{"by GUID", 0, a.get<GS::Guid>(lh::Guid), 0, 4},
                           Ask{"a deleted GUID", 0, b.get<GS::Guid>(lh::Guid), api::err::BadIndex, 0}}) {
        Record r;
        r.set<std::uint32_t>(lh::Type, host::kWallType);
        // One of the two keys is left empty in each case: a null GUID makes the host look by
        // index, and index 0 goes with a lookup by GUID.
        r.set<std::int32_t>(lh::Index, ask.index);
        r.set<GS::Guid>(lh::Guid, ask.guid);
        EXPECT_EQ(get(r), ask.result) << ask.what;
        EXPECT_EQ(r.get<double>(el::WallEnd), ask.end_x) << ask.what;
    }
    // A GUID with another type is not that element.
    Record wrong;
    wrong.set<std::uint32_t>(lh::Type, host::kObjectType);
    wrong.set<GS::Guid>(lh::Guid, a.get<GS::Guid>(lh::Guid));
    EXPECT_EQ(get(wrong), api::err::BadIndex);
}

// Four fields differ in the source, and three of them are masked. The height is masked and changes
// to 3.5; the thickness is not masked and stays 0.3 although the source says 0.1; the index and
// GUID are masked and must still stay as they were.
TEST_F(ElementServices, AChangeTakesOnlyTheMaskedBytesAndNeverTheIdentity) {
    Record wall = create_wall(0, 4);
    Record source = wall;
    source.set<double>(el::WallHeight, 3.5);
    source.set<double>(el::WallThickness, 0.1);
    source.set<std::int32_t>(lh::Index, 99);
    source.set<GS::Guid>(lh::Guid, GS::Guid::Generate());
    Record mask;
    // The mask has the layout of the record itself: a field is chosen by filling its own bytes
    // with 0xFF, so the length must be the field's size, 8 for this double, 4 for the index and 16
    // for the GUID.
    std::memset(api::at(mask.data(), el::WallHeight), 0xFF, 8);
    std::memset(api::at(mask.data(), lh::Index), 0xFF, 4);
    std::memset(api::at(mask.data(), lh::Guid), 0xFF, 16);
    GSHandle headers = BMAllocateHandle(lh::Size, 0, 0);
    // The header says which wall to change. It has to come from the wall and not from the source,
    // whose index and GUID have been altered.
    std::memcpy(*headers, wall.data(), lh::Size);
    ASSERT_EQ(as_command([&] {
                  return call<api::fn::ElementsChange>(api::ElementsChange, headers, std::int32_t(1), source.data(),
                                                       static_cast<const void*>(nullptr), mask.data());
              }),
              0);
    BMKillHandle(&headers);
    Record back = wall;
    ASSERT_EQ(get(back), 0);
    EXPECT_EQ(back.get<double>(el::WallHeight), 3.5);
    EXPECT_EQ(back.get<double>(el::WallThickness), 0.3);
    EXPECT_EQ(back.get<std::int32_t>(lh::Index), 1);
    EXPECT_EQ(back.get<GS::Guid>(lh::Guid), wall.get<GS::Guid>(lh::Guid));
}

TEST_F(ElementServices, AWallsMemoListsItsOpeningsAndTheyGoWithIt) {
    Record wall = create_wall(0, 4);
    const GS::Guid g = wall.get<GS::Guid>(lh::Guid);
    Record window, door;
    ASSERT_EQ(create_opening(host::kWindowType, g, &window), 0);
    ASSERT_EQ(create_opening(host::kDoorType, g, &door), 0);
    // An opening needs a wall to be in.
    EXPECT_NE(create_opening(host::kWindowType, GS::Guid::Generate()), 0);
    // The door's GUID belongs to an existing element, so this refusal shows that the owner's type
    // is checked and not just its presence.
    EXPECT_NE(create_opening(host::kDoorType, door.get<GS::Guid>(lh::Guid)), 0);

    // The record dates from before the openings were made, so the wall is read again before its
    // opening flags are checked.
    ASSERT_EQ(get(wall), 0);
    EXPECT_EQ(wall.get<std::uint8_t>(el::WallOpeningFlag1), 1);
    EXPECT_EQ(wall.get<std::uint8_t>(el::WallOpeningFlag2), 1);
    EXPECT_EQ(wall.get<std::uint8_t>(lh::HasMemo), 1);
    struct Ask {
        std::uint32_t mask;
        bool windows, doors;
    };
    for (const Ask& ask : {Ask{api::rec::memo::MaskWallWindows, true, false}, Ask{api::rec::memo::MaskWallDoors, false, true},
                           Ask{api::rec::memo::MaskAll, true, true}}) {
        Memo memo;
        ASSERT_EQ(call<api::fn::ElementMemoGet>(api::ElementMemoGet, &g, memo.data(), ask.mask), 0);
        // A list that the mask did not ask for must stay null, even though the wall has openings
        // of that kind. With the window mask, for example, the door handle is null.
        GSHandle w = memo.get<GSHandle>(api::rec::memo::WallWindows), d = memo.get<GSHandle>(api::rec::memo::WallDoors);
        ASSERT_EQ(w != nullptr, ask.windows) << ask.mask;
        ASSERT_EQ(d != nullptr, ask.doors) << ask.mask;
        if (w) {
            EXPECT_EQ(api::get<GS::Guid>(*w, 0), window.get<GS::Guid>(lh::Guid));
        }
        if (d) {
            EXPECT_EQ(api::get<GS::Guid>(*d, 0), door.get<GS::Guid>(lh::Guid));
        }
        // Disposing releases the handles the memo was given and clears its bytes. The second call
        // then finds no handles to release, which is why it can succeed.
        ASSERT_EQ(call<api::fn::MemoDispose>(api::MemoDispose, memo.data()), 0);
        ASSERT_EQ(call<api::fn::MemoDispose>(api::MemoDispose, memo.data()), 0);  // harmless twice
        EXPECT_TRUE(std::all_of(memo.bytes.begin(), memo.bytes.end(), [](unsigned char b) { return b == 0; }));
    }

    // The window is selected along with its wall but is not named in the deletion, so the empty
    // selection below shows that elements removed with their owner leave it too.
    host.select({window.get<GS::Guid>(lh::Guid), g});
    fake::state().calls.clear();
    // Only the wall's header is passed; the window and the door must go because they stand in it.
    ASSERT_EQ(delete_headers({wall}), 0);
    EXPECT_EQ(get(window), api::err::BadIndex);
    EXPECT_EQ(get(door), api::err::BadIndex);
    EXPECT_TRUE(host.model().selection.empty());
    // Each removal is told to the handlers (the fake add-on watches every type), in one batch.
    EXPECT_EQ(element_calls(), (std::vector<std::string>{"element -1 type 0", "element 5 type 4", "element 5 type 5",
                                                         "element 5 type 1", "element -2 type 0"}));
}

TEST_F(ElementServices, LockedLayersLockedElementsAndOthersReservationsRefuseChanges) {
    Record free_wall = create_wall(0, 4);
    Record on_locked = free_wall;
    // Creation is refused by the layer alone: the other fields are those of a wall that was
    // accepted on layer 1.
    on_locked.set<std::int16_t>(lh::Layer, 2);
    EXPECT_NE(as_command([&] {
                  return call<api::fn::ElementCreate>(api::ElementCreate, on_locked.data(),
                                                      static_cast<const void*>(nullptr));
              }),
              0);

    Record locked = create_wall(0, 5), reserved = create_wall(0, 6), hidden = create_wall(0, 7, 3);
    const GS::Guid lg = locked.get<GS::Guid>(lh::Guid), rg = reserved.get<GS::Guid>(lh::Guid);
    ASSERT_EQ(as_command([&] {
                  return call<api::fn::ElementTool>(api::ElementTool, &lg, std::int32_t(1), api::code::LOCK,
                                                    static_cast<void*>(nullptr));
              }),
              0);
    // Sharing is switched on and the reservation entered straight in the model after the walls
    // exist, so their creation is not affected by it. The number 3 stands for a holder other than
    // the current user.
    host.model().sharing.shared = true;
    host.model().sharing.reservations[rg] = 3;

    struct Case {
        const char* what;
        Record record;
        bool editable, visible;
    };
    // Editable and visible are separate answers: the wall on the hidden layer fails the visibility
    // filter but can still be changed and deleted, while the locked and the reserved wall are
    // visible and can be neither.
    for (const Case& c : {Case{"free", free_wall, true, true}, Case{"locked", locked, false, true},
                          Case{"held by another", reserved, false, true}, Case{"hidden", hidden, true, false}}) {
        const GS::Guid g = c.record.get<GS::Guid>(lh::Guid);
        using Filter = api::fn::ElementFilter;
        EXPECT_EQ(call<Filter>(api::ElementFilter, &g, api::element_filter::Editable, std::uint32_t(0)), c.editable) << c.what;
        EXPECT_EQ(call<Filter>(api::ElementFilter, &g, api::element_filter::OnVisibleLayer, std::uint32_t(0)), c.visible)
            << c.what;
        // A filter of 0 sets no condition, so it accepts even the locked, reserved and hidden
        // walls.
        EXPECT_TRUE(call<Filter>(api::ElementFilter, &g, std::uint32_t(0), std::uint32_t(0))) << c.what;
        Record changed = c.record;
        changed.set<double>(el::WallHeight, 1.0);
        // The change is tried before the deletion because a deleted wall could no longer show
        // whether a change is allowed. Both must agree with what the filter answered.
        const api::GSErrCode change = as_command([&] {
            return call<api::fn::ElementChange>(api::ElementChange, changed.data(), static_cast<const void*>(nullptr),
                                                static_cast<const void*>(nullptr), std::uint32_t(0), true);
        });
        EXPECT_EQ(change == 0, c.editable) << c.what;
        EXPECT_EQ(delete_headers({c.record}) == 0, c.editable) << c.what;
    }
    // The editable walls were deleted; the list with the filter has none left.
    GSHandle list = nullptr;
    ASSERT_EQ(call<api::fn::ElementListGet>(api::ElementListGet, std::int32_t(host::kWallType), std::uint32_t(0), &list), 0);
    // The two walls that refused deletion remain, in the order they were made. guids_of has
    // released the list by now, so the variable can take the next one.
    EXPECT_EQ(guids_of(list), (std::vector<GS::Guid>{lg, rg}));
    ASSERT_EQ(call<api::fn::ElementListGet>(api::ElementListGet, std::int32_t(host::kWallType),
                                            api::element_filter::Editable, &list), 0);
    EXPECT_TRUE(guids_of(list).empty());
}

TEST_F(ElementServices, NotificationsWaitUntilTheAddOnsCallReturns) {
    Record wall = create_wall(0, 4);
    // The hook also runs when the add-on is called with notifications. Without this flag the
    // notification of the change would make another change, which would be notified in turn.
    bool written = false;
    std::vector<std::string> seen_inside;
    fake::state().inside = [&] {
        if (written) return;  // only the menu command writes
        written = true;
        Record changed = wall;
        changed.set<double>(el::WallHeight, 3.0);
        as_command([&] {
            return call<api::fn::ElementChange>(api::ElementChange, changed.data(), static_cast<const void*>(nullptr),
                                                static_cast<const void*>(nullptr), std::uint32_t(0), true);
        });
        // The log is copied while the menu command is still running. A notification sent straight
        // from the change would already be in it.
        seen_inside = element_calls();
    };
    fake::state().calls.clear();
    host.menu_command(32401, 1);
    // The hook refers to local variables of this test, so it is removed before they go out of
    // scope.
    fake::state().inside = nullptr;
    // Without this check, a menu command that never reached the add-on would leave seen_inside
    // empty and let the next expectation pass for the wrong reason.
    ASSERT_TRUE(written);
    EXPECT_TRUE(seen_inside.empty());
    EXPECT_EQ(element_calls(), (std::vector<std::string>{"element -1 type 0", "element 3 type 1", "element -2 type 0"}));
}

TEST_F(ElementServices, TheSelectionIsHandedOutAsPickRecordsAndSetFromThem) {
    Record a = create_wall(0, 4), b = create_wall(0, 5);
    api::Record<api::rec::selection_info::Size> info;
    GSHandle picks = nullptr;
    // With nothing selected the call still succeeds, and it reports this by a Kind of 0 and no
    // handle instead of an error.
    ASSERT_EQ(call<api::fn::SelectionGet>(api::SelectionGet, info.data(), &picks, std::int32_t(0)), 0);
    EXPECT_EQ(info.get<std::uint32_t>(api::rec::selection_info::Kind), 0u);
    EXPECT_EQ(picks, nullptr);

    GSHandle set = BMAllocateHandle(2 * api::rec::pick::Size, ALLOCATE_CLEAR, 0);
    // A pick record needs no more than the GUID to select an element. The wall b is put first on
    // purpose, so that the order read back is that of the picks and not that of creation.
    api::set<GS::Guid>(*set, api::rec::pick::Guid, b.get<GS::Guid>(lh::Guid));
    api::set<GS::Guid>(*set + api::rec::pick::Size, api::rec::pick::Guid, a.get<GS::Guid>(lh::Guid));
    ASSERT_EQ(call<api::fn::SelectionSet>(api::SelectionSet, set, std::int32_t(2), true), 0);
    ASSERT_EQ(call<api::fn::SelectionGet>(api::SelectionGet, info.data(), &picks, std::int32_t(0)), 0);
    EXPECT_NE(info.get<std::uint32_t>(api::rec::selection_info::Kind), 0u);
    EXPECT_EQ(info.get<std::int32_t>(api::rec::selection_info::Count), 2);
    ASSERT_EQ(BMGetHandleSize(picks), std::int64_t(2 * api::rec::pick::Size));
    EXPECT_EQ(api::get<GS::Guid>(*picks, api::rec::pick::Guid), b.get<GS::Guid>(lh::Guid));
    // These fields were left at 0 in the records passed in, so the host must fill them itself when
    // it hands the selection out.
    EXPECT_EQ(api::get<std::uint32_t>(*picks, api::rec::pick::NeighbourId), 1u);
    EXPECT_EQ(api::get<std::uint16_t>(*picks, api::rec::pick::InIndex), 1u);
    BMKillHandle(&picks);

    // With false the given picks are taken out of the selection. The count of 1 limits the call to
    // the first record, b, although the block holds two, so a stays selected.
    ASSERT_EQ(call<api::fn::SelectionSet>(api::SelectionSet, set, std::int32_t(1), false), 0);
    EXPECT_EQ(host.model().selection, (std::vector<GS::Guid>{a.get<GS::Guid>(lh::Guid)}));
    // Removing with no picks at all clears the whole selection.
    ASSERT_EQ(call<api::fn::SelectionSet>(api::SelectionSet, GSHandle(nullptr), std::int32_t(0), false), 0);
    EXPECT_TRUE(host.model().selection.empty());
    BMKillHandle(&set);
}

TEST_F(ElementServices, SetsUserDataNotificationRequestsAndLinksReadBack) {
    Record a = create_wall(0, 4), b = create_wall(0, 5);
    const GS::Guid ga = a.get<GS::Guid>(lh::Guid), gb = b.get<GS::Guid>(lh::Guid);
    const GS::Guid both[] = {ga, gb};
    api::Record<api::rec::user_data::Size> data;
    data.set<std::uint16_t>(api::rec::user_data::Version, 2);
    data.set<std::uint16_t>(api::rec::user_data::Platform, api::rec::user_data::PlatformSign);
    GSHandle block = BMAllocateHandle(3, 0, 0);
    std::memcpy(*block, "abc", 3);
    data.set<GSHandle>(api::rec::user_data::Data, block);
    GS::Guid set;
    ASSERT_EQ(as_command([&] {
                  return call<api::fn::ElementSetCreate>(api::ElementSetCreate, both, std::int32_t(2), data.data(),
                                                         &set);
              }),
              0);
    // The block is released before the set is read back, so the bytes compared below must come
    // from a copy that the host made at creation.
    BMKillHandle(&block);

    GSHandle elements = nullptr;
    api::Record<api::rec::user_data::Size> back;
    ASSERT_EQ(call<api::fn::ElementSetGet>(api::ElementSetGet, &set, &elements, back.data()), 0);
    EXPECT_EQ(guids_of(elements), (std::vector<GS::Guid>{ga, gb}));
    EXPECT_EQ(back.get<std::uint16_t>(api::rec::user_data::Version), 2);
    // The handle that comes back belongs to the caller and is released here after the comparison.
    GSHandle got = back.get<GSHandle>(api::rec::user_data::Data);
    ASSERT_EQ(BMGetHandleSize(got), 3);
    EXPECT_EQ(std::memcmp(*got, "abc", 3), 0);
    BMKillHandle(&got);
    GSHandle sets = nullptr;
    // The set is looked up from its second member, so membership must be found from any of the
    // elements given and not just from the first.
    ASSERT_EQ(call<api::fn::ElementSetList>(api::ElementSetList, &gb, &sets), 0);
    EXPECT_EQ(guids_of(sets), (std::vector<GS::Guid>{set}));
    ASSERT_EQ(as_command([&] { return call<api::fn::ElementSetDelete>(api::ElementSetDelete, &set); }), 0);
    EXPECT_EQ(call<api::fn::ElementSetGet>(api::ElementSetGet, &set, &elements, back.data()), api::err::BadIndex);

    // Notification requests: attached elements are listed by their headers.
    ASSERT_EQ(call<api::fn::ElementNotifyAttach>(api::ElementNotifyAttach, b.data(), std::uint32_t(0)), 0);
    GSHandle headers = nullptr;
    std::int32_t count = 0;
    ASSERT_EQ(call<api::fn::ElementNotifyList>(api::ElementNotifyList, &headers, &count), 0);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(api::get<GS::Guid>(*headers, lh::Guid), gb);
    BMKillHandle(&headers);
    ASSERT_EQ(call<api::fn::ElementNotifyDetach>(api::ElementNotifyDetach, b.data()), 0);
    ASSERT_EQ(call<api::fn::ElementNotifyList>(api::ElementNotifyList, &headers, &count), 0);
    EXPECT_EQ(count, 0);
    BMKillHandle(&headers);

    // Links read both ways and go with a deleted element.
    ASSERT_EQ(as_command([&] { return call<api::fn::ElementLink>(api::ElementLink, &ga, &gb, std::uint32_t(0)); }), 0);
    GSHandle links = nullptr;
    // The link was made from a to b and is asked for at b, so the answer has to come from the
    // target's side.
    ASSERT_EQ(call<api::fn::ElementLinksGet>(api::ElementLinksGet, &gb, &links), 0);
    EXPECT_EQ(guids_of(links), (std::vector<GS::Guid>{ga}));
    // Deleting one end removes the link; asking at the other end then succeeds with an empty list
    // instead of failing.
    ASSERT_EQ(delete_headers({a}), 0);
    ASSERT_EQ(call<api::fn::ElementLinksGet>(api::ElementLinksGet, &gb, &links), 0);
    EXPECT_TRUE(guids_of(links).empty());

    // User data the project gave, and its clearing.
    host.model().element(gb)->user_data = host::UserData{1, 22359, 0, 0, {7}};
    api::Record<api::rec::user_data::Size> ud;
    ASSERT_EQ(call<api::fn::ElementUserDataGet>(api::ElementUserDataGet, b.data(), ud.data(), std::uint32_t(0)), 0);
    GSHandle udh = ud.get<GSHandle>(api::rec::user_data::Data);
    // The data given to the model is the single byte 7, so the handle must be one byte long.
    ASSERT_EQ(BMGetHandleSize(udh), 1);
    BMKillHandle(&udh);
    ASSERT_EQ(as_command([&] { return call<api::fn::ElementUserDataClear>(api::ElementUserDataClear, b.data()); }), 0);
    // Once cleared, the user data is reported as missing by an error, not as a success with an
    // empty block.
    EXPECT_EQ(call<api::fn::ElementUserDataGet>(api::ElementUserDataGet, b.data(), ud.data(), std::uint32_t(0)),
              api::err::BadIndex);
}

TEST_F(ElementServices, DefaultsAreTheHostsUntilTheAddOnChangesThem) {
    Record r;
    r.set<std::uint32_t>(lh::Type, host::kWallType);
    Memo memo;
    ASSERT_EQ(call<api::fn::ElementDefaultsGet>(api::ElementDefaultsGet, r.data(), memo.data()), 0);
    EXPECT_GT(r.get<double>(el::WallThickness), 0);
    // Defaults describe no placed element, so they have neither an index nor a GUID.
    EXPECT_EQ(r.get<std::int32_t>(lh::Index), 0);
    EXPECT_TRUE(r.get<GS::Guid>(lh::Guid).IsNull());
    r.set<double>(el::WallThickness, 0.125);
    Record mask;
    // The whole record is masked, so the other fields go back with the values just read and the
    // thickness is the one that differs. The value 0.125 is exact in binary and can be compared
    // for equality.
    mask.bytes.fill(0xFF);
    ASSERT_EQ(call<api::fn::ElementDefaultsChange>(api::ElementDefaultsChange, r.data(), memo.data(), mask.data()), 0);
    // A new record that holds just the type is used, so the thickness checked below must come from
    // the host and not from what the test wrote earlier.
    Record again;
    again.set<std::uint32_t>(lh::Type, host::kWallType);
    ASSERT_EQ(call<api::fn::ElementDefaultsGet>(api::ElementDefaultsGet, again.data(), memo.data()), 0);
    EXPECT_EQ(again.get<double>(el::WallThickness), 0.125);
    Record unknown;
    unknown.set<std::uint32_t>(lh::Type, 27);
    EXPECT_NE(call<api::fn::ElementDefaultsGet>(api::ElementDefaultsGet, unknown.data(), memo.data()), 0);
}

TEST_F(ElementServices, EachDatabaseHoldsItsOwnElementsAndScale) {
    host::Model& m = host.model();
    host::View elevation;
    elevation.type = api::rec::database_info::ElevationWindow;
    elevation.index = 1;
    elevation.number = 2;
    m.databases.push_back(elevation);
    // This wall is made before the switch and so belongs to the floor plan; the one made later,
    // ending at 9, belongs to the elevation.
    create_wall(0, 4);
    api::Record<api::rec::database_info::Size> info;
    info.set<std::int32_t>(api::rec::database_info::Type, elevation.type);
    info.set<std::int32_t>(api::rec::database_info::Number, 2);
    // This call makes the elevation the current database, chosen by its type and number. The
    // element calls that follow take no database and work on the current one.
    ASSERT_EQ(fake::dispatch(api::DatabaseCall, api::code::CDAT, info.data()), 0);
    // Starting from -1 shows that the 0 below was written by the call.
    std::int32_t count = -1;
    ASSERT_EQ(call<api::fn::ElementCount>(api::ElementCount, std::int32_t(host::kWallType), &count), 0);
    EXPECT_EQ(count, 0);
    create_wall(0, 9);
    double scale = 50;
    // The scale is set while the elevation is current, so it must apply to that database alone.
    ASSERT_EQ(fake::dispatch(api::DatabaseCall, api::code::CDRS, &scale), 0);

    info.set<std::int32_t>(api::rec::database_info::Type, api::rec::database_info::FloorPlan);
    // The floor plan is found by its type with the number left at 0.
    info.set<std::int32_t>(api::rec::database_info::Number, 0);
    ASSERT_EQ(fake::dispatch(api::DatabaseCall, api::code::CDAT, info.data()), 0);
    ASSERT_EQ(call<api::fn::ElementCount>(api::ElementCount, std::int32_t(host::kWallType), &count), 0);
    EXPECT_EQ(count, 1);
    // The variable still holds the 50 given to the elevation, so reading 100 shows both that the
    // call wrote it and that the floor plan kept its own scale.
    ASSERT_EQ(fake::dispatch(api::DatabaseCall, api::code::GSCL, &scale), 0);
    EXPECT_EQ(scale, 100);
    EXPECT_EQ(m.database_elements.at(2).size(), 1u);
}

}  // namespace
