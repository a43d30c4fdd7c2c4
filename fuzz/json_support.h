// The promise of the host's JSON readers, checked by their fuzz targets: a text is read,
// or refused with a JsonFormatError that says where and why, and with no other exception.
#pragma once
#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>

#include "fuzz/fuzz_support.h"
#include "host/model/json_read.h"

namespace fuzz {

// Runs `read(text)`; the value it answers, or nullopt when it refused the text as it must.
template <typename Read>
auto read_or_refuse(const std::uint8_t* data, std::size_t size, Read read)
    -> std::optional<decltype(read(std::string()))> {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        return read(text);
    } catch (const host::JsonFormatError& e) {
        check(!e.position().empty(), "a refusal names the position", e.what());
        check(!e.message().empty(), "a refusal says what is wrong", e.what());
        return std::nullopt;
    } catch (const std::exception& e) {
        check(false, "a malformed file is refused with its position", e.what());
    }
    return std::nullopt;
}

}  // namespace fuzz
