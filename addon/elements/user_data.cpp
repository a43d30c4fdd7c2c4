// The user-data record: version, platform sign and a data block the record names but does
// not own.
#include "elements/user_data.h"

#include <cstring>

#include "platform/gsroot/GSMemory.hpp"

namespace Archi_frame {

namespace ud = api::rec::user_data;

Archi_user_data::Archi_user_data(std::uint16_t version) {
    record_.set(ud::Version, version);
    record_.set(ud::Platform, ud::PlatformSign);
}

// The handle itself is taken over, so afterwards both records name one block and it may be freed
// through just one of them.
void Archi_user_data::assign(const Archi_user_data& other) {
    record_.set(ud::Version, other.version());
    record_.set(ud::Platform, other.platform());
    record_.set(ud::Flags, other.flags());
    record_.set(ud::Field8, other.record_.get<std::uint32_t>(ud::Field8));
    record_.set(ud::Data, other.data());
}

bool Archi_user_data::set_data(GSConstHandle source, std::int32_t size) {
    // Size 0 needs no source. A 10-byte handle asked for 12 bytes is refused here, before the
    // record's own handle is touched.
    if (size < 0 || (size > 0 && (!source || BMGetHandleSize(source) < size))) return false;
    return set_data_from(size > 0 ? *source : nullptr, size);
}

bool Archi_user_data::set_data_from(const char* bytes, std::int32_t size) {
    if (size < 0 || (size > 0 && !bytes)) return false;
    GSHandle h = data();
    h = h ? BMReallocHandle(h, size, 0, 0) : BMAllocateHandle(size, 0, 0);
    // The record is written only further down, so after a failure it still holds the handle value
    // it had.
    if (!h) return false;
    if (size > 0) std::memcpy(*h, bytes, std::size_t(size));
    record_.set(ud::Data, h);
    return true;
}

void Archi_user_data::copy_from(const Archi_user_data& other) {
    record_.set(ud::Version, other.version());
    record_.set(ud::Platform, other.platform());
    GSHandle source = other.data();
    // With no block to copy, the version and sign are already taken over and the data field stays
    // as it was.
    if (!source || BMGetHandleSize(source) == 0) return;
    GSHandle copy = nullptr;
    if (BMHandleToHandle(source, &copy) != 0 || !copy) return;
    record_.set(ud::Data, copy);
}

void Archi_user_data::free_data() {
    GSHandle h = data();
    if (h) BMKillHandle(&h);
    // BMKillHandle gets the address of the local variable, so the field is cleared separately.
    // Otherwise set_data_from would later resize a dead handle.
    record_.set(ud::Data, GSHandle(nullptr));
}

}  // namespace Archi_frame
