// Pictures for dialog items: a picture resource of the host's dialog library, a picture
// file, a picture held in the loaded libraries (a picture file, or the preview picture of
// any other library part), or a plain colour swatch. Each is handed to the host as a
// Windows bitmap (BMP) in a host memory handle, and can be drawn scaled into a rectangle.
//
// Every picture that leaves `load` is a BMP whose header, colour table and pixel rows have
// been checked against its data length; a malformed picture is no picture.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gsroot/GSTypes.hpp"
#include "platform/win/Gdi.hpp"

namespace IO { class Location; }

namespace Archi_frame {

// The host's picture formats.
enum Archi_picture_format : std::uint32_t {
    picture_none = 0,
    picture_bmp = 1,
    picture_gif = 2,
    picture_tiff = 3,
    picture_jpeg = 4,
    picture_pict = 5,
};

// A loaded picture: its format and a host handle with its data (the receiver kills it).
struct Archi_picture {
    std::uint32_t format = picture_none;
    GSHandle data = nullptr;
};

// A library part a library picture is read from: a picture file part gives its file, any
// other part the preview picture among its sections.
class Archi_picture_part {
public:
    virtual ~Archi_picture_part() = default;
    virtual bool is_picture_file() const = 0;
    virtual std::u16string file_name() const = 0;
    virtual IO::Location location() const = 0;
    // The section's data in a new handle; null when the part has none.
    virtual GSHandle section(std::uint32_t section_type, std::uint32_t sub_id) const = 0;
};

// What finds a part by name among the loaded libraries (null when none has it). The
// library layer has it (library/library.h); the composition root gives it when the
// add-on's code is loaded (app/layer_wiring.cpp).
using picture_part_finder = std::unique_ptr<Archi_picture_part> (*)(const std::u16string& name);
void set_picture_part_finder(picture_part_finder finder);

// Where `Archi_image::draw` draws: the device context and the target rectangle.
struct Archi_draw_record {
    HDC dc = nullptr;
    std::int16_t unused = 0;
    std::int16_t width = 0;
    std::int16_t height = 0;
    std::int16_t left = 0;
    std::int16_t top = 0;
};

// Where the parts of a bitmap file image lie, in bytes from the start of the data.
struct Archi_bitmap_layout {
    std::int32_t width = 0;
    std::int32_t height = 0;       // as the header gives it (negative: rows top down)
    std::uint16_t bits_per_pixel = 0;
    std::uint32_t colours = 0;     // colour-table entries
    std::size_t info_offset = 14;  // the info header
    std::size_t bits_offset = 0;   // the first pixel row
};

// Checks a bitmap file image of `size` bytes: the 14-byte file header, an info header of
// at least 40 bytes, a colour count that the bit depth allows, and a colour table and
// pixel rows that lie inside the data. False, with the reason in *error, otherwise.
bool check_bitmap(const void* data, std::size_t size, Archi_bitmap_layout* layout, std::string* error = nullptr);

// The target rectangle for a picture of pw by ph pixels, its proportions kept and centred
// in the record's rectangle. False (and nothing to draw) for a picture or target without area.
bool fit_picture(const Archi_draw_record& target, std::int32_t pw, std::int32_t ph, Archi_draw_record* fitted);

class Archi_image {
public:
    static constexpr std::uint16_t kind_resource = 3;  // a dialog-library picture by number
    static constexpr std::uint16_t kind_own = 6;       // loaded and drawn by the add-on

    // A black swatch.
    Archi_image() = default;
    // A picture resource of the host's dialog library.
    explicit Archi_image(std::uint32_t resource_id);
    // A picture file: `folder` (ending with its separator) followed by `name`. With an empty
    // folder, `name` is the name of a library part.
    Archi_image(std::string name, std::string folder);
    // A swatch of that colour (with an empty name), or a named picture as above.
    Archi_image(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::string name = {}, std::string folder = {});
    // Copies the description; pictures handed to dialog items stay with their object.
    Archi_image(const Archi_image& other);
    Archi_image& operator=(const Archi_image& other);
    virtual ~Archi_image();

    const std::string& name() const { return name_; }
    const std::string& folder() const { return folder_; }
    std::uint16_t kind() const { return kind_; }
    std::uint32_t resource_id() const { return resource_id_; }
    std::uint8_t red() const { return red_; }
    std::uint8_t green() const { return green_; }
    std::uint8_t blue() const { return blue_; }

    // The picture as a BMP; format 0 and no data when there is none (see last_error()).
    Archi_picture load() const;
    // What a dialog item's image takes: a resource picture gives type 3 and its number;
    // any other gives type 2 and the address of its bitmap info header, or type 0 and 0
    // when it cannot be loaded. The picture stays allocated while this object lives.
    void dg_image(std::uint32_t& type, std::uint64_t& value);
    // The handle of the loaded picture's data (kept while this object lives), or null.
    GSHandle image_data();
    // Draws the picture into the record's rectangle, proportions kept; false when nothing
    // was drawn.
    bool draw(const Archi_draw_record& record) const;

    // The picture format of a file name's extension (the text after its last "."), any case.
    static std::uint32_t format_of(const std::string& file_name);

    // Why the last load gave no picture; empty after a load that succeeded.
    const std::string& last_error() const { return error_; }

private:
    Archi_picture swatch() const;
    Archi_picture library_picture() const;
    bool read_file(const IO::Location& where, std::uint32_t format, Archi_picture& picture) const;
    // The picture kept for dialog items (loaded on first use).
    GSHandle shown();

    std::string name_;
    std::string folder_;
    std::uint8_t red_ = 0;
    std::uint8_t green_ = 0;
    std::uint8_t blue_ = 0;
    std::uint16_t kind_ = kind_own;
    std::uint32_t resource_id_ = 0;

    mutable std::string error_;
    GSHandle shown_ = nullptr;
    std::vector<GSHandle> retired_;  // shown before an assignment; dialog items may still use them
};

}  // namespace Archi_frame
