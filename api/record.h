// Host records are byte blocks of fixed size. Both sides read and write their fields
// through this accessor, by memcpy at named offsets, so that a record one side writes
// is exactly the record the other side reads.
#pragma once
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace api {

template <typename T>
inline T get(const void* record, std::size_t offset) {
    static_assert(std::is_trivially_copyable_v<T>);
    T value;
    std::memcpy(&value, static_cast<const unsigned char*>(record) + offset, sizeof(T));
    return value;
}

template <typename T>
inline void set(void* record, std::size_t offset, const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    std::memcpy(static_cast<unsigned char*>(record) + offset, &value, sizeof(T));
}

inline unsigned char* at(void* record, std::size_t offset) { return static_cast<unsigned char*>(record) + offset; }
inline const unsigned char* at(const void* record, std::size_t offset) {
    return static_cast<const unsigned char*>(record) + offset;
}

// An owned, zero-filled record of N bytes with the same accessor. Debug builds stop at a
// field that would reach past the record's end.
template <std::size_t N>
struct Record {
    alignas(8) std::array<unsigned char, N> bytes{};
    static constexpr std::size_t size = N;
    void* data() { return bytes.data(); }
    const void* data() const { return bytes.data(); }
    template <typename T> T get(std::size_t offset) const {
        assert(inside<T>(offset) && "a field reaches past its record");
        return api::get<T>(bytes.data(), offset);
    }
    template <typename T> void set(std::size_t offset, const T& v) {
        assert(inside<T>(offset) && "a field reaches past its record");
        api::set<T>(bytes.data(), offset, v);
    }
    template <typename T> static constexpr bool inside(std::size_t offset) {
        return offset <= N && sizeof(T) <= N - offset;
    }
};

}  // namespace api
