// The dialog library's object layer: a tab page made at run time on a host dialog's tab
// control from another resource module, its messages taken from the dialog's callback and
// told to the observers attached to the page and its items, and the page gone again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dg/DG.hpp"
#include "platform/dg/DGPanel.hpp"
#include "platform/gsroot/Resources.hpp"

namespace {

// The order of the item lines fixes the numbers Page uses: the check box is 1, the button 2 and
// the empty text 3.
const char kPage[] =
    "title \"Extra\"\nsize 300 80\n"
    "item 2 0 5 5 100 20 \"Framed\"\n"
    "item 1 1 5 30 100 20 \"Go\"\n"
    "item 13 0 120 5 150 20 \"\"\n";

// Each entry is "message/item", in order of arrival. Global because the callback is a plain
// function.
std::vector<std::string> g_host_messages;

// Answers everything with 0, so no click can close the host dialog while a test is using it.
short host_callback(short message, short, short item, DGUserData, DGMessageData) {
    g_host_messages.push_back(std::to_string(message) + "/" + std::to_string(item));
    return 0;
}

// Ties one object to each item of the resource by number. The numbers must follow the order of the
// lines in kPage.
class Page : public DG::TabPage {
public:
    // The TabPage base is built before the members, so the page is already there when the items
    // attach to it.
    Page(const DG::TabControl& parent, GSResModule module)
        : DG::TabPage(parent, module, 31001), framed(*this, 1), go(*this, 2), text(*this, 3) {}
    DG::CheckBox framed;
    DG::Button go;
    DG::LeftText text;
};

// Hears everything, and writes down what.
class Listener : public DG::PanelObserver, public DG::ButtonItemObserver, public DG::CheckItemObserver,
                 public DG::CompoundItemObserver {
public:
    // An event without its source is written down differently, which makes the comparison in the
    // test fail.
    void PanelOpened(const DG::PanelOpenEvent& e) override { heard.push_back(e.source ? "opened" : "opened?"); }
    void ButtonClicked(const DG::ButtonClickEvent& e) override {
        heard.push_back("button " + std::to_string(e.source->GetId()));
    }
    void CheckItemChanged(const DG::CheckItemChangeEvent& e) override {
        heard.push_back("check " + std::to_string(e.source->GetId()));
    }
    std::vector<std::string> heard;
};

// Opens an empty host dialog with a tab control and a button. The page's resource sits in a module
// that is registered but not made active, so a page can be made only by naming that module.
class Panels : public ::testing::Test {
protected:
    void SetUp() override {
        const stavework::EmbeddedFile files[] = {
            {"GDLG/31001.txt", reinterpret_cast<const unsigned char*>(kPage), sizeof kPage - 1},
        };
        std::string error;
        module_ = RSRegisterModule("DG panel test", files, 1, &error);
        ASSERT_NE(module_, InvalidResModule) << error;
        g_host_messages.clear();
        dialog_ = DGModelessInit(0, &host_callback, 0, 1);
        ASSERT_NE(dialog_, 0);
        tab_ = DGAppendDialogItem(dialog_, DG_ITM_TABCONTROL, 0, 0, 0, 0, 400, 100);
        ok_ = DGAppendDialogItem(dialog_, DG_ITM_BUTTON, 1, 0, 0, 110, 80, 20);
        // Appended items start hidden, and a hidden item takes no clicks.
        DGShowItem(dialog_, tab_);
        DGShowItem(dialog_, ok_);
        g_host_messages.clear();  // the dialog's own init
    }
    void TearDown() override {
        // The dialogs go before the module that the page's resource comes from.
        DG::ResetDialogs();
        RSUnregisterModule(module_);
    }
    // Returns false when the library refuses the action, such as a click on a disabled button.
    bool deliver(short dialog, DG::DialogAction::Kind kind, short item, double value = 0) {
        DG::DialogAction a;
        a.kind = kind;
        a.item = item;
        a.value = value;
        return DG::Deliver(dialog, a);
    }
    GSResModule module_ = InvalidResModule;
    short dialog_ = 0, tab_ = 0, ok_ = 0;
};

TEST_F(Panels, APageMadeFromAnotherModuleJoinsTheTabControl) {
    const GSResModule active = RSGetActiveModule();
    Page page(DG::TabControl(dialog_, tab_), module_);
    EXPECT_EQ(RSGetActiveModule(), active);  // the page's module was active only while it was made
    EXPECT_EQ(DGTabControlGetTabPageId(dialog_, tab_, 1), page.GetId());
    // ViewDialog returns an optional, so the view is checked before it is read.
    std::optional<DG::DialogView> view = DG::ViewDialog(page.GetId());
    ASSERT_TRUE(view);
    EXPECT_EQ(view->title, u"Extra");
    ASSERT_EQ(view->items.size(), 3u);
    // The tab control lists the page's title as its row. Item numbers start at 1 and the view's
    // items at 0, hence the subtraction.
    EXPECT_EQ(DG::ViewDialog(dialog_)->items[std::size_t(tab_ - 1)].rows, std::vector<std::u16string>{u"Extra"});
    EXPECT_EQ(page.GetItems().size(), 3u);
}

TEST_F(Panels, ItemMessagesReachTheObserversAndNotTheDialogsCallback) {
    Page page(DG::TabControl(dialog_, tab_), module_);
    Listener listener;
    // The listener is several kinds of observer at once, and the cast picks the one that hears
    // about the page itself. Its items are a separate registration, which is why there are two
    // calls to attach and two to detach.
    page.Attach(static_cast<DG::PanelObserver&>(listener));
    listener.AttachToAllItems(page);
    // Sent by hand to trigger the "opened" entry expected below.
    DG::SendMessage(page.GetId(), DG_MSG_INIT, 0, 0);
    ASSERT_TRUE(deliver(page.GetId(), DG::DialogAction::Kind::Check, 1, 1));
    EXPECT_TRUE(page.framed.IsChecked());
    ASSERT_TRUE(deliver(page.GetId(), DG::DialogAction::Kind::Click, 2));
    ASSERT_TRUE(deliver(page.GetId(), DG::DialogAction::Kind::Click, 3));  // a text: nobody hears
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"opened", "check 1", "button 2"}));
    // Not even the click on the text, which no observer took, went on to the host's callback.
    EXPECT_TRUE(g_host_messages.empty());
    // The host dialog's own items still go to its callback.
    ASSERT_TRUE(deliver(dialog_, DG::DialogAction::Kind::Click, ok_));
    // The 4 is the message number with which a click reaches the callback.
    EXPECT_EQ(g_host_messages, std::vector<std::string>{"4/" + std::to_string(ok_)});
    // Detached, the listener hears nothing more.
    listener.DetachFromAllItems(page);
    page.Detach(static_cast<DG::PanelObserver&>(listener));
    ASSERT_TRUE(deliver(page.GetId(), DG::DialogAction::Kind::Click, 2));
    DG::SendMessage(page.GetId(), DG_MSG_INIT, 0, 0);
    // Still the three entries from before; neither the click nor the second init added one.
    EXPECT_EQ(listener.heard.size(), 3u);
}

TEST_F(Panels, ItemsSetTheirStateAndTextThroughTheLibrary) {
    Page page(DG::TabControl(dialog_, tab_), module_);
    page.go.Disable();
    EXPECT_FALSE(page.go.IsEnabled());
    EXPECT_FALSE(deliver(page.GetId(), DG::DialogAction::Kind::Click, 2));  // a disabled button cannot be clicked
    page.go.SetStatus(true);
    EXPECT_TRUE(page.go.IsEnabled());
    page.framed.SetState(true);
    // State set through the object can be read back through the plain call as 1, so both layers
    // share one value.
    EXPECT_EQ(DGGetItemValLong(page.GetId(), 1), 1);
    page.text.SetText(GS::UniString(u"a\nb"));
    // The line break is kept as it is.
    EXPECT_EQ(DG::ViewDialog(page.GetId())->items[2].text, u"a\nb");
}

TEST_F(Panels, ADestroyedPageLeavesTheTabControl) {
    short id = 0;
    {
        Page page(DG::TabControl(dialog_, tab_), module_);
        // The id is saved because the page object is gone by the time it is checked.
        id = page.GetId();
    }
    EXPECT_EQ(DGIsDialogOpen(id), 0);
    // Both the page and its row leave the tab control, so position 1 is empty again.
    EXPECT_EQ(DGTabControlGetTabPageId(dialog_, tab_, 1), 0);
    EXPECT_TRUE(DG::ViewDialog(dialog_)->items[std::size_t(tab_ - 1)].rows.empty());
    // A resource that does not exist makes no page.
    EXPECT_EQ(DGCreateTabPage(dialog_, tab_, 31999), 0);
    EXPECT_EQ(DGCreateTabPage(dialog_, ok_, 31001), 0);  // not a tab control
}

}  // namespace
