// Messages in the host's alert box: kinds, titles, the buttons shown and the answer.
#include <gtest/gtest.h>

#include "core/notify.h"
#include "host/user/scripted_user.h"
#include "platform/dg/DG.hpp"
#include "core/string_utils.h"

namespace {

using namespace Archi_frame;

// Tests talk to the dialog layer through process-wide state: the driver pointer and the list of
// shown alerts. The list is cleared before and after each test, so last() sees only alerts raised
// by the running test.
class Alerts : public ::testing::Test {
protected:
    void SetUp() override {
        DG::SetUserDriver(&user);
        DG::ClearShown();
    }
    void TearDown() override {
        // The driver is a member of this fixture, so the pointer is taken back before the object
        // goes away.
        DG::SetUserDriver(nullptr);
        DG::ClearShown();
    }
    // EXPECT_FALSE records a failure but does not stop, so call this only after an alert has been
    // shown.
    const DG::Alert& last() {
        EXPECT_FALSE(DG::ShownAlerts().empty());
        return DG::ShownAlerts().back();
    }
    std::vector<std::string> buttons() {
        std::vector<std::string> out;
        for (const auto& b : last().buttons) out.push_back(to_ansi(b));
        return out;
    }
    ::host::ScriptedUser user;
};

TEST_F(Alerts, ShowUsesTheObjectsKindAndTitleWithOneOk) {
    struct kind_case {
        Archi_notify* notify;
        short kind;
    };
    Archi_message message("Information");
    Archi_warning warning("Careful");
    Archi_error error("Error");
    for (const kind_case& c : {kind_case{&message, DG_INFORMATION}, kind_case{&warning, DG_WARNING},
                               kind_case{&error, DG_ERROR}}) {
        // The answer is the 1-based number of the pressed button, and OK is the only one.
        EXPECT_EQ(c.notify->show("Something happened."), 1);
        EXPECT_EQ(last().type, c.kind);
        EXPECT_EQ(to_ansi(last().largeText), c.notify->title());
        EXPECT_EQ(to_ansi(last().smallText), "Something happened.");
        EXPECT_TRUE(last().guideText.empty());
        EXPECT_EQ(buttons(), std::vector<std::string>{"OK"});
        EXPECT_EQ(c.notify->name(), "Notify");
    }
}

TEST_F(Alerts, ButtonsThatTrimToNothingAreLeftOutAndTheAnswerNamesTheArgument) {
    Archi_message message("Unused title");
    EXPECT_EQ(message.alert(-2, "Loaded Libraries", "Missing part.", "OK", " ", ""), 1);
    EXPECT_EQ(last().type, -2);
    EXPECT_EQ(to_ansi(last().largeText), "Loaded Libraries");
    EXPECT_EQ(buttons(), std::vector<std::string>{"OK"});

    // Presses the second button shown. "\t\r" is left out, so that is "Replace", the third
    // argument, and the answer is 3 rather than 2.
    user.answer_alert(2);
    EXPECT_EQ(message.alert(-1, "Choose", "Which?", "Keep", "\t\r", "Replace"), 3);
    EXPECT_EQ(buttons(), (std::vector<std::string>{"Keep", "Replace"}));

    // A button with text around blanks is passed as it stands.
    EXPECT_EQ(message.alert(-3, "", "", " Go ", "", ""), 1);
    EXPECT_EQ(buttons(), std::vector<std::string>{" Go "});
    EXPECT_TRUE(last().largeText.empty());
}

TEST_F(Alerts, AskOffersOkAndCancel) {
    Archi_warning warning("Overwrite");
    EXPECT_TRUE(warning.ask("Replace the frame?"));
    EXPECT_EQ(buttons(), (std::vector<std::string>{"OK", "Cancel"}));
    // Cancel is the second button, and pressing it turns the answer to false.
    user.answer_alert(2);
    EXPECT_FALSE(warning.ask("Replace the frame?"));
}

}  // namespace
