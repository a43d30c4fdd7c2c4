// The resource reader: a module of a string-list text and two raw resources (one of them
// hex text) is registered, or refused with the file, line and reason; every item of every
// list it names reads, and a narrow item always ends inside its buffer.
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/gsroot/GSMemory.hpp"
#include "platform/gsroot/Resources.hpp"

namespace {

constexpr GSType data_type = (GSType('D') << 24) | (GSType('A') << 16) | (GSType('T') << 8) | GSType('A');

// The input's parts between NUL bytes: the string lists, then the hex resource, then the raw one.
std::vector<std::string> parts_of(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> parts(3);
    std::size_t k = 0;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0 && k < 2) ++k;
        else parts[k] += char(data[i]);
    }
    return parts;
}

// The list numbers the text's headers name ("STR# 32400", "FSTR 18000").
std::vector<long> lists_named(const std::string& text) {
    std::vector<long> ids;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("STR# ", 0) == 0 || line.rfind("FSTR ", 0) == 0) ids.push_back(std::strtol(line.c_str() + 5, nullptr, 10));
    }
    return ids;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> parts = parts_of(data, size);
    const stavework::EmbeddedFile files[] = {
        {"strings.grc", reinterpret_cast<const unsigned char*>(parts[0].c_str()), parts[0].size()},
        {"DATA/128.hex", reinterpret_cast<const unsigned char*>(parts[1].c_str()), parts[1].size()},
        {"DATA/129.bin", reinterpret_cast<const unsigned char*>(parts[2].c_str()), parts[2].size()},
    };
    std::string error;
    const GSResModule module = RSRegisterModule("fuzz", files, 3, &error);
    if (module == InvalidResModule) {
        fuzz::check(!error.empty(), "a refused module says why");
        return 0;
    }
    fuzz::check(error.empty(), "a registered module reports no error", error);
    for (long id : lists_named(parts[0])) {
        const Int32 count = RSGetIndStringCount(GSResID(id), module);
        for (Int32 i = 1; i <= count + 1; ++i) {
            char small[8];
            std::memset(small, 'x', sizeof small);
            const bool found = RSGetIndString(small, sizeof small, GSResID(id), i, module);
            if (found) fuzz::check(std::memchr(small, 0, sizeof small) != nullptr, "a narrow item ends inside its buffer");
            GS::UniString text;
            const bool wide = RSGetIndUniString(&text, GSResID(id), i, module);
            fuzz::check(wide == found, "narrow and wide reads find the same items");
            fuzz::check(found == (i <= count), "the items counted are the items found");
            RSGetIndFixString(small, sizeof small, GSResID(id), i, module);
        }
    }
    GSHandle raw = RSLoadResource(data_type, module, 129);
    fuzz::check(raw != nullptr && std::size_t(BMGetHandleSize(raw)) == parts[2].size() &&
                    std::memcmp(*raw, parts[2].data(), parts[2].size()) == 0,
                "a raw resource is its file's bytes");
    BMKillHandle(&raw);
    GSHandle hex = RSLoadResource(data_type, module, 128);
    fuzz::check(hex != nullptr, "a hex resource is there");
    BMKillHandle(&hex);
    return 0;
}
