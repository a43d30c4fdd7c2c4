// The element store: slots in creation order, a flat GUID index and per-type index tables.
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
           owner == o.owner && memo == o.memo && parameters == o.parameters && user_data == o.user_data && locked == o.locked &&
           n == kept_size(o.record) && std::equal(record.begin(), record.begin() + std::ptrdiff_t(n), o.record.begin());
}

Element* ElementStore::add(Element element, std::int32_t index) {
    if (element.guid.IsNull() || element.type <= 0 || slot_of(element.guid) != GuidIndex::npos) return nullptr;
    std::vector<std::size_t>& indices = by_index_[element.type];
    if (index != 0 && index <= std::int32_t(indices.size())) return nullptr;
    if (index != 0) indices.resize(std::size_t(index) - 1, 0);
    element.index = std::int32_t(indices.size() + 1);
    const std::size_t slot = slots_.size();
    indices.push_back(slot + 1);
    by_guid_.insert(element.guid, std::uint32_t(slot));
    if (!element.owner.IsNull()) link(element.owner, element.guid);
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
    const std::uint32_t slot = slot_of(guid);
    if (slot == GuidIndex::npos) return false;
    Element& e = slots_[slot];
    by_index_[e.type][std::size_t(e.index) - 1] = 0;
    unlink(e);
    by_guid_.erase(guid, [&](std::uint32_t s) { return s == slot; });
    e = Element{};
    --live_;
    if (slots_.size() - live_ > kCompactAbove && slots_.size() - live_ > live_) compact();
    return true;
}

std::uint32_t ElementStore::slot_of(const GS::Guid& guid) const {
    return by_guid_.find(guid, [&](std::uint32_t slot) { return slots_[slot].guid == guid; });
}

std::uint32_t ElementStore::owner_of(const GS::Guid& owner) const {
    return owner_index_.find(owner, [&](std::uint32_t at) { return owned_[at].owner == owner; });
}

void ElementStore::link(const GS::Guid& owner, const GS::Guid& guid) {
    std::uint32_t at = owner_of(owner);
    if (at == GuidIndex::npos) {
        at = std::uint32_t(owned_.size());
        owned_.push_back(Owned{owner, {}});
        owner_index_.insert(owner, at);
    }
    owned_[at].elements.push_back(guid);
}

// An owner left with no elements goes; the last owner takes its place in the list.
void ElementStore::unlink(const Element& e) {
    if (e.owner.IsNull()) return;
    const std::uint32_t at = owner_of(e.owner);
    if (at == GuidIndex::npos) return;
    std::erase(owned_[at].elements, e.guid);
    if (!owned_[at].elements.empty()) return;
    owner_index_.erase(e.owner, [&](std::uint32_t p) { return p == at; });
    const std::uint32_t last = std::uint32_t(owned_.size() - 1);
    if (at != last) {
        owner_index_.reassign(owned_[last].owner, [&](std::uint32_t p) { return p == last; }, at);
        owned_[at] = std::move(owned_[last]);
    }
    owned_.pop_back();
}

bool ElementStore::set_owner(const GS::Guid& guid, const GS::Guid& owner) {
    Element* e = find(guid);
    if (!e) return false;
    if (e->owner == owner) return true;
    unlink(*e);
    e->owner = owner;
    if (!owner.IsNull()) link(owner, guid);
    return true;
}

std::vector<GS::Guid> ElementStore::owned(const GS::Guid& owner) const { return owned_by(owner); }

const std::vector<GS::Guid>& ElementStore::owned_by(const GS::Guid& owner) const {
    static const std::vector<GS::Guid> none;
    const std::uint32_t at = owner_of(owner);
    return at == GuidIndex::npos ? none : owned_[at].elements;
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
        by_guid_.insert(slots_[slot].guid, std::uint32_t(slot));
        by_index_[slots_[slot].type][std::size_t(slots_[slot].index) - 1] = slot + 1;
    }
}

void ElementStore::clear() { *this = ElementStore(); }

const Element* ElementStore::find(const GS::Guid& guid) const {
    const std::uint32_t slot = slot_of(guid);
    return slot == GuidIndex::npos ? nullptr : &slots_[slot];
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

Element* ElementStore::at(std::int32_t type, std::int32_t index) {
    return const_cast<Element*>(static_cast<const ElementStore*>(this)->at(type, index));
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
