// Default records of the drafting element types.
#include "host/model/drafting_defaults.h"

#include "api/drafting_records.h"
#include "api/host_records.h"
#include "api/record.h"

namespace host {

namespace dr = api::rec::drafting;

namespace {
constexpr double kTextSize = 2.5;  // mm on paper

void pens(Element& e, std::initializer_list<std::size_t> fields) {
    for (std::size_t at : fields) e.set_field<std::int16_t>(at, 1);
}
}  // namespace

void fill_drafting_defaults(Element& e) {
    switch (e.type) {
    case 11:
        pens(e, {dr::dimension::LinePen, dr::dimension::TextPen, dr::dimension::MarkerPen});
        e.set_field<double>(dr::dimension::TextSize, kTextSize);
        e.set_field<double>(dr::dimension::Direction, 1.0);
        break;
    case 12:
    case 14: pens(e, {dr::dimension::Pen1, dr::dimension::Pen2, dr::dimension::Pen3}); break;
    case 13: pens(e, {dr::dimension::Pen1, dr::dimension::LevelPen2}); break;
    case 15:
        pens(e, {dr::text::Pen});
        e.set_field<double>(dr::text::Width, kTextSize);
        e.set_field<double>(dr::text::Height, kTextSize);
        break;
    case 16:
        pens(e, {dr::label::Pen1, dr::label::Pen2, dr::label::Pen3});
        e.set_field<std::uint32_t>(dr::label::Variation, dr::label::Text);
        e.set_field<double>(dr::label::TextSize, kTextSize);
        break;
    case 18:
        pens(e, {dr::hatch::Pen1, dr::hatch::Pen2, dr::hatch::Pen4});
        e.set_field<std::int16_t>(dr::hatch::LineType, 1);
        e.set_field<double>(dr::hatch::DirectionX, 1.0);
        break;
    case 19: pens(e, {dr::line::Pen1, dr::line::Pen2}); e.set_field<std::int16_t>(dr::line::LineType, 1); break;
    case 21:
        pens(e, {dr::arc::Pen1, dr::arc::Pen2});
        e.set_field<std::int16_t>(dr::arc::LineType, 1);
        e.set_field<double>(dr::arc::Ratio, 1.0);
        break;
    case 22:
        pens(e, {dr::circle::Pen});
        e.set_field<std::int16_t>(dr::circle::LineType, 1);
        e.set_field<double>(dr::circle::Ratio, 1.0);
        break;
    case 24: pens(e, {dr::hotspot::Pen}); break;
    case 32: pens(e, {dr::detail::Pen}); e.set_field<std::int16_t>(dr::detail::LineType, 1); break;
    case 25:
    case 33:
        pens(e, {dr::cut_plane::Pen1, dr::cut_plane::Pen2, dr::cut_plane::Pen3, dr::cut_plane::Pen4});
        e.set_field<std::uint8_t>(dr::cut_plane::Forward, 1);
        break;
    default: break;
    }
}

void point_to_cut_plane_coordinates(const Element& e, void* memo) {
    if (e.type != 25 && e.type != 33) return;
    char** h = api::get<char**>(memo, api::rec::memo::Coords);
    api::set<const char*>(memo, dr::cut_plane::MemoCoordinates, h ? *h : nullptr);
}

}  // namespace host
