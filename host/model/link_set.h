// The project's element links: (from, to) pairs read both ways. A second index by the
// link's end lets the links of one element be found without walking every link, so that
// asking for an element's links costs the same in a large project as in a small one.
// An element's links come in the order they were made, as the host gives them: "the first
// linked element" is the one linked first (links read from a file were made in its order).
// The link from an element to a marker sub-element made with it is the element's part, not
// a relation asked for: it comes after the element's other links.
// Each change gives the set a revision no other set has had, and a copy keeps it: two sets of
// one revision hold the same links, so that telling whether the links changed since a copy
// was taken costs nothing when they did not.
#pragma once
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "platform/gsroot/Guid.hpp"

namespace host {

class LinkSet {
public:
    using Link = std::pair<GS::Guid, GS::Guid>;
    using const_iterator = std::set<Link>::const_iterator;

    LinkSet() = default;
    LinkSet(const LinkSet&) = default;
    LinkSet& operator=(const LinkSet&) = default;
    // A set moved from is left empty, with the revision of a set never changed.
    LinkSet(LinkSet&& other) noexcept { *this = std::move(other); }
    LinkSet& operator=(LinkSet&& other) noexcept {
        if (this == &other) return *this;
        links_ = std::move(other.links_);
        by_end_ = std::move(other.by_end_);
        made_ = std::move(other.made_);
        next_made_ = other.next_made_;
        revision_ = other.revision_;
        other.links_.clear();
        other.by_end_.clear();
        other.made_.clear();
        other.next_made_ = 0;
        other.revision_ = 0;
        return *this;
    }

    bool insert(const Link& link, bool to_sub_element = false) {
        if (!links_.insert(link).second) return false;
        by_end_.insert({link.second, link.first});
        made_[link] = {to_sub_element, next_made_++};
        revise();
        return true;
    }
    std::size_t count(const Link& link) const { return links_.count(link); }
    bool empty() const { return links_.empty(); }
    std::size_t size() const { return links_.size(); }
    const_iterator begin() const { return links_.begin(); }
    const_iterator end() const { return links_.end(); }
    bool operator==(const LinkSet& other) const { return revision_ == other.revision_ || links_ == other.links_; }

    // The links with the element at either end, in the order they were made.
    std::vector<Link> links_of(const GS::Guid& element) const {
        std::vector<Link> out;
        for (auto it = by_end_.lower_bound({element, GS::Guid()}); it != by_end_.end() && it->first == element; ++it)
            out.push_back({it->second, element});
        for (auto it = links_.lower_bound({element, GS::Guid()}); it != links_.end() && it->first == element; ++it)
            if (it->second != element) out.push_back(*it);  // a link to itself is there once
        std::sort(out.begin(), out.end(), [this](const Link& a, const Link& b) { return made_.at(a) < made_.at(b); });
        return out;
    }
    // The elements linked to the element either way, in the same order.
    std::vector<GS::Guid> linked(const GS::Guid& element) const {
        std::vector<GS::Guid> out;
        for (const Link& link : links_of(element)) out.push_back(link.first == element ? link.second : link.first);
        return out;
    }
    // Removes the element's links and answers them, in the same order.
    std::vector<Link> remove_links_of(const GS::Guid& element) {
        std::vector<Link> gone = links_of(element);
        for (const Link& link : gone) {
            links_.erase(link);
            by_end_.erase({link.second, link.first});
            made_.erase(link);
        }
        if (!gone.empty()) revise();
        return gone;
    }

private:
    void revise() {
        static std::atomic<std::uint64_t> last{0};
        revision_ = ++last;
    }

    std::set<Link> links_;   // (from, to)
    std::set<Link> by_end_;  // (to, from)
    // Each link's place in the order they were made, links to sub-elements after the others.
    std::map<Link, std::pair<bool, std::uint64_t>> made_;
    std::uint64_t next_made_ = 0;
    std::uint64_t revision_ = 0;  // 0: never changed, so empty
};

}  // namespace host
