// Pictures: loading from the loaded libraries, from files or as a swatch, converting to BMP
// through the host, checking, and drawing scaled into a rectangle.
#include "services/image.h"

#include <cstring>
#include <memory>

#include "api/host_codes.h"
#include "api/picture_records.h"
#include "api/record.h"
#include "core/host_call.h"
#include "core/text_helpers.h"
#include "platform/gsroot/GSMemory.hpp"
#include "platform/io/File.hpp"
#include "platform/io/Location.hpp"
#include "core/string_utils.h"

namespace Archi_frame {

namespace {

// Turns an image's description into a host handle holding a checked BMP, then lends it to dialog
// items or draws it. `load` picks the source: a swatch without a name, a library part for a name
// without a folder, a file otherwise. Other formats pass through the host's converter, and
// `check_bitmap` tests the bytes before they leave `load`. `dg_image` and `image_data` share one
// handle kept in `shown_`, while `draw` loads and frees its own. The part finder must be set
// before a library picture is asked for.
constexpr std::size_t file_header_size = 14;
constexpr std::size_t info_header_size = 40;
constexpr std::uint16_t preview_sub_id = 65535;

// Reads byte by byte, so the address needs no alignment. Each byte is widened to unsigned before
// its shift, which keeps a high top byte out of the sign bit of an int.
std::uint32_t le32(const unsigned char* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}
std::uint16_t le16(const unsigned char* p) { return std::uint16_t(p[0] | (p[1] << 8)); }

// Gives false whatever happens, so that a check can refuse and report in one `return fail(...)`; a
// null `error` just drops the reason.
bool fail(std::string* error, std::string why) {
    if (error != nullptr) *error = std::move(why);
    return false;
}

// The inverse of `le32`, lowest byte first: 40 is stored as 28 00 00 00 in hexadecimal.
void put32(unsigned char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

// Takes the handle by reference and leaves it null, so a second call on the same variable does
// nothing.
void kill(GSHandle& h) {
    if (h != nullptr) BMKillHandle(&h);
    h = nullptr;
}

}  // namespace

// Tests run in an order in which each one makes the next read or sum possible: total length, then
// header fields, then colour table, then rows. `layout` is written only after the last test, so a
// refused picture leaves it as it was.
bool check_bitmap(const void* data, std::size_t size, Archi_bitmap_layout* layout, std::string* error) {
    const auto* p = static_cast<const unsigned char*>(data);
    if (p == nullptr || size == 0) return fail(error, "the picture has no data");
    // With 54 bytes present, the fixed field reads below stay inside the data, the furthest ending
    // at byte 36 of the info header.
    if (size < file_header_size + info_header_size) return fail(error, "the picture is too short for a bitmap header");
    // The first two bytes 42 4D, read low byte first, give 0x4D42.
    if (le16(p) != 0x4D42) return fail(error, "the picture is not a bitmap");
    const unsigned char* h = p + file_header_size;
    const std::uint32_t header = le32(h);
    const auto width = std::int32_t(le32(h + 4));
    const auto height = std::int32_t(le32(h + 8));
    const std::uint16_t planes = le16(h + 12);
    const std::uint16_t bpp = le16(h + 14);
    const std::uint32_t compression = le32(h + 16);
    const std::uint32_t used = le32(h + 32);
    // From here sizes are counted from the info header, not from the start of the data; the 14
    // bytes come back only in `bits_offset`.
    const std::size_t room = size - file_header_size;
    if (header < info_header_size || header > room) return fail(error, "the bitmap header size " + std::to_string(header) + " does not fit the data");
    // A negative height is allowed and means rows stored top down. INT32_MIN is refused because it
    // has no positive counterpart in 32 bits, and `draw` negates the height in that type.
    if (width <= 0 || height == 0 || height == INT32_MIN) return fail(error, "the bitmap has no pixels");
    if (planes != 1) return fail(error, "the bitmap has " + std::to_string(planes) + " planes");
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return fail(error, "the bitmap has " + std::to_string(bpp) + " bits per pixel");
    // Value 3 means bit fields and goes only with 16 or 32 bits per pixel; at the other depths
    // only 0, plain rows, passes.
    if (compression == 3 ? (bpp != 16 && bpp != 32) : compression != 0)
        return fail(error, "the bitmap's compression " + std::to_string(compression) + " is not supported");
    if (bpp <= 8 && used > (1u << bpp))
        return fail(error, "the bitmap's colour count " + std::to_string(used) + " is more than its bit depth allows");
    // Bit-field masks follow a 40-byte header; a longer header holds them in its bytes 40 to 51,
    // so that a header of 41 to 51 bytes has no room for them.
    if (compression == 3 && header != info_header_size && header < info_header_size + 12)
        return fail(error, "the bitmap header of " + std::to_string(header) + " bytes holds no bit-field masks");
    // A count of zero means a full table at up to 8 bits, such as 256 entries at 8 bits, and no
    // table above that. A count given at a higher depth is still honoured, since its entries push
    // the rows further back.
    const std::uint64_t colours = used != 0 ? used : (bpp <= 8 ? 1u << bpp : 0u);
    // The rows follow the header, the colour table and, with bit fields, three masks.
    std::uint64_t bits = std::uint64_t(header) + 4 * colours + (compression == 3 && header == info_header_size ? 12 : 0);
    // Must come before the row test: `room - bits` is unsigned and would wrap to a huge number if
    // the table ran past the end.
    if (bits > room) return fail(error, "the bitmap's colour table runs past the end of the data");
    const std::uint64_t rows = std::uint64_t(height < 0 ? -std::int64_t(height) : height);
    // Rows are padded to four bytes: 3 pixels at 24 bits are 72 bits, (72 + 31) / 32 is 3 words,
    // so 12 bytes. With width and rows below 2^31 and at most 32 bits per pixel, `stride * rows`
    // stays below 2^64.
    const std::uint64_t stride = (std::uint64_t(width) * bpp + 31) / 32 * 4;
    if (stride * rows > room - bits) return fail(error, "the bitmap's pixel rows run past the end of the data");
    if (layout != nullptr) {
        layout->width = width;
        layout->height = height;
        layout->bits_per_pixel = bpp;
        layout->colours = std::uint32_t(colours);
        layout->info_offset = file_header_size;
        layout->bits_offset = std::size_t(file_header_size + bits);
    }
    return true;
}

// Compares the two proportions by cross-multiplying in 64 bits, so no fraction is lost. A picture
// narrower than the target keeps the full height and is centred sideways; otherwise it keeps the
// full width and is centred up and down. `fitted` may be null when only the answer is wanted, and
// is left alone on false.
bool fit_picture(const Archi_draw_record& target, std::int32_t pw, std::int32_t ph, Archi_draw_record* fitted) {
    if (pw <= 0 || ph <= 0 || target.width <= 0 || target.height <= 0) return false;
    Archi_draw_record r = target;
    const std::int64_t w = target.width, h = target.height;
    if (std::int64_t(pw) * h < std::int64_t(ph) * w) {
        // For a picture of 1 by 2 in a target 10 wide and 5 high, (2 * 1 * 5 + 2) / 4 gives 3, the
        // exact 2.5 rounded up; `left` then moves by (10 - 3) / 2, that is 3.
        const std::int64_t nw = (2 * std::int64_t(pw) * h + ph) / (2 * std::int64_t(ph));  // nearest, halves up
        r.left = std::int16_t(target.left + (w - nw) / 2);
        r.width = std::int16_t(nw);
    } else {
        // A 200 by 100 picture in a 100 by 100 target gives (2 * 100 * 100 + 200) / 400 = 50 rows,
        // and `top` moves down by 25.
        const std::int64_t nh = (2 * std::int64_t(ph) * w + pw) / (2 * std::int64_t(pw));
        r.top = std::int16_t(target.top + (h - nh) / 2);
        r.height = std::int16_t(nh);
    }
    // Rounding can bring a very thin picture to nothing: 1 by 1000 in 100 by 100 gives a width of
    // (200 + 1000) / 2000 = 0.
    if (r.width <= 0 || r.height <= 0) return false;
    if (fitted != nullptr) *fitted = r;
    return true;
}

Archi_image::Archi_image(std::uint32_t resource_id) : kind_(kind_resource), resource_id_(resource_id) {}

Archi_image::Archi_image(std::string name, std::string folder) : name_(std::move(name)), folder_(std::move(folder)) {}

Archi_image::Archi_image(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::string name, std::string folder)
    : name_(std::move(name)), folder_(std::move(folder)), red_(red), green_(green), blue_(blue) {}

// `shown_` and `retired_` are left out on purpose of ownership: the destructor kills the handles
// it holds, so two objects sharing one would kill it twice. The copy loads its own picture when
// first asked.
Archi_image::Archi_image(const Archi_image& other)
    : name_(other.name_), folder_(other.folder_), red_(other.red_), green_(other.green_), blue_(other.blue_),
      kind_(other.kind_), resource_id_(other.resource_id_) {}

// The self-test keeps an object assigned to itself from retiring its picture for nothing.
// Otherwise the old handle is set aside rather than killed, because a dialog item may still hold
// an address into it, and the cleared `shown_` makes the next request load the new description.
Archi_image& Archi_image::operator=(const Archi_image& other) {
    if (this == &other) return *this;
    if (shown_ != nullptr) retired_.push_back(shown_);
    shown_ = nullptr;
    name_ = other.name_;
    folder_ = other.folder_;
    red_ = other.red_;
    green_ = other.green_;
    blue_ = other.blue_;
    kind_ = other.kind_;
    resource_id_ = other.resource_id_;
    error_.clear();
    return *this;
}

// Ends the life of each address `dg_image` gave out, the retired ones included, so the object must
// outlive the dialog items that use them.
Archi_image::~Archi_image() {
    kill(shown_);
    for (GSHandle& h : retired_) kill(h);
}

// Looks only at the name, never at the data. "plan.old.JPG" gives JPEG, while a name without a dot
// or ending in one gives `picture_none`.
std::uint32_t Archi_image::format_of(const std::string& file_name) {
    const std::size_t dot = file_name.rfind('.');
    if (dot == std::string::npos) return picture_none;
    const std::string ext = to_lower(std::string_view(file_name).substr(dot + 1));
    if (ext == "bmp") return picture_bmp;
    if (ext == "jpeg" || ext == "jpg") return picture_jpeg;
    if (ext == "tiff" || ext == "tif") return picture_tiff;
    if (ext == "gif") return picture_gif;
    if (ext == "pict") return picture_pict;
    return picture_none;
}

// Builds the whole file image by hand: 14 + 40 + 8 + 32 = 94 bytes. Only some bytes are written,
// so the code counts on `allocate_handle` giving zeroed memory, for instance for the compression
// field and the upper bytes of planes and depth. The caller owns the handle.
Archi_picture Archi_image::swatch() const {
    // 1 bit per pixel, 8 by 8, both colour-table entries the swatch's colour.
    constexpr std::size_t size = file_header_size + info_header_size + 2 * 4 + 8 * 4;
    Archi_picture picture;
    picture.data = allocate_handle(std::int64_t(size));
    if (picture.data == nullptr) {
        error_ = "no memory for the swatch";
        return {};
    }
    auto* p = reinterpret_cast<unsigned char*>(*picture.data);
    p[0] = 0x42;
    p[1] = 0x4D;
    put32(p + 2, std::uint32_t(file_header_size));  // the size field the dialog items have always seen
    unsigned char* h = p + file_header_size;
    put32(h, std::uint32_t(info_header_size));
    put32(h + 4, 8);
    put32(h + 8, 8);
    // Planes and bits per pixel are 16-bit fields with the value 1, so setting the low byte is
    // enough.
    h[12] = 1;
    h[14] = 1;
    unsigned char* table = h + info_header_size;
    for (int i = 0; i < 2; ++i) {
        // A colour-table entry is stored blue, green, red, with a fourth byte that stays
        // unwritten.
        table[4 * i] = blue_;
        table[4 * i + 1] = green_;
        table[4 * i + 2] = red_;
    }
    // Eight rows of four bytes: 8 pixels at 1 bit are one byte, padded to four. All bits set
    // selects entry 1, though entry 0 has the same colour.
    std::memset(table + 8, 0xFF, 8 * 4);
    picture.format = picture_bmp;
    return picture;
}

// Reads the file whole into a new handle. `picture` is filled only on success, when the handle
// passes to the caller; on each failure the reason goes to `error_` and no handle is left behind.
bool Archi_image::read_file(const IO::Location& where, std::uint32_t format, Archi_picture& picture) const {
    IO::File file(where, 0);
    if (file.GetStatus() != NoError) return fail(&error_, "the picture file is not there");
    if (file.Open(IO::File::ReadMode, 2) != NoError) return fail(&error_, "the picture file cannot be opened");
    UInt32 length = 0;
    if (file.GetDataLength(&length) != NoError) return fail(&error_, "the picture file's length cannot be read");
    GSHandle data = BMAllocateHandle(Int64(length), ALLOCATE_CLEAR, 0);
    if (data == nullptr) return fail(&error_, "no memory for the picture file");
    BMModifyHandleState(data, 1);
    // An empty file skips the read and gives a handle without content. As a BMP it is then refused
    // by `check_bitmap`.
    GSErrCode read = length == 0 ? NoError : file.ReadBin(*data, length);
    // The handle's state is set back before the result is looked at, so that the failing path does
    // the same as the good one.
    BMModifyHandleState(data, 3);
    if (read != NoError && read != IO::ReadReachedEnd) {
        BMKillHandle(&data);
        return fail(&error_, "the picture file cannot be read");
    }
    picture.format = format;
    picture.data = data;
    return true;
}

namespace {
picture_part_finder the_picture_part_finder = nullptr;
}

void set_picture_part_finder(picture_part_finder finder) { the_picture_part_finder = finder; }

// A picture-file part is read from its location in the format its file name tells; another part
// gives its preview section, which is taken as GIF. Without a finder the outcome is the same as
// for an unknown name.
Archi_picture Archi_image::library_picture() const {
    std::unique_ptr<Archi_picture_part> part;
    if (the_picture_part_finder) part = the_picture_part_finder(to_unicode_string(name_).str());
    if (!part) {
        error_ = "no library part is named \"" + name_ + "\"";
        return {};
    }
    Archi_picture picture;
    if (part->is_picture_file()) {
        const std::uint32_t format = format_of(to_ansi(part->file_name()));
        if (format == picture_none) {
            error_ = "the library picture \"" + name_ + "\" is of no known picture format";
            return {};
        }
        if (!read_file(part->location(), format, picture)) return {};
        return picture;
    }
    picture.data = part->section(api::fourcc("GIFF"), preview_sub_id);
    if (picture.data == nullptr) {
        error_ = "the library part \"" + name_ + "\" has no preview picture";
        return {};
    }
    picture.format = picture_gif;
    return picture;
}

// The caller owns the handle it gets. On each failing path the handle held so far is killed, an
// empty picture is returned and `error_` tells why. The image's kind is not looked at here;
// `dg_image` sorts out resource pictures before loading.
Archi_picture Archi_image::load() const {
    error_.clear();
    Archi_picture picture;
    if (name_.empty()) {
        picture = swatch();
    } else if (folder_.empty()) {
        picture = library_picture();
    } else {
        const std::uint32_t format = format_of(name_);
        if (format == picture_none) {
            error_ = "\"" + name_ + "\" is of no known picture format";
            return {};
        }
        if (!read_file(IO::Location(folder_ + name_), format, picture)) return {};
    }
    // The helper that failed has already set `error_`, so it is not overwritten here.
    if (picture.data == nullptr) return {};
    if (picture.format != picture_bmp) {
        // The host converts every other format to a BMP.
        alignas(8) unsigned char source[api::rec::picture::Size] = {};
        alignas(8) unsigned char target[api::rec::picture::Size] = {};
        api::set<std::uint32_t>(source, api::rec::picture::Format, picture.format);
        api::set<GSHandle>(source, api::rec::picture::Data, picture.data);
        api::set<std::uint32_t>(target, api::rec::picture::Format, std::uint32_t(picture_bmp));
        const api::GSErrCode err = host::utility(api::code::CPIC, source, target);
        // Read before the result code is tested, so that a handle the host gave along with an
        // error can still be killed. `target` starts zeroed, so null means none was given.
        GSHandle converted = api::get<GSHandle>(target, api::rec::picture::Data);
        kill(picture.data);
        if (err != api::err::NoError || converted == nullptr) {
            if (converted != nullptr) kill(converted);
            error_ = "the host could not convert the picture to a bitmap";
            return {};
        }
        picture.data = converted;
        picture.format = api::get<std::uint32_t>(target, api::rec::picture::Format);
        if (picture.format != picture_bmp) {
            kill(picture.data);
            error_ = "the host converted the picture to another format than a bitmap";
            return {};
        }
    }
    std::string why;
    // Runs for all sources, the swatch too: its rows need 8 * 4 = 32 bytes, and 80 - 48 leaves
    // exactly 32.
    if (!check_bitmap(*picture.data, std::size_t(BMGetHandleSize(picture.data)), nullptr, &why)) {
        kill(picture.data);
        error_ = "malformed bitmap: " + why;
        return {};
    }
    return picture;
}

// Loads once and keeps the handle, so repeated calls give the same one. A failed load leaves
// `shown_` null, and the next call tries again.
GSHandle Archi_image::shown() {
    if (shown_ == nullptr) shown_ = load().data;
    return shown_;
}

// A resource picture is passed by number without loading anything. For others the value is an
// address inside the kept handle, past the 14-byte file header, so the receiver must not free it.
void Archi_image::dg_image(std::uint32_t& type, std::uint64_t& value) {
    if (kind_ == kind_resource) {
        type = 3;
        value = resource_id_;
        return;
    }
    GSHandle data = shown();
    if (data == nullptr) {
        type = 0;
        value = 0;
        return;
    }
    type = 2;
    value = reinterpret_cast<std::uint64_t>(*data + file_header_size);
}

GSHandle Archi_image::image_data() { return shown(); }

// Works on a freshly loaded picture and leaves `shown_` alone, so drawing does not disturb what
// dialog items hold.
bool Archi_image::draw(const Archi_draw_record& record) const {
    Archi_picture picture = load();
    if (picture.data == nullptr) return false;
    Archi_bitmap_layout layout;
    bool drawn = false;
    // `load` has already checked these bytes; the second pass is there to get the layout.
    if (check_bitmap(*picture.data, std::size_t(BMGetHandleSize(picture.data)), &layout, &error_)) {
        // The picture's size as the drawing record holds numbers: its low 16 bits, signed.
        const auto pw = std::int16_t(std::uint16_t(layout.width & 0xFFFF));
        const std::int32_t rows = layout.height < 0 ? -layout.height : layout.height;
        const auto ph = std::int16_t(std::uint16_t(rows & 0xFFFF));
        Archi_draw_record fitted;
        if (fit_picture(record, pw, ph, &fitted)) {
            const auto* info = reinterpret_cast<const BITMAPINFO*>(*picture.data + layout.info_offset);
            try {
                // The source is the whole picture, so the height goes in as the positive row
                // count; the row direction is still told by the sign in the info header. Zero from
                // GDI counts as not drawn.
                drawn = StretchDIBits(record.dc, fitted.left, fitted.top, fitted.width, fitted.height, 0, 0,
                                      layout.width, rows, *picture.data + layout.bits_offset, info, DIB_RGB_COLORS,
                                      SRCCOPY) != 0;
            } catch (...) {
                drawn = false;
            }
        } else {
            error_ = "the picture or its target has no area";
        }
    }
    // Reached after success, refusal and a caught exception alike, which is why the drawing branch
    // does not return early.
    kill(picture.data);
    return drawn;
}

}  // namespace Archi_frame
