// The attribute-panel interface: the data object's observers and the panel base.
#include "platform/vbelem/VBAttrDialogs.hpp"

#include <algorithm>

namespace VBAD {

IAPIAttrUIDataObserver::~IAPIAttrUIDataObserver() = default;

APIAttrUIDataObject::~APIAttrUIDataObject() = default;

void APIAttrUIDataObject::Attach(IAPIAttrUIDataObserver& observer) {
    if (std::find(observers_.begin(), observers_.end(), &observer) == observers_.end()) observers_.push_back(&observer);
}

void APIAttrUIDataObject::Detach(IAPIAttrUIDataObserver& observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), &observer), observers_.end());
}

void APIAttrUIDataObject::NotifyAttributeChanged() {
    const std::vector<IAPIAttrUIDataObserver*> observers = observers_;  // an observer may detach
    for (IAPIAttrUIDataObserver* o : observers) o->APIAttributeChanged();
}

APIAttrUIPanel::~APIAttrUIPanel() = default;

}  // namespace VBAD
