/*
 * Exercises the handle and pointer allocators, the raw memory helpers and the manager's start and
 * exit. A handle points to a slot that holds the block's address, so a resize can move the block
 * while the handle keeps its value. The live-handle count is shared by the whole process, so tests
 * that check it take the count at their start and compare against that. Tests release what they
 * allocate, and several then check that the count is back where it began.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "platform/gsroot/GSMemory.hpp"

namespace {

TEST(Handles, AllocateReportsSizeAndClearFlagZeroes) {
    Int64 before = BMLiveHandleCount();
    GSHandle h = BMAllocateHandle(100, ALLOCATE_CLEAR, 0);
    ASSERT_NE(h, nullptr);
    ASSERT_NE(*h, nullptr);
    EXPECT_EQ(BMGetHandleSize(h), 100);
    for (int i = 0; i < 100; ++i) ASSERT_EQ((*h)[i], 0) << i;
    EXPECT_EQ(BMLiveHandleCount(), before + 1);
    BMKillHandle(&h);
    EXPECT_EQ(h, nullptr);
    EXPECT_EQ(BMLiveHandleCount(), before);
}

TEST(Handles, EmptyHandleStillHasABlock) {
    GSHandle h = BMAllocateHandle(0, 0, 0);
    ASSERT_NE(h, nullptr);
    EXPECT_NE(*h, nullptr);
    EXPECT_EQ(BMGetHandleSize(h), 0);
    BMKillHandle(&h);
}

TEST(Handles, ReallocKeepsContentsAndClearsOnlyTheGrowth) {
    GSHandle h = BMAllocateHandle(4, 0, 0);
    std::memcpy(*h, "abcd", 4);
    // The returned handle must be h itself, but the block may have moved, so the checks below read
    // *h afresh instead of keeping the old block address.
    ASSERT_EQ(BMReallocHandle(h, 4096, ALLOCATE_CLEAR, 0), h);
    EXPECT_EQ(BMGetHandleSize(h), 4096);
    EXPECT_EQ(std::memcmp(*h, "abcd", 4), 0);
    for (int i = 4; i < 4096; ++i) ASSERT_EQ((*h)[i], 0) << i;
    ASSERT_EQ(BMReallocHandle(h, 2, 0, 0), h);
    EXPECT_EQ(BMGetHandleSize(h), 2);
    EXPECT_EQ(std::memcmp(*h, "ab", 2), 0);
    BMKillHandle(&h);
}

TEST(Handles, BadArgumentsAreRefusedNotCrashed) {
    EXPECT_EQ(BMAllocateHandle(-1, 0, 0), nullptr);
    EXPECT_EQ(BMReallocHandle(nullptr, 10, 0, 0), nullptr);
    EXPECT_EQ(BMGetHandleSize(nullptr), 0);
    GSHandle none = nullptr;
    BMKillHandle(&none);
    BMKillHandle(nullptr);
    EXPECT_EQ(BMModifyHandleState(nullptr, 1), ErrNilHandle);

    GSHandle h = BMAllocateHandle(8, 0, 0);
    EXPECT_EQ(BMReallocHandle(h, -5, 0, 0), nullptr);
    EXPECT_EQ(BMGetHandleSize(h), 8);  // a refused resize changes nothing
    EXPECT_EQ(BMModifyHandleState(h, 1), NoError);
    // State 1 is accepted and 7 refused, so a live handle alone is not enough: the state value is
    // checked too.
    EXPECT_EQ(BMModifyHandleState(h, 7), ErrParam);
    BMKillHandle(&h);
}

// The registry keeps every live handle through many allocations and releases in a scrambled
// order (entries close up behind a release), and forgets exactly the released ones.
TEST(Handles, ManyHandlesReleasedInAnyOrderStayTrackedExactly) {
    const Int64 before = BMLiveHandleCount();
    constexpr int n = 5000;
    std::vector<GSHandle> handles(n), stale;
    for (int i = 0; i < n; ++i) handles[i] = BMAllocateHandle(1, 0, 0);
    std::uint64_t state = 12345;
    for (int round = 0; round < 3; ++round) {
        // A Fisher-Yates shuffle: slot i is swapped with a slot from 0 to i. The shift takes the
        // generator's upper 31 bits, because the low bits of a generator modulo a power of two
        // repeat after short cycles.
        for (int i = n - 1; i > 0; --i) {  // shuffled with a fixed seed
            state = state * 6364136223846793005ull + 1442695040888963407ull;
            std::swap(handles[i], handles[static_cast<int>((state >> 33) % static_cast<std::uint64_t>(i + 1))]);
        }
        // After the shuffle the first half is a random choice, so each round releases 2500 handles
        // scattered over the registry. Their old values go to stale first, because BMKillHandle
        // sets the slot to null.
        for (int i = 0; i < n / 2; ++i) {
            stale.push_back(handles[i]);
            BMKillHandle(&handles[i]);
        }
        for (int i = 0; i < n; ++i) {
            if (handles[i] != nullptr) {
                ASSERT_EQ(BMGetHandleSize(handles[i]), Int64(1)) << i;
            }
        }
        // With n = 5000, half are gone here and 2500 remain above the starting count.
        EXPECT_EQ(BMLiveHandleCount(), before + n - n / 2);
        // Refilling the null slots brings the next round back to 5000 live handles, a mix of old
        // and new ones.
        for (int i = 0; i < n / 2; ++i) handles[i] = BMAllocateHandle(1, 0, 0);
    }
    std::vector<GSHandle> live(handles);  // the heap may hand a released address out again
    std::sort(live.begin(), live.end());
    for (GSHandle h : stale) {
        // An old value that is among the live handles again is skipped, since its size would
        // rightly be 1 and not 0.
        if (!std::binary_search(live.begin(), live.end(), h)) {
            EXPECT_EQ(BMGetHandleSize(h), 0);
        }
    }
    for (GSHandle& h : handles) BMKillHandle(&h);
    EXPECT_EQ(BMLiveHandleCount(), before);
}

TEST(Handles, StaleAndForeignHandlesAreRefused) {
    Int64 before = BMLiveHandleCount();
    GSHandle h = BMAllocateHandle(8, 0, 0);
    // The kill sets h to null but cannot reach this copy, which keeps the released address for the
    // checks below.
    GSHandle copy = h;
    BMKillHandle(&h);
    EXPECT_EQ(BMGetHandleSize(copy), 0);
    EXPECT_EQ(BMReallocHandle(copy, 16, 0, 0), nullptr);
    BMKillHandle(&copy);  // a second kill through a copy does nothing
    EXPECT_EQ(copy, nullptr);

    char* block = nullptr;
    // This has the shape of a handle, an address of a char pointer, but it lies on the stack, so
    // the calls must find out that it is unknown before they release or count anything.
    GSHandle foreign = &block;  // never allocated here
    EXPECT_EQ(BMGetHandleSize(foreign), 0);
    EXPECT_EQ(BMModifyHandleState(foreign, 1), ErrNilHandle);
    BMKillHandle(&foreign);
    EXPECT_EQ(BMLiveHandleCount(), before);
}

TEST(Handles, HandleToHandleCopiesIndependently) {
    GSHandle a = BMAllocateHandle(6, 0, 0);
    // Six bytes take in the closing NUL, which the string comparison of b relies on.
    std::memcpy(*a, "hello", 6);
    GSHandle b = nullptr;
    ASSERT_EQ(BMHandleToHandle(a, &b), NoError);
    ASSERT_NE(b, a);
    EXPECT_EQ(BMGetHandleSize(b), 6);
    (*a)[0] = 'j';
    // The first letter of a is now j; b still reading hello shows that the block was copied and
    // not shared.
    EXPECT_STREQ(*b, "hello");
    EXPECT_EQ(BMHandleToHandle(nullptr, &b), ErrNilHandle);
    EXPECT_EQ(BMHandleToHandle(a, nullptr), ErrParam);
    BMKillHandle(&a);
    BMKillHandle(&b);
}

TEST(Pointers, SizeIsWhatWasAskedFor) {
    GSPtr p = BMAllocatePtr(13, ALLOCATE_CLEAR, 0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(BMGetPtrSize(p), 13);
    for (int i = 0; i < 13; ++i) ASSERT_EQ(p[i], 0);
    BMKillPtr(&p);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(BMAllocatePtr(-1, 0, 0), nullptr);
}

// The add-on's operator new/delete and the host may release each other's blocks.
TEST(Pointers, BlocksAreInterchangeableAcrossTheBoundary) {
    void* a = GSNewPtr(32);
    GSPtr asPtr = static_cast<GSPtr>(a);
    // A block from GSNewPtr may report more than was asked for, while the 13 bytes of the test
    // above must come back exactly.
    EXPECT_GE(BMGetPtrSize(asPtr), 32);
    BMKillPtr(&asPtr);

    GSPtr b = BMAllocatePtr(16, 0, 0);
    GSDeletePtr(b);  // must also forget b's recorded size

    GSPtr c = BMAllocatePtr(24, 0, 0);
    // Plain free must accept the block, so BMAllocatePtr has to return the very address the C heap
    // gave out, with no header in front of it.
    std::free(c);

    GSDeletePtr(nullptr);
    void* z = GSNewPtr(0);  // a zero-size request still gives a distinct block
    EXPECT_NE(z, nullptr);
    GSDeletePtr(z);
}

TEST(Pointers, GSNewPtrThrowsBadAllocWhenExhausted) {
    // The cast gives the largest size_t, which no heap can serve. GSNewPtr reports this by
    // throwing, as operator new does, while the calls below return null.
    EXPECT_THROW(GSNewPtr(static_cast<std::size_t>(-1)), std::bad_alloc);
    EXPECT_EQ(BMAllocateHandle(INT64_MAX, 0, 0), nullptr);
    EXPECT_EQ(BMAllocatePtr(INT64_MAX, 0, 0), nullptr);
    GSHandle h = BMAllocateHandle(4, 0, 0);
    EXPECT_EQ(BMReallocHandle(h, INT64_MAX, 0, 0), nullptr);
    // A failed growth leaves the handle and its 4 bytes in place, so the caller still owns it and
    // has to kill it.
    EXPECT_EQ(BMGetHandleSize(h), 4);
    BMKillHandle(&h);
}

TEST(Memory, FillZeroAndOverlappingCopy) {
    char buf[8] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
    // Source and target share two bytes. Copying forward byte by byte would reread bytes already
    // overwritten and give abababgh instead of ababcdgh.
    BNCopyMemory(buf + 2, buf, 4);
    EXPECT_EQ(std::memcmp(buf, "ababcdgh", 8), 0);
    BNFillMemory(buf, 3, 'x');
    EXPECT_EQ(std::memcmp(buf, "xxxbcdgh", 8), 0);
    BNZeroMemory(buf + 7, 1);
    // The zero written over the h ends the text, so from here the array can be compared as a C
    // string.
    EXPECT_STREQ(buf, "xxxbcdg");
}

TEST(Memory, InitAndExit) {
    EXPECT_EQ(BMInit(nullptr, 0), NoError);
    EXPECT_TRUE(BMIsInitialized());
    GSHandle h = BMAllocateHandle(4, 0, 0);
    BMExit();
    EXPECT_FALSE(BMIsInitialized());
    BMKillHandle(&h);  // a handle outliving the manager's exit can still be released
    EXPECT_EQ(h, nullptr);
}

}  // namespace
