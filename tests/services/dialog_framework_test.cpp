// The dialog framework over the headless dialog library: message routing to pages, the
// dispatch table, opening rules, and the item operations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/property_tree.h"
#include "core/application.h"
#include "core/resources.h"
#include "core/event.h"
#include "platform/dg/DG.hpp"
#include "platform/gsroot/Resources.hpp"
#include "services/dialog.h"
#include "services/image.h"

namespace {

using Archi_frame::Archi_dialog;
using Archi_frame::Archi_event;
using Archi_frame::Archi_tabpage;

// The tests drive dialog objects over the headless DG library and check what their handlers
// logged, what DG reports, or both. A dialog is opened with the object's address as user data, and
// from that address dg_callback finds the object a message is meant for. Handlers of the logging
// classes append to this one list, so a test clears it before the part it wants to check. Resource
// texts are registered as a module of their own for each Framework test, and the fixture puts the
// earlier active module back afterwards. The later tests run dialogs as modal tasks, redraw a user
// item and watch which resource module is active.
std::vector<std::string> g_log;

// Adds a name and overrides no handler, so what the tests see with it is the behaviour of the base
// class.
class Plain : public Archi_dialog {
public:
    using Archi_dialog::Archi_dialog;
    std::string name() const override { return "Plain"; }
};

// Logs every handler it sees, with its arguments.
template <typename Base>
class Logging : public Base {
public:
    using Base::Base;
    std::string name() const override { return tag; }
    void pre_init(std::int64_t) override { g_log.push_back(tag + " pre_init " + std::to_string(this->dialog_id())); }
    void init(std::int64_t) override { g_log.push_back(tag + " init"); }
    void close(short item) override { g_log.push_back(tag + " close " + std::to_string(item)); }
    void grow(std::int16_t h, std::int16_t v) override {
        g_log.push_back(tag + " grow " + std::to_string(h) + " " + std::to_string(v));
    }
    void focus_changed(short item, bool gained) override {
        g_log.push_back(tag + " focus " + std::to_string(item) + (gained ? " gained" : " lost"));
    }
    void activate(bool on) override { g_log.push_back(tag + (on ? " activated" : " deactivated")); }
    void item_changed(short item, std::int64_t) override { g_log.push_back(tag + " changed " + std::to_string(item)); }
    // Starts every line the object logs, so that the calls to a dialog and to its page can be told
    // apart in the shared log. A page must get its own tag before the dialog is opened, because
    // opening already logs.
    std::string tag = "top";
};

// Items are numbered in the order of their lines. The second one is the tab control, and the page
// line attaches resource 30102 to it, which is why the tests ask for item 2, page 1.
const char kTop[] = "title \"Top\"\nsize 400 300\nitem 1 1 300 260 80 20 \"OK\"\nitem 9 0 10 10 380 200\npage 2 30102\n";
const char kPage[] = "title \"Page\"\nsize 380 170\nitem 10 0 5 5 100 20\n";

class Framework : public ::testing::Test {
protected:
    void SetUp() override {
        // The sizes leave out the zero that ends each literal, so the registered texts hold only
        // the resource lines.
        const stavework::EmbeddedFile files[] = {
            {"GDLG/30101.txt", reinterpret_cast<const unsigned char*>(kTop), sizeof kTop - 1},
            {"GDLG/30102.txt", reinterpret_cast<const unsigned char*>(kPage), sizeof kPage - 1},
        };
        module_ = RSRegisterModule("dialog framework test", files, 2);
        ASSERT_NE(module_, InvalidResModule);
        previous_ = RSSetActiveModule(module_);
        g_log.clear();
        // The record of shown dialogs is shared between tests, and some of them check its exact
        // content.
        DG::ClearShown();
    }
    // The order matters: dialogs are dropped while their resources are still registered, and the
    // earlier module is made active again before the test module is removed, so that the active
    // module is never one that no longer exists.
    void TearDown() override {
        DG::ResetDialogs();
        DG::ClearShown();
        RSSetActiveModule(previous_);
        RSUnregisterModule(module_);
    }
    // Opens the dialog the way the framework's own callback expects, with the test module active.
    static short open(Archi_dialog& d, short resource) {
        // DG only keeps a number for the object, so the address goes in as user data. The object
        // must stay alive as long as DG can send messages for the dialog.
        return DGModelessInit(resource, &Archi_dialog::dg_callback,
                              static_cast<DGUserData>(reinterpret_cast<std::intptr_t>(&d)), 1);
    }
    GSResModule module_ = InvalidResModule, previous_ = InvalidResModule;
};

TEST_F(Framework, ATabPageIsInitialisedBetweenTheTopsStepsAndClosedBeforeIt) {
    Logging<Archi_dialog> top(30101, false);
    // The arguments are the page's resource, the tab control's item number and the place of the
    // page in it, matching the page line of the top resource.
    Logging<Archi_tabpage> page(30102, 2, 1);
    page.tag = "page";
    // A tab page has no dialog number of its own until DG has made it, and 0xFFFF stands for that.
    EXPECT_EQ(page.dialog_id(), 0xFFFF);
    // The page has to be known before the dialog is opened, or the messages sent during opening
    // would find no object for it.
    top.add_page(&page);
    const short id = open(top, 30101);
    ASSERT_NE(id, 0);
    const short page_id = DGTabControlGetTabPageId(id, 2, 1);
    EXPECT_EQ(top.dialog_id(), id);
    EXPECT_EQ(page.dialog_id(), page_id);
    EXPECT_EQ(g_log, (std::vector<std::string>{"top pre_init " + std::to_string(id),
                                               "page pre_init " + std::to_string(page_id), "top init", "page init"}));
    // A change in the page reaches the page object only.
    g_log.clear();
    // The message carries the page's own number, and routing goes by that number: the top dialog
    // logs nothing, although the page belongs to it.
    ASSERT_TRUE(DG::Deliver(page_id, {DG::DialogAction::Kind::SetText, 1, u"x", 0, 0}));
    EXPECT_EQ(g_log, std::vector<std::string>{"page changed 1"});
    g_log.clear();
    top.close_modeless();
    EXPECT_EQ(g_log, (std::vector<std::string>{"page close 0", "top close 0"}));
    EXPECT_EQ(top.dialog_id(), 0);
    EXPECT_EQ(page.dialog_id(), page_id);  // a page keeps its id
}

TEST_F(Framework, PagesAreOnlyPagesAndOnlyInATopDialog) {
    Plain top(30101, false), not_a_page(30102, false);
    // The second argument makes it a page. The dialog in the line above differs only in that flag
    // and is refused for it.
    Plain settings_page(30102, true);
    EXPECT_EQ(settings_page.dialog_id(), 30102);  // addressed by its resource id from the start
    // Three additions are ignored without an error: null, a dialog that is not a page, and a page
    // added to a page.
    top.add_page(nullptr);
    top.add_page(&not_a_page);
    settings_page.add_page(&settings_page);
    EXPECT_TRUE(top.pages().empty());
    EXPECT_TRUE(settings_page.pages().empty());
    // The same page is accepted here, so it was the parent and not the page that made the earlier
    // call fail.
    top.add_page(&settings_page);
    EXPECT_EQ(top.pages().size(), 1u);
    EXPECT_EQ(top.page(30102), &settings_page);
    EXPECT_EQ(top.page(5), nullptr);
    EXPECT_EQ(settings_page.page(30102), nullptr);
}

TEST_F(Framework, MessagesThatCannotBeRoutedAreAnsweredWithZero) {
    Logging<Archi_dialog> top(30101, false);
    EXPECT_EQ(Archi_dialog::dg_callback(DG_MSG_CLICK, 5, DG_CLOSEBOX, 0, 0), 0);  // no user data
    const auto me = static_cast<DGUserData>(reinterpret_cast<std::intptr_t>(&top));
    // Calling the callback by hand with an init message binds the object to dialog number 40,
    // without any dialog open in DG. Later messages are matched against that number.
    Archi_dialog::dg_callback(DG_MSG_INIT, 40, 0, me, 0);
    g_log.clear();
    EXPECT_EQ(Archi_dialog::dg_callback(DG_MSG_CLICK, 41, DG_CLOSEBOX, me, 0), 0);  // no such page
    EXPECT_EQ(Archi_dialog::dg_callback(DG_MSG_GROW, 41, 0, me, 0x50003), 0);
    EXPECT_TRUE(g_log.empty());
    // The same click on the known number is answered with 2, so the zeros above come from the
    // failed routing and not from the message.
    EXPECT_EQ(Archi_dialog::dg_callback(DG_MSG_CLICK, 40, DG_CLOSEBOX, me, 0), 2);
}

TEST_F(Framework, TheDispatchTableMapsMessagesToHandlersAndAnswers) {
    struct Case {
        short message, item;
        std::int64_t data;
        short answer;
        const char* logged;  // null: nothing logged
    };
    // Grow data packs two signed 16-bit values, horizontal in the low half and vertical in the
    // high half. 0x00050003 gives 3 and 5, and 0xFFFEFFFF gives -1 and -2. For focus messages 1
    // means gained and 2 means lost. A click on the close box is answered with 2, a click on an
    // ordinary item with 0.
    const Case cases[] = {
        {DG_MSG_GROW, 0, 0x00050003, 0, "top grow 3 5"},
        {DG_MSG_GROW, 0, 0xFFFEFFFF, 0, "top grow -1 -2"},
        {DG_MSG_FOCUS, 4, 1, 0, "top focus 4 gained"},
        {DG_MSG_FOCUS, 4, 2, 0, "top focus 4 lost"},
        {DG_MSG_ACTIVATE, 0, 1, 0, "top activated"},
        {DG_MSG_ACTIVATE, 0, 0, 0, "top deactivated"},
        {DG_MSG_CLICK, DG_CLOSEBOX, 0, 2, nullptr},
        {DG_MSG_CLICK, 1, 0, 0, nullptr},
        {DG_MSG_HOTKEY, 0, 0, 0, nullptr},
        {13, 0, 0, 0, nullptr},
        {DG_MSG_USER, 0, 0, 0, nullptr},
    };
    Logging<Archi_dialog> top(30101, false);
    for (const Case& c : cases) {
        g_log.clear();
        // The event is built by hand and handed straight to the dispatch table, so no dialog needs
        // to be open and the dialog number 7 plays no part.
        Archi_event e = Archi_event::dialog(static_cast<std::uint16_t>(c.message), 7, static_cast<std::uint16_t>(c.item), 0,
                                            static_cast<std::uint64_t>(c.data));
        EXPECT_EQ(top.dispatch_message(e), c.answer) << c.message;
        if (c.logged) EXPECT_EQ(g_log, std::vector<std::string>{c.logged}) << c.message;
        else EXPECT_TRUE(g_log.empty()) << c.message;
    }
}

TEST_F(Framework, RunningAnOpenDialogModalOpensNothing) {
    Plain top(30101, false);
    const short id = open(top, 30101);
    ASSERT_EQ(top.dialog_id(), id);
    EXPECT_TRUE(top.is_open());
    // An object stands for one dialog at a time. A modal run on an open one is refused with 0,
    // whereas open_modeless below answers true because what it was asked for already holds.
    EXPECT_EQ(top.run_modal(), 0);
    EXPECT_EQ(DG::OpenDialogs(), std::vector<short>{id});
    EXPECT_TRUE(DG::ShownDialogs().empty());
    EXPECT_TRUE(top.open_modeless(false));  // already open: nothing new is opened
    EXPECT_EQ(DG::OpenDialogs(), std::vector<short>{id});
}

TEST_F(Framework, ADestroyedPageLeavesTheDialogWhoseIdItsResourceIdMatches) {
    Plain top(30101, false);
    const short id = open(top, 30101);
    ASSERT_NE(id, 0);
    { Plain page(static_cast<std::uint16_t>(id), true); }
    // The page was given the open dialog's number as its resource id, so its dialog_id() was equal
    // to it. A destructor that closed whatever dialog has that number would have closed the top
    // dialog here.
    EXPECT_EQ(DGIsDialogOpen(id), id);
}

TEST_F(Framework, TheDestructorClosesAnOpenModelessDialog) {
    // Declared outside the block because the number is still needed after the object is gone.
    short id = 0;
    {
        Plain top(30101, false);
        id = open(top, 30101);
        ASSERT_NE(id, 0);
    }
    EXPECT_EQ(DGIsDialogOpen(id), 0);
    // A dialog enters this record when it closes: the list is still empty while one is open, and
    // closing from the destructor adds one entry.
    ASSERT_EQ(DG::ShownDialogs().size(), 1u);
}

// ---- item operations ----------------------------------------------------------------------------

// A dialog built at run time with a list view, a pop-up and a tree view.
class Items : public Framework {
protected:
    // Resource 0 opens a dialog without a resource, which is then filled item by item. The base
    // setup must come first, and the dialog must be open before items are appended to it.
    void SetUp() override {
        Framework::SetUp();
        open(dialog, 0);
        list = dialog.append_item(DG_ITM_LISTVIEW, 1, 0, 0, 0, 100, 100);
        popup = dialog.append_item(DG_ITM_POPUP, 0, 0, 0, 110, 100, 20);
        tree = dialog.append_item(DG_ITM_TREEVIEW, 1, 0, 0, 140, 100, 100);
        text = dialog.append_item(DG_ITM_STATICTEXT, 0, 0, 120, 0, 100, 20);
    }
    // Positions run from 1 up to and including the count, as in the pop-up helper below.
    std::vector<std::string> list_texts() {
        std::vector<std::string> out;
        for (std::int32_t p = 1; p <= dialog.list_view_item_count(list); ++p) out.push_back(dialog.list_view_item_text(list, p));
        return out;
    }
    std::vector<std::string> popup_texts() {
        std::vector<std::string> out;
        for (std::int32_t p = 1; p <= dialog.popup_item_count(popup); ++p) out.push_back(dialog.popup_item_text(popup, p));
        return out;
    }
    // As a member it is destroyed only after TearDown, so the address given to DG is still valid
    // while the dialogs are reset.
    Plain dialog{0, false};
    short list = 0, popup = 0, tree = 0, text = 0;
};

TEST_F(Items, TextReadsReturnTheWholeText) {
    dialog.set_item_text(text, "Stud");
    EXPECT_EQ(dialog.item_text(text), "Stud");
    // An item that does not exist reads as empty text.
    EXPECT_EQ(dialog.item_text(99), "");
    dialog.set_title("Frame \xe9lévation");
    EXPECT_EQ(dialog.title(), "Frame \xe9lévation");
    dialog.popup_insert_item(popup, "A", -1, 0);
    EXPECT_EQ(dialog.popup_item_text(popup, 1), "A");
}

TEST_F(Items, SortedInsertionIntoListViewsAndPopUps) {
    // As a position, -2 means sorted and -1 means at the end.
    dialog.list_view_insert_item(list, "C", nullptr, -2);  // empty: appended
    dialog.list_view_insert_item(list, "A", nullptr, -2);
    dialog.list_view_insert_item(list, "B", nullptr, -2);
    dialog.list_view_insert_item(list, "B", nullptr, -2);  // equal: goes before
    EXPECT_EQ(list_texts(), (std::vector<std::string>{"A", "B", "B", "C"}));
    // For a text that sorts after all rows the answer is -1, which is also the position for
    // appending, so it can be passed on to an insertion as it is.
    EXPECT_EQ(dialog.list_view_sorted_position(list, "D"), -1);
    for (const char* t : {"Stud", "Beam", "Nog", "Beam"}) dialog.popup_insert_item(popup, t, -2, 0);
    EXPECT_EQ(popup_texts(), (std::vector<std::string>{"Beam", "Beam", "Nog", "Stud"}));
    // "Plate" belongs between "Nog" and "Stud", which makes it row 4 and moves "Stud" to 5. The
    // value must be stored at the position that was worked out, not at the -2 that was passed in.
    dialog.popup_insert_item(popup, "Plate", -2, 42);
    EXPECT_EQ(dialog.popup_item_data(popup, 4), 42);
    EXPECT_EQ(dialog.popup_item_text(popup, 4), "Plate");
}

// A picture that counts its deletions.
class Counted_image : public Archi_frame::Archi_image {
public:
    // The folder does not exist, so there is no picture file to load. The name is what counts
    // here, since a row without text takes its text from it.
    Counted_image(std::string name, int* deleted) : Archi_image(std::move(name), "/nonexistent folder/"), deleted_(deleted) {}
    ~Counted_image() override { ++*deleted_; }

private:
    // Not owned. The destructor writes through it, so the counter has to outlive the image.
    int* deleted_;
};

TEST_F(Items, ListViewRowsOwnTheirPictures) {
    int deleted = 0;
    // With an empty text the row shows the picture's name without its extension, here "Stud".
    dialog.list_view_insert_item(list, "", new Counted_image("Stud.bmp", &deleted), -1);
    dialog.list_view_insert_item(list, "Nog", new Counted_image("Nog.bmp", &deleted), -1);
    EXPECT_EQ(list_texts(), (std::vector<std::string>{"Stud", "Nog"}));
    // The row inserted at -1 got its picture at the last position.
    EXPECT_NE(dialog.list_view_item_data(list, 2), 0);
    auto* replaced = new Counted_image("Plate.bmp", &deleted);
    // The row takes the new picture and deletes the one it held, which brings the count to 1.
    dialog.list_view_set_item_picture(list, replaced, 1);
    EXPECT_EQ(deleted, 1);
    // Old and new are the same object here. Deleting the old one as in a normal replacement would
    // leave the row with a pointer to a destroyed picture.
    dialog.list_view_set_item_picture(list, replaced, 1);  // the same picture again: kept
    EXPECT_EQ(deleted, 1);
    dialog.list_view_set_item_picture(list, replaced, 3);  // outside the rows: nothing
    EXPECT_EQ(deleted, 1);
    // Position 10 is beyond the two rows, so the row becomes number 3. The picture has to follow
    // it there, or it would belong to no row and not be deleted with them.
    dialog.list_view_insert_item(list, "Lintel", new Counted_image("Lintel.bmp", &deleted), 10);  // past the end
    EXPECT_NE(dialog.list_view_item_data(list, 3), 0);  // appended, and it holds its picture
    // Position 0 deletes all rows. The three pictures still held, Plate, Nog and Lintel, join the
    // Stud picture replaced earlier and make 4.
    dialog.list_view_delete_item(list, 0);
    EXPECT_EQ(deleted, 4);  // every row's picture, the last one included
    EXPECT_EQ(dialog.list_view_item_count(list), 0);
}

TEST_F(Items, SelectionByPositionAndByText) {
    for (const char* t : {"Stud", "Nog", "Plate"}) dialog.list_view_insert_item(list, t, nullptr, -1);
    // Position 0 is taken as the first row, and a position above the count as the last one.
    dialog.list_view_select_item(list, 0);
    EXPECT_EQ(dialog.list_view_selected(list, 1), 1);
    dialog.list_view_select_item(list, 9);  // above the count: the last
    EXPECT_EQ(dialog.list_view_selected(list, 1), 3);
    EXPECT_EQ(dialog.list_view_item_text(list, -1), "Plate");
    // The last argument is the position to use when no row has exactly this text. Selecting is
    // sensitive to case, while the search below it is not.
    dialog.list_view_select_text(list, "nog", 2);  // exact only: falls back
    EXPECT_EQ(dialog.list_view_selected(list, 1), 2);
    EXPECT_EQ(dialog.list_view_find_text(list, "NOG"), 2);
    EXPECT_EQ(dialog.list_view_find_text(list, "Lintel"), -1);

    for (const char* t : {" Timber ", "Steel"}) dialog.popup_insert_item(popup, t, -1, 0);
    // The blanks around the row's text are ignored. Row 1 is selected and not the fallback 2, so
    // the match was really found.
    dialog.popup_select_text(popup, "Timber", 2);
    EXPECT_EQ(dialog.popup_selected(popup), 1);
    dialog.popup_select_text(popup, "Concrete", 2);
    EXPECT_EQ(dialog.popup_selected(popup), 2);
    EXPECT_EQ(dialog.popup_find_text(popup, "steel"), 2);
    dialog.popup_delete_item(popup, 0);
    EXPECT_EQ(dialog.popup_item_count(popup), 0);
}

TEST_F(Items, ColourNames) {
    dialog.list_view_insert_item(list, "row", nullptr, -1);
    struct Case {
        const char* name;
        unsigned short r, g, b;
    };
    const Case cases[] = {{"red", 65535, 0, 0}, {"green", 0, 65535, 0}, {"blue", 0, 0, 65535}, {"black", 0, 0, 0}};
    for (const Case& c : cases) {
        // A colour that is none of the expected ones is set first, so each case shows that the
        // name changed the row, black included.
        dialog.list_view_set_item_colour(list, 1, 1, 2, 3);
        dialog.list_view_set_item_colour_name(list, 1, c.name);
        unsigned short r = 9, g = 9, b = 9;
        DGListViewGetItemColor(static_cast<short>(dialog.dialog_id()), list, 1, &r, &g, &b);
        EXPECT_EQ(r, c.r) << c.name;
        EXPECT_EQ(g, c.g) << c.name;
        EXPECT_EQ(b, c.b) << c.name;
    }
    // The row is still black from the last case, and an unknown name must leave it so. The 9s
    // below would show up in the sum if the colour were not read at all.
    dialog.list_view_set_item_colour_name(list, 1, "mauve");  // unknown: unchanged
    unsigned short r = 9, g = 9, b = 9;
    DGListViewGetItemColor(static_cast<short>(dialog.dialog_id()), list, 1, &r, &g, &b);
    EXPECT_EQ(r + g + b, 0);
}

TEST_F(Items, TreeViewSortedPositions) {
    const std::int32_t beam = dialog.tree_view_insert_item(tree, 0, "Beam", 1, DG_TVI_BOTTOM);
    const std::int32_t stud = dialog.tree_view_insert_item(tree, 0, "Stud", 1, DG_TVI_BOTTOM);
    EXPECT_EQ(dialog.tree_view_sorted_position(tree, 0, "Frame"), beam);
    EXPECT_EQ(dialog.tree_view_sorted_position(tree, 0, "Apex"), DG_TVI_TOP);
    EXPECT_EQ(dialog.tree_view_sorted_position(tree, 0, "Wall"), DG_TVI_BOTTOM);
    // Position 0 means sorted, as for the tree control object, and the value before it is the
    // icon. The new item lands between Beam and Stud.
    const std::int32_t frame = dialog.tree_view_insert_item(tree, 0, "Frame", 2, 0);
    std::vector<std::int32_t> kids;
    EXPECT_EQ(dialog.tree_view_children(tree, 0, kids), 3);
    EXPECT_EQ(kids, (std::vector<std::int32_t>{beam, frame, stud}));
    EXPECT_EQ(DGTreeViewGetItemIconId(static_cast<short>(dialog.dialog_id()), tree, frame, 0), 2);
    const std::int32_t stud2 = dialog.tree_view_insert_item(tree, stud, "Stud 2", 1, DG_TVI_BOTTOM);
    EXPECT_EQ(dialog.tree_view_sorted_position(tree, stud, "Stud"), DG_TVI_BOTTOM);  // a prefix sorts after
    EXPECT_EQ(dialog.tree_view_parent(tree, stud2), stud);
    EXPECT_TRUE(dialog.tree_view_has_children(tree, stud));
    EXPECT_FALSE(dialog.tree_view_has_children(tree, beam));
    EXPECT_EQ(dialog.tree_view_item_text(tree, stud2), "Stud 2");
    DGTreeViewSelectItem(static_cast<short>(dialog.dialog_id()), tree, frame);
    // The vector is filled beforehand to show that the selection is added behind what is there. A
    // caller that wants only the selection has to pass an empty vector.
    std::vector<std::int32_t> selected{99};
    EXPECT_EQ(dialog.tree_view_selected_items(tree, selected), 1);
    EXPECT_EQ(selected, (std::vector<std::int32_t>{99, frame}));  // appended
}

TEST_F(Items, TreeViewFilledFromAPropertyTree) {
    Archi_frame::Archi_property_tree props;
    // The backslash separates the folder from the property, so "Walls" becomes a tree item and
    // "Height" a child of it.
    props.set_value("Walls\\Height", Archi_frame::Archi_property::Decimal, "", "", false, false, "", 2.5, "", "", "",
                    false);
    props.set_value("Notes", Archi_frame::Archi_property::List, "", "", false, false, "", 0, "", "", "",
                    false);  // not shown
    // The tree is filled twice without being emptied in between. Finding a single top-level item
    // in the second round as well shows that filling replaces the old content.
    for (bool names : {true, false}) {
        dialog.tree_view_fill_properties(tree, &props, names, 0, 7, 8);
        const std::int32_t folder = DGTreeViewGetItem(static_cast<short>(dialog.dialog_id()), tree, 0, DG_TVG_CHILD);
        EXPECT_EQ(dialog.tree_view_item_text(tree, folder), "Walls");
        EXPECT_EQ(DGTreeViewGetItem(static_cast<short>(dialog.dialog_id()), tree, folder, DG_TVG_NEXT), DG_TVI_NONE);
        EXPECT_EQ(DGTreeViewGetItemIconId(static_cast<short>(dialog.dialog_id()), tree, folder, 0), 7);
        std::vector<std::int32_t> kids;
        ASSERT_EQ(dialog.tree_view_children(tree, folder, kids), 1);
        // With names the item reads "Height - 2.5", without them only the value. The two icons
        // passed in go to the folder, 7, and to the property, 8.
        EXPECT_EQ(dialog.tree_view_item_text(tree, kids[0]), names ? "Height - 2.5" : "2.5");
        EXPECT_EQ(DGTreeViewGetItemIconId(static_cast<short>(dialog.dialog_id()), tree, kids[0], 0), 8);
    }
}

TEST_F(Items, RectanglesInDialogCoordinates) {
    dialog.set_dialog_size(300, 200, 0);
    dialog.set_position(10, 20, 0, 0);
    const Archi_frame::Archi_rect r = dialog.client_rect(false, false);
    EXPECT_EQ(r.first().x(), 10);
    EXPECT_EQ(r.first().y(), 20);
    // The client rectangle includes its last pixel: 10 + 300 - 1 = 309 and 20 + 200 - 1 = 219.
    EXPECT_EQ(r.second().x(), 309);
    EXPECT_EQ(r.second().y(), 219);
    dialog.move_item_to(text, 30, 40);
    dialog.set_item_size(text, 50, 25);
    short w = 0, h = 0;
    dialog.item_size(text, w, h);
    EXPECT_EQ(w, 50);
    EXPECT_EQ(h, 25);
    // Takes left, top, width and height, while the reading call answers edges. The edges are plain
    // sums, 1 + 3 = 4 and 2 + 4 = 6, without the - 1 of the client rectangle.
    dialog.set_item_rect(text, 1, 2, 3, 4);
    short l, t, rt, b;
    dialog.item_rect_edges(text, l, t, rt, b);
    EXPECT_EQ((std::vector<short>{l, t, rt, b}), (std::vector<short>{1, 2, 4, 6}));
}

TEST_F(Items, PushMenuSelectionIgnoresPositionsOutsideItsRows) {
    const short menu = dialog.append_item(DG_ITM_PUSHMENU, 0, 0, 0, 0, 50, 20);
    for (short p = 1; p <= 3; ++p) {
        DGPopUpInsertItem(static_cast<short>(dialog.dialog_id()), menu, DG_LIST_BOTTOM);
    }
    dialog.push_menu_select_item(menu, 2);
    EXPECT_EQ(dialog.push_menu_selected(menu), 2);
    // Unlike the list view, which takes a position above the count as its last row, the push menu
    // ignores it and keeps the selection.
    dialog.push_menu_select_item(menu, 4);
    dialog.push_menu_select_item(menu, -1);
    EXPECT_EQ(dialog.push_menu_selected(menu), 2);
}

}  // namespace

namespace {

// A dialog run as the application's modal task: it takes the dialog events meant for it.
class Task_dialog : public Archi_dialog {
public:
    Task_dialog() : Archi_dialog(0, false) {}
    std::string name() const override { return "Task Dialog"; }
    // Takes an event only when its user data is this object's address, and answers false otherwise
    // to leave it to others. The modal task is looked up here because it is set only while the run
    // lasts.
    bool dialog_event(Archi_event& event) override {
        if (event.user_data() != static_cast<std::uint64_t>(reinterpret_cast<std::intptr_t>(this))) return false;
        modal_during_run = Archi_frame::application().modal_task() == this;
        // The answer goes through an unsigned 16-bit type first, so a negative one fills only the
        // low half of the result: -1 becomes 0xFFFF.
        event.set_result(static_cast<std::uint32_t>(static_cast<std::uint16_t>(dispatch_message(event))));
        return true;
    }
    void init(std::int64_t) override {
        // The first item of an empty dialog gets number 1, which is the item the simulated user
        // clicks.
        ok = append_item(DG_ITM_BUTTON, 1, 0, 10, 10, 70, 20);
        show_item(ok);
    }
    // An answer other than 0 ends the modal run and becomes its result, here 7. Other items keep
    // the base behaviour.
    short item_clicked(short item, std::int64_t data) override {
        return item == ok ? 7 : Archi_dialog::item_clicked(item, data);
    }
    short ok = 0;
    bool modal_during_run = false;
};

class Clicking_user : public DG::UserDriver {
public:
    short AnswerAlert(const DG::Alert&) override { return 1; }
    // Clicks item 1 once and has nothing more to do afterwards, so the run has to end through that
    // one click.
    std::optional<DG::DialogAction> NextDialogAction(const DG::DialogView&) override {
        if (done) return std::nullopt;
        done = true;
        return DG::DialogAction{DG::DialogAction::Kind::Click, 1, {}, 0, 0};
    }
    bool DialogDefaultsAllowed() const override { return false; }
    bool done = false;
};

// Installs a user for one test, also when the test fails on the way.
struct Driver_scope {
    explicit Driver_scope(DG::UserDriver* user) { DG::SetUserDriver(user); }
    // Leaves no driver installed, so DG does not keep a pointer to a user object that lives on the
    // test's stack.
    ~Driver_scope() { DG::SetUserDriver(nullptr); }
};

TEST(Dialog_task, AModalTaskRunReceivesItsMessagesThroughTheApplicationAndUnregisters) {
    Clicking_user user;
    // Declared after the user object and therefore destroyed before it, so the driver is removed
    // while the object still exists.
    const Driver_scope scope(&user);
    Task_dialog dialog;
    // The user data must be the dialog's own address, since dialog_event compares against it. With
    // another value the dialog would decline its own messages.
    EXPECT_EQ(dialog.run_as_task(static_cast<std::uint64_t>(reinterpret_cast<std::intptr_t>(&dialog)), true), 7);
    EXPECT_TRUE(dialog.modal_during_run);
    EXPECT_EQ(Archi_frame::application().modal_task(), nullptr);
    DG::ClearShown();
}

// Draws nothing; keeps what message 16 gave it.
class Drawing_dialog : public Plain {
public:
    Drawing_dialog() : Plain(0, false) {}
    // The message data is the address of the update record. It is copied, so the test can read it
    // after the call without relying on that address.
    short update_item(short item, std::int64_t data) override {
        updated = item;
        record = *reinterpret_cast<const DGUserUpdateData*>(data);
        return 0;
    }
    short updated = 0;
    DGUserUpdateData record;
};

TEST(Dialog_update, RedrawingAUserItemHandsItsRectangleToTheUpdateHandler) {
    Drawing_dialog d;
    DGModelessInit(0, &Archi_dialog::dg_callback, static_cast<DGUserData>(reinterpret_cast<std::intptr_t>(&d)), 1);
    const short header = d.append_item(DG_ITM_USERITEM, 0, 0, 5, 40, 200, 28);
    // The handler runs inside this call, so its record can be checked directly afterwards, without
    // running an event loop.
    d.redraw_item(header);
    EXPECT_EQ(d.updated, header);
    EXPECT_EQ(d.record.left, 5);
    EXPECT_EQ(d.record.right - d.record.left, 200);
    EXPECT_EQ(d.record.bottom - d.record.top, 28);
    d.close_modeless();
    DG::ClearShown();
}

}  // namespace

namespace {

// Notes which resource module was active when its init ran, and closes itself.
class Module_dialog : public Archi_dialog {
public:
    Module_dialog() : Archi_dialog(0, false) {}
    std::string name() const override { return "Module Dialog"; }
    // Records the active module at the moment the dialog is being opened, then ends the run at
    // once so that no user input is needed.
    void init(std::int64_t) override {
        active = RSGetActiveModule();
        abort_modal();
    }
    GSResModule active = InvalidResModule;
};

TEST(Dialog_modules, AModalRunOpensWithTheAddonsOwnModuleActiveAndRestoresTheOther) {
    static const char lists[] = "STR# 32000\n\"Other\"\n";
    const stavework::EmbeddedFile files[] = {{"other.grc", reinterpret_cast<const unsigned char*>(lists), sizeof lists - 1}};
    const GSResModule other = RSRegisterModule("another module", files, 1);
    ASSERT_NE(other, InvalidResModule);
    // Another module is made active on purpose, so that the dialog has something to switch away
    // from and to put back.
    const GSResModule previous = RSSetActiveModule(other);
    const GSResModule before = RSGetActiveModule();
    // If the add-on's module were active already, the checks below would hold without any
    // switching.
    ASSERT_NE(before, Archi_frame::addon_resource_module());
    Module_dialog d;
    EXPECT_EQ(d.run_modal(), 0);  // aborted in its init
    EXPECT_EQ(d.active, Archi_frame::addon_resource_module());
    // The switch must be undone even though the run was aborted from within init.
    EXPECT_EQ(RSGetActiveModule(), before);
    EXPECT_EQ(d.dialog_id(), 0);
    EXPECT_FALSE(d.is_open());
    // The module active before the test comes back first, so the one being removed is no longer
    // active.
    RSSetActiveModule(previous);
    RSUnregisterModule(other);
    DG::ClearShown();
}

}  // namespace
