// The writes that windows, doors and zones share: each keeps its type's leading bytes of
// the element record and writes them with a memo its memo parts make (or, when they cannot,
// the project's own memo of the element); a store writes, finds the new element, reads the
// parameters back as the part's script leaves them and writes again; a replace creates the
// element anew, reads the parameters back and stores.
#pragma once
#include <cstddef>

#include "library/lib_part.h"

namespace Archi_frame {

// One write of the record block; the block takes back what the host answered, whatever
// the outcome. False, with the project untouched, when no memo can be had.
template <std::size_t N>
bool write_part(Archi_lib_part& e, api::Record<N>& part, bool as_replace, const host_record* template_record,
                host_memo* memo, Archi_drawing* drawing) {
    host_memo made;
    const bool own = as_replace || !memo;
    if (own) {
        bool have = e.write_memo_to_host(made);
        if (!have) {
            dispose_memo(made);
            have = e.Archi_element::read_memo(made);
        }
        if (!have) {
            dispose_memo(made);
            return false;
        }
        memo = &made;
    }
    host_record record;
    Archi_element::put_part(record, part);
    const bool ok = as_replace ? e.replace_record(record, memo, drawing) : e.store_record(record, template_record, memo);
    Archi_element::take_part(record, part);
    if (own) dispose_memo(made);
    return ok;
}

// `after_read` sees the parameters read back before the second write.
template <std::size_t N, typename After_read>
bool store_part(Archi_lib_part& e, api::Record<N>& part, const host_record* template_record, host_memo* memo,
                After_read after_read) {
    if (!write_part(e, part, false, template_record, memo, nullptr)) return false;
    if (!e.is_placed() && !e.locate()) return false;
    if (!e.read_parameters()) return false;
    after_read();
    return write_part(e, part, false, template_record, memo, nullptr);
}

template <std::size_t N>
bool replace_part(Archi_lib_part& e, api::Record<N>& part, Archi_drawing* drawing) {
    if (!write_part(e, part, true, nullptr, nullptr, drawing)) return false;
    if (!e.read_parameters()) return false;
    return write_part(e, part, false, nullptr, nullptr, nullptr);
}

// Reads the element again into the block and the header; false, nothing changed, when it
// is no longer in the project. The memo parts stay as they are.
template <std::size_t N>
bool refresh_part(Archi_lib_part& e, api::Record<N>& part) {
    host_record record;
    if (!e.fetch_record(record)) return false;
    Archi_element::take_part(record, part);
    e.take_header(record);
    return true;
}

}  // namespace Archi_frame
