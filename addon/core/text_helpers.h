// Text and handle functions that live beside the application object. The text functions
// take narrow texts and answer new ones; the arguments stay unchanged.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/gsroot/GSTypes.hpp"

namespace Archi_frame {

// Decimal text of an unsigned 32-bit number, and the integer value of a text.
std::string number_text(std::uint32_t value);
std::int32_t text_to_number(const std::string& text);

// The text up to its last occurrence of `c` (searched from the end back to position 1),
// `c` kept unless `drop`. When only position 0 holds `c`: "c", or "" with `drop`.
// No occurrence, or an empty text, gives "".
std::string text_before(std::string_view text, char c, bool drop);
// The text from its first occurrence of `c` on, `c` dropped with `drop`; no occurrence gives "".
std::string text_after(std::string_view text, char c, bool drop);
// The last `count` characters; the whole text when it is not longer.
std::string text_right(std::string_view text, std::size_t count);
// The text followed by one blank; "" stays "".
std::string text_with_space(std::string_view text);

// A new host memory handle of `size` bytes, zero-filled.
GSHandle allocate_handle(std::int64_t size);
// Fills a record with zero bytes; every host record the add-on builds starts so.
void zero_memory(void* record, std::size_t size);

}  // namespace Archi_frame
