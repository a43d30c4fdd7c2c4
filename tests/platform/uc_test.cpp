// The user-control table: data and callbacks kept by dialog item, and a control opening
// as the host's does (a size request, then a fill request of that size).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/uc/UC.hpp"

namespace {

using SetCallback = UC::SetCallbackFn;
using Attach = UC::AttachDataFn;
using Detach = UC::DetachDataFn;

// Gives a table entry the function type it is called with. The compiler cannot check the match
// between type and entry number, and calling through a wrong type is undefined, so the two must be
// chosen together.
template <typename Fn>
Fn entry(int n) {
    return reinterpret_cast<Fn>(ucFt.entry[n]);
}

// The callback is a plain function that receives just the record, so it leaves its trace here, and
// SetUp empties the list for each test.
std::vector<std::uint8_t> requests;
GSErrCode recording_callback(void* record) {
    std::uint8_t kind = 0;
    // Fields are read and written by byte offset with memcpy, which works whatever the alignment
    // of the record's fields.
    std::memcpy(&kind, static_cast<char*>(record) + UC::callback_record::Request, 1);
    requests.push_back(kind);
    const int* data = nullptr;
    std::memcpy(&data, static_cast<char*>(record) + UC::callback_record::Data, sizeof data);
    // On the size request the callback answers with the number its data points to. On the other
    // request the record already holds a buffer and its size, and that many bytes are filled.
    if (kind == UC::SizeRequest) {
        const UInt32 size = UInt32(*data);
        std::memcpy(static_cast<char*>(record) + UC::callback_record::BufferSize, &size, sizeof size);
    } else {
        char* buffer = nullptr;
        UInt32 size = 0;
        std::memcpy(&buffer, static_cast<char*>(record) + UC::callback_record::Buffer, sizeof buffer);
        std::memcpy(&size, static_cast<char*>(record) + UC::callback_record::BufferSize, sizeof size);
        std::memset(buffer, 'x', size);
    }
    return NoError;
}

class UserControls : public ::testing::Test {
protected:
    void SetUp() override {
        UC::Reset();
        requests.clear();
    }
    void TearDown() override { UC::Reset(); }
};

TEST_F(UserControls, DataIsAttachedOnceUntilItIsTakenBack) {
    int first = 1, second = 2;
    EXPECT_EQ(entry<Attach>(UC::AttachDataEntry)(3, 4, &first), NoError);
    EXPECT_NE(entry<Attach>(UC::AttachDataEntry)(3, 4, &second), NoError);  // the first is still there
    // Detaching hands back the first pointer, which shows that the refused attach did not replace
    // it.
    EXPECT_EQ(entry<Detach>(UC::DetachDataEntry)(3, 4), &first);
    EXPECT_EQ(entry<Detach>(UC::DetachDataEntry)(3, 4), nullptr);
    // With its data taken and no callback set, the entry itself is gone and not just emptied.
    EXPECT_EQ(UC::ControlCount(), 0u);
    EXPECT_NE(entry<Attach>(UC::AttachDataEntry)(0, 4, &first), NoError);  // no dialog
    EXPECT_NE(entry<Attach>(UC::AttachDataEntry)(3, 0, &first), NoError);  // no item
    EXPECT_NE(entry<Attach>(UC::AttachDataEntry)(3, 4, nullptr), NoError);
}

TEST_F(UserControls, OpeningAControlAsksForTheSizeThenFillsThatMuch) {
    // The attached data is the address of this number, so the callback reads 40 from it and asks
    // for a buffer of 40 bytes.
    int size = 40;
    ASSERT_EQ(entry<Attach>(UC::AttachDataEntry)(3, 4, &size), NoError);
    std::vector<unsigned char> buffer;
    EXPECT_NE(UC::Populate(3, 4, buffer), NoError);  // no callback yet
    // Without a callback the opening fails before any request is made, even though data is
    // attached.
    EXPECT_TRUE(requests.empty());
    ASSERT_EQ(entry<SetCallback>(UC::SetCallbackEntry)(3, 4, &recording_callback), NoError);
    ASSERT_EQ(UC::Populate(3, 4, buffer), NoError);
    EXPECT_EQ(requests, (std::vector<std::uint8_t>{UC::SizeRequest, UC::FillRequest}));
    // 40 bytes of x prove that the size from the first request reached the second one and that the
    // whole buffer was filled.
    EXPECT_EQ(buffer, std::vector<unsigned char>(40, 'x'));
    const UC::Control* c = UC::FindControl(3, 4);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->data, &size);
    // Without callback and data the control is forgotten.
    entry<SetCallback>(UC::SetCallbackEntry)(3, 4, nullptr);
    entry<Detach>(UC::DetachDataEntry)(3, 4);
    EXPECT_EQ(UC::FindControl(3, 4), nullptr);
}

}  // namespace
