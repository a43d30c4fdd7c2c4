// The element store: slots in creation order, a flat GUID index and per-type index tables.
// Removed elements leave empty slots that are squeezed out once they outnumber the live
// ones, so that deleting and re-creating many elements stays linear. Each slot keeps its
// element's creation number, so that an element an undo step puts back takes its old place.
#include "host/model/element_store.h"

#include <algorithm>


namespace host {

namespace {
// Below this number holes are left alone however few elements live, so a small store does not
// rebuild its tables on nearly every removal.
constexpr std::size_t kCompactAbove = 64;  // empty slots tolerated before squeezing
}

// Goes through add(), so an element it refuses, such as a second one with the same GUID, is left
// out without notice, and any index the elements carry is replaced.
ElementStore::ElementStore(std::initializer_list<Element> elements) {
    for (const Element& e : elements) add(e);
}

// ---- the journal ----

void Store_states::add_missing(const Store_states& earlier) {
    // What this already keeps wins over `earlier`: the sets hold the keys seen so far, and a
    // failed insert means the thing is kept already.
    std::set<GS::Guid> have;
    for (const Kept& k : elements) have.insert(k.guid);
    for (const Kept& k : earlier.elements)
        if (have.insert(k.guid).second) elements.push_back(k);
    std::set<std::int32_t> types;
    for (const auto& c : counts) types.insert(c.first);
    for (const auto& c : earlier.counts)
        if (types.insert(c.first).second) counts.push_back(c);
    std::set<GS::Guid> owned;
    for (const auto& o : owners) owned.insert(o.first);
    for (const auto& o : earlier.owners)
        if (owned.insert(o.first).second) owners.push_back(o);
    // Tests whether a number was noted, not whether it is zero.
    if (!next_order) next_order = earlier.next_order;
}

// The key sets must go together with the states: a key left behind would make the next change to
// that thing go unnoted.
void Store_journal::clear() {
    before_ = Store_states();
    elements_.clear();
    owners_.clear();
    types_.clear();
}

void Store_journal::element(const GS::Guid& guid, const Element* now, std::uint64_t order) {
    // Only the first note of a GUID since the last clear counts; later ones return before the
    // element is copied. A null `now` is kept as "did not exist", which apply() answers by
    // removing the element.
    if (!elements_.insert(guid).second) return;
    before_.elements.push_back(Store_states::Kept{guid, now ? std::optional<Element>(*now) : std::nullopt, order});
}

void Store_journal::count(std::int32_t type, std::optional<std::int32_t> now) {
    if (types_.insert(type).second) before_.counts.emplace_back(type, now);
}

// An owner without a list is noted with an empty one, which set_owned() takes as the order to drop
// the owner.
void Store_journal::owner(const GS::Guid& owner, const std::vector<GS::Guid>* now) {
    if (owners_.insert(owner).second) before_.owners.emplace_back(owner, now ? *now : std::vector<GS::Guid>());
}

void Store_journal::next_order(std::uint64_t now) {
    if (!before_.next_order) before_.next_order = now;
}

// ---- copies and what the journal notes ----

ElementStore::ElementStore(const ElementStore& o)
    : slots_(o.slots_), order_(o.order_), next_order_(o.next_order_), live_(o.live_), by_guid_(o.by_guid_),
      by_index_(o.by_index_), owned_(o.owned_), owner_index_(o.owner_index_) {}

// journals_ is left out here as in the copy constructor, so the new store starts with neither
// journal nor watch.
ElementStore::ElementStore(ElementStore&& o) noexcept
    : slots_(std::move(o.slots_)), order_(std::move(o.order_)), next_order_(o.next_order_), live_(o.live_),
      by_guid_(std::move(o.by_guid_)), by_index_(std::move(o.by_index_)), owned_(std::move(o.owned_)),
      owner_index_(std::move(o.owner_index_)) {}

ElementStore& ElementStore::operator=(const ElementStore& o) {
    // The copy is complete before take() notes or replaces anything, so a copy that throws leaves
    // this store as it was.
    if (this != &o) take(ElementStore(o));
    return *this;
}

ElementStore& ElementStore::operator=(ElementStore&& o) noexcept {
    if (this != &o) take(std::move(o));
    return *this;
}

// Replaces the content but not journals_. The old content has to be noted before the first move
// and the new content after the last, since each note reads the members as they stand.
void ElementStore::take(ElementStore&& o) {
    note_all();
    slots_ = std::move(o.slots_);
    order_ = std::move(o.order_);
    next_order_ = o.next_order_;
    live_ = o.live_;
    by_guid_ = std::move(o.by_guid_);
    by_index_ = std::move(o.by_index_);
    owned_ = std::move(o.owned_);
    owner_index_ = std::move(o.owner_index_);
    note_all_absent();
}

void ElementStore::note_all() {
    for (Store_journal* journal : journals_) {
        if (!journal) continue;
        journal->next_order(next_order_);
        // Empty slots have type 0 and no element to note.
        for (std::size_t slot = 0; slot < slots_.size(); ++slot)
            if (slots_[slot].type != 0) journal->element(slots_[slot].guid, &slots_[slot], order_[slot]);
        for (const auto& [type, indices] : by_index_) journal->count(type, std::int32_t(indices.size()));
        for (const Owned& o : owned_) journal->owner(o.owner, &o.elements);
    }
}

// After the store took another's content: what was not there before was absent.
void ElementStore::note_all_absent() {
    // Whatever note_all() or an earlier change noted is ignored here. If a store of A and B takes
    // B and C, A and B are already kept with their states and only C is added as absent, so
    // applying the journal removes C and restores the other two.
    for (Store_journal* journal : journals_) {
        if (!journal) continue;
        for (const Element& e : slots_)
            if (e.type != 0) journal->element(e.guid, nullptr, 0);
        for (const auto& [type, indices] : by_index_) journal->count(type, std::nullopt);
        for (const Owned& o : owned_) journal->owner(o.owner, nullptr);
    }
}

// Has to run before the change it covers. Without a journal or watch it returns before the GUID
// lookup.
void ElementStore::note(const GS::Guid& guid) {
    if (!journals_[0] && !journals_[1]) return;
    const std::uint32_t slot = slot_of(guid);
    for (Store_journal* journal : journals_)
        if (journal)
            journal->element(guid, slot == GuidIndex::npos ? nullptr : &slots_[slot],
                             slot == GuidIndex::npos ? 0 : order_[slot]);
}

void ElementStore::note_count(std::int32_t type) {
    auto it = by_index_.find(type);
    for (Store_journal* journal : journals_) {
        if (!journal) continue;
        // No table and an empty table are different states: operator== compares the number of
        // tables, so undo must be able to erase one again.
        journal->count(type, it == by_index_.end() ? std::nullopt : std::optional<std::int32_t>(it->second.size()));
        // add() notes the count before it takes a creation number, so the number is noted here
        // too.
        journal->next_order(next_order_);
    }
}

void ElementStore::note_owner(const GS::Guid& owner) {
    if (!journals_[0] && !journals_[1]) return;
    const std::uint32_t at = owner_of(owner);
    for (Store_journal* journal : journals_)
        if (journal) journal->owner(owner, at == GuidIndex::npos ? nullptr : &owned_[at].elements);
}

// Gives the present state of the same things in the same order. Taken before `keys` is applied,
// the result is the opposite step: applying it afterwards leads back.
Store_states ElementStore::states_of(const Store_states& keys) const {
    Store_states now;
    if (keys.next_order) now.next_order = next_order_;
    for (const Store_states::Kept& k : keys.elements) {
        const std::uint32_t slot = slot_of(k.guid);
        if (slot == GuidIndex::npos) now.elements.push_back(Store_states::Kept{k.guid, std::nullopt, 0});
        else now.elements.push_back(Store_states::Kept{k.guid, slots_[slot], order_[slot]});
    }
    for (const auto& [type, count] : keys.counts) {
        auto it = by_index_.find(type);
        now.counts.emplace_back(type, it == by_index_.end() ? std::nullopt : std::optional<std::int32_t>(it->second.size()));
    }
    for (const auto& [owner, elements] : keys.owners) now.owners.emplace_back(owner, owned_by(owner));
    return now;
}

void ElementStore::apply(const Store_states& states) {
    // Only the watch notes what is put back.
    Store_journal* const journal = journals_[0];
    journals_[0] = nullptr;
    // Elements come first, because remove() also edits owner lists and needs the type's index
    // table; counts and owner lists are then set to their exact old values.
    for (const Store_states::Kept& k : states.elements) {
        note(k.guid);
        if (!k.element) remove(k.guid);
        else put_back(*k.element, k.order);
    }
    for (const auto& [type, count] : states.counts) {
        note_count(type);
        if (!count) by_index_.erase(type);
        else by_index_[type].resize(std::size_t(*count), 0);
    }
    for (const auto& [owner, elements] : states.owners) {
        note_owner(owner);
        // The whole list is replaced, which also restores the order of linking that removing and
        // relinking would lose.
        set_owned(owner, elements);
    }
    if (states.next_order && journals_[1]) journals_[1]->next_order(next_order_);
    // Creation numbers only grow: an undone creation leaves its number to the slot it had,
    // and an element made after the undo must come after every number given, or putting a
    // deleted element back would find another's slot by its number.
    if (states.next_order) next_order_ = std::max(next_order_, *states.next_order);
    journals_[0] = journal;
}

// The element in its state, in the place its creation number gives it among the others;
// its owner's list is set apart.
void ElementStore::put_back(const Element& element, std::uint64_t order) {
    // An element still present is overwritten in its slot; its creation number, table entries and
    // the live count stay as they are.
    if (const std::uint32_t slot = slot_of(element.guid); slot != GuidIndex::npos) {
        slots_[slot] = element;
        return;
    }
    std::vector<std::size_t>& indices = by_index_[element.type];
    // The table may have been erased or be shorter than the index. Both reindex() and the
    // assignment below write at index - 1, so that entry has to exist first.
    if (indices.size() < std::size_t(element.index)) indices.resize(std::size_t(element.index), 0);
    // The search relies on order_ rising, and empty slots keep their number. With numbers 1, 2, 3
    // and element 2 removed, 2 is found at position 1 and its empty slot is reused. After
    // squeezing to 1, 3 it also gives position 1, but the element must be inserted before 3.
    const std::size_t at = std::size_t(std::lower_bound(order_.begin(), order_.end(), order) - order_.begin());
    if (at < slots_.size() && order_[at] == order && slots_[at].type == 0) {
        slots_[at] = element;
        by_guid_.insert(element.guid, std::uint32_t(at));
    } else {
        slots_.insert(slots_.begin() + std::ptrdiff_t(at), element);
        order_.insert(order_.begin() + std::ptrdiff_t(at), order);
        // The insertion moved each later slot up by one, so the slot numbers in both indexes are
        // out of date.
        reindex();
    }
    by_index_[element.type][std::size_t(element.index) - 1] = at + 1;
    ++live_;
}

// Keeps owned_ free of owners with empty lists: an empty list removes the entry, any other creates
// or replaces it.
void ElementStore::set_owned(const GS::Guid& owner, const std::vector<GS::Guid>& elements) {
    std::uint32_t at = owner_of(owner);
    if (elements.empty()) {
        if (at == GuidIndex::npos) return;
        owner_index_.erase(owner, [&](std::uint32_t p) { return p == at; });
        const std::uint32_t last = std::uint32_t(owned_.size() - 1);
        if (at != last) {
            // The last owner fills the gap, so its position in the index must change too. This
            // reads owned_[last].owner and so comes before the move. With three owners and
            // position 0 removed, the owner at 2 is re-entered at 0.
            owner_index_.reassign(owned_[last].owner, [&](std::uint32_t p) { return p == last; }, at);
            owned_[at] = std::move(owned_[last]);
        }
        owned_.pop_back();
        return;
    }
    if (at == GuidIndex::npos) {
        at = std::uint32_t(owned_.size());
        owned_.push_back(Owned{owner, {}});
        owner_index_.insert(owner, at);
    }
    owned_[at].elements = elements;
}

namespace {
// The length up to the last byte that is not zero: 5, 0, 7, 0, 0 gives 3, and all zeros give 0.
std::size_t kept_size(const std::vector<std::uint8_t>& bytes) {
    std::size_t n = bytes.size();
    while (n > 0 && bytes[n - 1] == 0) --n;
    return n;
}
}  // namespace

bool Element::operator==(const Element& o) const {
    // set_field() can lengthen a record with zeros, so a zero written past the end must compare
    // equal to a field never written. The lengths are compared before std::equal, which keeps its
    // reads inside the other record.
    const std::size_t n = kept_size(record);
    return guid == o.guid && type == o.type && layer == o.layer && story == o.story && index == o.index &&
           owner == o.owner && memo == o.memo && parameters == o.parameters && user_data == o.user_data && locked == o.locked &&
           n == kept_size(o.record) && std::equal(record.begin(), record.begin() + std::ptrdiff_t(n), o.record.begin());
}

Element* ElementStore::add(Element element, std::int32_t index) {
    // Type 0 marks an empty slot, so an element of that type could not be told from a removed one.
    if (element.guid.IsNull() || element.type <= 0 || slot_of(element.guid) != GuidIndex::npos) return nullptr;
    // Index 0 asks for the next one. Any other must lie above the count, which also refuses
    // negative values.
    if (index != 0 && index <= count(element.type)) return nullptr;
    note(element.guid);
    note_count(element.type);
    std::vector<std::size_t>& indices = by_index_[element.type];
    // Fills with holes up to just before the wanted index. With a count of 3 and index 6 the table
    // grows to 5 entries, so the element lands in the sixth and 4 and 5 stay holes.
    if (index != 0) indices.resize(std::size_t(index) - 1, 0);
    element.index = std::int32_t(indices.size() + 1);
    const std::size_t slot = slots_.size();
    indices.push_back(slot + 1);
    by_guid_.insert(element.guid, std::uint32_t(slot));
    order_.push_back(next_order_++);
    // Must precede the move into slots_, after which the GUID and owner can no longer be read from
    // `element`.
    if (!element.owner.IsNull()) link(element.owner, element.guid);
    slots_.push_back(std::move(element));
    ++live_;
    // The pointer lasts only until slots_ grows, is squeezed or is replaced.
    return &slots_.back();
}

bool ElementStore::extend_count(std::int32_t type, std::int32_t count) {
    // A count equal to the present one is accepted, and for a type without a table it creates an
    // empty one.
    if (type <= 0 || count < this->count(type)) return false;
    note_count(type);
    by_index_[type].resize(std::size_t(count), 0);
    return true;
}

// Elements owned by the removed one stay, still naming it as their owner, and their list stays
// too.
bool ElementStore::remove(const GS::Guid& guid) {
    const std::uint32_t slot = slot_of(guid);
    if (slot == GuidIndex::npos) return false;
    note(guid);
    Element& e = slots_[slot];
    by_index_[e.type][std::size_t(e.index) - 1] = 0;
    // unlink() and the index removal read the element's owner and GUID, so both come before the
    // slot is emptied.
    unlink(e);
    by_guid_.erase(guid, [&](std::uint32_t s) { return s == slot; });
    // The slot becomes type 0 but its number in order_ remains, which lets put_back() find the
    // place again.
    e = Element{};
    --live_;
    // Both limits must be passed: with 10 live elements the 65th empty slot triggers it, with 100
    // live ones the 101st. Squeezing moves elements, so pointers to them do not outlast a removal.
    if (slots_.size() - live_ > kCompactAbove && slots_.size() - live_ > live_) compact();
    return true;
}

std::uint32_t ElementStore::slot_of(const GS::Guid& guid) const {
    return by_guid_.find(guid, [&](std::uint32_t slot) { return slots_[slot].guid == guid; });
}

std::uint32_t ElementStore::owner_of(const GS::Guid& owner) const {
    return owner_index_.find(owner, [&](std::uint32_t at) { return owned_[at].owner == owner; });
}

// Does not check that the owner exists as an element or that the GUID is already listed;
// set_owner() unlinks first for that reason.
void ElementStore::link(const GS::Guid& owner, const GS::Guid& guid) {
    note_owner(owner);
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
    note_owner(e.owner);
    // Works on a copy, since set_owned() may drop the entry that holds the list.
    std::vector<GS::Guid> left = owned_[at].elements;
    std::erase(left, e.guid);
    set_owned(e.owner, left);
}

bool ElementStore::set_owner(const GS::Guid& guid, const GS::Guid& owner) {
    Element* e = find(guid);
    if (!e) return false;
    // Relinking to the same owner would move the element to the end of the list.
    if (e->owner == owner) return true;
    // Finds the list by the old owner, so it has to run before the field changes.
    unlink(*e);
    e->owner = owner;
    if (!owner.IsNull()) link(owner, guid);
    return true;
}

std::vector<GS::Guid> ElementStore::owned(const GS::Guid& owner) const { return owned_by(owner); }

const std::vector<GS::Guid>& ElementStore::owned_by(const GS::Guid& owner) const {
    // One shared empty list, so that a reference can be returned for an owner with nothing linked.
    static const std::vector<GS::Guid> none;
    const std::uint32_t at = owner_of(owner);
    return at == GuidIndex::npos ? none : owned_[at].elements;
}

void ElementStore::compact() {
    std::vector<Element> kept;
    std::vector<std::uint64_t> kept_order;
    kept.reserve(live_);
    kept_order.reserve(live_);
    for (std::size_t slot = 0; slot < slots_.size(); ++slot)
        if (slots_[slot].type != 0) {
            kept.push_back(std::move(slots_[slot]));
            // The creation numbers move along with their elements, so order_ keeps rising, now
            // with gaps.
            kept_order.push_back(order_[slot]);
        }
    slots_ = std::move(kept);
    order_ = std::move(kept_order);
    reindex();
}

void ElementStore::reindex() {
    by_guid_.clear();
    // The tables are zeroed, not cleared: their lengths are the counts, and holes at the end would
    // otherwise be lost and their indices given out again.
    for (auto& [type, indices] : by_index_) std::fill(indices.begin(), indices.end(), 0);
    for (std::size_t slot = 0; slot < slots_.size(); ++slot) {
        if (slots_[slot].type == 0) continue;
        by_guid_.insert(slots_[slot].guid, std::uint32_t(slot));
        by_index_[slots_[slot].type][std::size_t(slots_[slot].index) - 1] = slot + 1;
    }
}

// Assigning keeps the journals attached and has them note everything that goes. Creation numbers
// start from 1 again.
void ElementStore::clear() { *this = ElementStore(); }

const Element* ElementStore::find(const GS::Guid& guid) const {
    const std::uint32_t slot = slot_of(guid);
    return slot == GuidIndex::npos ? nullptr : &slots_[slot];
}

// An element handed out to be changed: the journal notes it as it is now.
Element* ElementStore::find(const GS::Guid& guid) {
    const std::uint32_t slot = slot_of(guid);
    if (slot == GuidIndex::npos) return nullptr;
    // The note is made when the pointer is handed out, whether or not a change follows. A pointer
    // kept past a clearing of the journal changes the element unnoted, so it must be fetched
    // again.
    for (Store_journal* journal : journals_)
        if (journal) journal->element(guid, &slots_[slot], order_[slot]);
    return &slots_[slot];
}

const Element* ElementStore::at(std::int32_t type, std::int32_t index) const {
    auto it = by_index_.find(type);
    if (it == by_index_.end() || index < 1 || std::size_t(index) > it->second.size()) return nullptr;
    std::size_t slot = it->second[std::size_t(index) - 1];
    return slot == 0 ? nullptr : &slots_[slot - 1];
}

Element* ElementStore::at(std::int32_t type, std::int32_t index) {
    // The cast selects the const overload, which notes nothing; find() then does the noting for
    // the element found.
    const Element* e = static_cast<const ElementStore*>(this)->at(type, index);
    return e ? find(e->guid) : nullptr;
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
    // Creation numbers, the order within owner lists and the journals do not take part. Equal live
    // counts also let the loop below advance both iterators together without passing the other
    // store's end.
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
