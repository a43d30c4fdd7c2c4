// The host's element database: every element of every type in one store, found by GUID
// and by (type, index). Indices are dense per type and given in creation order from 1; a
// deleted element leaves a hole, so an index never names another element later and the
// count of a type is its highest index. The store is plain data: copying it is a snapshot.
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
#include <vector>

#include "api/record.h"
#include "host/model/guid_index.h"
#include "host/model/library.h"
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
    // hands out as its parameter list; empty for other elements.
    std::vector<Parameter> parameters;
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

class ElementStore {
public:
    ElementStore() = default;
    // Elements added in order, each taking the next index of its type.
    ElementStore(std::initializer_list<Element> elements);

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
    void link(const GS::Guid& owner, const GS::Guid& guid);
    void unlink(const Element& e);
    std::uint32_t slot_of(const GS::Guid& guid) const;
    std::uint32_t owner_of(const GS::Guid& owner) const;  // position in owned_

    std::vector<Element> slots_;  // creation order; a removed element leaves a slot of type 0
    std::size_t live_ = 0;
    GuidIndex by_guid_;  // slot
    std::map<std::int32_t, std::vector<std::size_t>> by_index_;  // per type: slot + 1 at index - 1; 0 = hole
    std::vector<Owned> owned_;  // the owners that have elements, in no order
    GuidIndex owner_index_;     // position in owned_
};

}  // namespace host
