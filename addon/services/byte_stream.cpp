// The settings byte buffer: appending writers, bounded converting readers.
#include "services/byte_stream.h"

#include <cstring>
#include <limits>

#include "geometry/path.h"
#include "geometry/point.h"
#include "geometry/polygon.h"
#include "platform/gsroot/ByteOrder.hpp"
#include "platform/gsroot/GSMemory.hpp"

namespace Archi_frame {

// Packs values one after another into a growing buffer and takes them back in the same order.
// Writers go through append() at write_position_, while number readers go through take() at
// read_position_ and then convert from the byte order in sign_. No type tags are stored, so the
// reads have to mirror the writes exactly. The first failure is remembered and turns later reads
// into no-ops, which lets a caller chain many reads and check failed() once at the end.
Archi_byte_stream::Archi_byte_stream() : buffer_(initial_capacity) {}

// Grows in steps of 5000 until the bytes fit: with 9990 of 10000 bytes used, appending 12 finds 10
// free and grows the buffer to 15000. Growing may move the buffer, so a pointer from data() does
// not outlast a write.
void Archi_byte_stream::append(const void* bytes, std::size_t size) {
    while (free_space() < size) buffer_.resize(buffer_.size() + growth);
    if (size > 0) std::memcpy(buffer_.data() + write_position_, bytes, size);
    write_position_ += static_cast<std::uint32_t>(size);
}

// "AB" takes 3 bytes. Measuring the C string instead of using size() keeps an embedded 0 from
// ending the text early for the reader.
Archi_byte_stream& Archi_byte_stream::write_text(const std::string& text) {
    append(text.c_str(), std::strlen(text.c_str()) + 1);
    return *this;
}

// The length counts 16-bit units, so "AB" takes (2 + 1) * 2 = 6 bytes.
Archi_byte_stream& Archi_byte_stream::write_unicode(const std::u16string& text) {
    const std::size_t units = std::char_traits<char16_t>::length(text.c_str());
    append(text.c_str(), (units + 1) * sizeof(char16_t));
    return *this;
}

Archi_byte_stream& Archi_byte_stream::write_long(std::int32_t value) {
    append(&value, sizeof value);
    return *this;
}

Archi_byte_stream& Archi_byte_stream::write_ulong(std::uint32_t value) {
    append(&value, sizeof value);
    return *this;
}

Archi_byte_stream& Archi_byte_stream::write_short(std::int16_t value) {
    append(&value, sizeof value);
    return *this;
}

Archi_byte_stream& Archi_byte_stream::write_ushort(std::uint16_t value) {
    append(&value, sizeof value);
    return *this;
}

Archi_byte_stream& Archi_byte_stream::write_bool(bool value) {
    const unsigned char byte = value ? 1 : 0;
    append(&byte, 1);
    return *this;
}

Archi_byte_stream& Archi_byte_stream::write_char(char value) {
    append(&value, 1);
    return *this;
}

Archi_byte_stream& Archi_byte_stream::write_real(double value) {
    append(&value, sizeof value);
    return *this;
}

Archi_byte_stream& Archi_byte_stream::write_point(const Archi_point& point) {
    return write_real(point.x()).write_real(point.y()).write_real(point.z());
}

// Recursive: a hole is written as a complete polygon with its own hole count. Vertices count from
// 0 but holes from 1. A square without holes takes 4 + 4 * 32 + 4 = 136 bytes.
Archi_byte_stream& Archi_byte_stream::write_polygon(const Archi_polygon& polygon) {
    const Archi_path& outline = polygon.outline_path();
    write_long(outline.size());
    for (int i = 0; i < outline.size(); ++i) {
        const Archi_path_point& v = outline.vertex(i);
        write_point(v).write_real(v.angle());
    }
    write_long(polygon.hole_count());
    for (int k = 1; k <= polygon.hole_count(); ++k) write_polygon(polygon.hole(k));
    return *this;
}

void Archi_byte_stream::fail(std::string reason) {
    // Later failures are usually consequences of the first, so its position and reason are kept.
    if (failed_) return;
    failed_ = true;
    failed_at_ = read_position_;
    reason_ = std::move(reason);
}

std::string Archi_byte_stream::failure() const {
    return failed_ ? "byte " + std::to_string(failed_at_) + ": " + reason_ : std::string();
}

bool Archi_byte_stream::take(void* out, std::size_t size, const char* what) {
    if (failed_) return false;
    // Checked before copying, and the read position moves only on success, so a failure reports
    // where the value began.
    if (remaining() < size) {
        fail(std::string(what) + " runs past the end of the data");
        return false;
    }
    std::memcpy(out, buffer_.data() + read_position_, size);
    read_position_ += static_cast<std::uint32_t>(size);
    return true;
}

Archi_byte_stream& Archi_byte_stream::read_text(std::string& text) {
    if (failed_) return *this;
    const unsigned char* begin = buffer_.data() + read_position_;
    // The search is bounded by the written data, not by the capacity, so stale bytes behind it
    // cannot end a text.
    const void* end = std::memchr(begin, 0, remaining());
    if (!end) {
        fail("text without its terminating 0 byte");
        return *this;
    }
    const std::size_t length = static_cast<const unsigned char*>(end) - begin;
    text.assign(reinterpret_cast<const char*>(begin), length);
    read_position_ += static_cast<std::uint32_t>(length + 1);
    return *this;
}

Archi_byte_stream& Archi_byte_stream::read_unicode(std::u16string& text) {
    if (failed_) return *this;
    // Collected aside and moved to the output once the terminator is found, so a failed read
    // leaves text as it was.
    std::u16string value;
    for (std::uint32_t at = read_position_; remaining() - (at - read_position_) >= 2; at += 2) {
        char16_t unit;
        std::memcpy(&unit, buffer_.data() + at, 2);
        if (unit == 0) {
            text = std::move(value);
            read_position_ = at + 2;
            return *this;
        }
        value.push_back(unit);
    }
    fail("Unicode text without its terminating 0");
    return *this;
}

template <typename T>
Archi_byte_stream& Archi_byte_stream::read_converted(T& value, void (*convert)(GSPlatformSign, T*), const char* what) {
    // Converted in a local copy; value is assigned only after a successful read.
    T v;
    if (take(&v, sizeof v, what)) {
        convert(sign_, &v);
        value = v;
    }
    return *this;
}

Archi_byte_stream& Archi_byte_stream::read_long(std::int32_t& value) {
    return read_converted(value, &IVLong, "a 32-bit number");
}

Archi_byte_stream& Archi_byte_stream::read_ulong(std::uint32_t& value) {
    return read_converted(value, &IVULong, "a 32-bit number");
}

Archi_byte_stream& Archi_byte_stream::read_short(std::int16_t& value) {
    return read_converted(value, &IVShort, "a 16-bit number");
}

Archi_byte_stream& Archi_byte_stream::read_ushort(std::uint16_t& value) {
    return read_converted(value, &IVUShort, "a 16-bit number");
}

Archi_byte_stream& Archi_byte_stream::read_bool(bool& value) {
    unsigned char byte;
    if (take(&byte, 1, "a flag")) value = byte != 0;  // one byte: no order to convert
    return *this;
}

Archi_byte_stream& Archi_byte_stream::read_char(char& value) {
    char c;
    if (take(&c, 1, "a character")) value = c;
    return *this;
}

Archi_byte_stream& Archi_byte_stream::read_real(double& value) {
    return read_converted(value, &IVDouble, "a real number");
}

Archi_byte_stream& Archi_byte_stream::read_point(Archi_point& point) {
    // Three separate reads, but the point changes only if all of them succeed.
    double x = 0, y = 0, z = 0;
    read_real(x).read_real(y).read_real(z);
    if (!failed_) point = Archi_point(x, y, z);
    return *this;
}

Archi_byte_stream& Archi_byte_stream::read_polygon(Archi_polygon& polygon) { return read_polygon_at(polygon, 0); }

Archi_byte_stream& Archi_byte_stream::read_polygon_at(Archi_polygon& polygon, int depth) {
    // One vertex takes 32 bytes: a count beyond what remains is not worth reading.
    constexpr std::uint32_t vertex_bytes = 32;
    // The outermost polygon has depth 0, so holes at depths 1 to 8 are read and one at 9 fails.
    // This bounds the recursion for damaged data.
    if (depth > max_polygon_depth) {
        fail("polygon holes nested too deep");
        return *this;
    }
    polygon.clear();
    std::int32_t count = 0;
    read_long(count);
    // With 100 bytes left at most 100 / 32 = 3 vertices fit, so a count of 4 fails before the loop
    // starts.
    if (!failed_ && (count < 0 || static_cast<std::uint32_t>(count) > remaining() / vertex_bytes))
        fail("vertex count " + std::to_string(count) + " does not fit the data");
    for (std::int32_t i = 0; i < count && !failed_; ++i) {
        Archi_point p;
        double angle = 0;
        read_point(p).read_real(angle);
        if (!failed_) polygon.add_path_point(Archi_path_point(p, angle));
    }
    std::int32_t holes = 0;
    read_long(holes);
    // Even an empty hole takes 8 bytes, its vertex count and its hole count, hence the division by
    // 8.
    if (!failed_ && (holes < 0 || static_cast<std::uint32_t>(holes) > remaining() / 8))
        fail("hole count " + std::to_string(holes) + " does not fit the data");
    for (std::int32_t k = 0; k < holes && !failed_; ++k) {
        Archi_polygon hole;
        read_polygon_at(hole, depth + 1);
        if (!failed_) polygon.add_hole(hole);
    }
    return *this;
}

void Archi_byte_stream::load_bytes(const void* data, std::size_t size, GSPlatformSign sign) {
    sign_ = sign;
    // The margin of one growth step keeps the capacity within 32 bits: the loop below stops less
    // than 5000 bytes above size.
    if (size > std::numeric_limits<std::uint32_t>::max() - growth) {
        fail("data of " + std::to_string(size) + " bytes is too large");
        return;
    }
    while (capacity() < size) buffer_.resize(buffer_.size() + growth);
    if (size > 0) std::memcpy(buffer_.data(), data, size);
    write_position_ = static_cast<std::uint32_t>(size);
    read_position_ = 0;
}

void Archi_byte_stream::load_handle(GSConstHandle handle, GSPlatformSign sign, std::int64_t limit) {
    const Int64 size = handle ? BMGetHandleSize(handle) : 0;
    // A limit of 0 or less means no limit. A null handle counts as size 0 and loads an empty
    // stream.
    if (size < 0 || (limit > 0 && size > limit)) {
        sign_ = sign;
        return;
    }
    load_bytes(size > 0 ? *handle : nullptr, static_cast<std::size_t>(size), sign);
}

}  // namespace Archi_frame
