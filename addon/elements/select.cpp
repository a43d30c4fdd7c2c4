// Selections: items in the order added, the host selection set from them in one call, and
// ownership of the wrappers. Items are removed by the element they hold: the same wrapper,
// or another wrapper of the same placed element; two unplaced wrappers of one type are
// never taken for each other.
#include "elements/select.h"

#include <algorithm>
#include <cstring>

#include "core/host_call.h"
#include "elements/element.h"
#include "elements/plan.h"
#include "platform/gsroot/GSMemory.hpp"

namespace Archi_frame {

namespace {

// Sets (or removes) the host selection of these elements' pick records in one call.
bool select_elements_in_host(const std::vector<const Archi_element*>& elements, bool select) {
    GSHandle h = BMAllocateHandle(Int64(elements.size() * api::rec::pick::Size), ALLOCATE_CLEAR, 0);
    if (!h) return false;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        host_pick pick;
        elements[i]->pick_record(pick);
        std::memcpy(*h + i * api::rec::pick::Size, pick.data(), api::rec::pick::Size);
    }
    const bool ok = host::call<api::fn::SelectionSet>(api::SelectionSet, h, std::int32_t(elements.size()), select) ==
                    api::err::NoError;
    BMKillHandle(&h);
    return ok;
}

// The same wrapper, or wrappers of one placed element (its type and database index).
// Unplaced wrappers (index 0) are only ever themselves.
bool same_element(const Archi_element* held, const Archi_element* given) {
    if (held == given) return true;
    return held && held->is_placed() && given->is_placed() && held->type_id() == given->type_id() &&
           held->index() == given->index();
}

}  // namespace

bool Archi_pick::select_in_host(bool select) {
    if (!element_) return false;
    return select_elements_in_host({element_}, select);
}

Archi_select::Archi_select(Archi_drawing* drawing, std::int32_t capacity) : drawing_(drawing) {
    items_.reserve(std::size_t(std::max(capacity, 0)));
}

Archi_select::~Archi_select() { clear(false); }

void Archi_select::delete_item(std::unique_ptr<Archi_pick>& item) {
    if (owns_ && !item->is_copy()) delete item->element();
    item.reset();
}

void Archi_select::clear(bool deselect_in_host) {
    if (deselect_in_host)
        host::call<api::fn::SelectionSet>(api::SelectionSet, GSHandle(nullptr), std::int32_t(0), false);
    for (auto& item : items_) delete_item(item);
    items_.clear();
}

bool Archi_select::add_element(Archi_element* element, bool select_in_host) {
    add_pick(new Archi_pick(element), select_in_host);
    return true;
}

// The item is added in every case; the answer is the host selection's when one was asked.
bool Archi_select::add_pick(Archi_pick* pick, bool select_in_host) {
    if (!pick) return false;
    if (items_.capacity() == 0) items_.reserve(items_.size() + 20);
    items_.emplace_back(pick);
    return select_in_host ? pick->select() : true;
}

bool Archi_select::remove_element(const Archi_element* element, bool deselect_in_host) {
    if (!element) return false;
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (same_element(items_[i]->element(), element)) return remove_at(std::int32_t(i), deselect_in_host);
    return false;
}

bool Archi_select::remove_at(std::int32_t position, bool deselect_in_host) {
    if (position < 0 || std::size_t(position) >= items_.size()) return false;
    const bool result = deselect_in_host ? items_[std::size_t(position)]->deselect() : true;
    items_.erase(items_.begin() + position);
    return result;
}

std::int32_t Archi_select::count() const { return std::int32_t(items_.size()); }

bool Archi_select::select_all() { return select_in_host(true); }

bool Archi_select::deselect_all() { return select_in_host(false); }

Archi_pick* Archi_select::pick_at(std::int32_t position) const {
    if (position < 0 || std::size_t(position) >= items_.size()) return nullptr;
    return items_[std::size_t(position)].get();
}

Archi_select& Archi_select::take_over(Archi_select& other) {
    other.disown();
    for (std::int32_t i = 0; i < other.count(); ++i) add_element(other.pick_at(i)->element(), false);
    return *this;
}

bool Archi_select::select_in_host(bool select) {
    std::vector<const Archi_element*> elements;
    for (const auto& item : items_)
        if (item->element()) elements.push_back(item->element());
    return select_elements_in_host(elements, select);
}

void Archi_select::delete_elements() {
    std::vector<host_header> headers;
    for (const auto& item : items_) {
        host_header h;
        if (const Archi_element* e = item->element()) {
            h.set(api::rec::header::Type, e->type_id());
            h.set(api::rec::header::Index, e->index());
        }
        headers.push_back(h);
    }
    delete_headers_in_host(headers);
    clear(false);
}

void Archi_select::mark_all(bool mark) {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) (*it)->set_mark(mark);
}

// Removed items go as remove_at removes them, their wrappers with them when the selection
// owns them, as clear deletes them.
void Archi_select::drop_marked(bool marked) {
    auto keep_end = std::stable_partition(items_.begin(), items_.end(),
                                          [marked](const auto& item) { return item->mark() != marked; });
    for (auto it = keep_end; it != items_.end(); ++it) delete_item(*it);
    items_.erase(keep_end, items_.end());
}

void Archi_select::remove_marked() { drop_marked(true); }

void Archi_select::keep_marked() { drop_marked(false); }

}  // namespace Archi_frame
