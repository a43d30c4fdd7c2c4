// The growable byte buffer in which the project settings travel: writers append in this
// machine's byte order, readers take values back and convert them from the byte order of
// the platform sign that came with the data.
//
// Readers never step outside the written data. A read that would (a value past the end, a
// text without its terminating 0) leaves its output untouched and puts the stream in a
// failed state that every later read keeps; failure() then tells where and why.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gsroot/GSTypes.hpp"

namespace Archi_frame {

class Archi_point;
class Archi_polygon;

class Archi_byte_stream {
public:
    static constexpr std::uint32_t initial_capacity = 10000;
    static constexpr std::uint32_t growth = 5000;

    Archi_byte_stream();
    Archi_byte_stream(const Archi_byte_stream&) = delete;
    Archi_byte_stream& operator=(const Archi_byte_stream&) = delete;

    // Texts are written as C texts: up to their first 0 character, then one 0.
    Archi_byte_stream& write_text(const std::string& text);
    Archi_byte_stream& write_unicode(const std::u16string& text);
    Archi_byte_stream& write_long(std::int32_t value);
    Archi_byte_stream& write_ulong(std::uint32_t value);
    Archi_byte_stream& write_short(std::int16_t value);
    Archi_byte_stream& write_ushort(std::uint16_t value);
    Archi_byte_stream& write_bool(bool value);
    Archi_byte_stream& write_char(char value);
    Archi_byte_stream& write_real(double value);
    Archi_byte_stream& write_point(const Archi_point& point);
    // Outline vertex count, the vertices (x, y, z, arc angle), hole count, each hole in turn.
    Archi_byte_stream& write_polygon(const Archi_polygon& polygon);

    Archi_byte_stream& read_text(std::string& text);
    Archi_byte_stream& read_unicode(std::u16string& text);
    Archi_byte_stream& read_long(std::int32_t& value);
    Archi_byte_stream& read_ulong(std::uint32_t& value);
    Archi_byte_stream& read_short(std::int16_t& value);
    Archi_byte_stream& read_ushort(std::uint16_t& value);
    Archi_byte_stream& read_bool(bool& value);
    Archi_byte_stream& read_char(char& value);
    Archi_byte_stream& read_real(double& value);
    Archi_byte_stream& read_point(Archi_point& point);
    // Holes nest no deeper than max_polygon_depth; a deeper record fails the stream.
    Archi_byte_stream& read_polygon(Archi_polygon& polygon);

    // Copies a handle's bytes to the start of the stream (nothing when `limit` is positive
    // and the handle is larger) and takes `sign` as the byte order of what is read.
    void load_handle(GSConstHandle handle, GSPlatformSign sign, std::int64_t limit);
    // The same from plain memory.
    void load_bytes(const void* data, std::size_t size, GSPlatformSign sign);

    // Marks the stream failed at the read position (kept when it failed already).
    void fail(std::string reason);
    bool failed() const { return failed_; }
    // "byte N: reason" for a failed stream, empty otherwise.
    std::string failure() const;

    GSPlatformSign platform_sign() const { return sign_; }
    std::uint32_t written_size() const { return write_position_; }
    std::uint32_t read_position() const { return read_position_; }
    std::uint32_t remaining() const { return write_position_ - read_position_; }
    std::uint32_t capacity() const { return static_cast<std::uint32_t>(buffer_.size()); }
    std::uint32_t free_space() const { return capacity() - write_position_; }
    const unsigned char* data() const { return buffer_.data(); }

    static constexpr int max_polygon_depth = 8;

private:
    void append(const void* bytes, std::size_t size);
    // Copies `size` bytes out at the read position; false (and failed) when they are not there.
    bool take(void* out, std::size_t size, const char* what);
    // A number in the stream's byte order, converted to this machine's.
    template <typename T>
    Archi_byte_stream& read_converted(T& value, void (*convert)(GSPlatformSign, T*), const char* what);
    Archi_byte_stream& read_polygon_at(Archi_polygon& polygon, int depth);

    std::vector<unsigned char> buffer_;
    GSPlatformSign sign_ = GS_WIN_PLATFORM_SIGN;
    std::uint32_t write_position_ = 0;
    std::uint32_t read_position_ = 0;
    bool failed_ = false;
    std::uint32_t failed_at_ = 0;
    std::string reason_;
};

}  // namespace Archi_frame
