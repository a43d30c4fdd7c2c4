// A record's junctions in its frame object: writing the end rows and the rows of the
// junctions along the frame, taking back the extra values other commands keep in those
// rows, rebuilding junctions from the stored rows, and the partner frames they name.
#include "elements/wall.h"
#include "framing/part_names.h"
#include "framing/placement/frame_arc.h"
#include "framing/placement/row_cells.h"
#include "framing/placement/wall_frame_record.h"
#include "library/object.h"
#include "core/string_utils.h"

using namespace Archi_frame;
namespace frame = part_names::frame;
using row_cells::whole;

namespace {

// The point `distance` along the frame object, on its arc of that signed radius.
Archi_point point_along_frame(const Archi_object& object, double radius, double distance) {
    return frame_arc::point_along(object.position(), object.angle(), radius, distance);
}

}  // namespace

// The end rows are written whether or not junctions_ holds anything; the arrays for junctions
// along the frame are then resized to one row per junction. Values that must survive have to be
// taken first: fill_frame_from_wall evaluates read_junction_extras as the argument, so the old
// rows are read before this body resizes them, and its result arrives as keep.
void wall_frame_record::write_junction_rows(bool keep) {
    if (!frame_) return;
    Archi_object& target = *frame_;
    start_junction_.write_end_row(target, true);
    end_junction_.write_end_row(target, false);

    // Columns a part already declares are kept and never narrowed: a width of 5 stays 5, while 0
    // or 1 becomes 2. read_junction_rows needs the second column of junction_len for the
    // thickness.
    const std::int32_t w1 = std::max(2, target.second_dimension(frame::junction_str));
    const std::int32_t w2 = std::max(2, target.second_dimension(frame::junction_len));
    const std::int32_t w3 = std::max(2, target.second_dimension(frame::junction_int));
    const std::int32_t w4 = std::max(2, target.second_dimension(frame::junction_ang));
    const std::int32_t n = std::int32_t(junctions_.size());
    const std::int32_t rows = std::max(n, 1);
    target.set_dimensions(frame::junction_skin_n, rows, 1);
    target.set_dimensions(frame::junction_guid, rows, 1);
    target.set_dimensions(frame::junction_str, rows, w1);
    target.set_dimensions(frame::junction_len, rows, w2);
    target.set_dimensions(frame::junction_int, rows, w3);
    target.set_dimensions(frame::junction_ang, rows, w4);
    if (n == 0) {
        // The one row left is an empty junction ("junction_int" [0][0] 0) naming no partner,
        // so that nothing reads it back as a junction, and it shows no other junction's
        // extra values.
        junction_end().write_row(target, Archi_point(), Archi_point(), false, 0, false);
        target.set_string(frame::junction_guid, u"", 0, 0);
        return;
    }
    // A straight centre line has no centre to pass on, so the start point stands in for it.
    const Archi_point start = start_junction_.point();
    const Archi_edge line = wall_centre_line();
    const Archi_point centre = line.is_arc() ? line.centre() : start;
    for (std::int32_t i = 0; i < n; ++i)
        junctions_[std::size_t(i)].write_row(target, start, centre, line.is_clockwise(), i, keep);
}

bool wall_frame_record::read_junction_extras() {
    if (!frame_) return false;
    bool any = false;
    // The read stands to the left of the ||, so it runs for each junction even after one has
    // returned true; the other way round, short-circuiting would skip the remaining junctions.
    for (junction_end& junction : junctions_) any = junction.read_row_extras(*frame_) || any;
    return any;
}

// Rows are appended to whatever junctions_ already holds, so a second call adds them again.
void wall_frame_record::read_junction_rows() {
    if (!frame_) return;
    Archi_object& source = *frame_;
    const double radius = frame_radius();
    const std::int32_t rows = source.first_dimension(frame::junction_int);
    for (std::int32_t i = 0; i < rows; ++i) {
        const bool meeting_end = source.get_boolean(frame::junction_skin_start, i, 0);
        const std::string text = to_ansi(source.get_string(frame::junction_guid, i, 0));
        // A row without a partner text is skipped; this covers the single row write_junction_rows
        // leaves when there are no junctions.
        if (text.empty()) continue;
        const double distance = source.get_length(frame::junction_len, i, 0);
        const double thickness = source.get_length(frame::junction_len, i, 1);
        const double angle = source.get_angle(frame::junction_ang, i, 0);
        // The second kind is derived from the stored angle here, whereas read_end_junction reads
        // it from its row.
        const std::int32_t second = junction_is_square(angle) ? junction_kind::corner_second : junction_kind::mitre;
        const std::unique_ptr<Archi_object> partner = partner_frame(text);
        junction_end junction;
        junction.set(text, partner.get(), meeting_end, point_along_frame(source, radius, distance), angle, thickness,
                     junction_kind::middle, second);
        junction.keep_partner_flipped(source.get_integer(frame::junction_int, i, 0) != 0);
        junctions_.push_back(junction);
    }
}

// Row 0 holds the start and row 1 the end. In end_junc_int, column 0 is the kind, column 1 the
// partner's flipped flag and column 2 the second kind. Without a frame, out is left untouched.
void wall_frame_record::read_end_junction(bool at_start, junction_end& out) {
    if (!frame_) return;
    Archi_object& source = *frame_;
    const std::int32_t row = at_start ? 0 : 1;
    const Archi_point point = at_start ? source.position() : frame_end_point();
    const std::int32_t kind = whole(source.get_integer(frame::end_junc_int, row, 0));
    const std::int32_t second = whole(source.get_integer(frame::end_junc_int, row, 2));
    const double thickness = source.get_real(frame::end_junc_len, row, 0);
    const double angle = source.get_angle(frame::end_junc_ang, row, 0);
    const std::string text = to_ansi(source.get_string(frame::end_junc_guid, row, 0));
    const bool meeting_end = source.get_boolean(frame::end_junction_skin_start, row, 0);
    const std::unique_ptr<Archi_object> partner = partner_frame(text);
    out.set(text, partner.get(), meeting_end, point, angle, thickness, kind, second);
    out.keep_partner_flipped(source.get_integer(frame::end_junc_int, row, 1) != 0);
}

// On an arc, x_ratio serves as the distance along the curve, matching size_to_wall, which stores
// the frame edge's length there; a radius of 0 means a straight frame, whose own end point is
// used.
Archi_point wall_frame_record::frame_end_point() {
    if (!frame_) return Archi_point();
    const double radius = frame_radius();
    if (radius == 0.0) return frame_->end_point();
    return point_along_frame(*frame_, radius, frame_->x_ratio());
}

bool wall_frame_record::turns_clockwise() { return wall_centre_line().is_clockwise(); }

// The size comes from the frame's stored wall_radius but the turning direction from the wall's
// centre line, so this call may load the wall.
double wall_frame_record::frame_radius() {
    if (!frame_) return 0.0;
    return frame_arc::signed_radius(frame_->get_length(frame::wall_radius), turns_clockwise());
}

// The text names the partner's wall, not its frame, which is looked up from it. Text that does not
// convert, or a null GUID, gives nullptr, and both callers still set the junction with that null
// partner.
std::unique_ptr<Archi_object> wall_frame_record::partner_frame(const std::string& guid_text) {
    API_Guid wall;
    if (!wall.ConvertFromString(guid_text) || wall.IsNull()) return nullptr;
    return frame_of_wall(wall);
}
