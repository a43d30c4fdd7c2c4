// Picture conversion of the simulated host: a checked BMP passthrough and a GIF decoder.
#include "host/services/picture_convert.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "api/picture_records.h"

namespace host::pictures {

namespace {

bool fail(std::string* error, const std::string& why) {
    if (error != nullptr) *error = why;
    return false;
}

constexpr std::uint32_t white = 0xFFFFFF;
// The largest canvas (and image) decoded: 4096 by 4096 pixels, 64 MB as pixels and 48 MB
// as the BMP written from them.
constexpr std::size_t max_pixels = std::size_t(1) << 24;
// The code table of GIF's LZW holds 4096 entries, and no string is longer than the table,
// so one code gives at most this many pixels.
constexpr std::size_t max_code_length = 4096;

// The most pixels the LZW data `code_bytes` long can describe: every code at its narrowest
// width, each giving the longest string. A picture claiming more is refused before any
// pixel is made, so what a short file costs follows its length, not its header.
std::size_t most_pixels(std::size_t code_bytes, int min_code) {
    const std::size_t narrowest = std::size_t(std::clamp(min_code, 2, 8)) + 1;
    return code_bytes * 8 / narrowest * max_code_length;
}

// Reads the data sub-blocks that follow an LZW code size, as one run of bytes.
bool read_sub_blocks(const unsigned char* data, std::size_t size, std::size_t& at, std::vector<unsigned char>* out) {
    for (;;) {
        if (at >= size) return false;
        const std::size_t n = data[at++];
        if (n == 0) return true;
        if (n > size - at) return false;
        if (out != nullptr) out->insert(out->end(), data + at, data + at + n);
        at += n;
    }
}

// The LZW decoder of GIF: variable code width from min_code + 1 up to 12 bits.
bool lzw_decode(const std::vector<unsigned char>& in, int min_code, std::size_t count, std::vector<unsigned char>& out,
                std::string* error) {
    if (min_code < 2 || min_code > 8) return fail(error, "GIF: bad LZW code size " + std::to_string(min_code));
    const int clear = 1 << min_code, end = clear + 1;
    std::array<std::uint16_t, 4096> prefix{};
    std::array<std::uint8_t, 4096> suffix{};
    std::array<std::uint8_t, 4097> stack{};
    for (int i = 0; i < clear; ++i) suffix[std::size_t(i)] = std::uint8_t(i);
    int width = min_code + 1, next = end + 1, previous = -1;
    std::uint8_t first = 0;
    std::uint32_t bits = 0;
    int held = 0;
    std::size_t pos = 0;
    out.clear();
    out.reserve(count);
    while (out.size() < count) {
        while (held < width) {
            if (pos >= in.size()) return fail(error, "GIF: the image data ends early");
            bits |= std::uint32_t(in[pos++]) << held;
            held += 8;
        }
        const int code = int(bits & ((1u << width) - 1));
        bits >>= width;
        held -= width;
        if (code == clear) {
            width = min_code + 1;
            next = end + 1;
            previous = -1;
            continue;
        }
        if (code == end) break;
        std::size_t depth = 0;
        int c = code;
        if (previous < 0) {
            if (code >= clear) return fail(error, "GIF: the image data starts with an undefined code");
        } else if (code > next || (code == next && next >= 4096)) {
            return fail(error, "GIF: undefined code " + std::to_string(code));
        } else if (code == next) {
            stack[depth++] = first;  // the code being defined: previous string plus its first byte
            c = previous;
        }
        while (c >= clear) {
            if (depth >= stack.size() - 1) return fail(error, "GIF: corrupt code table");
            stack[depth++] = suffix[std::size_t(c)];
            c = prefix[std::size_t(c)];
        }
        stack[depth++] = std::uint8_t(c);
        first = std::uint8_t(c);
        while (depth > 0 && out.size() < count) out.push_back(stack[--depth]);
        if (previous >= 0 && next < 4096) {
            prefix[std::size_t(next)] = std::uint16_t(previous);
            suffix[std::size_t(next)] = first;
            ++next;
            if (next == (1 << width) && width < 12) ++width;
        }
        previous = code;
    }
    if (out.size() < count) return fail(error, "GIF: the image data ends early");
    return true;
}

}  // namespace

bool decode_gif(const unsigned char* data, std::size_t size, Bmp::Image* image, std::string* error) {
    if (data == nullptr || size < 13) return fail(error, "GIF: the header is cut short");
    if (std::memcmp(data, "GIF87a", 6) != 0 && std::memcmp(data, "GIF89a", 6) != 0)
        return fail(error, "not a GIF picture");
    const std::uint32_t sw = data[6] | (std::uint32_t(data[7]) << 8), sh = data[8] | (std::uint32_t(data[9]) << 8);
    const unsigned packed = data[10];
    std::size_t at = 13;
    std::vector<std::uint32_t> global;
    if (packed & 0x80) {
        const std::size_t n = std::size_t(2) << (packed & 7);
        if (3 * n > size - at) return fail(error, "GIF: the global colour table is cut short");
        for (std::size_t i = 0; i < n; ++i, at += 3)
            global.push_back((std::uint32_t(data[at]) << 16) | (std::uint32_t(data[at + 1]) << 8) | data[at + 2]);
    }
    int transparent = -1;
    for (;;) {
        if (at >= size) return fail(error, "GIF: no image before the end of the data");
        const unsigned char tag = data[at++];
        if (tag == 0x3B) return fail(error, "GIF: the picture holds no image");
        if (tag == 0x21) {
            if (at >= size) return fail(error, "GIF: an extension is cut short");
            const unsigned char label = data[at++];
            std::vector<unsigned char> body;
            if (!read_sub_blocks(data, size, at, &body)) return fail(error, "GIF: an extension is cut short");
            if (label == 0xF9 && body.size() >= 4) transparent = (body[0] & 1) ? body[3] : -1;
            continue;
        }
        if (tag != 0x2C) return fail(error, "GIF: unknown block " + std::to_string(tag));
        if (size - at < 9) return fail(error, "GIF: the image descriptor is cut short");
        const std::uint32_t left = data[at] | (std::uint32_t(data[at + 1]) << 8);
        const std::uint32_t top = data[at + 2] | (std::uint32_t(data[at + 3]) << 8);
        const std::uint32_t w = data[at + 4] | (std::uint32_t(data[at + 5]) << 8);
        const std::uint32_t h = data[at + 6] | (std::uint32_t(data[at + 7]) << 8);
        const unsigned ipacked = data[at + 8];
        at += 9;
        std::vector<std::uint32_t> local;
        if (ipacked & 0x80) {
            const std::size_t n = std::size_t(2) << (ipacked & 7);
            if (3 * n > size - at) return fail(error, "GIF: the local colour table is cut short");
            for (std::size_t i = 0; i < n; ++i, at += 3)
                local.push_back((std::uint32_t(data[at]) << 16) | (std::uint32_t(data[at + 1]) << 8) | data[at + 2]);
        }
        const std::vector<std::uint32_t>& table = local.empty() ? global : local;
        if (table.empty()) return fail(error, "GIF: the image has no colour table");
        // The canvas is the logical screen as far as the image reaches into it: a screen that is
        // larger than what its image covers gives white margins at most, and a short file must not
        // make a huge canvas.
        const std::uint32_t cw = sw != 0 ? std::min(sw, left + w) : left + w;
        const std::uint32_t ch = sh != 0 ? std::min(sh, top + h) : top + h;
        if (w == 0 || h == 0 || cw == 0 || ch == 0) return fail(error, "GIF: the image has no pixels");
        if (std::size_t(cw) * ch > max_pixels || std::size_t(w) * h > max_pixels) return fail(error, "GIF: the picture is too large");
        if (at >= size) return fail(error, "GIF: the image data is missing");
        const int min_code = data[at++];
        std::vector<unsigned char> codes;
        if (!read_sub_blocks(data, size, at, &codes)) return fail(error, "GIF: the image data is cut short");
        // The canvas is white where the image does not reach, so it too must follow the data.
        const std::size_t most = most_pixels(codes.size(), min_code);
        if (std::size_t(w) * h > most || std::size_t(cw) * ch > most)
            return fail(error, "GIF: the picture claims more pixels than its data can hold");
        std::vector<unsigned char> indices;
        if (!lzw_decode(codes, min_code, std::size_t(w) * h, indices, error)) return false;
        Bmp::Image out;
        out.width = std::int32_t(cw);
        out.height = std::int32_t(ch);
        out.pixels.assign(std::size_t(cw) * ch, white);
        // Rows of an interlaced image come in four passes.
        std::vector<std::uint32_t> rows;
        if (ipacked & 0x40) {
            for (std::uint32_t y = 0; y < h; y += 8) rows.push_back(y);
            for (std::uint32_t y = 4; y < h; y += 8) rows.push_back(y);
            for (std::uint32_t y = 2; y < h; y += 4) rows.push_back(y);
            for (std::uint32_t y = 1; y < h; y += 2) rows.push_back(y);
        } else {
            for (std::uint32_t y = 0; y < h; ++y) rows.push_back(y);
        }
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const std::uint32_t y = top + rows[r];
            if (y >= ch) continue;
            for (std::uint32_t x = 0; x < w; ++x) {
                if (left + x >= cw) break;
                const unsigned index = indices[r * w + x];
                if (int(index) == transparent) continue;
                out.pixels[std::size_t(y) * cw + left + x] = index < table.size() ? table[index] : 0;
            }
        }
        if (image != nullptr) *image = std::move(out);
        return true;
    }
}

bool convert(std::uint32_t from, const unsigned char* data, std::size_t size, std::uint32_t to,
             std::vector<unsigned char>* out, std::string* error) {
    namespace pf = api::rec::picture;
    if (to != pf::Bmp) return fail(error, "pictures are converted to BMP only, not to format " + std::to_string(to));
    if (data == nullptr || size == 0) return fail(error, "the picture has no data");
    switch (from) {
    case pf::Bmp: {
        std::string why;
        if (!Bmp::CheckFile(data, size, nullptr, &why)) return fail(error, "BMP: " + why);
        if (out != nullptr) out->assign(data, data + size);
        return true;
    }
    case pf::Gif: {
        Bmp::Image image;
        if (!decode_gif(data, size, &image, error)) return false;
        std::vector<unsigned char> bytes = Bmp::Encode(image);
        if (bytes.empty()) return fail(error, "GIF: the picture cannot be written as BMP");
        if (out != nullptr) *out = std::move(bytes);
        return true;
    }
    case pf::Tiff: return fail(error, "TIFF pictures cannot be converted by this host");
    case pf::Jpeg: return fail(error, "JPEG pictures cannot be converted by this host");
    case pf::Pict: return fail(error, "PICT pictures cannot be converted by this host");
    default: return fail(error, "unknown picture format " + std::to_string(from));
    }
}

}  // namespace host::pictures
