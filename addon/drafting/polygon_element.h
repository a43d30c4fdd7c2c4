// A drafting wrapper whose memo part is one outline polygon, its counts at a fixed offset
// of the record: the family's memo rules over that polygon, written without vertex ids
// or heights.
#pragma once
#include <cstddef>

#include "drafting/record_element.h"
#include "elements/polygon_memo.h"

namespace Archi_frame {

template <std::size_t N, std::size_t CountsAt>
class Archi_polygon_element : public Archi_memo_parts_element<N>, public Archi_polygon_memo {
public:
    using Archi_memo_parts_element<N>::Archi_memo_parts_element;
    // The copy's polygon starts empty and not loaded: it reads the project's on first use.
    Archi_polygon_element(const Archi_polygon_element& other)
        : Archi_memo(), Archi_memo_parts_element<N>(other), Archi_polygon_memo() {}

protected:
    // A refresh marks the outline for reading again: one kept from before would be written
    // back by the next store over the outline another writer stored.
    void after_refresh() override { this->set_loaded(false); }
    void* counts() { return api::at(this->record_.data(), CountsAt); }
    bool parts_hold() const override { return has_polygon(); }
    bool parts_read(host_memo& memo) override { return Archi_polygon_memo::read_memo(counts(), memo); }
    bool parts_write(host_memo& memo) override { return Archi_polygon_memo::write_memo(counts(), memo, false, false); }
};

}  // namespace Archi_frame
