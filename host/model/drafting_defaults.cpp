// Default records of the drafting element types.
#include "host/model/drafting_defaults.h"

#include "api/drafting_records.h"
#include "api/host_records.h"
#include "api/record.h"

namespace host {

namespace dr = api::rec::drafting;

namespace {
constexpr double kTextSize = 2.5;  // mm on paper
// Element type ids of the drafting types.
constexpr std::int32_t kDimension = 11, kRadial = 12, kLevel = 13, kAngle = 14, kText = 15, kLabel = 16;
constexpr std::int32_t kHatch = 18, kLine = 19, kArc = 21, kCircle = 22, kHotspot = 24, kCutPlane = 25;
constexpr std::int32_t kDetail = 32, kElevation = 33;
constexpr std::int32_t kPolyline = 20, kSpline = 23, kPlacedDrawing = 30, kWorksheet = 35;

// The fields are byte offsets into the element's record, each written as a 16-bit pen index. Pen
// indices count from 1, so a field left at 0 would name no pen.
void pens(Element& e, std::initializer_list<std::size_t> fields) {
    for (std::size_t at : fields) e.set_field<std::int16_t>(at, 1);
}
}  // namespace

// Picks the fields by e.type, which therefore has to be set before the call. Only the fields named
// in a case are written; the rest of the record stays as the caller made it.
void fill_drafting_defaults(Element& e) {
    switch (e.type) {
    case kDimension:
        pens(e, {dr::dimension::LinePen, dr::dimension::TextPen, dr::dimension::MarkerPen});
        e.set_field<double>(dr::dimension::TextSize, kTextSize);
        e.set_field<double>(dr::dimension::Direction, 1.0);
        break;
    // Radial and angle dimensions take the same three pen offsets, so they share one case.
    case kRadial:
    case kAngle: pens(e, {dr::dimension::Pen1, dr::dimension::Pen2, dr::dimension::Pen3}); break;
    case kLevel: pens(e, {dr::dimension::Pen1, dr::dimension::LevelPen2}); break;
    case kText:
        pens(e, {dr::text::Pen});
        e.set_field<double>(dr::text::Width, kTextSize);
        e.set_field<double>(dr::text::Height, kTextSize);
        break;
    case kLabel:
        pens(e, {dr::label::Pen1, dr::label::Pen2, dr::label::Pen3});
        // Here Text is the value written, whereas the other dr::label names are offsets.
        e.set_field<std::uint32_t>(dr::label::Variation, dr::label::Text);
        e.set_field<double>(dr::label::TextSize, kTextSize);
        break;
    case kHatch:
        pens(e, {dr::hatch::Pen1, dr::hatch::Pen2, dr::hatch::Pen4});
        e.set_field<std::int16_t>(dr::hatch::LineType, 1);
        e.set_field<double>(dr::hatch::DirectionX, 1.0);
        break;
    case kLine: pens(e, {dr::line::Pen1, dr::line::Pen2}); e.set_field<std::int16_t>(dr::line::LineType, 1); break;
    case kArc:
        pens(e, {dr::arc::Pen1, dr::arc::Pen2});
        e.set_field<std::int16_t>(dr::arc::LineType, 1);
        e.set_field<double>(dr::arc::Ratio, 1.0);
        break;
    case kCircle:
        pens(e, {dr::circle::Pen});
        e.set_field<std::int16_t>(dr::circle::LineType, 1);
        e.set_field<double>(dr::circle::Ratio, 1.0);
        break;
    case kHotspot: pens(e, {dr::hotspot::Pen}); break;
    case kDetail: pens(e, {dr::detail::Pen}); e.set_field<std::int16_t>(dr::detail::LineType, 1); break;
    case kCutPlane:
    case kElevation:
        pens(e, {dr::cut_plane::Pen1, dr::cut_plane::Pen2, dr::cut_plane::Pen3, dr::cut_plane::Pen4});
        e.set_field<std::uint8_t>(dr::cut_plane::Forward, 1);
        break;
    case kSpline:
        pens(e, {dr::spline::Pen1, dr::spline::Pen2});
        e.set_field<std::int16_t>(dr::spline::LineType, 1);
        break;
    // The pen goes through the line's offset while the line type has an offset of the polyline's
    // own, so a change to dr::line::Pen1 reaches polylines too.
    case kPolyline: pens(e, {dr::line::Pen1}); e.set_field<std::int16_t>(dr::polyline::LineType, 1); break;
    case kPlacedDrawing:
        pens(e, {dr::placed_drawing::Pen});
        e.set_field<std::int16_t>(dr::placed_drawing::LineType, 1);
        e.set_field<double>(dr::placed_drawing::Scale1, 1.0);
        e.set_field<double>(dr::placed_drawing::Scale2, 1.0);
        break;
    case kWorksheet: pens(e, {dr::worksheet::Pen}); e.set_field<std::int16_t>(dr::worksheet::LineType, 1); break;
    default: break;
    }
}

// The memo holds its coordinates as a handle, a pointer to a pointer; this stores the inner
// pointer in a second memo field. No coordinates are copied, so that field goes stale when the
// handle's block moves or is freed, and the call has to follow any replacement of Coords.
void point_to_cut_plane_coordinates(const Element& e, void* memo) {
    if (e.type != kCutPlane && e.type != kElevation) return;
    char** h = api::get<char**>(memo, api::rec::memo::Coords);
    // A memo without coordinates gets a null pointer here, which overwrites whatever the field
    // held before.
    api::set<const char*>(memo, dr::cut_plane::MemoCoordinates, h ? *h : nullptr);
}

}  // namespace host
