// The project's element links: (from, to) pairs read both ways. A second index by the
// link's end lets the links of one element be found without walking every link, so that
// asking for an element's links costs the same in a large project as in a small one.
#pragma once
#include <algorithm>
#include <cstddef>
#include <set>
#include <utility>
#include <vector>

#include "platform/gsroot/Guid.hpp"

namespace host {

class LinkSet {
public:
    using Link = std::pair<GS::Guid, GS::Guid>;
    using const_iterator = std::set<Link>::const_iterator;

    bool insert(const Link& link) {
        if (!links_.insert(link).second) return false;
        by_end_.insert({link.second, link.first});
        return true;
    }
    std::size_t count(const Link& link) const { return links_.count(link); }
    bool empty() const { return links_.empty(); }
    std::size_t size() const { return links_.size(); }
    const_iterator begin() const { return links_.begin(); }
    const_iterator end() const { return links_.end(); }
    bool operator==(const LinkSet& other) const { return links_ == other.links_; }

    // The links with the element at either end, in the order of the (from, to) pairs.
    std::vector<Link> links_of(const GS::Guid& element) const {
        std::vector<Link> out;
        auto to_it = by_end_.lower_bound({element, GS::Guid()});
        const auto take_ends_before = [&](bool all) {
            for (; to_it != by_end_.end() && to_it->first == element && (all || to_it->second < element); ++to_it)
                out.push_back({to_it->second, element});
        };
        take_ends_before(false);  // (from, element) with from ordered before element
        for (auto it = links_.lower_bound({element, GS::Guid()}); it != links_.end() && it->first == element; ++it)
            out.push_back(*it);
        take_ends_before(true);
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
        }
        return gone;
    }

private:
    std::set<Link> links_;   // (from, to)
    std::set<Link> by_end_;  // (to, from)
};

}  // namespace host
