// A drafting wrapper whose memo part is one outline polygon, its counts at a fixed offset
// of the record: the family's memo rules over that polygon, written without vertex ids
// or heights.
#pragma once
#include <cstddef>

#include "elements/drafting/record_element.h"
#include "elements/polygon_memo.h"

namespace Archi_frame {

template <std::size_t N, std::size_t CountsAt>
class Archi_polygon_element : public Archi_record_element<N>, public Archi_polygon_memo {
public:
    using Archi_record_element<N>::Archi_record_element;
    // The copy's polygon starts empty and not loaded: it reads the project's on first use.
    Archi_polygon_element(const Archi_polygon_element& other)
        : Archi_memo(), Archi_record_element<N>(other), Archi_polygon_memo() {}

    bool load_memo() override { return rules().load(); }
    bool reload_memo() override { return rules().reload(); }
    bool read_memo_from_host() override { return rules().read_from_host(); }
    bool write_memo_to_host(host_memo& memo) override {
        if (!load_memo()) return false;
        memo = host_memo{};
        return Archi_polygon_memo::write_memo(counts(), memo, false, false);
    }
    memo_rules rules() {
        return {*this, *this, [this] { return has_polygon(); },
                [this](host_memo& m) { return Archi_polygon_memo::read_memo(counts(), m); }};
    }

protected:
    // A refresh marks the outline for reading again: one kept from before would be written
    // back by the next store over the outline another writer stored.
    void after_refresh() override { this->set_loaded(false); }
    void* counts() { return api::at(this->record_.data(), CountsAt); }
};

}  // namespace Archi_frame
