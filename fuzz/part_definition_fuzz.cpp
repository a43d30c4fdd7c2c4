// Library-part definitions: a text is read or refused with its position; a part that is
// written and read again is the same part.
#include "fuzz/json_support.h"
#include "host/model/library.h"

namespace {

host::LibraryPart read_part(const std::string& text) {
    return host::part_from_json(host::json_read::parse_text(text), "");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto part = fuzz::read_or_refuse(data, size, read_part);
    if (!part) return 0;
    const std::string written = host::part_to_json(*part).dump();
    const auto again = fuzz::read_or_refuse(reinterpret_cast<const std::uint8_t*>(written.data()), written.size(), read_part);
    fuzz::check(again.has_value(), "a written part reads again", written);
    fuzz::check(*again == *part, "a written part reads as it was written", written);
    return 0;
}
