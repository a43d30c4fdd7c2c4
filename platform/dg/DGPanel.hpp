// The dialog library's object layer over the item calls of DG.hpp: panels (tab pages), the
// items on them (check boxes, buttons, static texts) and observers that hear of them. A
// panel takes every message of its dialog id (DG::SetPanelMessageHandler) and turns them
// into notifications: message 1 (init) is "panel opened" for its panel observers, message 4
// (click) on a button "button clicked" and on a check box "check item changed" for the
// item's observers. An observer attached to nothing hears nothing; objects detach on
// destruction.
#pragma once
#include <vector>

#include "platform/dg/DG.hpp"
#include "platform/gsroot/Resources.hpp"

namespace DG {

class Panel;
class Item;
class PanelObserver;
class ItemObserver;

// A tab control item of an open dialog, as a host hands it to an add-on's page.
class GSROOT_EXPORT TabControl {
public:
    TabControl(short dialId, short item) : dialId_(dialId), item_(item) {}
    short GetPanelId() const { return dialId_; }
    short GetId() const { return item_; }

private:
    short dialId_;
    short item_;
};

struct PanelOpenEvent {
    Panel* source = nullptr;
};

class GSROOT_EXPORT Panel {
public:
    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;
    virtual ~Panel();

    short GetId() const { return id_; }
    void Attach(PanelObserver& observer);
    void Detach(PanelObserver& observer);
    // The item objects made on this panel, in the order they were made.
    const std::vector<Item*>& GetItems() const { return items_; }

protected:
    Panel() = default;
    // Takes the messages of the dialog or page `id`.
    void Bind(short id);

private:
    friend class Item;
    short Handle(short message, short item);
    short id_ = 0;
    std::vector<PanelObserver*> observers_;
    std::vector<Item*> items_;
};

// A page made from a dialog resource of `module`, added to a host's tab control.
class GSROOT_EXPORT TabPage : public Panel {
public:
    TabPage(const TabControl& parent, GSResModule module, short resId);
    ~TabPage() override;
};

struct ButtonClickEvent {
    Item* source = nullptr;
};
struct CheckItemChangeEvent {
    Item* source = nullptr;
};

class GSROOT_EXPORT Item {
public:
    Item(const Item&) = delete;
    Item& operator=(const Item&) = delete;
    virtual ~Item();

    short GetId() const { return item_; }
    Panel* GetPanel() const { return panel_; }
    void Enable() { DGEnableItem(panel_->GetId(), item_); }
    void Disable() { DGDisableItem(panel_->GetId(), item_); }
    void SetStatus(bool enabled) { enabled ? Enable() : Disable(); }
    bool IsEnabled() const { return DGIsItemEnabled(panel_->GetId(), item_) != 0; }
    void Attach(ItemObserver& observer);
    void Detach(ItemObserver& observer);

protected:
    Item(Panel& panel, short item);
    // The message of a click on this item, told to its observers.
    virtual void Clicked() = 0;
    const std::vector<ItemObserver*>& Observers() const { return observers_; }

private:
    friend class Panel;
    Panel* panel_;
    short item_;
    std::vector<ItemObserver*> observers_;
};

class GSROOT_EXPORT Button : public Item {
public:
    Button(Panel& panel, short item) : Item(panel, item) {}

protected:
    void Clicked() override;
};

class GSROOT_EXPORT CheckBox : public Item {
public:
    CheckBox(Panel& panel, short item) : Item(panel, item) {}
    void Check() { DGSetItemValLong(GetPanel()->GetId(), GetId(), 1); }
    void Uncheck() { DGSetItemValLong(GetPanel()->GetId(), GetId(), 0); }
    void SetState(bool checked) { checked ? Check() : Uncheck(); }
    bool IsChecked() const { return DGGetItemValLong(GetPanel()->GetId(), GetId()) != 0; }

protected:
    void Clicked() override;
};

class GSROOT_EXPORT LeftText : public Item {
public:
    LeftText(Panel& panel, short item) : Item(panel, item) {}
    void SetText(const GS::UniString& text) { DGSetItemText(GetPanel()->GetId(), GetId(), text); }
    GS::UniString GetText() const { return DGGetItemText(GetPanel()->GetId(), GetId()); }

protected:
    void Clicked() override {}
};

class GSROOT_EXPORT PanelObserver {
public:
    virtual ~PanelObserver();
    virtual void PanelOpened(const PanelOpenEvent&) {}
};

class GSROOT_EXPORT ItemObserver {
public:
    virtual ~ItemObserver();
};

class GSROOT_EXPORT ButtonItemObserver : public virtual ItemObserver {
public:
    virtual void ButtonClicked(const ButtonClickEvent&) {}
};

class GSROOT_EXPORT CheckItemObserver : public virtual ItemObserver {
public:
    virtual void CheckItemChanged(const CheckItemChangeEvent&) {}
};

// An observer of every item of a panel at once.
class GSROOT_EXPORT CompoundItemObserver : public virtual ItemObserver {
public:
    void AttachToAllItems(const Panel& panel);
    void DetachFromAllItems(const Panel& panel);
};

}  // namespace DG
