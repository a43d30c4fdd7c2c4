// How one frame meets another wall: at one of its ends (the start and end junctions of a
// wall's record) or along its length (a middle junction, where another wall's end abuts
// it). A junction end holds the partner wall's GUID text, the few values of the partner's
// frame its rows need (composite name and GUID, flip, and its skins as they were when the
// end was set), the junction point, angle, partner thickness and the two junction kinds.
// The kinds:
//   0/0 not set; 1/(3|8) middle junction; 2/3 and 3/2 the two ends of a right-angle
//   corner; (3|8)/1 this end abuts the partner's side; 4/0 free end; 7/7 in line;
//   8/8 mitre or end-to-end at another angle.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "geometry/point.h"
#include "platform/gsroot/Guid.hpp"

namespace Archi_frame {
class Archi_object;
}

class wall_frame_record;

// One skin of a partner frame as a junction row writes it: the penetration is the one at
// the partner's meeting end.
struct partner_skin {
    double z = 0.0;
    double thick = 0.0;
    std::int32_t type = 0;
    std::int32_t face = 0;
    std::int32_t end_penetration = 0;
    bool operator==(const partner_skin&) const = default;
};

// The per-skin arrays of one family of a frame's junction rows, the middle or the end rows:
// each row holds its partner's skins, with the end penetration the partner's at its
// meeting end and "start" whether that end is the partner's start.
struct junction_skin_arrays {
    const char* start;
    const char* count;
    const char* z;
    const char* thick;
    const char* type;
    const char* face;
    const char* end_penetration;
};
extern const junction_skin_arrays middle_junction_skins;
extern const junction_skin_arrays end_junction_skins;

namespace junction_kind {
constexpr std::int32_t none = 0;
constexpr std::int32_t middle = 1;
constexpr std::int32_t corner_first = 2;   // the frame of a right-angle corner that runs through
constexpr std::int32_t corner_second = 3;  // the frame that stops against it (also: end on a side at 90 degrees)
constexpr std::int32_t free_end = 4;
constexpr std::int32_t in_line = 7;
constexpr std::int32_t mitre = 8;
}  // namespace junction_kind

// Whether an abutting end at this angle (radians, any sign and turn) is square to the side
// it meets: the angle reduced modulo 180 degrees lies within 0.5 degree of 90 (ends
// included), so 89.5 to 90.5, 269.5 to 270.5 and -90.5 to -89.5 are square and 0 or 180 is
// not. It is the one rule that both the linking and the reading back of stored junction
// rows use, so that a kind never changes on a round trip or from noise.
bool junction_is_square(double angle_radians);

// The skins of a frame as a junction row at the frame's start (meeting_end) or end takes them.
std::vector<partner_skin> read_partner_skins(Archi_frame::Archi_object& partner, bool meeting_end);

// What a junction end with a frame takes of it: its "compositeName", "compositeGUID" and
// "compositeFlipped", whether it is placed, its GUID and its skins as a row at either end of
// it takes them. A record keeps these of the frame it wrote, so that a junction with it does
// not read the frame back once it let go of its values. A frame the running command is to
// place counts as placed, with the values it will hold, and a null GUID until it is.
struct partner_frame_summary {
    std::string composite_name;
    std::string composite_guid_text;
    bool flipped = false;
    bool placed = false;
    API_Guid guid;
    std::vector<partner_skin> skins_at_start;
    std::vector<partner_skin> skins_at_end;
    bool operator==(const partner_frame_summary&) const = default;
};

// The summary of a frame: a loaded frame is read in place (the reads change no value, only
// the lookup index they may build); one not loaded is read through a copy, so that the
// frame's own object is not loaded from here.
partner_frame_summary summarize_partner_frame(const Archi_frame::Archi_object& partner);

// What a junction end keeps of its partner's frame besides the composite values: whether it
// was placed, its GUID (null for a frame not stored yet) and its skins, as they were when the
// end was set.
class partner_frame_values {
public:
    partner_frame_values(bool placed, const API_Guid& guid, std::vector<partner_skin> skins)
        : placed_(placed), guid_(guid), skins_(std::move(skins)) {}
    bool is_placed() const { return placed_; }
    API_Guid guid() const { return guid_; }
    const std::vector<partner_skin>& skins() const { return skins_; }

private:
    bool placed_;
    API_Guid guid_;
    std::vector<partner_skin> skins_;
};

class junction_end {
public:
    junction_end();

    // Fills the end. A kind of 0 keeps the present kind; the second kind is stored when it
    // is not 0, or when the kind (after that) is a free end. From a partner frame its
    // "compositeName", "compositeGUID", "compositeFlipped" and skins are read.
    void set(const std::string& partner_text, const Archi_frame::Archi_object* partner_frame, bool meeting_end,
             const Archi_frame::Archi_point& point, double angle, double partner_thickness, std::int32_t kind,
             std::int32_t second_kind);
    // The same from the summary of the partner's frame (none without a partner frame).
    void set(const std::string& partner_text, const std::optional<partner_frame_summary>& partner_frame, bool meeting_end,
             const Archi_frame::Archi_point& point, double angle, double partner_thickness, std::int32_t kind,
             std::int32_t second_kind);
    // A partner without a frame of its own gives no "compositeFlipped": the value a row
    // read back from a frame held for it stays.
    void keep_partner_flipped(bool flipped) {
        if (!partner_frame_) partner_flipped_ = flipped;
    }
    void set_kinds(std::int32_t kind, std::int32_t second_kind) {
        kind_ = kind;
        second_kind_ = second_kind;
    }

    // One middle-junction row r of the record's frame object; S the frame's start, C the
    // centre of the centre-line arc (S for a straight wall), clockwise the arc's turn;
    // keep: write the extra values.
    // Extra cells that the end does not fill (all of them without keep) are emptied.
    void write_row(Archi_frame::Archi_object& frame, const Archi_frame::Archi_point& start,
                   const Archi_frame::Archi_point& centre, bool clockwise, std::int32_t row, bool keep) const;
    // End-junction row 0 (at_start) or 1. The skins come from a placed partner frame (or one
    // the command is to place); for a partner copy never placed, from the frame the partner
    // wall has by now, if any.
    void write_end_row(Archi_frame::Archi_object& frame, bool at_start) const;
    // From the frame's start S to the junction point, along the arc about C in its turn
    // (straight when C is S).
    double distance_along_frame(const Archi_frame::Archi_point& start, const Archi_frame::Archi_point& centre,
                                bool clockwise) const;
    // The extra values of this end's middle row in the frame (the first row naming the
    // partner, by GUID or, in older rows, by element id) replace the end's lists; true when
    // any was taken.
    bool read_row_extras(Archi_frame::Archi_object& frame);
    // 0 when the angle without sign lies within 15 degrees of a multiple of 180 (ends in
    // line), else the partner thickness / |sin(angle)|.
    double skew_length() const;

    const std::string& partner_text() const { return partner_text_; }
    // The partner frame's values the end was set from; null without a partner frame.
    const partner_frame_values* partner_frame() const { return partner_frame_ ? &*partner_frame_ : nullptr; }
    const std::string& composite_name() const { return composite_name_; }
    const std::string& composite_guid_text() const { return composite_guid_text_; }
    const Archi_frame::Archi_point& point() const { return point_; }
    double angle() const { return angle_; }
    double partner_thickness() const { return partner_thickness_; }
    std::int32_t kind() const { return kind_; }
    // Whether the end holds a junction with another wall: set, and not standing free.
    bool joins() const { return kind_ != junction_kind::none && kind_ != junction_kind::free_end; }
    std::int32_t second_kind() const { return second_kind_; }
    bool partner_flipped() const { return partner_flipped_; }
    bool meeting_end() const { return meeting_end_; }
    const std::vector<std::int32_t>& extra_ints() const { return extra_ints_; }
    const std::vector<double>& extra_lengths() const { return extra_lengths_; }
    const std::vector<std::string>& extra_texts() const { return extra_texts_; }

private:
    std::string partner_text_;
    std::string composite_name_;
    std::string composite_guid_text_;
    Archi_frame::Archi_point point_;
    double angle_ = 0.0;
    double partner_thickness_ = 0.0;
    std::int32_t kind_ = 0;
    std::int32_t second_kind_ = 0;
    bool partner_flipped_ = false;
    bool meeting_end_ = false;
    std::optional<partner_frame_values> partner_frame_;
    std::vector<std::int32_t> extra_ints_;
    std::vector<double> extra_lengths_;
    std::vector<std::string> extra_texts_;
};

// A junction partner: a record of the command's record set (not owned), the end of it that
// meets (true: its start) and whether the ordering skips the second-kind comparison.
class wall_partner {
public:
    wall_partner(wall_frame_record* record, bool connection_flag, bool second_flag)
        : record_(record), connection_flag_(connection_flag), second_flag_(second_flag) {}
    wall_frame_record* record() const { return record_; }
    bool connection_flag() const { return connection_flag_; }
    bool second_flag() const { return second_flag_; }
    // The end of the partner's record that meets.
    const junction_end& end() const;
    // Ends with a kind first; then (unless this one's second flag) ends whose second kind is
    // not 1; then selected records; then ascending wall GUID text.
    bool operator<(const wall_partner& other) const {
        return before(other, {end().kind() != junction_kind::none, end().second_kind()},
                      {other.end().kind() != junction_kind::none, other.end().second_kind()});
    }
    // How the caller takes a partner's end to stand: whether it holds a junction at all, and
    // its second kind.
    struct standing {
        bool joined;
        std::int32_t second_kind;
    };
    // The same order, with the two ends as the caller takes them to stand.
    bool before(const wall_partner& other, standing own, standing theirs) const;

private:
    wall_frame_record* record_;
    bool connection_flag_;
    bool second_flag_;
};
