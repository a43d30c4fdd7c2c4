// The "Dimensions" page: the dimension text, spacing, arrowheads and pens.
#include "framing/dialogs/framing_dlg_dimensions.h"

#include "attributes/project_data.h"
#include "attributes/project_settings.h"
#include "core/application.h"
#include "core/project.h"
#include "services/property_tree.h"

using namespace Archi_frame;

namespace {

namespace item {
constexpr short font = 2, text_size = 4, text_unit = 5, text_pen_number = 7, text_pen = 8, bold = 9, italics = 10,
                spacing = 13, spacing_unit = 14, arrowhead_pen_number = 16, arrowhead_pen = 17, line_pen_number = 19,
                line_pen = 20, arrowhead_1 = 22, arrowhead_1_size = 24, arrowhead_1_unit = 25, arrowhead_2 = 27,
                arrowhead_2_size = 29, arrowhead_2_unit = 30;
}
constexpr std::uint16_t area = 5;

constexpr char arrowhead_1_key[] = "Dimension Arrowhead Type 1";
constexpr char arrowhead_2_key[] = "Dimension Arrowhead Type 2";

}  // namespace

framing_dlg_dimensions::framing_dlg_dimensions(const bool* metric_units)
    : framing_settings_page(resource, area, metric_units) {
    set_pens({{item::text_pen_number, item::text_pen},
              {item::arrowhead_pen_number, item::arrowhead_pen},
              {item::line_pen_number, item::line_pen}});
}

namespace {

// An arrowhead style is the entry number of its menu.
void load_arrowhead(Archi_dialog& page, Archi_project_settings& s, const char* key, short menu) {
    const Archi_property* node = s.find(key);
    std::int32_t entry = 0;
    if (node != nullptr && node->get_integer(entry)) page.push_menu_select_item(menu, std::int16_t(entry));
}

}  // namespace

void framing_dlg_dimensions::init(std::int64_t) {
    fill_fonts(item::font);
    setup_pens();
    // Bold and italics are not offered, but what is stored passes through unchanged.
    hide_item(item::bold);
    hide_item(item::italics);
    Archi_settings_handle settings = application().project().settings();
    if (settings.valid()) {
        Archi_project_settings& s = *settings;
        load_font(s, "Dimension Font Family", item::font);
        load_size(s, "Dimension Font Size", item::text_size);
        load_integer(s, "Dimension Font Bold", item::bold);
        load_integer(s, "Dimension Font Italics", item::italics);
        load_pen(s, "Dimension Font Pen", {item::text_pen_number, item::text_pen});
        load_size(s, "Dimension Spacing", item::spacing);
        load_arrowhead(*this, s, arrowhead_1_key, item::arrowhead_1);
        load_size(s, "Dimension Arrowhead Size 1", item::arrowhead_1_size);
        load_arrowhead(*this, s, arrowhead_2_key, item::arrowhead_2);
        load_size(s, "Dimension Arrowhead Size 2", item::arrowhead_2_size);
        load_pen(s, "Dimension Arrowhead Pen", {item::arrowhead_pen_number, item::arrowhead_pen});
        load_pen(s, "Dimension Reference Line Pen", {item::line_pen_number, item::line_pen});
    }
    set_unit_labels({item::text_unit, item::spacing_unit, item::arrowhead_1_unit, item::arrowhead_2_unit});
}

void framing_dlg_dimensions::transfer(Archi_project_settings& s) {
    store_font(s, "Dimension Font Family", item::font);
    store_size(s, "Dimension Font Size", item::text_size);
    store_integer(s, "Dimension Font Bold", item::bold);
    store_integer(s, "Dimension Font Italics", item::italics);
    store_integer(s, "Dimension Font Pen", item::text_pen);
    store_size(s, "Dimension Spacing", item::spacing);
    project_data::store_number(s, arrowhead_1_key, std::int16_t(push_menu_selected(item::arrowhead_1)));
    store_size(s, "Dimension Arrowhead Size 1", item::arrowhead_1_size);
    project_data::store_number(s, arrowhead_2_key, std::int16_t(push_menu_selected(item::arrowhead_2)));
    store_size(s, "Dimension Arrowhead Size 2", item::arrowhead_2_size);
    store_integer(s, "Dimension Arrowhead Pen", item::arrowhead_pen);
    store_integer(s, "Dimension Reference Line Pen", item::line_pen);
}
