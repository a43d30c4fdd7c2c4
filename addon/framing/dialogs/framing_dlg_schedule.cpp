// The "Frame Schedule" page: the cutting list's texts, pens and layer.
#include "framing/dialogs/framing_dlg_schedule.h"

#include "attributes/project_settings.h"
#include "core/application.h"
#include "core/project.h"

using namespace Archi_frame;

namespace {

namespace item {
// The text items repeat the header items nine places on: header_size 5 and text_size 14,
// header_pen 9 and text_pen 18. A change to the numbering on the page has to be followed here.
constexpr short font = 2, header_size = 5, header_unit = 6, header_pen_number = 8, header_pen = 9, header_bold = 10,
                header_italics = 11, text_size = 14, text_unit = 15, text_pen_number = 17, text_pen = 18,
                text_bold = 19, text_italics = 20, border_pen_number = 23, border_pen = 24, layer = 26;
}
constexpr std::uint16_t area = 13;

}  // namespace

framing_dlg_schedule::framing_dlg_schedule(const bool* metric_units)
    : framing_settings_page(resource, area, metric_units) {
    // Each row ties a project setting's name to the way it is shown and the item that shows it;
    // pen rows add a second item for the pen's number. init and transfer name no setting
    // themselves, so the table decides what they load and store.
    set_settings({{"Schedule Font Family", shown_as::font, item::font},
                  {"Schedule Header Size", shown_as::size, item::header_size},
                  {"Schedule Header Bold", shown_as::integer, item::header_bold},
                  {"Schedule Header Italics", shown_as::integer, item::header_italics},
                  {"Schedule Header Pen", shown_as::pen, item::header_pen, item::header_pen_number},
                  {"Schedule Text Size", shown_as::size, item::text_size},
                  {"Schedule Text Bold", shown_as::integer, item::text_bold},
                  {"Schedule Text Italics", shown_as::integer, item::text_italics},
                  {"Schedule Text Pen", shown_as::pen, item::text_pen, item::text_pen_number},
                  {"Schedule Frame Pen", shown_as::pen, item::border_pen, item::border_pen_number},
                  {"Schedule Layer", shown_as::integer, item::layer}});
}

// The font, pen and layer controls are set up before load_settings puts values into them. Without
// valid settings the loading is skipped, and the unit labels are still set.
void framing_dlg_schedule::init(std::int64_t) {
    fill_fonts(item::font);
    setup_pens();
    setup_layer_control(item::layer);
    if (Archi_settings_handle settings = application().project().settings(); settings.valid()) load_settings(*settings);
    set_unit_labels({item::header_unit, item::text_unit});
}

void framing_dlg_schedule::transfer(Archi_project_settings& settings) { store_settings(settings); }
