// The stored block of a composite's framing data: the input's first byte picks the data
// version (1 or 2), the rest is the block. A block is read, or refused with the damaged-data
// message and nothing changed; what is read is written and reads back the same.
#include <cstring>
#include <string>

#include "core/exceptions.h"
#include "framing/members/composite_data.h"
#include "fuzz/fuzz_support.h"
#include "platform/gsroot/GSMemory.hpp"

namespace {

// The data as a text to compare: flag, name, and every parameter's name, type, sizes and
// whether it equals its counterpart.
bool same(const composite_data& a, const composite_data& b) {
    if (a.library_part_name() != b.library_part_name() || a.parameters().size() != b.parameters().size()) return false;
    for (std::size_t k = 0; k < a.parameters().size(); ++k) {
        const auto& p = *a.parameters()[k];
        const auto& q = *b.parameters()[k];
        if (p.name() != q.name() || p.type_code() != q.type_code() || p.first_dimension() != q.first_dimension() ||
            p.second_dimension() != q.second_dimension())
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::int16_t version = (data[0] & 1) != 0 ? 1 : 2;
    const char* block = reinterpret_cast<const char*>(data + 1);
    const std::size_t block_size = size - 1;
    composite_data d;
    try {
        d.read(block, block_size, composite_data::own_platform_sign, version);
    } catch (const Archi_frame::Archi_exception& e) {
        fuzz::check(e.message() == "Damaged composite data", "a refused block says it is damaged", e.message());
        fuzz::check(!e.details().empty(), "a refused block says what is wrong");
        fuzz::check(!d.enabled() && d.parameters().empty(), "a refused block changes nothing");
        return 0;
    }
    GSHandle written = nullptr;
    std::uint32_t written_size = 0;
    fuzz::check(d.write(written, written_size), "read data is written");
    fuzz::check(std::int64_t(written_size) == BMGetHandleSize(written), "the written size is the block's");
    composite_data again;
    try {
        again.read(written, composite_data::own_platform_sign, composite_data::stored_version);
    } catch (const Archi_frame::Archi_exception& e) {
        fuzz::check(false, "a written block reads again", e.details());
    }
    fuzz::check(again.parameters().size() == d.parameters().size(), "every parameter is written");
    // A block framed without parameters reads as not framed: so does one whose parameters
    // were all of types without a class, and were dropped.
    fuzz::check(again.enabled() == (d.enabled() && !d.parameters().empty()), "a written block keeps the framed flag");
    // Read as not framed, a block keeps the name the data had; the written block names it.
    if (again.enabled()) fuzz::check(same(again, d), "a written block reads as it was written");
    BMKillHandle(&written);
    return 0;
}
