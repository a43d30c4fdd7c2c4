/*
 * Calls DGAlert with various texts, buttons and drivers, and checks the number it returns and the
 * record it leaves. DGAlert asks the installed DG::UserDriver for an answer, counted among the
 * buttons shown, and turns it into the position of the matching label argument. The alert is also
 * added to a list that ShownAlerts returns. Driver and list are global state, so the fixture
 * resets both before and after each test.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/dg/DG.hpp"

namespace {

// Answers every alert with a fixed button.
class FixedUser : public DG::UserDriver {
public:
    explicit FixedUser(short button) : button_(button) {}
    // The answer does not depend on the alert, so a test can also give a number that no button
    // has.
    short AnswerAlert(const DG::Alert&) override { return button_; }

private:
    short button_;
};

class Alerts : public ::testing::Test {
protected:
    void SetUp() override {
        // A null driver brings back the default user, who presses the first button.
        DG::SetUserDriver(nullptr);
        DG::ClearShown();
    }
    void TearDown() override {
        DG::SetUserDriver(nullptr);
        DG::ClearShown();
    }
};

TEST_F(Alerts, DefaultUserPressesTheFirstButtonAndEveryAlertIsRecorded) {
    EXPECT_EQ(DGAlert(DG_WARNING, u"Loaded Libraries", u"Part missing", nullptr, u"OK", u"Cancel", nullptr), 1);
    EXPECT_EQ(DGAlert(DG_ERROR, u"", u"", nullptr, u"Yes", nullptr, nullptr), 1);
    ASSERT_EQ(DG::ShownAlerts().size(), 2u);
    // The oldest alert comes first.
    const DG::Alert& a = DG::ShownAlerts()[0];
    EXPECT_EQ(a.type, DG_WARNING);
    EXPECT_EQ(a.largeText, u"Loaded Libraries");
    EXPECT_EQ(a.smallText, u"Part missing");
    // The guide text was passed as null and is recorded as an empty string.
    EXPECT_TRUE(a.guideText.empty());
    EXPECT_EQ(a.buttons, (std::vector<std::u16string>{u"OK", u"Cancel"}));
    DG::ClearShown();
    EXPECT_TRUE(DG::ShownAlerts().empty());
}

TEST_F(Alerts, AnswerIsTheNumberOfTheArgumentThatNamedTheButton) {
    FixedUser second(2);
    DG::SetUserDriver(&second);
    EXPECT_EQ(DG::GetUserDriver(), &second);
    EXPECT_EQ(DGAlert(DG_INFORMATION, u"T", u"S", nullptr, u"A", u"B", u"C"), 2);
    // Button 2 absent: the second button shown is the third argument.
    EXPECT_EQ(DGAlert(DG_INFORMATION, u"T", u"S", nullptr, u"A", nullptr, u"C"), 3);
    // A null label leaves no gap in the record, so a position here can differ from the position of
    // the argument.
    EXPECT_EQ(DG::ShownAlerts()[1].buttons, (std::vector<std::u16string>{u"A", u"C"}));
}

TEST_F(Alerts, AlertWithoutButtonsShowsOK) {
    // With all three labels null the alert gets an OK button, which counts as button 1.
    EXPECT_EQ(DGAlert(DG_ERROR, u"T", u"S", nullptr, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(DG::ShownAlerts().back().buttons, std::vector<std::u16string>{u"OK"});
}

TEST_F(Alerts, AnswerOutsideTheShownButtonsIsAnError) {
    // Two buttons are shown, so just 1 and 2 are valid; 0 and 3 are the nearest numbers outside.
    for (short answer : {short(0), short(3), short(-1)}) {
        FixedUser user(answer);
        DG::SetUserDriver(&user);
        try {
            DGAlert(DG_WARNING, u"Save Custom Frame", u"S", nullptr, u"OK", u"Cancel", nullptr);
            ADD_FAILURE() << "answer " << answer << " was accepted";
        } catch (const std::logic_error& e) {
            // The error must carry the large text, so that the alert can be found from the
            // message.
            EXPECT_NE(std::string(e.what()).find("Save Custom Frame"), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(DG::ShownAlerts().size(), 3u);  // still recorded
}

}  // namespace
