// Number and text conversions, text cut at a character, and the handle and memory helpers
// used beside the application object.
#include "core/text_helpers.h"

#include "platform/gsroot/GSMemory.hpp"
#include "core/string_utils.h"

namespace Archi_frame {

// Converts numbers through the string utilities, cuts narrow texts into new strings, and wraps the
// host's memory calls. The functions share no state and can be called in any order.
std::string number_text(std::uint32_t value) { return uint32_to_string(value); }

std::int32_t text_to_number(const std::string& text) { return string_to_long(text); }

std::string text_before(std::string_view text, char c, bool drop) {
    if (text.empty()) return std::string();
    // The index is unsigned, so the loop stops at 1 and position 0 is tested afterwards. "a.b.c"
    // cut at '.' gives "a.b.", or "a.b" with `drop`.
    for (std::size_t p = text.size() - 1; p >= 1; --p) {
        if (text[p] == c) return std::string(text.substr(0, drop ? p : p + 1));
    }
    if (text[0] == c) return drop ? std::string() : std::string(1, c);
    return std::string();
}

std::string text_after(std::string_view text, char c, bool drop) {
    const std::size_t p = text.find(c);
    if (p == std::string_view::npos) return std::string();
    // When `c` is the last character, p + 1 equals the size, which `substr` accepts and answers
    // with an empty text.
    return std::string(text.substr(drop ? p + 1 : p));
}

std::string text_right(std::string_view text, std::size_t count) {
    // Returning early keeps the unsigned subtraction below from wrapping for short texts.
    if (text.size() <= count) return std::string(text);
    return std::string(text.substr(text.size() - count));
}

std::string text_with_space(std::string_view text) {
    if (text.empty()) return std::string();
    std::string out(text);
    out += ' ';
    return out;
}

GSHandle allocate_handle(std::int64_t size) { return BMAllocateHandle(size, ALLOCATE_CLEAR, 0); }

void zero_memory(void* record, std::size_t size) { BNFillMemory(record, static_cast<Int64>(size), 0); }

}  // namespace Archi_frame
