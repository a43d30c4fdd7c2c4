// The "Frame Schedule" page: the cutting list's texts, pens and layer.
#include "framing/dialogs/framing_dlg_schedule.h"

#include "attributes/project_settings.h"
#include "core/application.h"
#include "core/project.h"

using namespace Archi_frame;

namespace {

namespace item {
constexpr short font = 2, header_size = 5, header_unit = 6, header_pen_number = 8, header_pen = 9, header_bold = 10,
                header_italics = 11, text_size = 14, text_unit = 15, text_pen_number = 17, text_pen = 18,
                text_bold = 19, text_italics = 20, border_pen_number = 23, border_pen = 24, layer = 26;
}
constexpr std::uint16_t area = 13;

}  // namespace

framing_dlg_schedule::framing_dlg_schedule(const bool* metric_units)
    : framing_settings_page(resource, area, metric_units) {
    set_pens({{item::header_pen_number, item::header_pen},
              {item::text_pen_number, item::text_pen},
              {item::border_pen_number, item::border_pen}});
}

void framing_dlg_schedule::init(std::int64_t) {
    fill_fonts(item::font);
    setup_pens();
    setup_layer_control(item::layer);
    Archi_settings_handle settings = application().project().settings();
    if (settings.valid()) {
        Archi_project_settings& s = *settings;
        load_font(s, "Schedule Font Family", item::font);
        load_size(s, "Schedule Header Size", item::header_size);
        load_integer(s, "Schedule Header Bold", item::header_bold);
        load_integer(s, "Schedule Header Italics", item::header_italics);
        load_pen(s, "Schedule Header Pen", {item::header_pen_number, item::header_pen});
        load_size(s, "Schedule Text Size", item::text_size);
        load_integer(s, "Schedule Text Bold", item::text_bold);
        load_integer(s, "Schedule Text Italics", item::text_italics);
        load_pen(s, "Schedule Text Pen", {item::text_pen_number, item::text_pen});
        load_pen(s, "Schedule Frame Pen", {item::border_pen_number, item::border_pen});
        load_integer(s, "Schedule Layer", item::layer);
    }
    set_unit_labels({item::header_unit, item::text_unit});
}

void framing_dlg_schedule::transfer(Archi_project_settings& s) {
    store_font(s, "Schedule Font Family", item::font);
    store_size(s, "Schedule Header Size", item::header_size);
    store_integer(s, "Schedule Header Bold", item::header_bold);
    store_integer(s, "Schedule Header Italics", item::header_italics);
    store_integer(s, "Schedule Header Pen", item::header_pen);
    store_size(s, "Schedule Text Size", item::text_size);
    store_integer(s, "Schedule Text Bold", item::text_bold);
    store_integer(s, "Schedule Text Italics", item::text_italics);
    store_integer(s, "Schedule Text Pen", item::text_pen);
    store_integer(s, "Schedule Frame Pen", item::border_pen);
    store_integer(s, "Schedule Layer", item::layer);
}
