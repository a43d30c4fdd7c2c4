// The default record of a new library-part element.
#include "library/part_writes.h"

#include "api/core_records.h"
#include "core/host_call.h"

namespace Archi_frame {

namespace {
namespace hd = api::rec::header;
}  // namespace

bool default_part_record(std::uint32_t type, std::uint32_t variation, const void* part_record, std::size_t index_offset,
                         host_record& out) {
    out = host_record{};
    // Type and variation are set before the call because they tell the host which defaults to
    // return in the same record.
    out.set(hd::Type, type);
    out.set(hd::Variation, variation);
    host_memo memo;
    const bool ok =
        host::call<api::fn::ElementDefaultsGet>(api::ElementDefaultsGet, out.data(), memo.data()) == api::err::NoError;
    // Disposed before the result is checked, so both outcomes release the memo.
    dispose_memo(memo);
    if (!ok) return false;
    out.set(hd::HasMemo, std::uint8_t(1));
    // The caller supplies the offset because the part index sits at a different place in each
    // element type's record.
    out.set(index_offset, api::get<std::uint32_t>(part_record, api::rec::libpart::Index));
    return true;
}

}  // namespace Archi_frame
