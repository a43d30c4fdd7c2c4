// The "Dimensions" page: the dimension text, spacing, arrowheads and pens.
#include "framing/dialogs/framing_dlg_dimensions.h"

#include "attributes/project_settings.h"
#include "core/application.h"
#include "core/project.h"

using namespace Archi_frame;

namespace {

namespace item {
// These numbers must match the controls of the page's dialog resource. The settings table, the
// hidden style boxes and the unit labels all reach their controls through them.
constexpr short font = 2, text_size = 4, text_unit = 5, text_pen_number = 7, text_pen = 8, bold = 9, italics = 10,
                spacing = 13, spacing_unit = 14, arrowhead_pen_number = 16, arrowhead_pen = 17, line_pen_number = 19,
                line_pen = 20, arrowhead_1 = 22, arrowhead_1_size = 24, arrowhead_1_unit = 25, arrowhead_2 = 27,
                arrowhead_2_size = 29, arrowhead_2_unit = 30;
}
constexpr std::uint16_t area = 5;

}  // namespace

framing_dlg_dimensions::framing_dlg_dimensions(const bool* metric_units)
    : framing_settings_page(resource, area, metric_units) {
    // Each row ties a settings key to the way its value is shown and the item that shows it; a pen
    // row also names the item for the pen's number. The keys are the names under which projects
    // store the values, so changing one cuts the page off from what is already saved.
    set_settings({{"Dimension Font Family", shown_as::font, item::font},
                  {"Dimension Font Size", shown_as::size, item::text_size},
                  {"Dimension Font Bold", shown_as::integer, item::bold},
                  {"Dimension Font Italics", shown_as::integer, item::italics},
                  {"Dimension Font Pen", shown_as::pen, item::text_pen, item::text_pen_number},
                  {"Dimension Spacing", shown_as::size, item::spacing},
                  {"Dimension Arrowhead Type 1", shown_as::menu_entry, item::arrowhead_1},
                  {"Dimension Arrowhead Size 1", shown_as::size, item::arrowhead_1_size},
                  {"Dimension Arrowhead Type 2", shown_as::menu_entry, item::arrowhead_2},
                  {"Dimension Arrowhead Size 2", shown_as::size, item::arrowhead_2_size},
                  {"Dimension Arrowhead Pen", shown_as::pen, item::arrowhead_pen, item::arrowhead_pen_number},
                  {"Dimension Reference Line Pen", shown_as::pen, item::line_pen, item::line_pen_number}});
}

// The font list and the pens are set up before the stored values are loaded, so that the values
// arrive in controls that are ready to show them.
void framing_dlg_dimensions::init(std::int64_t) {
    fill_fonts(item::font);
    setup_pens();
    // Bold and italics are not offered, but what is stored passes through unchanged.
    hide_item(item::bold);
    hide_item(item::italics);
    // Without a valid settings handle nothing is loaded, but the unit labels are still set.
    if (Archi_settings_handle settings = application().project().settings(); settings.valid()) load_settings(*settings);
    set_unit_labels({item::text_unit, item::spacing_unit, item::arrowhead_1_unit, item::arrowhead_2_unit});
}

// Writes back through the table given in the constructor, hidden bold and italics included.
void framing_dlg_dimensions::transfer(Archi_project_settings& settings) { store_settings(settings); }
