// The "Elevations" page: the elevation scale with its named scales, and the label text.
#include "framing/dialogs/framing_dlg_elevations.h"

#include "attributes/project_settings.h"
#include "core/application.h"
#include "core/project.h"
#include "framing/members/synchronise_elevation.h"

using namespace Archi_frame;

namespace {

namespace item {
constexpr short scale_name = 2, scale = 4, font = 6, size = 8, size_unit = 9, pen_number = 11, pen = 12, bold = 13,
                italics = 14;
}
constexpr std::uint16_t area = 9;

constexpr char scale_key[] = "Elevation Scale";

}  // namespace

const framing_dlg_elevations::scale_table& framing_dlg_elevations::metric_scales() {
    // Names and values are parallel lists, so an entry must be added to both at the same position:
    // position 6 is "1:50" with value 50. The table is built on the first call and shared from
    // then on.
    static const scale_table table = {
        {"Custom", "1:1", "1:2", "1:5", "1:10", "1:20", "1:50", "1:100", "1:200", "1:500", "1:1000", "1:2000", "1:5000"},
        {0, 1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000}};
    return table;
}

const framing_dlg_elevations::scale_table& framing_dlg_elevations::imperial_scales() {
    // A value is the number of real inches that one drawn inch stands for: 1/4" = 1'-0" gives 12 /
    // 0.25 = 48, and 1" = 10'-0" gives 10 * 12 = 120. The values are not in ascending order, since
    // 120 follows 1536, so a search has to look through the whole list.
    static const scale_table table = {
        {"Custom", "1' = 1'-0\"", "6\" = 1'-0\"", "3\" = 1'-0\"", "1 1/2\" = 1'-0\"", "1\" = 1'-0\"", "3/4\" = 1'-0\"",
         "1/2\" = 1'-0\"", "3/8\" = 1'-0\"", "1/4\" = 1'-0\"", "3/16\" = 1'-0\"", "1/8\" = 1'-0\"", "3/32\" = 1'-0\"",
         "1/16\" = 1'-0\"", "1/32\" = 1'-0\"", "1/64\" = 1'-0\"", "1/128\" = 1'-0\"", "1\" = 10'-0\"", "1\" = 20'-0\"",
         "1\" = 30'-0\"", "1\" = 40'-0\"", "1\" = 50'-0\"", "1\" = 60'-0\"", "1\" = 80'-0\"", "1\" = 160'-0\""},
        {0, 1, 2, 4, 8, 12, 16, 24, 32, 48, 64, 96, 128, 192, 384, 768, 1536, 120, 240, 360, 480, 600, 720, 960, 1920}};
    return table;
}

framing_dlg_elevations::framing_dlg_elevations(const bool* metric_units)
    : framing_settings_page(resource, area, metric_units) {
    // The scale is loaded again in init, with the fallback the elevations are drawn at.
    set_settings({{scale_key, shown_as::integer, item::scale},
                  {"Elevation Label Font Family", shown_as::font, item::font},
                  {"Elevation Label Font Size", shown_as::size, item::size},
                  {"Elevation Label Font Pen", shown_as::pen, item::pen, item::pen_number},
                  {"Elevation Label Font Bold", shown_as::integer, item::bold},
                  {"Elevation Label Font Italics", shown_as::integer, item::italics}});
}

void framing_dlg_elevations::scale_index_by_name(const std::string& name) {
    scale_index_ = 0;
    const scale_table& table = scales();
    for (std::size_t position = 1; position < table.names.size(); ++position)
        if (table.names[position] == name) scale_index_ = std::uint32_t(position);
}

// The result depends on the unit system: 48 is position 9 in the imperial table but "Custom" in
// the metric one.
void framing_dlg_elevations::scale_index_by_value(std::int32_t value) {
    scale_index_ = 0;
    const scale_table& table = scales();
    for (std::size_t position = 1; position < table.values.size(); ++position)
        if (table.values[position] == value) scale_index_ = std::uint32_t(position);
}

// Pop-up entries count from 1 and table positions from 0, hence the added 1: position 6, "1:50",
// is entry 7.
void framing_dlg_elevations::show_scale_name() { popup_select_item(item::scale_name, std::int32_t(scale_index_ + 1)); }

void framing_dlg_elevations::init(std::int64_t) {
    fill_fonts(item::font);
    popup_delete_item(item::scale_name, 0);
    // The names go in in table order, because show_scale_name derives the entry number from the
    // table position.
    for (const std::string& name : scales().names) popup_insert_item(item::scale_name, name, -1, 0);
    setup_pens();
    if (Archi_settings_handle settings = application().project().settings(); settings.valid()) load_settings(*settings);
    // The scale the elevations are drawn at, with the same fallback when none is stored.
    const std::int32_t scale = synchronise_elevation::elevation_scale();
    // This has to follow load_settings, which fills the same field from the stored setting. Field,
    // index and pop-up are then set from one number, so they agree when the page appears.
    set_item_value_long(item::scale, scale);
    scale_index_by_value(scale);
    show_scale_name();
    set_unit_labels({item::size_unit});
}

void framing_dlg_elevations::item_changed(short changed, std::int64_t data) {
    if (changed == item::scale_name) {
        scale_index_by_name(popup_item_text(item::scale_name, popup_selected(item::scale_name)));
        // "Custom" has the value 0, which is no usable denominator, so choosing it leaves the
        // number in the field as it was. Choosing "1:50" writes 50.
        if (scale_index_ != 0) set_item_value_long(item::scale, scales().values[scale_index_]);
        return;
    }
    // A typed denominator moves the pop-up to the matching name: in the metric table 50 shows
    // "1:50", while 75 shows "Custom" and stays in the field.
    if (changed == item::scale) {
        scale_index_by_value(item_value_long(item::scale));
        show_scale_name();
        return;
    }
    framing_settings_page::item_changed(changed, data);
}

// The scale is stored from its number field, not from the pop-up, so a denominator without a name
// is kept too.
void framing_dlg_elevations::transfer(Archi_project_settings& settings) { store_settings(settings); }
