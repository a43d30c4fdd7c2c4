// The headless dialog library: dialogs from resources and built at run time, modal runs
// driven by a user, the unanswered-dialog error, and the list, pop-up and tree models.
#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/dg/DG.hpp"
#include "platform/gsroot/Resources.hpp"

namespace {

// A user with a queue of actions and a switch for defaults.
class QueueUser : public DG::UserDriver {
public:
    short AnswerAlert(const DG::Alert&) override { return 1; }
    // Notes the title before looking at the queue, so a request that finds no action leaves its
    // trace too. An empty queue answers nullopt; the library then asks DialogDefaultsAllowed
    // whether it may press the default button itself.
    std::optional<DG::DialogAction> NextDialogAction(const DG::DialogView& view) override {
        seen_titles.push_back(view.title);
        if (actions.empty()) return std::nullopt;
        DG::DialogAction a = actions.front();
        actions.pop_front();
        return a;
    }
    bool DialogDefaultsAllowed() const override { return defaults; }
    // Keeps the text so a test can compare it with the what() of the exception thrown for the same
    // dialog.
    void DialogUnanswered(const DG::DialogView&, const std::string& what) override { unanswered.push_back(what); }
    void DialogClosed(const DG::DialogView& view) override { closed.push_back(view.title); }

    // Fills in just the fields a kind needs and leaves the rest at zero. A Select can name its row
    // by text, with row left 0, or by number, with text left empty.
    void add(DG::DialogAction::Kind kind, short item, std::u16string text = {}, double value = 0, Int32 row = 0) {
        DG::DialogAction a;
        a.kind = kind;
        a.item = item;
        a.text = std::move(text);
        a.value = value;
        a.row = row;
        actions.push_back(a);
    }

    std::deque<DG::DialogAction> actions;
    bool defaults = true;
    std::vector<std::u16string> seen_titles, closed;
    std::vector<std::string> unanswered;
};

// One callback call, without its user data. For DG_MSG_CLOSE the item field holds the dialog's
// result, not an item number.
struct Message {
    short message, dialog, item;
    DGMessageData data;
    bool operator==(const Message& o) const {
        return message == o.message && dialog == o.dialog && item == o.item && data == o.data;
    }
};

// Global because the callback is a plain function and cannot reach the fixture. SetUp empties it,
// and tests clear it again after opening a dialog to drop the opening messages.
std::vector<Message> g_messages;
short g_click_answer_for_buttons = 1;  // 1: buttons answer their number; 0: clicks answer 0

// Logs the message first, so the list also holds those it answers with 0. A nonzero answer to a
// click closes the dialog with that result; 0 leaves it open. The close box answers 2 whatever the
// button switch says.
short recording_callback(short message, short dialog, short item, DGUserData, DGMessageData data) {
    g_messages.push_back({message, dialog, item, data});
    // The dialog id plays no part here, so item 1 of a tab page answers 1 just as the OK button of
    // the top dialog does.
    if (message == DG_MSG_CLICK && g_click_answer_for_buttons != 0 && (item == 1 || item == 2)) return item;
    if (message == DG_MSG_CLICK && item == DG_CLOSEBOX) return 2;
    return 0;
}

// Items get their numbers from the order of their lines, starting at 1: OK is 1, Cancel 2, the
// number field 3, the check box 4, the pop-up 5, the tab control 6 and the hidden item 7. The
// range and rows lines belong to the item just above them, while the page line names its tab
// control by number and the resource to put on it. Adding a line in the middle shifts the numbers
// the tests use.
const char kSettings[] =
    "# the test dialog\n"
    "name \"test_settings\"\n"
    "title \"Frame Settings\"\n"
    "size 400 300\n"
    "item 1 1 300 260 80 20 \"OK\"\n"
    "item 1 1 210 260 80 20 \"Cancel\"\n"
    "item 11 0 10 10 100 20 \"5\"\n"
    "range 0 10\n"
    "item 2 0 10 40 100 20 \"Battens\"\n"
    "item 5 0 10 70 100 20\n"
    "rows \"Stud\" \"Nog\" \"Plate\"\n"
    "item 9 0 10 100 380 150\n"
    "page 6 30002\n"
    "item 15 0 120 10 200 24 hidden\n";
// Numbering starts again on a page, so "Grade" is item 1 of the page although the host dialog has
// an item 1 of its own.
const char kPage[] = "title \"Timber\"\nsize 380 120\nitem 13 0 5 5 100 20 \"Grade\"\n";
// The text comes first and takes number 1, which makes the button marked as default item 2.
const char kDefaulted[] = "title \"Pick\"\nsize 200 100\nitem 13 0 5 5 100 20 \"x\"\nitem 1 1 5 50 80 20 \"Go\" default\n";
const char kBroken[] = "title \"Broken\"\nsize 200\n";

// Gives each test four dialog resources in a module of its own, a driver with an empty queue and
// an empty message log. The module has to be active because the DG calls name a resource by number
// alone.
class Dialogs : public ::testing::Test {
protected:
    void SetUp() override {
        const stavework::EmbeddedFile files[] = {
            {"GDLG/30001.txt", reinterpret_cast<const unsigned char*>(kSettings), sizeof kSettings - 1},
            {"GDLG/30002.txt", reinterpret_cast<const unsigned char*>(kPage), sizeof kPage - 1},
            {"GDLG/30003.txt", reinterpret_cast<const unsigned char*>(kDefaulted), sizeof kDefaulted - 1},
            {"GDLG/30004.txt", reinterpret_cast<const unsigned char*>(kBroken), sizeof kBroken - 1},
        };
        std::string error;
        // The count has to match the length of the array above.
        module_ = RSRegisterModule("DG test dialogs", files, 4, &error);
        ASSERT_NE(module_, InvalidResModule) << error;
        previous_ = RSSetActiveModule(module_);
        // The library holds a pointer to a member of this fixture, so TearDown takes it back
        // before the fixture goes away.
        DG::SetUserDriver(&user);
        DG::ClearShown();
        g_messages.clear();
        g_click_answer_for_buttons = 1;
    }
    // Undoes SetUp from the outside in: the driver goes first, then the records and any dialog a
    // stopped test left open, and the module last. The earlier module becomes active again before
    // this one is unregistered, so the active module is not one that is already gone.
    void TearDown() override {
        DG::SetUserDriver(nullptr);
        DG::ClearShown();
        DG::ResetDialogs();
        RSSetActiveModule(previous_);
        RSUnregisterModule(module_);
    }
    // Gives the item fields of one kind of message in the order they came. Asked for DG_MSG_CLOSE,
    // it gives the results the dialogs were closed with.
    std::vector<short> messages_of(short message) const {
        std::vector<short> items;
        for (const Message& m : g_messages)
            if (m.message == message) items.push_back(m.item);
        return items;
    }
    QueueUser user;
    GSResModule module_ = InvalidResModule, previous_ = InvalidResModule;
};

TEST_F(Dialogs, AModalRunDeliversTheUsersActionsAndCloseRecordsTheItems) {
    using K = DG::DialogAction::Kind;
    user.add(K::SetText, 3, u"12");  // clamped to the range 0..10
    user.add(K::Check, 4, {}, 1);
    user.add(K::Select, 5, u"nog");  // by text, case ignored
    user.add(K::Click, 1);
    EXPECT_EQ(DGModalDialog(30001, &recording_callback, 0), 1);

    ASSERT_FALSE(g_messages.empty());
    EXPECT_EQ(g_messages.front().message, DG_MSG_INIT);
    // The check box, item 4, reports a click and not a change, so it is absent here and appears in
    // the next list.
    EXPECT_EQ(messages_of(DG_MSG_CHANGE), (std::vector<short>{3, 5}));
    EXPECT_EQ(messages_of(DG_MSG_CLICK), (std::vector<short>{4, 1}));
    EXPECT_EQ(messages_of(DG_MSG_CLOSE), std::vector<short>{1});  // closed with the click's answer
    EXPECT_EQ(g_messages.back().message, DG_MSG_CLOSE);
    EXPECT_TRUE(DG::OpenDialogs().empty());

    // The record outlives the dialog: it is read here after the dialog has closed and holds the
    // values its items had at the end.
    ASSERT_EQ(DG::ShownDialogs().size(), 1u);
    const DG::DialogView& shown = DG::ShownDialogs()[0];
    EXPECT_EQ(shown.title, u"Frame Settings");
    EXPECT_EQ(shown.name, u"test_settings");
    EXPECT_EQ(shown.result, 1);
    ASSERT_EQ(shown.items.size(), 7u);
    // The view counts items from 0 while the dialog counts from 1, so items[2] is item 3. The
    // typed 12 was cut to 10, the upper end of the range.
    EXPECT_EQ(shown.items[2].value, 10);
    EXPECT_EQ(shown.items[3].value, 1);
    // The row's own spelling is reported, not the "nog" the user gave.
    EXPECT_EQ(shown.items[4].text, u"Nog");
    EXPECT_EQ(shown.items[5].text, u"Timber");  // the tab control shows its first page
    EXPECT_FALSE(shown.items[6].visible);
    EXPECT_EQ(user.closed, std::vector<std::u16string>{u"Frame Settings"});
}

TEST_F(Dialogs, TheCloseBoxAndAClickAnsweredWithZero) {
    // With the switch off, clicking OK is answered 0 and the run goes on to ask the user for
    // another action, which is the close box.
    g_click_answer_for_buttons = 0;
    user.add(DG::DialogAction::Kind::Click, 1);  // answered 0: stays open
    user.add(DG::DialogAction::Kind::Close, 0);  // the close box answers 2
    EXPECT_EQ(DGModalDialog(30001, &recording_callback, 0), 2);
    // The close box arrives as a click whose item is DG_CLOSEBOX, so the callback can answer it
    // like a button.
    EXPECT_EQ(messages_of(DG_MSG_CLICK), (std::vector<short>{1, DG_CLOSEBOX}));
    EXPECT_EQ(messages_of(DG_MSG_CLOSE), std::vector<short>{2});
}

// The queue stays empty in all cases, so each run depends on the defaults alone. The table varies
// whether they are allowed and whether the callback lets the default button close the dialog.
TEST_F(Dialogs, AnUnansweredDialogFailsNamingItNeverHangs) {
    // A null reason marks a run that must end normally; otherwise reason is a piece of text the
    // error has to contain.
    struct Case {
        const char* what;
        bool defaults;
        short click_answer;
        short resource;
        const char* reason;
        short result_if_ok;
    };
    // In the second row the callback answers the default button with 0. Pressing it again would
    // change nothing, so the run has to give up instead of looping.
    const Case cases[] = {
        {"defaults off", false, 1, 30001, "defaults are not allowed", 0},
        {"the default button does not close it", true, 0, 30001, "default button (item 1)", 0},
        {"the default button closes it", true, 1, 30001, nullptr, 1},
        {"the marked default is not item 1", true, 1, 30003, nullptr, 0},
    };
    for (const Case& c : cases) {
        // The driver and the log are shared by all rows, so each row sets its switches and empties
        // both lists before it runs.
        user.defaults = c.defaults;
        user.unanswered.clear();
        g_click_answer_for_buttons = c.click_answer;
        g_messages.clear();
        if (c.reason == nullptr) {
            const short r = DGModalDialog(c.resource, &recording_callback, 0);
            // For this resource the click itself is the proof: it must go to item 2, which is
            // marked default, and not to item 1, which is a text.
            if (c.resource == 30003) EXPECT_EQ(messages_of(DG_MSG_CLICK), std::vector<short>{2}) << c.what;
            else EXPECT_EQ(r, c.result_if_ok) << c.what;
            EXPECT_TRUE(user.unanswered.empty()) << c.what;
            continue;
        }
        try {
            DGModalDialog(c.resource, &recording_callback, 0);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const DG::UnansweredDialog& e) {
            const std::string what = e.what();
            // The message must identify the dialog by its title in quotes and its resource number,
            // and then say why nobody answered.
            EXPECT_NE(what.find("\"Frame Settings\""), std::string::npos) << what;
            EXPECT_NE(what.find("30001"), std::string::npos) << what;
            EXPECT_NE(what.find(c.reason), std::string::npos) << what;
            // The driver is told once, with the same text the exception carries.
            ASSERT_EQ(user.unanswered.size(), 1u) << c.what;
            EXPECT_EQ(user.unanswered[0], what);
        }
        // Reached by the failing rows alone, since the others continue above. The exception must
        // not leave the dialog open.
        EXPECT_TRUE(DG::OpenDialogs().empty()) << c.what;
        EXPECT_EQ(messages_of(DG_MSG_CLOSE), std::vector<short>{0}) << c.what;  // closed, told with 0
    }
}

TEST_F(Dialogs, AnActionThatDoesNotFitFailsTheRunNamingTheItem) {
    user.add(DG::DialogAction::Kind::Click, 7);  // hidden
    try {
        DGModalDialog(30001, &recording_callback, 0);
        ADD_FAILURE() << "no error";
    } catch (const DG::UnansweredDialog& e) {
        EXPECT_NE(std::string(e.what()).find("item 7 is hidden"), std::string::npos) << e.what();
    }
    // The failed run already took the click off the queue, so this is the first action of the
    // second run. Row 4 is one past the last row.
    user.add(DG::DialogAction::Kind::Select, 5, {}, 0, 4);  // the pop-up has 3 rows
    EXPECT_THROW(DGModalDialog(30001, &recording_callback, 0), DG::UnansweredDialog);
}

TEST_F(Dialogs, MalformedAndMissingResources) {
    try {
        // A resource that cannot be read throws invalid_argument, unlike a dialog that nobody
        // answers, which throws UnansweredDialog.
        DGModalDialog(30004, &recording_callback, 0);
        ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("GDLG 30004, line 2"), std::string::npos) << e.what();
    }
    // A missing resource is no exception: the call returns 0. Neither call got as far as the
    // callback, not even with DG_MSG_INIT.
    EXPECT_EQ(DGModalDialog(30999, &recording_callback, 0), 0);
    EXPECT_TRUE(g_messages.empty());
}

TEST_F(Dialogs, TabPagesHaveTheirOwnIdsAndMessagesGoToTheTopCallback) {
    const short id = DGModelessInit(30001, &recording_callback, 0, 1);
    ASSERT_NE(id, 0);
    // Page positions count from 1. The control has one page, so asking for position 2 below gives
    // 0.
    const short page = DGTabControlGetTabPageId(id, 6, 1);
    EXPECT_NE(page, 0);
    EXPECT_NE(page, id);
    EXPECT_EQ(DGTabControlGetTabPageId(id, 6, 2), 0);
    // An open dialog answers with its own id and a closed one with 0, and a page counts as a
    // dialog here.
    EXPECT_EQ(DGIsDialogOpen(page), page);
    EXPECT_EQ(DGGetItemText(page, 1), GS::UniString(u"Grade"));
    g_messages.clear();
    // The item clicked is a plain text, yet it still sends a click, and the callback answers 1
    // because it looks at the item number alone.
    ASSERT_TRUE(DG::Deliver(page, {DG::DialogAction::Kind::Click, 1, {}, 0, 0}));
    ASSERT_EQ(g_messages.size(), 2u);  // the page's item 1 answers 1, which closes the dialog
    // The click carries the id of the page, so the callback can tell the page's item 1 from the
    // dialog's. The close message carries the id of the top dialog.
    EXPECT_EQ(g_messages[0], (Message{DG_MSG_CLICK, page, 1, 0}));
    EXPECT_EQ(g_messages[1], (Message{DG_MSG_CLOSE, id, 1, 0}));
    // Closing the top dialog takes its pages with it.
    EXPECT_EQ(DGIsDialogOpen(page), 0);
    EXPECT_EQ(DGIsDialogOpen(id), 0);
}

TEST_F(Dialogs, SizesGrowMessagesAndUserItemUpdates) {
    // Resource 0 opens an empty dialog that needs no resource. It starts at 500 by 70, and the
    // growth below is counted from that size.
    const short id = DGModelessInit(0, &recording_callback, 0, 1);
    ASSERT_NE(id, 0);
    short w = 0, h = 0;
    DGGetDialogSize(id, 0, &w, &h);
    EXPECT_EQ(w, 500);
    EXPECT_EQ(h, 70);
    g_messages.clear();
    DGSetDialogSize(id, 0, 503, 65, 1, true);
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0].message, DG_MSG_GROW);
    // The growth is packed into one value, width in the low 16 bits and height in the next 16.
    // Each half is signed: 65 - 70 = -5 is stored as 0xFFFB, and without the cast to short it
    // would read as 65531.
    EXPECT_EQ(static_cast<short>(g_messages[0].data & 0xFFFF), 3);
    EXPECT_EQ(static_cast<short>((g_messages[0].data >> 16) & 0xFFFF), -5);
    // With 1 as the second argument the size includes the frame, which adds a border on the left
    // and on the right; with 0 it is the inner size.
    DGGetDialogSize(id, 1, &w, &h);
    EXPECT_EQ(w, 503 + 2 * DG_FRAME_BORDER);

    const short user_item = DGAppendDialogItem(id, DG_ITM_USERITEM, 0, 0, 10, 20, 30, 16);
    EXPECT_EQ(user_item, 1);
    EXPECT_EQ(DGIsItemVisible(id, user_item), 0);  // appended items wait to be shown
    // Nothing is drawn into it; its address is just a value to recognise in the update message.
    int fake_dc = 0;
    // The provider refers to a local variable, so it has to be removed before this test returns.
    DG::SetDrawContextProvider([&](short, short) { return static_cast<void*>(&fake_dc); });
    // The callback below must have no captures to convert to a plain function pointer. Statics can
    // be used without capturing, which locals cannot.
    static DGUserUpdateData seen;
    static int updates = 0;
    // The static keeps its value if the test runs again in the same process.
    updates = 0;
    auto cb = [](short message, short, short, DGUserData, DGMessageData data) -> short {
        if (message == DG_MSG_UPDATE) {
            // The message data is the address of the update structure. The whole structure is
            // copied, so the checks after the call do not depend on how long the original lives.
            seen = *reinterpret_cast<const DGUserUpdateData*>(data);
            ++updates;
        }
        return 0;
    };
    const short other = DGModelessInit(0, cb, 0, 1);
    const short ui = DGAppendDialogItem(other, DG_ITM_USERITEM, 0, 0, 10, 20, 30, 16);
    // The update arrives during this call, and the item gets it without having been shown first.
    DGRedrawItem(other, ui);
    DG::SetDrawContextProvider(nullptr);
    ASSERT_EQ(updates, 1);
    EXPECT_EQ(seen.dialog, other);
    EXPECT_EQ(seen.item, ui);
    EXPECT_EQ(seen.drawContext, &fake_dc);
    EXPECT_EQ(seen.left, 10);
    EXPECT_EQ(seen.top, 20);
    // The item was given as position and size, but the update has edges: 10 + 30 = 40 on the right
    // and 20 + 16 = 36 at the bottom.
    EXPECT_EQ(seen.right, 40);
    EXPECT_EQ(seen.bottom, 36);
    DGModelessClose(other);
    DGModelessClose(id);
    EXPECT_TRUE(DG::OpenDialogs().empty());
}

TEST_F(Dialogs, BufferReadsGiveTheLengthThenCutToTheBuffer) {
    const short id = DGModelessInit(0, &recording_callback, 0, 1);
    const short text = DGAppendDialogItem(id, DG_ITM_STATICTEXT, 0, 0, 0, 0, 10, 10);
    DGSetItemText(id, text, GS::UniString(u"Caf\u00e9"));
    // A null buffer of size 0 asks for the length alone, which does not count the closing NUL.
    EXPECT_EQ(DGGetItemText(id, text, nullptr, 0), 4);
    // The filler makes a missing NUL visible: the string read back would run on into the x's.
    char buffer[8] = "xxxxxxx";
    // Five bytes are just enough for four characters and the NUL. The accented letter takes one
    // byte, 0xE9, so this is not UTF-8.
    EXPECT_EQ(DGGetItemText(id, text, buffer, 5), 4);
    EXPECT_EQ(std::string(buffer), "Caf\xe9");
    EXPECT_EQ(DGGetItemText(id, text, buffer, 4), 3);  // the NUL needs its byte
    EXPECT_EQ(std::string(buffer), "Caf");
    // An item that does not exist gives -1 and not a length.
    EXPECT_EQ(DGGetItemText(id, 99, buffer, 8), -1);
    DGModelessClose(id);
}

// Adds an open dialog with an empty pop-up, list and tree to the base fixture. None of the tests
// closes it; ResetDialogs in the base TearDown does.
class Lists : public Dialogs {
protected:
    void SetUp() override {
        // Goes first, because opening the dialog already sends messages to the log that the base
        // fixture empties.
        Dialogs::SetUp();
        id = DGModelessInit(0, &recording_callback, 0, 1);
        popup = DGAppendDialogItem(id, DG_ITM_POPUP, 0, 0, 0, 0, 100, 20);
        list = DGAppendDialogItem(id, DG_ITM_LISTVIEW, 1, 0, 0, 30, 100, 100);
        tree = DGAppendDialogItem(id, DG_ITM_TREEVIEW, 2, 0, 0, 140, 100, 100);
    }
    // Reads pop-ups and lists alike: it counts with a list view call and fetches the text with a
    // pop-up call, so both families have to work on the same rows.
    std::vector<std::u16string> rows(short item) {
        std::vector<std::u16string> out;
        for (short p = 1; p <= DGListViewGetItemCount(id, item); ++p) out.push_back(DGPopUpGetItemText(id, item, p).str());
        return out;
    }
    // Inserting makes an empty row, and the text is set in a second call. For DG_LIST_BOTTOM the
    // new row's position is the count after the insertion: with A and B present, the next row gets
    // its text at 3.
    void add(short item, short pos, const char16_t* text) {
        DGPopUpInsertItem(id, item, pos);
        DGPopUpSetItemText(id, item, pos == DG_LIST_BOTTOM ? DGPopUpGetItemCount(id, item) : pos, GS::UniString(text));
    }
    short id = 0, popup = 0, list = 0, tree = 0;
};

TEST_F(Lists, PositionsCountFromOneMinusOneIsTheEndZeroDeletesAll) {
    add(popup, DG_LIST_BOTTOM, u"B");
    EXPECT_EQ(DGPopUpGetSelected(id, popup), 1);  // the first row is selected
    // The new row goes in above the selected one. The selection stays with "B", so its position
    // moves from 1 to 2.
    add(popup, 1, u"A");
    add(popup, DG_LIST_BOTTOM, u"D");
    // Position 3 is taken by "D", which moves down to 4.
    add(popup, 3, u"C");
    EXPECT_EQ(rows(popup), (std::vector<std::u16string>{u"A", u"B", u"C", u"D"}));
    EXPECT_EQ(DGPopUpGetSelected(id, popup), 2);  // still "B"
    DGPopUpSelectItem(id, popup, DG_LIST_BOTTOM);
    EXPECT_EQ(DGPopUpGetSelected(id, popup), 4);
    // The deleted row was the selected one and also the last, so the selection passes to the new
    // last row, 3.
    DGPopUpDeleteItem(id, popup, DG_LIST_BOTTOM);
    EXPECT_EQ(rows(popup), (std::vector<std::u16string>{u"A", u"B", u"C"}));
    EXPECT_EQ(DGPopUpGetSelected(id, popup), 3);
    DGPopUpDeleteItem(id, popup, 0);
    EXPECT_EQ(DGPopUpGetItemCount(id, popup), 0);
    // 0 stands for no selection, as positions start at 1.
    EXPECT_EQ(DGPopUpGetSelected(id, popup), 0);

    for (const char16_t* t : {u"x", u"y", u"z"}) add(list, DG_LIST_BOTTOM, t);
    DGListViewSelectItem(id, list, 2);
    DGListViewSelectItem(id, list, 3);  // single selection
    EXPECT_EQ(DGListViewGetSelected(id, list, 1), 3);
    // For user data, too, DG_LIST_BOTTOM means the last row, here 3.
    DGListViewSetItemUserData(id, list, DG_LIST_BOTTOM, 77);
    EXPECT_EQ(DGListViewGetItemUserData(id, list, 3), 77);
    DGListViewDeleteItem(id, list, 0);
    EXPECT_EQ(DGListViewGetItemCount(id, list), 0);
    EXPECT_EQ(DGListViewGetSelected(id, list, 1), 0);
}

TEST_F(Lists, TreeInsertPositionsRelationsAndDeletion) {
    // Parent 0 is the root. The three root inserts give the order a, b, c, although b was made
    // first.
    const Int32 b = DGTreeViewInsertItem(id, tree, 0, DG_TVI_BOTTOM);
    const Int32 a = DGTreeViewInsertItem(id, tree, 0, DG_TVI_TOP);
    const Int32 c = DGTreeViewInsertItem(id, tree, 0, b);  // after b
    const Int32 b1 = DGTreeViewInsertItem(id, tree, b, DG_TVI_BOTTOM);
    const Int32 b2 = DGTreeViewInsertItem(id, tree, b, DG_TVI_BOTTOM);
    EXPECT_EQ(DGTreeViewInsertItem(id, tree, 0, b1), DG_TVI_NONE);  // b1 is no sibling at the root
    // A parent that does not exist is refused in the same way as a wrong sibling.
    EXPECT_EQ(DGTreeViewInsertItem(id, tree, 999, DG_TVI_TOP), DG_TVI_NONE);
    EXPECT_EQ(DGTreeViewGetItem(id, tree, 0, DG_TVG_CHILD), a);
    EXPECT_EQ(DGTreeViewGetItem(id, tree, a, DG_TVG_NEXT), b);
    EXPECT_EQ(DGTreeViewGetItem(id, tree, b, DG_TVG_NEXT), c);
    EXPECT_EQ(DGTreeViewGetItem(id, tree, c, DG_TVG_NEXT), DG_TVI_NONE);
    EXPECT_EQ(DGTreeViewGetItem(id, tree, c, DG_TVG_PREV), b);
    EXPECT_EQ(DGTreeViewGetItem(id, tree, b2, DG_TVG_PARENT), b);
    // An item at the root has parent 0, the same value that is passed to insert there.
    EXPECT_EQ(DGTreeViewGetItem(id, tree, a, DG_TVG_PARENT), 0);
    EXPECT_EQ(DGTreeViewGetItem(id, tree, a, DG_TVG_CHILD), DG_TVI_NONE);

    // Selected in the order c, b1 but reported as b1, c, because the walk through the tree is a,
    // b, b1, b2, c.
    DGTreeViewSelectItem(id, tree, c);
    DGTreeViewSelectItem(id, tree, b1);  // multiple selection: given in tree order
    Int32 sel[4] = {};
    EXPECT_EQ(DGTreeViewGetSelCount(id, tree), 2);
    // The 4 is the room in the array; the return value says how many entries were filled.
    EXPECT_EQ(DGTreeViewGetSelItems(id, tree, 4, sel), 2);
    EXPECT_EQ(sel[0], b1);
    EXPECT_EQ(sel[1], c);

    DGTreeViewDeleteItem(id, tree, b);  // with its children
    // With b gone, its neighbours a and c must be linked to each other in both directions.
    EXPECT_EQ(DGTreeViewGetItem(id, tree, a, DG_TVG_NEXT), c);
    EXPECT_EQ(DGTreeViewGetItem(id, tree, c, DG_TVG_PREV), a);
    EXPECT_EQ(DGTreeViewGetItem(id, tree, b1, DG_TVG_PARENT), DG_TVI_NONE);
    // Two of the five items are left, as b took b1 and b2 along.
    EXPECT_EQ(DGTreeViewGetItemCount(id, tree), 2);
    DGTreeViewDeleteItem(id, tree, 0);
    EXPECT_EQ(DGTreeViewGetItem(id, tree, 0, DG_TVG_CHILD), DG_TVI_NONE);
    const Int32 fresh = DGTreeViewInsertItem(id, tree, 0, DG_TVI_BOTTOM);
    // b2 was the last id given out. Even after the tree is emptied the numbers go on rising, so an
    // old id cannot come to mean a new item.
    EXPECT_GT(fresh, b2);  // ids are not reused
}

}  // namespace
