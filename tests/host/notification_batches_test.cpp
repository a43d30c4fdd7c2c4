// The element notifications of a command: delivered after it returns as one batch opened by
// -1 and closed by -2, what the handlers do going into the next batch; a changed element's
// former state readable only while its notification is delivered; a deleted element, and
// its links, readable until its batch has been delivered; an element told of once per batch.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "api/host_records.h"
#include "api/record.h"
#include "host/model/model.h"
#include "platform/gsroot/GSMemory.hpp"
#include "tests/host/fake_addon.h"
#include "tests/host/started_host.h"

namespace {

using fake::call;
namespace el = api::rec::element;
namespace lh = api::rec::header;
using Record = api::Record<el::Size>;

// Drives element changes through the add-on API and reads back what the host told the add-on. The
// helpers build a record or handle and make one API call; those that write elements wrap it in
// as_command, while the readers call directly. Tests put a lambda in fake::state().inside, which
// runs during the fake add-on's callbacks, and pick the callback by the last entry of the call
// log. What a hook reads is kept in locals, and most of it is checked once menu_command has
// returned.
class NotificationBatches : public Started_host {
protected:
    // The record goes in as the description of the wall and comes back with the new GUID in its
    // header, which the tests use to name the wall later. The height of 2.7 is the former height
    // that later checks expect.
    Record create_wall(double x0, double x1) {
        Record r;
        r.set<std::int32_t>(lh::Type, host::kWallType);
        r.set<double>(el::WallStart, x0);
        r.set<double>(el::WallEnd, x1);
        r.set<double>(el::WallHeight, 2.7);
        r.set<double>(el::WallThickness, 0.3);
        EXPECT_EQ(as_command([&] {
                      return call<api::fn::ElementCreate>(api::ElementCreate, r.data(),
                                                          static_cast<const void*>(nullptr));
                  }),
                  0);
        return r;
    }
    // Takes the record by value, so the caller's copy keeps the height it was created with. The
    // header still carries the GUID that says which wall to change.
    api::GSErrCode change_height(Record r, double height) {
        r.set<double>(el::WallHeight, height);
        return as_command([&] {
            return call<api::fn::ElementChange>(api::ElementChange, r.data(), static_cast<const void*>(nullptr),
                                                static_cast<const void*>(nullptr), std::uint32_t(0), true);
        });
    }
    api::GSErrCode remove(const Record& r) {
        // Deletion takes a handle to a list of element headers. The list here has one entry, so
        // the handle is lh::Size bytes long and the count passed is 1.
        GSHandle h = BMAllocateHandle(std::int64_t(lh::Size), ALLOCATE_CLEAR, 0);
        std::memcpy(*h, r.data(), lh::Size);
        const api::GSErrCode e =
            as_command([&] { return call<api::fn::ElementDelete>(api::ElementDelete, h, std::int32_t(1)); });
        // The handle belongs to this helper and is freed whatever the call returned, so the result
        // is held in e until then.
        BMKillHandle(&h);
        return e;
    }
    // Element get by type and GUID into a zeroed record.
    api::GSErrCode get(std::int32_t type, const GS::Guid& g, Record* out = nullptr) {
        Record r;
        r.set<std::int32_t>(lh::Type, type);
        r.set<GS::Guid>(lh::Guid, g);
        const api::GSErrCode e = call<api::fn::ElementGet>(api::ElementGet, r.data(), std::uint32_t(0));
        // The record is copied out whatever the code says, because a deleted element whose batch
        // is not yet over answers AcceptedTwelveE and still fills the record.
        if (out) *out = r;
        return e;
    }
    // Asks for the state a wall had before the change being notified. One record serves for both
    // the question, its type and GUID, and the answer.
    api::GSErrCode former(const GS::Guid& g, Record* out = nullptr) {
        Record r;
        r.set<std::int32_t>(lh::Type, host::kWallType);
        r.set<GS::Guid>(lh::Guid, g);
        const api::GSErrCode e = call<api::fn::NotifyParentElementGet>(api::NotifyParentElementGet, static_cast<void*>(r.data()));
        if (out) *out = r;
        return e;
    }
    std::vector<GS::Guid> links(const GS::Guid& g, api::GSErrCode* error) {
        GSHandle h = nullptr;
        *error = call<api::fn::ElementLinksGet>(api::ElementLinksGet, &g, &h);
        std::vector<GS::Guid> out;
        // The handle's size counts bytes, so it is added before the cast to GUIDs: 32 bytes make
        // two entries of 16. A null handle leaves the list empty.
        if (h) out.assign(reinterpret_cast<GS::Guid*>(*h), reinterpret_cast<GS::Guid*>(*h + BMGetHandleSize(h)));
        BMKillHandle(&h);
        return out;
    }
    // The call log, oldest entry first. Inside a hook its last entry is the callback now running.
    const std::vector<std::string>& calls() { return fake::state().calls; }
};

TEST_F(NotificationBatches, ACommandsNotificationsArriveAfterItAsOneBatchAndTheHandlersInTheNext) {
    const Record a = create_wall(0, 4), b = create_wall(4, 8);
    // The two walls were created in commands of their own, whose notifications are already in the
    // log.
    fake::state().calls.clear();
    bool handled = false;
    std::vector<std::string> calls_inside;
    fake::state().inside = [&] {
        // This refers to an entry inside the log's vector, so it must not be used once something
        // has added another call.
        const std::string& now = calls().back();
        if (now == "menu 32401/1") {
            ASSERT_EQ(change_height(a, 3.0), 0);
            ASSERT_EQ(remove(b), 0);
            // Copied while the command is still running. If the change or the deletion were told
            // at once, their entries would already follow the menu entry here.
            calls_inside = calls();
        } else if (now == "element 3 type 1" && !handled) {
            handled = true;  // a handler's own write is told in a batch of its own
            create_wall(8, 9);
        }
    };
    EXPECT_EQ(host.menu_command(32401, 1), 0);
    EXPECT_EQ(calls_inside, std::vector<std::string>{"menu 32401/1"});
    // The numbers are 1 for a new element, 3 for a changed one and 5 for a deleted one, and the
    // marks carry type 0. The wall created while the 3 is delivered does not slip in before the 5;
    // it waits for the second batch.
    EXPECT_EQ(calls(), (std::vector<std::string>{"menu 32401/1", "element -1 type 0", "element 3 type 1",
                                                 "element 5 type 1", "element -2 type 0", "element -1 type 0",
                                                 "element 1 type 1", "element -2 type 0"}));
}

TEST_F(NotificationBatches, AChangedElementsFormerStateIsReadableOnlyWhileItsNotificationIsDelivered) {
    const Record a = create_wall(0, 4), other = create_wall(4, 8);
    const GS::Guid g = a.get<GS::Guid>(lh::Guid);
    // Four answers are collected in order: in the command after the change, during the wall's
    // notification, at that same moment for the other wall, and at the closing mark. The second
    // alone succeeds.
    std::vector<api::GSErrCode> answers;
    double former_height = 0, former_end = 0;
    fake::state().inside = [&] {
        const std::string& now = calls().back();
        if (now == "menu 32401/1") {
            ASSERT_EQ(change_height(a, 3.0), 0);
            answers.push_back(former(g));  // no notification is delivered yet
        } else if (now == "element 3 type 1") {
            Record r;
            answers.push_back(former(g, &r));
            former_height = r.get<double>(el::WallHeight);
            former_end = r.get<double>(el::WallEnd);
            answers.push_back(former(other.get<GS::Guid>(lh::Guid)));  // not the element notified
        } else if (now == "element -2 type 0") {
            // The batch is not closed until this mark has been handled, yet the state is already
            // refused: it is tied to the one notification, not to the batch.
            answers.push_back(former(g));
        }
    };
    EXPECT_EQ(host.menu_command(32401, 1), 0);
    // The hook refers to locals of this test, so it is taken out before the closing checks call
    // into the host again.
    fake::state().inside = nullptr;
    EXPECT_EQ(answers, (std::vector<api::GSErrCode>{api::err::BadIndex, 0, api::err::BadIndex, api::err::BadIndex}));
    EXPECT_EQ(former_height, 2.7);
    EXPECT_EQ(former_end, 4.0);
    EXPECT_EQ(former(g), api::err::BadIndex);
    Record now;
    ASSERT_EQ(get(host::kWallType, g, &now), 0);
    EXPECT_EQ(now.get<double>(el::WallHeight), 3.0);
}

TEST_F(NotificationBatches, ADeletedElementAndItsLinksAreReadableUntilItsBatchHasBeenDelivered) {
    const Record wall = create_wall(0, 4), frame_wall = create_wall(4, 8);
    const GS::Guid g = wall.get<GS::Guid>(lh::Guid), partner = frame_wall.get<GS::Guid>(lh::Guid);
    ASSERT_EQ(as_command([&] { return call<api::fn::ElementLink>(api::ElementLink, &g, &partner, std::uint32_t(0)); }),
              0);
    struct Seen {
        api::GSErrCode get, wrong_type, links;
        double end;
        std::vector<GS::Guid> linked;
    };
    std::vector<Seen> seen;
    // Records what an add-on can read of the deleted wall: its record, the answer for its GUID
    // under a wrong type, and its links. It runs three times: right after the deletion in the
    // command, at the wall's notification and at the closing mark.
    auto look = [&] {
        Seen s{};
        Record r;
        s.get = get(host::kWallType, g, &r);
        s.end = r.get<double>(el::WallEnd);
        s.wrong_type = get(host::kObjectType, g);
        s.linked = links(g, &s.links);
        seen.push_back(s);
    };
    fake::state().inside = [&] {
        const std::string& now = calls().back();
        if (now == "menu 32401/1") {
            ASSERT_EQ(remove(wall), 0);
            look();
        } else if (now == "element 5 type 1" || now == "element -2 type 0") {
            look();
        }
    };
    EXPECT_EQ(host.menu_command(32401, 1), 0);
    fake::state().inside = nullptr;
    ASSERT_EQ(seen.size(), 3u);
    for (const Seen& s : seen) {
        // A deleted wall answers AcceptedTwelveE, but its record is filled, as the end at 4.0
        // shows. The type must still match: asked for as an object, the same GUID gives BadIndex.
        EXPECT_EQ(s.get, api::err::AcceptedTwelveE);
        EXPECT_EQ(s.end, 4.0);
        EXPECT_EQ(s.wrong_type, api::err::BadIndex);
        EXPECT_EQ(s.links, 0);
        EXPECT_EQ(s.linked, std::vector<GS::Guid>{partner});
    }
    // Once the batch is over the element is gone, and so are its links.
    EXPECT_EQ(get(host::kWallType, g), api::err::BadIndex);
    api::GSErrCode error = 0;
    links(g, &error);
    EXPECT_EQ(error, api::err::BadIndex);
    // The partner was not deleted, so its lookup succeeds with an empty list, where the deleted
    // wall itself gives BadIndex.
    EXPECT_TRUE(links(partner, &error).empty());
    EXPECT_EQ(error, 0);
}

TEST_F(NotificationBatches, SeveralWritesToOneElementInOneCallAreToldOnceWithTheStateBeforeTheFirst) {
    const Record a = create_wall(0, 4), b = create_wall(4, 8);
    const GS::Guid g = a.get<GS::Guid>(lh::Guid);
    // Copied after both walls exist, so the undo below has to take back the heights and leave the
    // walls.
    const host::Model before = host.model();
    std::vector<double> former_heights;
    fake::state().inside = [&] {
        const std::string& now = calls().back();
        if (now == "menu 32401/1") {
            // One undo step around the four changes lets a single undo take them back together.
            ASSERT_EQ(call<api::fn::UndoStepOpen>(api::UndoStepOpen, "Heights"), 0);
            for (double height : {3.0, 3.5, 4.0}) ASSERT_EQ(change_height(a, height), 0);
            ASSERT_EQ(change_height(b, 5.0), 0);
            ASSERT_EQ(call<api::fn::UndoStepClose>(api::UndoStepClose), 0);
        } else if (now == "element 3 type 1") {
            Record r;
            // The number of heights collected so far picks the wall: 0 for a, 1 for b. A former
            // state is given just for the element being delivered, so success also proves the
            // order. The size check keeps a third notification from reading past the array.
            const GS::Guid in_order[] = {g, b.get<GS::Guid>(lh::Guid)};
            ASSERT_LT(former_heights.size(), 2u);
            ASSERT_EQ(former(in_order[former_heights.size()], &r), 0);
            former_heights.push_back(r.get<double>(el::WallHeight));
        }
    };
    fake::state().calls.clear();
    EXPECT_EQ(host.menu_command(32401, 1), 0);
    fake::state().inside = nullptr;
    EXPECT_EQ(calls(), (std::vector<std::string>{"menu 32401/1", "element -1 type 0", "element 3 type 1",
                                                 "element 3 type 1", "element -2 type 0"}));
    // Wall a went from 2.7 through 3.0 and 3.5 to 4.0. Its former height is the 2.7 from before
    // the call, not the 3.5 from before the last write.
    EXPECT_EQ(former_heights, (std::vector<double>{2.7, 2.7}));
    Record now;
    ASSERT_EQ(get(host::kWallType, g, &now), 0);
    EXPECT_EQ(now.get<double>(el::WallHeight), 4.0);
    const host::Model after = host.model();
    ASSERT_TRUE(host.undo());
    EXPECT_TRUE(host.model() == before);
    ASSERT_TRUE(host.redo());
    EXPECT_TRUE(host.model() == after);
}

// What a batch did to an element, told once: made and changed is new, changed and deleted is
// deleted, changed again and again is changed.
TEST_F(NotificationBatches, AnElementsNotificationsInOneBatchFoldIntoTheOneThatTellsWhatTheBatchDid) {
    struct Case {
        const char* what;
        bool made;  // the wall is created in the call
        std::vector<double> heights;
        bool deleted;
        std::vector<std::string> told;
    };
    // In the third case the wall exists neither before nor after the call, yet it is told as
    // deleted rather than passed over in silence.
    const std::vector<Case> cases = {
        {"made and changed", true, {3.0, 3.5}, false, {"element 1 type 1"}},
        {"changed and deleted", false, {3.0}, true, {"element 5 type 1"}},
        {"made, changed and deleted", true, {3.0}, true, {"element 5 type 1"}},
        {"changed twice", false, {3.0, 3.5}, false, {"element 3 type 1"}},
    };
    for (const Case& c : cases) {
        // A wall not made in the call is created here in a command of its own; the log is cleared
        // below so that its notification does not count.
        Record wall = c.made ? Record() : create_wall(0, 4);
        fake::state().inside = [&] {
            if (calls().back() != "menu 32401/1") return;
            // Fills the outer record, so the changes and the deletion that follow carry the new
            // wall's GUID.
            if (c.made) wall = create_wall(0, 4);
            for (double height : c.heights) ASSERT_EQ(change_height(wall, height), 0);
            if (c.deleted) {
                ASSERT_EQ(remove(wall), 0);
            }
        };
        fake::state().calls.clear();
        EXPECT_EQ(host.menu_command(32401, 1), 0) << c.what;
        // The hook refers to this round's wall and case, so it goes before the next round's
        // create_wall sends notifications.
        fake::state().inside = nullptr;
        std::vector<std::string> told;
        // rfind at position 0 tests for a prefix: element entries are kept, while the marks and
        // the menu entry are dropped.
        for (const std::string& call : calls())
            if (call.rfind("element ", 0) == 0 && call.rfind("element -", 0) != 0) told.push_back(call);
        EXPECT_EQ(told, c.told) << c.what;
    }
}

TEST_F(NotificationBatches, OneFunctionInstalledForEveryTypeAndForWatchedElementsHearsEachNotificationOnce) {
    const Record a = create_wall(0, 4);
    // Wall a can now reach the handler in two ways, by its type and as a watched element. The
    // single entry between the marks below shows that it is told once.
    ASSERT_EQ(call<api::fn::ElementNotifyAttach>(api::ElementNotifyAttach, static_cast<const void*>(a.data()), std::uint32_t(0)), 0);
    fake::state().calls.clear();
    ASSERT_EQ(change_height(a, 3.0), 0);
    EXPECT_EQ(calls(), (std::vector<std::string>{"element -1 type 0", "element 3 type 1", "element -2 type 0"}));
}

TEST_F(NotificationBatches, AnElementIdNamesTheElementOfThatIndexWithinItsOwnType) {
    host::Model& m = host.model();
    const host::Element object = host::Element::of(GS::Guid::Generate(), host::kObjectType);
    m.elements.add(object);  // object 1
    // The walls come after the object in the model, but their ids are 1 and 2, because ids count
    // within a type.
    const Record w1 = create_wall(0, 1), w2 = create_wall(1, 2);
    auto id_to_guid = [&](std::int32_t type, std::int32_t id, GS::Guid* g) {
        return call<api::fn::ElementIdToGuid>(api::ElementIdToGuid, type, id, g);
    };
    GS::Guid g;
    ASSERT_EQ(id_to_guid(host::kWallType, 1, &g), 0);
    EXPECT_EQ(g, w1.get<GS::Guid>(lh::Guid));
    ASSERT_EQ(id_to_guid(host::kWallType, 2, &g), 0);
    EXPECT_EQ(g, w2.get<GS::Guid>(lh::Guid));
    ASSERT_EQ(id_to_guid(host::kObjectType, 1, &g), 0) << "the object's id is its own, though a wall has it too";
    EXPECT_EQ(g, object.guid);
    // Ids start at 1, so 0 and -1 are out of range, as are 3 with two walls, 2 with one object and
    // 1 with no window.
    for (auto [type, id] : {std::pair{host::kWallType, 0}, {host::kWallType, -1}, {host::kWallType, 3},
                            {host::kObjectType, 2}, {host::kWindowType, 1}}) {
        EXPECT_EQ(id_to_guid(type, id, &g), api::err::BadIndex) << type << " " << id;
        // On the first round g still holds the object's GUID from the lookup above, so this shows
        // that a failed lookup clears it.
        EXPECT_EQ(g, GS::NULLGuid) << type << " " << id;
    }
}

}  // namespace
