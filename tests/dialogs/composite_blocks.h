// Stored blocks of a composite's framing data as the tests build them, byte by byte from
// the block's layout: a header (framed flag, count, 128-byte part name; 8 bytes without
// the name for data version 1), then per parameter its 1080-byte record, the size of its
// array data, four reserved bytes and that data.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "library/parameter_records.h"

namespace composite_test {

using namespace library_test;

// One entry of a block: the record as stored and the array data after it.
struct entry {
    parameter_record record;
    std::string data;
};

template <typename T>
void put(std::string& s, std::size_t at, T v) {
    std::memcpy(s.data() + at, &v, sizeof v);
}

inline std::string u16_bytes(const std::vector<std::u16string>& texts) {
    std::string out;
    for (const auto& t : texts) {
        std::u16string z = t + u'\0';
        out.append(reinterpret_cast<const char*>(z.data()), z.size() * sizeof(char16_t));
    }
    return out;
}

inline std::string number_bytes(const std::vector<double>& values) {
    return std::string(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(double));
}

// A block as the layout gives it: a 136-byte header (8 bytes for version 1), then each
// entry's 1080-byte record, its u32 data size, 4 reserved bytes and its data.
inline std::string block(std::uint32_t enabled, const std::string& name, const std::vector<entry>& entries,
                  bool version1 = false, std::int64_t count = -1) {
    std::string s(version1 ? 8 : 136, '\0');
    put<std::uint32_t>(s, 0, enabled);
    put<std::uint32_t>(s, 4, count < 0 ? std::uint32_t(entries.size()) : std::uint32_t(count));
    if (!version1) std::memcpy(s.data() + 8, name.data(), name.size());
    for (const entry& e : entries) {
        std::string fixed(1088, '\0');
        std::memcpy(fixed.data(), e.record.data(), pr::Size);
        // The handle reference a record carries in a stored block has no meaning.
        if (e.record.get<std::int16_t>(pr::ArrayFlag) == pr::Array) put<std::uint64_t>(fixed, pr::Value, 0xDEADBEEFull);
        put<std::uint32_t>(fixed, 1080, std::uint32_t(e.data.size()));
        put<std::uint32_t>(fixed, 1084, 0xA5A5A5A5u);
        s += fixed + e.data;
    }
    return s;
}

inline entry length_entry(const std::string& name, double v) { return {real_record(2, name, v), {}}; }
inline entry texts_entry(const std::string& name, std::int32_t rows, std::int32_t columns,
                  const std::vector<std::u16string>& texts) {
    return {record_of(12, name, pr::Array, rows, columns), u16_bytes(texts)};
}
inline entry numbers_entry(std::uint32_t type, const std::string& name, std::int32_t rows, std::int32_t columns,
                    const std::vector<double>& values) {
    return {record_of(type, name, pr::Array, rows, columns), number_bytes(values)};
}
inline entry text_entry(const std::string& name, const std::u16string& v) {
    parameter_record r = record_of(12, name);
    std::memcpy(api::at(r.data(), pr::Value), v.data(), v.size() * sizeof(char16_t));
    return {r, {}};
}

inline std::vector<entry> sample_entries() {
    return {length_entry("studSpacing", 0.6),
            texts_entry("skinPreset", 3, 1, {u"Tarnwick Frame Skin 90", u"", u"Tarnwick Sheet Skin"}),
            numbers_entry(1, "nogRows", 2, 2, {1, 2, 3, 4}),
            {record_of(15, "Framing"), {}},
            text_entry("wf_frame_prefix", u"W")};
}

}  // namespace composite_test
