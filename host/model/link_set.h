// The project's element links: (from, to) pairs read both ways. A second index by the
// link's end lets the links of one element be found without walking every link, so that
// asking for an element's links costs the same in a large project as in a small one.
// An element's links come in the order they were made, as the host gives them: "the first
// linked element" is the one linked first (links read from a file were made in its order).
// The link from an element to a marker sub-element made with it is the element's part, not
// a relation asked for: it comes after the element's other links.
// A copy shares the links of its source until either changes: copying the links of a large
// project costs nothing, and telling whether they changed since a copy was taken costs
// nothing when they did not.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "platform/gsroot/Guid.hpp"

namespace host {

class LinkSet {
public:
    using Link = std::pair<GS::Guid, GS::Guid>;
    using const_iterator = std::set<Link>::const_iterator;

    bool insert(const Link& link, bool to_sub_element = false) {
        if (body().links.count(link)) return false;
        Body& b = writable();
        b.links.insert(link);
        b.by_end.insert({link.second, link.first});
        b.made[link] = {to_sub_element, b.next_made++};
        return true;
    }
    std::size_t count(const Link& link) const { return body().links.count(link); }
    bool empty() const { return body().links.empty(); }
    std::size_t size() const { return body().links.size(); }
    const_iterator begin() const { return body().links.begin(); }
    const_iterator end() const { return body().links.end(); }
    bool operator==(const LinkSet& other) const { return body_ == other.body_ || body().links == other.body().links; }

    // The links with the element at either end, in the order they were made.
    std::vector<Link> links_of(const GS::Guid& element) const {
        const Body& b = body();
        std::vector<Link> out;
        for (auto it = b.by_end.lower_bound({element, GS::Guid()}); it != b.by_end.end() && it->first == element; ++it)
            out.push_back({it->second, element});
        for (auto it = b.links.lower_bound({element, GS::Guid()}); it != b.links.end() && it->first == element; ++it)
            if (it->second != element) out.push_back(*it);  // a link to itself is there once
        std::sort(out.begin(), out.end(), [&b](const Link& x, const Link& y) { return b.made.at(x) < b.made.at(y); });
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
        if (gone.empty()) return gone;
        Body& b = writable();
        for (const Link& link : gone) {
            b.links.erase(link);
            b.by_end.erase({link.second, link.first});
            b.made.erase(link);
        }
        return gone;
    }

private:
    struct Body {
        std::set<Link> links;   // (from, to)
        std::set<Link> by_end;  // (to, from)
        // Each link's place in the order they were made, links to sub-elements after the others.
        std::map<Link, std::pair<bool, std::uint64_t>> made;
        std::uint64_t next_made = 0;
    };
    const Body& body() const {
        static const Body none;
        return body_ ? *body_ : none;
    }
    // The links of this set alone, to change: taken apart from the copies that share them.
    Body& writable() {
        if (!body_) body_ = std::make_shared<Body>();
        else if (body_.use_count() > 1) body_ = std::make_shared<Body>(*body_);
        return *body_;
    }

    // Null without links (a set moved from, too); shared by copies until one of them changes.
    std::shared_ptr<Body> body_;
};

}  // namespace host
