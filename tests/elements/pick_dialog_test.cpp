// The choice dialog of a selection run with a scripted user: what each button does to the
// items' marks, what the run answers, and what the dialog shows.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/application.h"
#include "core/event.h"
#include "elements/pick_dialog.h"
#include "elements/select.h"
#include "host/model/text.h"
#include "platform/dg/DG.hpp"
#include "tests/elements/element_fixture.h"

namespace {

using namespace element_test;

// Selects the rows, then clicks the button; keeps what the dialog showed first.
class Picking_user : public DG::UserDriver {
public:
    Picking_user(std::vector<Int32> rows, short button) : rows_(std::move(rows)), button_(button) {}
    short AnswerAlert(const DG::Alert&) override { return 1; }
    std::optional<DG::DialogAction> NextDialogAction(const DG::DialogView& view) override {
        if (!seen) seen = view;
        if (step_ < rows_.size()) return DG::DialogAction{DG::DialogAction::Kind::Select, 4, {}, 0, rows_[step_++]};
        if (clicked_) return std::nullopt;
        clicked_ = true;
        return DG::DialogAction{DG::DialogAction::Kind::Click, button_, {}, 0, 0};
    }
    bool DialogDefaultsAllowed() const override { return false; }
    std::optional<DG::DialogView> seen;

private:
    std::vector<Int32> rows_;
    short button_;
    std::size_t step_ = 0;
    bool clicked_ = false;
};

struct Driver_scope {
    explicit Driver_scope(DG::UserDriver* user) { DG::SetUserDriver(user); }
    ~Driver_scope() { DG::SetUserDriver(nullptr); }
};

struct pick_case {
    const char* what;
    std::vector<Int32> rows;  // selected in the list before the click
    short button;
    bool answer;              // what run answers
    std::vector<bool> marks;  // of the four items afterwards
};

void PrintTo(const pick_case& c, std::ostream* os) { *os << c.what; }

// The four walls of the plan in a selection.
class Pick_dialog : public Element_host {
protected:
    void SetUp() override {
        Element_host::SetUp();
        if (HasFatalFailure()) return;
        open(four_walls);
        plan().set_filter(0, element_type::wall, nullptr, 0);
        selection_ = std::make_unique<Archi_select>(&plan(), 0);
        plan().collect(selection_.get());
    }
    void TearDown() override {
        selection_.reset();
        DG::ClearShown();
        Element_host::TearDown();
    }
    Archi_select& selection() { return *selection_; }
    std::vector<bool> marks() const {
        std::vector<bool> out;
        for (std::int32_t i = 0; i < selection_->count(); ++i) out.push_back(selection_->pick_at(i)->mark());
        return out;
    }

private:
    std::unique_ptr<Archi_select> selection_;
};

class Pick_dialog_buttons : public Pick_dialog, public ::testing::WithParamInterface<pick_case> {};

// The first and third items start marked, so that every button is seen to set each mark.
TEST_P(Pick_dialog_buttons, EachSetsTheMarksAndTheAnswer) {
    const pick_case& c = GetParam();
    ASSERT_EQ(selection().count(), 4);
    selection().pick_at(0)->set_mark(true);
    selection().pick_at(2)->set_mark(true);
    Picking_user user(c.rows, c.button);
    const Driver_scope scope(&user);
    Archi_pick_dialog dialog(selection(), "Pick the walls to frame");
    EXPECT_EQ(dialog.run(), c.answer);
    EXPECT_EQ(marks(), c.marks);
    EXPECT_EQ(dialog.cancelled(), !c.answer);
    EXPECT_EQ(Archi_frame::application().modal_task(), nullptr) << "the run unregistered the dialog";
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, Pick_dialog_buttons,
    ::testing::Values(pick_case{"mark_all", {}, 1, true, {true, true, true, true}},
                      pick_case{"cancel_unmarks_all", {2, 4}, 2, false, {false, false, false, false}},
                      pick_case{"mark_the_rows_selected", {2, 4}, 3, true, {false, true, false, true}},
                      pick_case{"mark_the_first_and_last_rows", {1, 4}, 3, true, {true, false, false, true}},
                      pick_case{"no_row_selected_unmarks_all", {}, 3, true, {false, false, false, false}}),
    [](const ::testing::TestParamInfo<pick_case>& info) { return std::string(info.param.what); });

TEST_F(Pick_dialog, TheListShowsEveryItemAndThePromptStands) {
    Picking_user user({}, 1);
    const Driver_scope scope(&user);
    Archi_pick_dialog dialog(selection(), "Pick the walls to frame");
    ASSERT_TRUE(dialog.run());
    ASSERT_TRUE(user.seen);
    ASSERT_GE(user.seen->items.size(), 5u);
    const DG::ItemView& list = user.seen->items[3];
    EXPECT_EQ(list.type, DG_ITM_LISTBOX);
    ASSERT_EQ(list.rows.size(), 4u);
    EXPECT_NE(::host::text::utf8(list.rows[1]).find("East"), std::string::npos) << "row 2 shows the second wall";
    EXPECT_EQ(::host::text::utf8(user.seen->items[4].text), "Pick the walls to frame");
}

// A dialog event of another dialog is not this dialog's.
TEST_F(Pick_dialog, EventsOfOtherDialogsAreLeftAlone) {
    Archi_pick_dialog dialog(selection(), "");
    Archi_event other = Archi_event::dialog(DG_MSG_CLICK, 7, 1, 0, 0);
    EXPECT_FALSE(dialog.handle_event(other));
    EXPECT_EQ(marks(), (std::vector<bool>{false, false, false, false}));
}

}  // namespace
