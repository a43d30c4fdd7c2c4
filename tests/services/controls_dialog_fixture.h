// A modeless dialog built at run time in the headless dialog library, for tests of the
// objects that work on its items.
#pragma once
#include <gtest/gtest.h>

#include "platform/dg/DG.hpp"

namespace controls_test {

class Run_time_dialog : public ::testing::Test {
protected:
    void SetUp() override {
        DG::ResetDialogs();
        dialog = DGModelessInit(0, &callback, 0, 1);
        ASSERT_NE(dialog, 0);
    }
    void TearDown() override {
        DGModelessClose(dialog);
        DG::ResetDialogs();
    }
    // Appends a shown item of the type.
    short add(short type, short subtype, short left, short top, short width, short height) {
        const short item = DGAppendDialogItem(dialog, type, subtype, 0, left, top, width, height);
        EXPECT_NE(item, 0);
        DGShowItem(dialog, item);
        return item;
    }
    struct Rect {
        short left, top, right, bottom;
        bool operator==(const Rect&) const = default;
    };
    Rect rect(short item) const {
        Rect r{};
        DGGetItemRect(dialog, item, &r.left, &r.top, &r.right, &r.bottom);
        return r;
    }
    static short callback(short, short, short, DGUserData, DGMessageData) { return 0; }

    short dialog = 0;
};

}  // namespace controls_test
