// Junction ends: setting one from the linking or from stored rows, writing it into the
// frame's middle and end junction rows, taking back the extra columns other commands keep
// in a row, and the order in which junction partners are visited.
#include "framing/placement/junction_end.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "elements/element_links.h"
#include "framing/part_names.h"
#include "framing/placement/frame_arc.h"
#include "framing/placement/row_cells.h"
#include "framing/placement/wall_frame_record.h"
#include "geometry/corner.h"
#include "library/object.h"
#include "core/string_utils.h"

using namespace Archi_frame;
namespace frame = part_names::frame;
using row_cells::whole;

namespace {
constexpr double pi = std::numbers::pi;
// How far from 90 degrees (modulo 180) an abutting end still counts as square.
constexpr double square_tolerance_degrees = 0.5;
// Ends within this many degrees of in line take no skew length.
constexpr double skew_free_degrees = 15.0;
// The first column of a middle row that holds kept values rather than the add-on's own.
namespace extra_row_columns {
// Column 1 of junction_str takes the composite name and the partner's GUID has an array of its
// own, so kept texts begin at column 2.
constexpr std::int32_t texts = 2;
// In junction_len, column 0 is the distance along the frame and column 1 the partner thickness; a
// further value of the add-on's own would have to move this start.
constexpr std::int32_t lengths = 2;
// Only column 0 of junction_int is the add-on's own: the flip flag, or the partner's element id in
// a row without GUID text.
constexpr std::int32_t ints = 1;
}  // namespace extra_row_columns
}  // namespace

// A new end names the text of a default GUID, not an empty string, so it differs in partner_text()
// from an end that was set free with "".
junction_end::junction_end() : partner_text_(guid_to_string(API_Guid())) {}


// ---- kinds ----

bool junction_is_square(double angle_radians) {
    // The remainder of an infinity is NaN, so a non-finite angle is answered here as not square
    // before any arithmetic.
    if (!std::isfinite(angle_radians)) return false;
    double m = std::fmod(angle_radians * 180.0 / pi, 180.0);
    // fmod keeps the sign of its first operand: -90 stays -90 and becomes 90 here, while 270 has
    // already been reduced to 90.
    if (m < 0.0) m += 180.0;
    return std::fabs(m - 90.0) <= square_tolerance_degrees;
}

// ---- setting ----

std::vector<partner_skin> read_partner_skins(Archi_object& partner, bool meeting_end) {
    // Each row of the skin arrays is one skin, and the type array's row count stands for all of
    // them.
    const std::int32_t count = partner.first_dimension(frame::skin_type);
    // The penetration is the one value stored per frame end, column 0 for the start and 1 for the
    // end; the other values are read from column 0 whichever end meets.
    const std::int32_t end_column = meeting_end ? 0 : 1;
    std::vector<partner_skin> skins;
    // A negative count cast to size_t would ask for an enormous reservation; as zero it gives an
    // empty list, and the loop below does not run either.
    skins.reserve(std::size_t(std::max(count, 0)));
    for (std::int32_t k = 0; k < count; ++k) {
        partner_skin skin;
        skin.z = partner.get_length(frame::skin_z, k, 0);
        skin.thick = partner.get_length(frame::skin_thick, k, 0);
        skin.type = whole(partner.get_integer(frame::skin_type, k, 0));
        skin.face = whole(partner.get_integer(frame::skin_face, k, 0));
        skin.end_penetration = whole(partner.get_integer(frame::skin_end_penetration, k, end_column));
        skins.push_back(skin);
    }
    return skins;
}

partner_frame_summary summarize_partner_frame(const Archi_object& partner_frame) {
    // Declared before the reference so that a copy lives until the last read and is freed on
    // return; it stays null when the frame is read in place.
    std::unique_ptr<Archi_object> copy;
    Archi_object& partner =
        partner_frame.is_loaded() ? const_cast<Archi_object&>(partner_frame) : *(copy = partner_frame.copy());
    partner_frame_summary summary;
    summary.composite_name = to_ansi(partner.get_string(frame::composite_name));
    summary.composite_guid_text = to_ansi(partner.get_string(frame::composite_guid));
    summary.flipped = partner.get_boolean(frame::composite_flipped);
    summary.placed = partner.is_placed();
    summary.guid = partner.guid();
    // Both ends are read because the summary does not know which one will meet; set() picks one of
    // the two lists later.
    summary.skins_at_start = read_partner_skins(partner, true);
    summary.skins_at_end = read_partner_skins(partner, false);
    return summary;
}

// Turns the frame into a summary, or a null pointer into an empty optional, and leaves the storing
// to the overload below, so both ways of setting an end follow the same rules.
void junction_end::set(const std::string& partner_text, const Archi_object* partner_frame, bool meeting_end,
                       const Archi_point& point, double angle, double partner_thickness, std::int32_t kind,
                       std::int32_t second_kind) {
    const std::optional<partner_frame_summary> summary =
        partner_frame ? std::optional(summarize_partner_frame(*partner_frame)) : std::nullopt;
    set(partner_text, summary, meeting_end, point, angle, partner_thickness, kind, second_kind);
}

// Replaces everything that describes the partner but leaves the extra lists alone, so values taken
// by read_row_extras survive a later set().
void junction_end::set(const std::string& partner_text, const std::optional<partner_frame_summary>& partner_frame, bool meeting_end,
                       const Archi_point& point, double angle, double partner_thickness, std::int32_t kind,
                       std::int32_t second_kind) {
    partner_text_ = partner_text;
    point_ = point;
    angle_ = angle;
    partner_thickness_ = partner_thickness;
    meeting_end_ = meeting_end;

    // Cleared first so that a partner without a frame does not inherit the former partner's
    // values. This also resets the flip, so keep_partner_flipped has an effect only when called
    // after set().
    composite_name_.clear();
    composite_guid_text_.clear();
    partner_flipped_ = false;
    partner_frame_.reset();
    if (partner_frame) {
        composite_name_ = partner_frame->composite_name;
        composite_guid_text_ = partner_frame->composite_guid_text;
        partner_flipped_ = partner_frame->flipped;
        // Only the skins of the partner's meeting end are kept; the other list is dropped.
        partner_frame_.emplace(partner_frame->placed, partner_frame->guid,
                               meeting_end ? partner_frame->skins_at_start : partner_frame->skins_at_end);
    }

    // The kind must be settled before the second kind is tested. An end at 3/1 set with 4/0
    // becomes 4/0, because the new free kind lets the 0 through; set with 0/0 it stays 3/1, which
    // lets a caller assign the kinds afterwards with set_kinds.
    if (kind != junction_kind::none) kind_ = kind;
    if (second_kind != junction_kind::none || kind_ == junction_kind::free_end) second_kind_ = second_kind;
}

// ---- rows ----

const junction_skin_arrays middle_junction_skins{
    frame::junction_skin_start, frame::junction_skin_n,     frame::junction_skin_z,
    frame::junction_skin_thick, frame::junction_skin_type, frame::junction_skin_face,
    frame::junction_skin_end_penetration};
// The names are matched to the struct by position, so both tables must keep the order of its
// members for write_skins to serve either family.
const junction_skin_arrays end_junction_skins{
    frame::end_junction_skin_start, frame::end_junction_skin_n,     frame::end_junction_skin_z,
    frame::end_junction_skin_thick, frame::end_junction_skin_type, frame::end_junction_skin_face,
    frame::end_junction_skin_end_penetration};

namespace {

// The partner's skins into one row of a family of per-skin arrays, every cell growing.
void write_skins(Archi_object& target, const junction_skin_arrays& names, std::int32_t row,
                 const std::vector<partner_skin>& skins, bool meeting_end, bool grow_count) {
    target.set_boolean(names.start, meeting_end, row, 0, true);
    target.set_integer(names.count, std::int32_t(skins.size()), row, 0, grow_count);
    // Cells beyond the new number of skins are not cleared here; the count written above tells how
    // many of the row's cells are valid.
    for (std::size_t s = 0; s < skins.size(); ++s) {
        const auto k = std::int32_t(s);
        target.set_length(names.z, skins[s].z, row, k, true);
        target.set_length(names.thick, skins[s].thick, row, k, true);
        target.set_integer(names.type, skins[s].type, row, k, true);
        target.set_integer(names.face, skins[s].face, row, k, true);
        target.set_integer(names.end_penetration, skins[s].end_penetration, row, k, true);
    }
}

}  // namespace

void junction_end::write_row(Archi_object& target, const Archi_point& start, const Archi_point& centre,
                             bool clockwise, std::int32_t row, bool keep) const {
    target.set_string(frame::junction_guid, to_unicode(partner_text_), row, 0);
    target.set_string(frame::junction_str, to_unicode(composite_name_), row, 1);
    // The place along the frame is worked out from the start and centre passed in, not stored in
    // the end, so a row must be written again when the frame's start or arc changes.
    target.set_real(frame::junction_len, distance_along_frame(start, centre, clockwise), row, 0);
    target.set_real(frame::junction_len, partner_thickness_, row, 1);
    target.set_integer(frame::junction_int, partner_flipped_ ? 1 : 0, row, 0);
    target.Archi_parameter_memo::set_angle(frame::junction_ang, angle_, row, 0);
    // The array's present second dimension is handed over as the column limit for the extras, and
    // the same is done for the lengths and integers below.
    row_cells::write_extras(extra_row_columns::texts, target.second_dimension(frame::junction_str),
                      keep ? extra_texts_ : std::vector<std::string>{}, [&](std::int32_t c, const std::string& v) {
                          target.set_string(frame::junction_str, to_unicode(v), row, c);
                      });
    row_cells::write_extras(extra_row_columns::lengths, target.second_dimension(frame::junction_len),
                      keep ? extra_lengths_ : std::vector<double>{},
                      [&](std::int32_t c, double v) { target.set_real(frame::junction_len, v, row, c); });
    row_cells::write_extras(extra_row_columns::ints, target.second_dimension(frame::junction_int),
                      keep ? extra_ints_ : std::vector<std::int32_t>{},
                      [&](std::int32_t c, std::int32_t v) { target.set_integer(frame::junction_int, v, row, c); });
    if (partner_frame_)
        write_skins(target, middle_junction_skins, row, partner_frame_->skins(), meeting_end_, false);
    else
        target.set_integer(frame::junction_skin_n, 0, row, 0);
}

void junction_end::write_end_row(Archi_object& target, bool at_start) const {
    const std::int32_t row = at_start ? 0 : 1;
    target.set_string(frame::end_junc_guid, to_unicode(partner_text_), row, 0);
    target.set_string(frame::end_junc_str, to_unicode(composite_name_), row, 1);
    // Column 2 is the highest of the three and the one written with the grow flag, so it goes
    // before columns 1 and 0.
    target.set_integer(frame::end_junc_int, second_kind_, row, 2, true);
    target.set_integer(frame::end_junc_int, partner_flipped_ ? 1 : 0, row, 1);
    target.set_integer(frame::end_junc_int, kind_, row, 0);
    target.set_real(frame::end_junc_len, partner_thickness_, row, 0);
    target.Archi_parameter_memo::set_angle(frame::end_junc_ang, angle_, row, 0);

    // The skins of a partner copy that was never placed, nor is placed by the running command,
    // are not the partner's yet: its placed frame, when it has one by now, gives them.
    if (partner_frame_ && partner_frame_->guid().IsNull() && !partner_frame_->is_placed()) {
        API_Guid wall;
        std::unique_ptr<Archi_object> placed;
        // Text that does not convert, or converts to the null GUID, leaves no frame to read, and
        // the row then gets a skin count of 0.
        if (wall.ConvertFromString(partner_text_) && !wall.IsNull()) placed = wall_frame_record::frame_of_wall(wall);
        // The skins are read afresh at the same meeting end the junction was set with; the list
        // held by this end stays unchanged.
        if (placed)
            write_skins(target, end_junction_skins, row, read_partner_skins(*placed, meeting_end_), meeting_end_, true);
        else
            target.set_integer(frame::end_junction_skin_n, 0, row, 0);
    } else if (partner_frame_)
        write_skins(target, end_junction_skins, row, partner_frame_->skins(), meeting_end_, true);
    else
        target.set_integer(frame::end_junction_skin_n, 0, row, 0);
}

double junction_end::distance_along_frame(const Archi_point& start, const Archi_point& centre, bool clockwise) const {
    return frame_arc::distance_along(start, centre, point_, clockwise);
}

// Finds the partner's row first and then reads its extra columns. Without a matching row it
// returns false and leaves the three lists as they were.
bool junction_end::read_row_extras(Archi_object& source) {
    const std::int32_t rows = source.first_dimension(frame::junction_int);
    std::int32_t row = -1;
    for (std::int32_t i = 0; i < rows && row < 0; ++i) {
        std::string text = to_ansi(source.get_string(frame::junction_guid, i, 0));
        if (text.empty()) {
            // Rows written before the partner's GUID was stored name the partner wall by its element id.
            API_Guid guid;
            // Column 0 is taken as an element id only while the GUID text is empty, since
            // write_row stores the flip flag in that same cell.
            if (element_id_to_guid(element_type::wall, whole(source.get_integer(frame::junction_int, i, 0)), guid))
                text = guid_to_string(guid);
        }
        // Empty text matches nothing, so an end standing free with "" as its partner finds no row.
        if (!text.empty() && text == partner_text_) row = i;
    }
    if (row < 0) return false;

    using namespace extra_row_columns;
    row_cells::read_extras(texts, source.second_dimension(frame::junction_str), extra_texts_,
                           [&](std::int32_t c) { return to_ansi(source.get_string(frame::junction_str, row, c)); });
    row_cells::read_extras(lengths, source.second_dimension(frame::junction_len), extra_lengths_,
                           [&](std::int32_t c) { return source.get_length(frame::junction_len, row, c); });
    row_cells::read_extras(ints, source.second_dimension(frame::junction_int), extra_ints_,
                           [&](std::int32_t c) { return whole(source.get_integer(frame::junction_int, row, c)); });
    return !extra_texts_.empty() || !extra_lengths_.empty() || !extra_ints_.empty();
}

double junction_end::skew_length() const {
    // Ends nearly in line (or folded back) take no skew: measured from the nearest multiple
    // of 180 degrees, so that noise around 180 never divides by a vanishing sine.
    const double m = std::fmod(std::fabs(angle_) * 180.0 / pi, 180.0);
    // At 170 degrees the distance from in line is 10, so the result is 0. At exactly 15 the
    // division is done, and the sine there, about 0.259, is the smallest divisor, which limits the
    // result to about 3.9 times the thickness.
    if (std::min(m, 180.0 - m) < skew_free_degrees) return 0.0;
    // The angle is negative at a wall's start, hence the sine without sign. A thickness of 0.3
    // gives 0.3 at 90 degrees and 0.6 at 30.
    return partner_thickness_ / std::fabs(std::sin(angle_));
}

// ---- partner order ----

const junction_end& wall_partner::end() const {
    // Looked up in the record at each call, so it follows later changes of the junction, whereas a
    // partner's place in a std::set reflects the ends as they stood on insertion.
    return connection_flag_ ? record_->start_junction() : record_->end_junction();
}

// Each test decides only when the two sides differ, otherwise the next one does. The standings
// come from the caller, so link_wall_end can rank an end it is about to relink as joined with
// nothing, whatever the record holds.
bool wall_partner::before(const wall_partner& other, standing own, standing theirs) const {
    if (own.joined != theirs.joined) return own.joined;
    if (!second_flag_) {
        const bool a_middle = own.second_kind == junction_kind::middle;
        const bool b_middle = theirs.second_kind == junction_kind::middle;
        // The partner whose end is not abutting a side goes first: with second kinds 3 here and 1
        // there, this returns true.
        if (a_middle != b_middle) return b_middle;
    }
    if (record_->selected() != other.record_->selected()) return record_->selected();
    // The GUID text makes the order independent of how the host lists the walls. Comparing a
    // partner with itself gives false, as a std::set requires, so a wall listed twice with the
    // same end is held once.
    return record_->guid_text() < other.record_->guid_text();
}
