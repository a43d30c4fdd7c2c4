// The element store: slots in creation order, a GUID map and per-type index tables.
// Removed elements leave empty slots that are squeezed out once they outnumber the live
// ones, so that deleting and re-creating many elements stays linear.
#include "host/model/element_store.h"

#include <algorithm>


namespace host {

namespace {
constexpr std::size_t kCompactAbove = 64;  // empty slots tolerated before squeezing
}

ElementStore::ElementStore(std::initializer_list<Element> elements) {
    for (const Element& e : elements) add(e);
}

namespace {
std::size_t kept_size(const std::vector<std::uint8_t>& bytes) {
    std::size_t n = bytes.size();
    while (n > 0 && bytes[n - 1] == 0) --n;
    return n;
}
}  // namespace

bool Element::operator==(const Element& o) const {
    const std::size_t n = kept_size(record);
    return guid == o.guid && type == o.type && layer == o.layer && story == o.story && index == o.index &&
           owner == o.owner && memo == o.memo && user_data == o.user_data && locked == o.locked &&
           n == kept_size(o.record) && std::equal(record.begin(), record.begin() + std::ptrdiff_t(n), o.record.begin());
}

Element* ElementStore::add(Element element, std::int32_t index) {
    if (element.guid.IsNull() || element.type <= 0 || by_guid_.count(element.guid)) return nullptr;
    std::vector<std::size_t>& indices = by_index_[element.type];
    if (index != 0 && index <= std::int32_t(indices.size())) return nullptr;
    if (index != 0) indices.resize(std::size_t(index) - 1, 0);
    element.index = std::int32_t(indices.size() + 1);
    const std::size_t slot = slots_.size();
    indices.push_back(slot + 1);
    by_guid_.emplace(element.guid, slot);
    if (!element.owner.IsNull()) owned_[element.owner].push_back(element.guid);
    slots_.push_back(std::move(element));
    ++live_;
    return &slots_.back();
}

bool ElementStore::extend_count(std::int32_t type, std::int32_t count) {
    if (type <= 0 || count < this->count(type)) return false;
    by_index_[type].resize(std::size_t(count), 0);
    return true;
}

bool ElementStore::remove(const GS::Guid& guid) {
    auto it = by_guid_.find(guid);
    if (it == by_guid_.end()) return false;
    Element& e = slots_[it->second];
    by_index_[e.type][std::size_t(e.index) - 1] = 0;
    unlink(e);
    by_guid_.erase(it);
    e = Element{};
    --live_;
    if (slots_.size() - live_ > kCompactAbove && slots_.size() - live_ > live_) compact();
    return true;
}

void ElementStore::unlink(const Element& e) {
    if (e.owner.IsNull()) return;
    auto it = owned_.find(e.owner);
    if (it == owned_.end()) return;
    std::erase(it->second, e.guid);
    if (it->second.empty()) owned_.erase(it);
}

bool ElementStore::set_owner(const GS::Guid& guid, const GS::Guid& owner) {
    Element* e = find(guid);
    if (!e) return false;
    if (e->owner == owner) return true;
    unlink(*e);
    e->owner = owner;
    if (!owner.IsNull()) owned_[owner].push_back(guid);
    return true;
}

std::vector<GS::Guid> ElementStore::owned(const GS::Guid& owner) const {
    auto it = owned_.find(owner);
    return it == owned_.end() ? std::vector<GS::Guid>() : it->second;
}

void ElementStore::compact() {
    std::vector<Element> kept;
    kept.reserve(live_);
    for (Element& e : slots_)
        if (e.type != 0) kept.push_back(std::move(e));
    slots_ = std::move(kept);
    by_guid_.clear();
    for (auto& [type, indices] : by_index_) std::fill(indices.begin(), indices.end(), 0);
    for (std::size_t slot = 0; slot < slots_.size(); ++slot) {
        by_guid_.emplace(slots_[slot].guid, slot);
        by_index_[slots_[slot].type][std::size_t(slots_[slot].index) - 1] = slot + 1;
    }
}

void ElementStore::clear() { *this = ElementStore(); }

const Element* ElementStore::find(const GS::Guid& guid) const {
    auto it = by_guid_.find(guid);
    return it == by_guid_.end() ? nullptr : &slots_[it->second];
}

Element* ElementStore::find(const GS::Guid& guid) {
    return const_cast<Element*>(static_cast<const ElementStore*>(this)->find(guid));
}

const Element* ElementStore::at(std::int32_t type, std::int32_t index) const {
    auto it = by_index_.find(type);
    if (it == by_index_.end() || index < 1 || std::size_t(index) > it->second.size()) return nullptr;
    std::size_t slot = it->second[std::size_t(index) - 1];
    return slot == 0 ? nullptr : &slots_[slot - 1];
}

std::int32_t ElementStore::count(std::int32_t type) const {
    auto it = by_index_.find(type);
    return it == by_index_.end() ? 0 : std::int32_t(it->second.size());
}

std::vector<GS::Guid> ElementStore::list(std::int32_t type) const {
    std::vector<GS::Guid> out;
    for (const auto& [t, indices] : by_index_) {
        if (type != 0 && t != type) continue;
        for (std::size_t slot : indices)
            if (slot != 0) out.push_back(slots_[slot - 1].guid);
    }
    return out;
}

bool ElementStore::operator==(const ElementStore& o) const {
    if (live_ != o.live_ || by_index_.size() != o.by_index_.size()) return false;
    for (const auto& [type, indices] : by_index_) {
        auto it = o.by_index_.find(type);
        if (it == o.by_index_.end() || it->second.size() != indices.size()) return false;
    }
    // Each element carries its index, so equal elements in equal order with equal
    // counts per type give equal index tables.
    auto a = begin(), b = o.begin();
    for (; a != end(); ++a, ++b)
        if (!(*a == *b)) return false;
    return true;
}

}  // namespace host
