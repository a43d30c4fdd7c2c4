// The host's element database: every element of every type in one store, found by GUID
// and by (type, index). Indices are dense per type and given in creation order from 1; a
// deleted element leaves a hole, so an index never names another element later and the
// count of a type is its highest index. The store is plain data: copying it is a snapshot.
// A store may keep a journal of what it changes (the undo steps' deltas) and a watch: a copy
// of a store keeps neither.
#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "api/record.h"
#include "host/model/guid_index.h"
#include "host/model/library.h"
#include "host/model/placed_parameters.h"
#include "platform/gsroot/Guid.hpp"

namespace host {

// A versioned block of an add-on's bytes attached to an element or an element set.
struct UserData {
    std::uint16_t version = 0;
    std::uint16_t platform = 0;
    std::uint32_t flags = 0;
    std::uint32_t extra = 0;  // the record's field at offset 8, kept as given
    std::vector<std::uint8_t> bytes;
    bool operator==(const UserData&) const = default;
};

// One element. The identity (GUID, type, index) and the story and layer are the host's;
// `record` holds the element's record as the host keeps it (trailing zero bytes dropped),
// whose header fields for those are filled from the members when the record is handed out.
struct Element {
    GS::Guid guid;
    std::int32_t type = 0;   // host element type id
    std::int32_t layer = 0;  // layer attribute index
    std::int16_t story = 0;
    std::int32_t index = 0;  // index within its type, from 1; given by the store
    GS::Guid owner;          // the element it belongs to (an opening's wall); null for none
    std::vector<std::uint8_t> record;
    // Memo parts by their offset in the memo record (layout::memo); windows and doors of a
    // wall are not kept here but found by their owner.
    std::map<std::size_t, std::vector<std::uint8_t>> memo;
    // A placed library part's parameters (objects, lamps, windows, doors), which the memo
    // hands out as its parameter list; empty for other elements. Elements of one part share
    // its names and descriptions and keep only their values.
    PlacedParameters parameters;
    std::optional<UserData> user_data;
    bool locked = false;

    // An element of a type with nothing but its identity.
    static Element of(const GS::Guid& guid, std::int32_t type) {
        Element e;
        e.guid = guid;
        e.type = type;
        return e;
    }

    // Record fields by offset; bytes beyond the kept record read as zero.
    template <typename T>
    T field(std::size_t offset) const {
        std::array<unsigned char, sizeof(T)> bytes{};
        if (offset < record.size())
            std::memcpy(bytes.data(), record.data() + offset, std::min(sizeof(T), record.size() - offset));
        return api::get<T>(bytes.data(), 0);
    }
    template <typename T>
    void set_field(std::size_t offset, const T& value) {
        if (record.size() < offset + sizeof(T)) record.resize(offset + sizeof(T));
        api::set<T>(record.data(), offset, value);
    }
    // Records compare without their trailing zero bytes, which a record does not keep.
    bool operator==(const Element& o) const;
};

// A named group of elements the host keeps, with its user data.
struct ElementSet {
    GS::Guid guid;
    std::vector<GS::Guid> elements;
    std::optional<UserData> user_data;
    bool operator==(const ElementSet&) const = default;
};

class ElementStore;

// The states that some elements, type counts and owners' lists of a store had at one time:
// what an undo step keeps of the store at each of its two ends. An element that did not
// exist has no state; its place among the others is its creation number.
struct Store_states {
    struct Kept {
        GS::Guid guid;
        std::optional<Element> element;
        std::uint64_t order = 0;
    };
    std::vector<Kept> elements;
    std::vector<std::pair<std::int32_t, std::optional<std::int32_t>>> counts;  // none: no table of the type
    std::vector<std::pair<GS::Guid, std::vector<GS::Guid>>> owners;  // the elements each owner had
    std::optional<std::uint64_t> next_order;  // the creation number the next element takes

    bool empty() const { return elements.empty() && counts.empty() && owners.empty() && !next_order; }
    // Adds what `earlier` keeps of things this does not keep yet.
    void add_missing(const Store_states& earlier);
};

// Keeps the state of each thing a store changes as it was before its first change since
// the journal was last cleared: together they put the store back as it was then.
class Store_journal {
public:
    const Store_states& before() const { return before_; }
    bool empty() const { return before_.empty(); }
    void clear();

private:
    friend class ElementStore;
    void element(const GS::Guid& guid, const Element* now, std::uint64_t order);
    void count(std::int32_t type, std::optional<std::int32_t> now);
    void owner(const GS::Guid& owner, const std::vector<GS::Guid>* now);
    void next_order(std::uint64_t now);

    Store_states before_;
    std::set<GS::Guid> elements_, owners_;
    std::set<std::int32_t> types_;
};

class ElementStore {
public:
    ElementStore() = default;
    // Elements added in order, each taking the next index of its type.
    ElementStore(std::initializer_list<Element> elements);
    ElementStore(const ElementStore& o);
    ElementStore(ElementStore&& o) noexcept;
    // A store given another's content keeps its own journal, which notes the whole change.
    ElementStore& operator=(const ElementStore& o);
    ElementStore& operator=(ElementStore&& o) noexcept;

    // The journal that notes what the store changes from now on; null for none.
    void set_journal(Store_journal* journal) { journals_[0] = journal; }
    Store_journal* journal() const { return journals_[0]; }
    // A second journal, for an onlooker that wants to know what changed over a while: it
    // notes what the journal notes, and what `apply` puts back as well. Null for none.
    void set_watch(Store_journal* watch) { journals_[1] = watch; }
    Store_journal* watch() const { return journals_[1]; }
    // The states the store has now of the things `keys` keeps.
    Store_states states_of(const Store_states& keys) const;
    // Puts the things `states` keeps in those states, unnoted by the journal (noted by the watch).
    void apply(const Store_states& states);

    // Adds an element with a GUID no other element has, giving it the next index of its
    // type, or `index` when that lies beyond the type's count (the indices between stay
    // holes); null when the GUID is null or taken, or the index is taken.
    Element* add(Element element, std::int32_t index = 0);
    void push_back(Element element) { add(std::move(element)); }
    // Raises the type's count to `count` with holes (the indices of deleted elements past
    // the last one kept); false when the count is higher already.
    bool extend_count(std::int32_t type, std::int32_t count);
    // Removes an element; its index stays a hole. False when there is none.
    bool remove(const GS::Guid& guid);
    // Links an element to its owner (null: to none); false when the element is missing.
    bool set_owner(const GS::Guid& guid, const GS::Guid& owner);
    // The elements an owner has, in the order they were linked.
    std::vector<GS::Guid> owned(const GS::Guid& owner) const;
    // The same list as the store holds it, for reads that change nothing in the store
    // meanwhile: no copy.
    const std::vector<GS::Guid>& owned_by(const GS::Guid& owner) const;
    void clear();

    const Element* find(const GS::Guid& guid) const;
    Element* find(const GS::Guid& guid);
    const Element* at(std::int32_t type, std::int32_t index) const;
    Element* at(std::int32_t type, std::int32_t index);
    // The highest index given to the type (holes counted).
    std::int32_t count(std::int32_t type) const;
    // The GUIDs of the type's elements in index order (every type's with 0, types in order).
    std::vector<GS::Guid> list(std::int32_t type) const;
    std::size_t size() const { return live_; }
    bool empty() const { return live_ == 0; }

    // The live elements in creation order.
    class const_iterator {
    public:
        using value_type = Element;
        using difference_type = std::ptrdiff_t;
        using reference = const Element&;
        using pointer = const Element*;
        using iterator_category = std::forward_iterator_tag;
        const_iterator() = default;
        const_iterator(const std::vector<Element>* slots, std::size_t i) : slots_(slots), i_(i) { skip(); }
        reference operator*() const { return (*slots_)[i_]; }
        pointer operator->() const { return &(*slots_)[i_]; }
        const_iterator& operator++() {
            ++i_;
            skip();
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator old = *this;
            ++*this;
            return old;
        }
        bool operator==(const const_iterator& o) const { return i_ == o.i_; }

    private:
        void skip() {
            while (slots_ && i_ < slots_->size() && (*slots_)[i_].type == 0) ++i_;
        }
        const std::vector<Element>* slots_ = nullptr;
        std::size_t i_ = 0;
    };
    const_iterator begin() const { return const_iterator(&slots_, 0); }
    const_iterator end() const { return const_iterator(&slots_, slots_.size()); }

    bool operator==(const ElementStore& o) const;

private:
    // An owner with the elements linked to it.
    struct Owned {
        GS::Guid owner;
        std::vector<GS::Guid> elements;
    };

    void compact();
    void reindex();
    void take(ElementStore&& o);
    void note_all();
    void note_all_absent();
    void note(const GS::Guid& guid);
    void note_count(std::int32_t type);
    void note_owner(const GS::Guid& owner);
    void put_back(const Element& element, std::uint64_t order);
    void set_owned(const GS::Guid& owner, const std::vector<GS::Guid>& elements);
    void link(const GS::Guid& owner, const GS::Guid& guid);
    void unlink(const Element& e);
    std::uint32_t slot_of(const GS::Guid& guid) const;
    std::uint32_t owner_of(const GS::Guid& owner) const;  // position in owned_

    std::vector<Element> slots_;  // creation order; a removed element leaves a slot of type 0
    std::vector<std::uint64_t> order_;  // the creation number of each slot's element, rising
    std::uint64_t next_order_ = 1;
    std::size_t live_ = 0;
    GuidIndex by_guid_;  // slot
    std::map<std::int32_t, std::vector<std::size_t>> by_index_;  // per type: slot + 1 at index - 1; 0 = hole
    std::vector<Owned> owned_;  // the owners that have elements, in no order
    GuidIndex owner_index_;     // position in owned_
    std::array<Store_journal*, 2> journals_{};  // the journal and the watch; null for none
};

}  // namespace host
