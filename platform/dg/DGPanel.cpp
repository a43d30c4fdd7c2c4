// The dialog library's panels, items and observers: messages of a panel's dialog id become
// notifications of the objects attached to it.
#include "platform/dg/DGPanel.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace DG {

namespace {

template <typename T>
void remove_from(std::vector<T*>& list, T* x) {
    // Later entries close up in their old order; a pointer not in the list changes nothing.
    list.erase(std::remove(list.begin(), list.end(), x), list.end());
}

template <typename T>
void add_once(std::vector<T*>& list, T* x) {
    // Attaching twice leaves one entry, so an event arrives once and a single Detach ends it.
    if (std::find(list.begin(), list.end(), x) == list.end()) list.push_back(x);
}

}  // namespace

Panel::~Panel() {
    // The id is still 0 when a TabPage constructor throws before Bind; there is then no handler to
    // remove.
    if (id_ != 0) SetPanelMessageHandler(id_, nullptr);
}

void Panel::Bind(short id) {
    id_ = id;
    // The handler holds this panel's address, so it must be removed before the panel goes.
    SetPanelMessageHandler(id, [this](short message, short item, DGMessageData) { return Handle(message, item); });
}

void Panel::Attach(PanelObserver& observer) { add_once(observers_, &observer); }
void Panel::Detach(PanelObserver& observer) { remove_from(observers_, &observer); }

short Panel::Handle(short message, short item) {
    if (message == DG_MSG_INIT) {
        PanelOpenEvent event{this};
        const std::vector<PanelObserver*> observers = observers_;  // an observer may detach
        for (PanelObserver* o : observers) o->PanelOpened(event);
        return 0;
    }
    if (message == DG_MSG_CLICK) {
        for (Item* it : items_) {
            // If two items share a number, the one made first gets the click.
            if (it->GetId() != item) continue;
            it->Clicked();
            break;
        }
    }
    return 0;
}

TabPage::TabPage(const TabControl& parent, GSResModule module, short resId) {
    const GSResModule previous = RSSetActiveModule(module);
    const short id = DGCreateTabPage(parent.GetPanelId(), parent.GetId(), resId);
    // Restored before the id is tested, so the throw below cannot leave the add-on's module
    // active.
    RSSetActiveModule(previous);
    if (id == 0)
        throw std::runtime_error("the tab page GDLG " + std::to_string(resId) + " cannot be made on item " +
                                 std::to_string(parent.GetId()) + " of dialog " + std::to_string(parent.GetPanelId()));
    Bind(id);
}

TabPage::~TabPage() {
    const short id = GetId();
    // Unhooked before the page is destroyed, so no message from that reaches this object; ~Panel
    // repeats the call, as the id stays set.
    SetPanelMessageHandler(id, nullptr);
    DGDestroyTabPage(id);
}

Item::Item(Panel& panel, short item) : panel_(&panel), item_(item) { panel.items_.push_back(this); }

// Reads the panel, which must therefore outlive its items.
Item::~Item() { remove_from(panel_->items_, this); }

void Item::Attach(ItemObserver& observer) { add_once(observers_, &observer); }
void Item::Detach(ItemObserver& observer) { remove_from(observers_, &observer); }

void Button::Clicked() {
    ButtonClickEvent event{this};
    const std::vector<ItemObserver*> observers = Observers();
    // The list mixes observer kinds, and from a virtual base only dynamic_cast can reach the
    // derived class; other kinds are skipped.
    for (ItemObserver* o : observers)
        if (auto* b = dynamic_cast<ButtonItemObserver*>(o)) b->ButtonClicked(event);
}

void CheckBox::Clicked() {
    CheckItemChangeEvent event{this};
    const std::vector<ItemObserver*> observers = Observers();
    for (ItemObserver* o : observers)
        if (auto* c = dynamic_cast<CheckItemObserver*>(o)) c->CheckItemChanged(event);
}

PanelObserver::~PanelObserver() = default;
ItemObserver::~ItemObserver() = default;

void CompoundItemObserver::AttachToAllItems(const Panel& panel) {
    // Items made after this call are not covered; calling again adds just those.
    for (Item* it : panel.GetItems()) it->Attach(*this);
}

void CompoundItemObserver::DetachFromAllItems(const Panel& panel) {
    for (Item* it : panel.GetItems()) it->Detach(*this);
}

}  // namespace DG
