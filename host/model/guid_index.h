// A flat index from GUIDs to small numbers (store slots, list positions): open addressing
// with linear probing over one vector of (hash, value) pairs. A lookup reads one or two
// cache lines however many elements the project holds, where a node-based map chases a
// pointer to a node anywhere in memory; and copying the index is one vector copy. Only a
// 32-bit part of each GUID's hash is kept: the caller, who holds the GUID of every value,
// confirms a candidate with its `same(value)` check.
#pragma once
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/gsroot/Guid.hpp"

namespace host {

class GuidIndex {
public:
    static constexpr std::uint32_t npos = 0xFFFFFFFFu;

    // The value kept for `guid`, or npos.
    template <typename Same>
    std::uint32_t find(const GS::Guid& guid, Same same) const {
        const std::size_t at = position(guid, same);
        return at == npos ? npos : entries_[at].value;
    }
    // Enters a GUID the index does not hold yet.
    void insert(const GS::Guid& guid, std::uint32_t value) {
        if ((size_ + 1) * 2 > entries_.size()) grow();
        put(Entry{hash_of(guid), value});
        ++size_;
    }
    // Gives a GUID the index holds another value; false when it holds none.
    template <typename Same>
    bool reassign(const GS::Guid& guid, Same same, std::uint32_t value) {
        const std::size_t at = position(guid, same);
        if (at == npos) return false;
        entries_[at].value = value;
        return true;
    }
    // Removes a GUID, moving back the entries that probed past it so that no lookup
    // stops short at the gap; false when the index holds none.
    template <typename Same>
    bool erase(const GS::Guid& guid, Same same) {
        std::size_t gap = position(guid, same);
        if (gap == npos) return false;
        const std::size_t mask = entries_.size() - 1;
        for (std::size_t j = (gap + 1) & mask; entries_[j].value != npos; j = (j + 1) & mask) {
            const std::size_t home = entries_[j].hash & mask;
            // The entry may fill the gap unless its home lies cyclically in (gap, j].
            const bool home_after_gap = gap <= j ? (gap < home && home <= j) : (gap < home || home <= j);
            if (home_after_gap) continue;
            entries_[gap] = entries_[j];
            gap = j;
        }
        entries_[gap] = Entry{};
        --size_;
        return true;
    }
    void clear() {
        entries_.clear();
        size_ = 0;
    }
    std::size_t size() const { return size_; }

private:
    struct Entry {
        std::uint32_t hash = 0;
        std::uint32_t value = npos;  // npos: the entry is free
    };

    // The platform's GUID hash mixed again (the 64-bit finaliser of MurmurHash3): GUIDs
    // that differ only in their last bytes differ only in the high bits of that hash,
    // and the probe takes the low ones.
    static std::uint32_t hash_of(const GS::Guid& guid) {
        std::uint64_t h = std::hash<GS::Guid>()(guid);
        h ^= h >> 33;
        h *= 0xFF51AFD7ED558CCDull;
        h ^= h >> 33;
        h *= 0xC4CEB9FE1A85EC53ull;
        h ^= h >> 33;
        return std::uint32_t(h);
    }

    template <typename Same>
    std::size_t position(const GS::Guid& guid, Same same) const {
        if (size_ == 0) return npos;
        const std::uint32_t hash = hash_of(guid);
        const std::size_t mask = entries_.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const Entry& e = entries_[i];
            if (e.value == npos) return npos;
            if (e.hash == hash && same(e.value)) return i;
        }
    }

    void put(Entry entry) {
        const std::size_t mask = entries_.size() - 1;
        std::size_t i = entry.hash & mask;
        while (entries_[i].value != npos) i = (i + 1) & mask;
        entries_[i] = entry;
    }

    // Doubles the table (a power of two, kept at most half full), entering every entry
    // again by the hash it keeps.
    void grow() {
        std::vector<Entry> old = std::move(entries_);
        entries_.assign(old.empty() ? 16 : old.size() * 2, Entry{});
        for (const Entry& e : old)
            if (e.value != npos) put(e);
    }

    std::vector<Entry> entries_;
    std::size_t size_ = 0;
};

}  // namespace host
