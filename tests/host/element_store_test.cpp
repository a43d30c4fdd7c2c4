// The element store: indices per type that keep their holes, owners and what they own,
// and lookups that stay right when removed elements are squeezed out; and its flat GUID
// index against an ordered map, through inserts, removals and tables that grow and wrap.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <vector>

#include "host/model/element_store.h"
#include "host/model/guid_index.h"

namespace {

GS::Guid numbered(std::uint32_t n) {
    char text[40];
    std::snprintf(text, sizeof text, "00000000-0000-4000-8000-%012X", n);
    GS::Guid g;
    g.ConvertFromString(text);
    return g;
}

TEST(ElementStore, LookupsByGuidIndexAndOwnerSurviveManyRemovals) {
    host::ElementStore store;
    constexpr std::uint32_t kWalls = 300;
    for (std::uint32_t i = 1; i <= kWalls; ++i) {
        ASSERT_NE(store.add(host::Element::of(numbered(i), 1)), nullptr);
        host::Element opening = host::Element::of(numbered(1000 + i), 4);
        opening.owner = numbered(i);
        ASSERT_NE(store.add(opening), nullptr);
    }
    EXPECT_EQ(store.add(host::Element::of(numbered(7), 6)), nullptr);  // a GUID is one element's
    EXPECT_EQ(store.add(host::Element::of(GS::Guid(), 6)), nullptr);

    // Removing all but every third wall squeezes the slots more than once.
    for (std::uint32_t i = 1; i <= kWalls; ++i) {
        if (i % 3 != 0) {
            ASSERT_TRUE(store.remove(numbered(i)));
        }
    }
    EXPECT_FALSE(store.remove(numbered(1)));
    EXPECT_EQ(store.count(1), std::int32_t(kWalls));
    EXPECT_EQ(store.size(), kWalls / 3 + kWalls);
    for (std::uint32_t i = 1; i <= kWalls; ++i) {
        const host::Element* at = store.at(1, std::int32_t(i));
        const host::Element* found = store.find(numbered(i));
        if (i % 3 == 0) {
            ASSERT_NE(at, nullptr) << i;
            EXPECT_EQ(at, found) << i;
            EXPECT_EQ(at->index, std::int32_t(i));
        } else {
            EXPECT_EQ(at, nullptr) << i;
            EXPECT_EQ(found, nullptr) << i;
        }
        EXPECT_EQ(store.owned(numbered(i)), (std::vector<GS::Guid>{numbered(1000 + i)})) << i;
        EXPECT_EQ(store.at(4, std::int32_t(i))->guid, numbered(1000 + i)) << i;
    }
    // Owners change through the store, and an opening that goes leaves its owner.
    ASSERT_TRUE(store.set_owner(numbered(1003), numbered(6)));
    EXPECT_TRUE(store.owned(numbered(3)).empty());
    EXPECT_EQ(store.owned(numbered(6)), (std::vector<GS::Guid>{numbered(1006), numbered(1003)}));
    ASSERT_TRUE(store.remove(numbered(1006)));
    EXPECT_EQ(store.owned(numbered(6)), (std::vector<GS::Guid>{numbered(1003)}));

    const std::vector<GS::Guid> walls = store.list(1);
    ASSERT_EQ(walls.size(), kWalls / 3);
    EXPECT_EQ(walls.front(), numbered(3));
    EXPECT_EQ(walls.back(), numbered(kWalls));
}

TEST(ElementStore, AGivenIndexLeavesHolesBeforeItAndIsNeverTakenTwice) {
    host::ElementStore store;
    ASSERT_NE(store.add(host::Element::of(numbered(1), 1), 3), nullptr);
    EXPECT_EQ(store.count(1), 3);
    EXPECT_EQ(store.at(1, 1), nullptr);
    EXPECT_EQ(store.add(host::Element::of(numbered(2), 1), 2), nullptr);  // below the count
    EXPECT_EQ(store.add(host::Element::of(numbered(2), 1))->index, 4);
    host::ElementStore copy = store;
    EXPECT_TRUE(copy == store);
    copy.remove(numbered(2));
    EXPECT_FALSE(copy == store);
}

TEST(GuidIndex, AgreesWithAMapThroughInsertsRemovalsAndReassignments) {
    host::GuidIndex index;
    std::vector<GS::Guid> keys;        // value -> GUID, as a store holds them
    std::map<std::uint32_t, bool> in;  // the oracle: which values the index should hold
    std::mt19937 random(7);
    auto same = [&](const GS::Guid& g) { return [&keys, g](std::uint32_t v) { return keys[v] == g; }; };
    for (std::uint32_t n = 0; n < 4000; ++n) {
        keys.push_back(numbered(n));
        index.insert(keys.back(), n);
        in[n] = true;
        if (random() % 3 == 0) {  // remove one held at random
            const std::uint32_t v = random() % (n + 1);
            EXPECT_EQ(index.erase(keys[v], same(keys[v])), in[v]) << v;
            in[v] = false;
        }
    }
    // Values move, as list positions do when one is filled from the end.
    for (std::uint32_t v = 0; v < 4000; v += 5) {
        EXPECT_EQ(index.reassign(keys[v], same(keys[v]), v), in[v]) << v;
    }
    std::size_t held = 0;
    for (std::uint32_t v = 0; v < 4000; ++v) {
        EXPECT_EQ(index.find(keys[v], same(keys[v])), in[v] ? v : host::GuidIndex::npos) << v;
        held += in[v] ? 1 : 0;
    }
    EXPECT_EQ(index.size(), held);
    EXPECT_EQ(index.find(numbered(99999), same(numbered(99999))), host::GuidIndex::npos);

    // A copy is a snapshot: removals from the original leave it whole.
    const host::GuidIndex copy = index;
    for (std::uint32_t v = 0; v < 4000; ++v) {
        if (in[v]) {
            EXPECT_TRUE(index.erase(keys[v], same(keys[v]))) << v;
        }
    }
    EXPECT_EQ(index.size(), 0u);
    EXPECT_EQ(index.find(keys[3], same(keys[3])), host::GuidIndex::npos);
    EXPECT_EQ(copy.size(), held);
    for (std::uint32_t v = 0; v < 4000; ++v)
        EXPECT_EQ(copy.find(keys[v], same(keys[v])), in[v] ? v : host::GuidIndex::npos) << v;
}

// Elements made after an undone step take numbers after every number given: the slots the
// undone elements left keep theirs, so an element made later, deleted and put back by an
// undo takes its own place again, not one of theirs before the elements made with it.
TEST(ElementStore, AnElementPutBackAfterAnUndoneStepKeepsItsPlaceAmongThoseMadeAfterIt) {
    host::ElementStore store;
    for (std::uint32_t i = 1; i <= 3; ++i) store.add(host::Element::of(numbered(i), 1));
    const auto step = [&store](const std::function<void(host::ElementStore&)>& change) {
        host::Store_journal journal;
        store.set_journal(&journal);
        change(store);
        store.set_journal(nullptr);
        return journal.before();
    };
    const host::Store_states undone = step([](host::ElementStore& s) {
        for (std::uint32_t i = 10; i <= 12; ++i) s.add(host::Element::of(numbered(i), 6));
    });
    store.apply(undone);
    step([](host::ElementStore& s) {
        s.add(host::Element::of(numbered(20), 6));
        s.add(host::Element::of(numbered(21), 6));
    });
    const host::ElementStore made = store;
    const host::Store_states deleted = step([](host::ElementStore& s) { s.remove(numbered(21)); });
    store.apply(deleted);
    EXPECT_TRUE(store == made);
    std::vector<GS::Guid> order;
    for (const host::Element& e : store) order.push_back(e.guid);
    EXPECT_EQ(order, (std::vector<GS::Guid>{numbered(1), numbered(2), numbered(3), numbered(20), numbered(21)}));
}

}  // namespace

// What a store's journal keeps puts the store back exactly, the order of its elements, the
// counts of their types and the owners' lists included, and the states it has after the
// change bring the change back.
TEST(ElementStore, TheJournalPutsBackExactlyWhatChangedAndItsStatesAfterBringTheChangeBack) {
    struct Case {
        const char* what;
        std::function<void(host::ElementStore&)> change;
    };
    const Case cases[] = {
        {"an element added", [](host::ElementStore& s) { s.add(host::Element::of(numbered(500), 6)); }},
        {"an element added past holes", [](host::ElementStore& s) { s.add(host::Element::of(numbered(500), 6), 9); }},
        {"a wall removed with its opening", [](host::ElementStore& s) { s.remove(numbered(1002)); s.remove(numbered(2)); }},
        {"the first wall removed and one added",
         [](host::ElementStore& s) {
             s.remove(numbered(1));
             s.add(host::Element::of(numbered(501), 1));
         }},
        {"an element changed", [](host::ElementStore& s) { s.find(numbered(3))->story = 2; }},
        {"an opening given to another wall", [](host::ElementStore& s) { s.set_owner(numbered(1001), numbered(3)); }},
        {"a count raised", [](host::ElementStore& s) { s.extend_count(4, 40); }},
        {"everything replaced", [](host::ElementStore& s) { s = host::ElementStore{host::Element::of(numbered(502), 2)}; }},
        {"everything removed, squeezed out", [](host::ElementStore& s) {
             for (std::uint32_t i = 1; i <= 3; ++i) s.remove(numbered(1000 + i));
             for (std::uint32_t i = 1; i <= 100; ++i) s.remove(numbered(i));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::ElementStore store;
        for (std::uint32_t i = 1; i <= 100; ++i) store.add(host::Element::of(numbered(i), 1));
        for (std::uint32_t i = 1; i <= 3; ++i) {
            host::Element opening = host::Element::of(numbered(1000 + i), 4);
            opening.owner = numbered(i);
            store.add(opening);
        }
        const host::ElementStore before = store;
        host::Store_journal journal;
        store.set_journal(&journal);
        c.change(store);
        const host::ElementStore after = store;
        ASSERT_FALSE(after == before) << "the case changes nothing";
        const host::Store_states left = store.states_of(journal.before());

        store.apply(journal.before());
        EXPECT_TRUE(store == before);
        EXPECT_EQ(store.list(0), before.list(0));
        for (std::uint32_t i = 1; i <= 3; ++i) EXPECT_EQ(store.owned(numbered(i)), before.owned(numbered(i)));
        EXPECT_EQ(store.count(4), before.count(4));
        // An element added now takes the place and index it took before the change.
        store.add(host::Element::of(numbered(503), 6));
        EXPECT_EQ(store.find(numbered(503))->index, 1);
        store.remove(numbered(503));
        store.apply(journal.before());

        store.apply(left);
        EXPECT_TRUE(store == after);
        EXPECT_EQ(store.list(0), after.list(0));
        for (std::uint32_t i = 1; i <= 3; ++i) EXPECT_EQ(store.owned(numbered(i)), after.owned(numbered(i)));
    }
}
