// Element sets: a view of one host set, read on first use and written back whole. A new
// host set is made before the old one is deleted, so a refused write leaves the old set.
#include "elements/element_set.h"

#include <algorithm>
#include <cstring>

#include "core/host_call.h"
#include "core/application.h"
#include "core/project.h"
#include "elements/element.h"
#include "elements/plan.h"
#include "elements/select.h"
#include "platform/gsroot/GSMemory.hpp"

namespace Archi_frame {

// Keeps a list of element GUIDs and a user data object in step with one host set by three flags:
// loaded_, changed_ and exists_. A view built from a GUID starts unloaded, and the list edits go
// through ensure_loaded(), which calls read() until it has succeeded once. A set built from
// elements starts loaded and changed, with nothing in the host until create(). List edits touch
// memory only, so create() must follow for the host to see them. They raise changed_ only on a
// loaded view, which lets create() write without reading first.
Archi_element_set::Archi_element_set(const API_Guid& set) : set_(set), exists_(true) {}

Archi_element_set::Archi_element_set(const Archi_select& selection, Archi_user_data* user_data)
    : user_data_(user_data), changed_(true), loaded_(true) {
    // Picks without an element are left out. Repeated elements are not filtered here, unlike in
    // add_element().
    for (std::int32_t i = 0; i < selection.count(); ++i)
        if (const Archi_element* e = selection.pick_at(i)->element()) elements_.push_back(e->guid());
}

Archi_element_set::Archi_element_set(const std::vector<const Archi_element*>& elements, Archi_user_data* user_data)
    : user_data_(user_data), changed_(true), loaded_(true) {
    for (const Archi_element* e : elements)
        if (e) elements_.push_back(e->guid());
}

Archi_element_set::~Archi_element_set() { drop_user_data(); }

// The set's user data owns the block it names.
void Archi_element_set::drop_user_data() {
    // The block has to be freed before reset() destroys the object that names it.
    if (user_data_) user_data_->free_data();
    user_data_.reset();
}

bool Archi_element_set::create() {
    if (exists_ && !changed_) return true;
    const API_Guid old = set_;
    // After remove() exists_ is false, so a later create() makes a fresh set and deletes nothing.
    const bool replacing = exists_ && !old.IsNull();
    API_Guid made;
    const void* ud = user_data_ ? user_data_->host_record().data() : nullptr;
    // A refusal returns with set_ and changed_ as they were, so create() can simply be called
    // again.
    if (host::call<api::fn::ElementSetCreate>(api::ElementSetCreate, elements_.data(), std::int32_t(elements_.size()),
                                              ud, &made) != api::err::NoError)
        return false;
    // The result of the deletion is ignored: the new set is already made, and the view moves on to
    // it either way.
    if (replacing) host::call<api::fn::ElementSetDelete>(api::ElementSetDelete, &old);
    set_ = made;
    exists_ = true;
    changed_ = false;
    return true;
}

bool Archi_element_set::remove() {
    if (set_.IsNull() || !exists_) return true;
    exists_ = false;
    return host::call<api::fn::ElementSetDelete>(api::ElementSetDelete, &set_) == api::err::NoError;
}

bool Archi_element_set::read() {
    if (set_.IsNull()) return false;
    GSHandle guids = nullptr;
    Archi_user_data host_data;
    if (host::call<api::fn::ElementSetGet>(api::ElementSetGet, &set_, &guids, host_data.host_record().data()) !=
        api::err::NoError) {
        // A refused call may still have filled the handle or the user data, so both are released
        // here too.
        if (guids) BMKillHandle(&guids);
        host_data.free_data();
        return false;
    }
    // The count comes from the handle's size; a missing handle gives an empty set, not a failure.
    const std::size_t n = guids ? std::size_t(BMGetHandleSize(guids)) / sizeof(API_Guid) : 0;
    elements_.assign(n, API_Guid());
    // With n at 0 the handle may be null, and *guids must not be evaluated.
    if (n) std::memcpy(elements_.data(), *guids, n * sizeof(API_Guid));
    if (guids) BMKillHandle(&guids);
    drop_user_data();
    user_data_ = std::make_unique<Archi_user_data>();
    // host_data is freed only after copy_from() has taken what it needs from it.
    user_data_->copy_from(host_data);
    host_data.free_data();
    loaded_ = true;
    changed_ = false;
    return true;
}

bool Archi_element_set::ensure_loaded() { return loaded_ || read(); }

bool Archi_element_set::add_element(const Archi_element* element) {
    if (!element || !ensure_loaded()) return false;
    const API_Guid g = element->guid();
    if (std::find(elements_.begin(), elements_.end(), g) != elements_.end()) return false;
    elements_.push_back(g);
    changed_ = true;
    return true;
}

bool Archi_element_set::remove_element(const Archi_element* element) {
    if (!element || !ensure_loaded()) return false;
    auto it = std::find(elements_.begin(), elements_.end(), element->guid());
    if (it == elements_.end()) return false;
    elements_.erase(it);
    changed_ = true;
    return true;
}

bool Archi_element_set::set_elements(const std::vector<const Archi_element*>& elements) {
    // Loading comes first although the list is replaced: a later read() would overwrite the new
    // list, and create() would write the set without its user data.
    if (!ensure_loaded()) return false;
    elements_.clear();
    for (const Archi_element* e : elements)
        if (e) elements_.push_back(e->guid());
    changed_ = true;
    return true;
}

Archi_user_data* Archi_element_set::user_data() { return ensure_loaded() ? user_data_.get() : nullptr; }

void Archi_element_set::set_user_data(Archi_user_data* user_data) {
    // Handing back the object already held must do nothing, since drop_user_data() would destroy
    // it before it is stored again.
    if (user_data_.get() == user_data) return;
    drop_user_data();
    user_data_.reset(user_data);
}

// Each element is asked for under its own type: the host reads it by GUID whatever type
// the plan's cursor stands on.
bool Archi_element_set::add_to_selection(Archi_select& selection) {
    if (!ensure_loaded()) return false;
    Archi_plan& plan = application().project(0).plan();
    bool added = false;
    for (const API_Guid& g : elements_) {
        host_record record;
        // Only the GUID goes in; the host's answer supplies the type that the plan is then asked
        // for.
        record.set(api::rec::header::Guid, g);
        if (host::call<api::fn::ElementGet>(api::ElementGet, record.data(), std::uint32_t(0)) != api::err::NoError)
            continue;
        Archi_element* e = plan.element_by_guid(g, record.get<std::uint32_t>(api::rec::header::Type));
        if (!e) continue;
        selection.add_element(e, false);
        added = true;
    }
    // True as soon as one element was added; those the host refuses or the plan cannot wrap are
    // skipped.
    return added;
}

}  // namespace Archi_frame
