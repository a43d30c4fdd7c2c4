// The windows and doors of a framed wall as its frame object is told of them: one
// frame_opening per window or door (the rough opening along the wall, its oversizes, its
// true outline and the values of its user-data block), and the frame's opening rows
// ("openingGuid", "opening_str", "opening_len", "opening_int", "openpoly_int",
// "openpoly_len", "openingExtras") that carry them.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "geometry/point.h"
#include "geometry/poly_collection.h"

namespace Archi_frame {
class Archi_element;
class Archi_joinery;
class Archi_object;
}  // namespace Archi_frame

// The 608-byte user-data block a window or door may carry in the project (a stored format,
// read only by the framing code). Offsets: valid 0, texts 4/104/204/368 (100 bytes each),
// first value 304, first integer 312, second value 320, third value 328, fourth value 344,
// fifth value 352, second integer 360, third integer 364.
class opening_user_data {
public:
    static constexpr std::size_t size = 608;
    opening_user_data() { clear(); }

    // Copies the element's block: the first 608 bytes of its data, zeros beyond a shorter
    // one, all zero for an empty handle; keeps the contents when the element has none.
    void load(const Archi_frame::Archi_element& element);
    void clear() { bytes_.fill(0); }
    // A new host handle holding a copy of the block; the caller frees it.
    char** to_handle() const;

    bool valid() const;
    std::string first_text() const;
    std::string second_text() const;
    std::string third_text() const;
    std::string fourth_text() const;
    double first_value() const;     // 0 when not valid
    std::int32_t first_integer() const;  // 0 when not valid
    double second_value() const;    // 0 when not valid
    double third_value() const;     // 0 when not valid
    double fourth_value() const;    // 0 when not valid
    double fifth_value() const;     // as stored
    std::int32_t second_integer() const;  // 1 when not valid
    std::int32_t third_integer() const;   // as stored

    // At most 99 characters and the terminating zero.
    void set_first_text(const std::string& text);
    void set_second_text(const std::string& text);
    void set_third_text(const std::string& text);
    void set_fourth_text(const std::string& text);
    void set_valid(bool valid);
    void set_first_value(double v);
    void set_first_integer(std::int32_t v);
    void set_second_value(double v);
    void set_third_value(double v);
    void set_fourth_value(double v);
    void set_fifth_value(double v);
    void set_second_integer(std::int32_t v);
    void set_third_integer(std::int32_t v);

    const std::array<unsigned char, size>& bytes() const { return bytes_; }

private:
    std::array<unsigned char, size> bytes_;
};

class frame_opening {
public:
    frame_opening();

    // Fills the opening from a window or door; false (unchanged) for none or a part
    // without "ac_left_oversize". The outline is the one the frame's row of this opening
    // holds when `frame` (the wall's placed frame, if any) has a row of the opening with the
    // same part, sizes, oversizes, extras and heights on a straight wall: the host cuts the
    // same hole, so no copy of the opening is cut into a temporary wall again (which would
    // add and remove elements). Otherwise the outline is cut afresh.
    bool load(const Archi_frame::Archi_joinery* opening, Archi_frame::Archi_object* frame = nullptr);
    // Writes row r of the frame's opening tables (never adds rows). origin: the frame's
    // start in the wall's reference-line axes; radius: the reference line's radius signed
    // by its turn (frame_arc.h), 0 for a straight wall.
    void write_row(Archi_frame::Archi_object& frame, std::int32_t row, bool write_extras,
                   Archi_frame::Archi_point origin, double radius);
    // Appends the extra columns of this opening's row in the frame; true when any.
    bool read_extras(Archi_frame::Archi_object& frame);
    // The inverse of write_row for a straight wall.
    bool read_row(Archi_frame::Archi_object& frame, std::int32_t row);

    bool is_filled() const { return filled; }
    // The sizes of the "openingExtras" row: width, height, the four oversizes, the four extras.
    static constexpr std::size_t size_count = 10;
    std::array<double, size_count> sizes() const;
    // Takes the outline from the frame's row of this opening when the row shows the same
    // opening (load's rule); false, with the outline untouched, otherwise.
    bool take_row_outline(Archi_frame::Archi_object& frame);
    bool operator<(const frame_opening& other) const { return guid_text < other.guid_text; }

    std::string guid_text;
    Archi_frame::Archi_point lower_left;
    Archi_frame::Archi_point upper_right;
    std::string name;
    opening_user_data user_data;
    Archi_frame::Archi_poly_collection outline;
    double width = 0.0;
    double height = 0.0;
    double upper_oversize = 0.0;
    double left_oversize = 0.0;
    double right_oversize = 0.0;
    double lower_oversize = 0.0;
    double extra_upper = 0.0;
    double extra_left = 0.0;
    double extra_right = 0.0;
    double extra_lower = 0.0;
    bool filled = false;
    // The outline was taken from a frame row: it is in that row's axes, whose rough opening
    // started at row_left.
    bool outline_in_row_axes = false;
    double row_left = 0.0;
    std::vector<std::int32_t> extra_ints;
    std::vector<double> extra_lengths;
    std::vector<std::string> extra_strings;
};
