// The shared loading, writing, unit and pen handling of the framing settings pages.
#include "framing/dialogs/settings_page.h"

#include "attributes/project_data.h"
#include "attributes/project_settings.h"
#include "attributes/spec_cache.h"
#include "core/application.h"
#include "core/localised_strings.h"
#include "core/project.h"
#include "services/property_tree.h"

using namespace Archi_frame;

namespace {

constexpr std::uint16_t only_page = 1;
constexpr bool with_scripts = true;

}  // namespace

framing_settings_page::framing_settings_page(std::uint16_t resource_id, std::uint16_t area, const bool* metric_units)
    : Archi_dialog(resource_id, true), metric_units_(metric_units) {
    tab_control_item_ = area;
    tab_page_index_ = only_page;
}

void framing_settings_page::item_changed(short item, std::int64_t) {
    for (const pen_pair& pen : pens_) {
        if (item == pen.number) set_item_value_long(pen.control, item_value_long(pen.number));
        else if (item == pen.control) set_item_value_long(pen.number, item_value_long(pen.control));
    }
}

void framing_settings_page::setup_pens() {
    for (const pen_pair& pen : pens_) setup_pen_control(pen.control, false);
}

void framing_settings_page::load_integer(Archi_project_settings& settings, const char* key, short item) {
    const Archi_property* node = settings.find(key);
    std::int32_t value = 0;
    if (node != nullptr && node->get_integer(value)) set_item_value_long(item, value);
}

void framing_settings_page::load_size(Archi_project_settings& settings, const char* key, short item) {
    const Archi_property* node = settings.find(key);
    double value = 0;
    if (node != nullptr && node->get_real(value)) set_item_value_double(item, value / unit_factor());
}

void framing_settings_page::load_font(Archi_project_settings& settings, const char* key, short popup) {
    const Archi_property* node = settings.find(key);
    std::string font;
    if (node != nullptr && node->get_text(font)) popup_select_text(popup, font, 1);
}

void framing_settings_page::load_pen(Archi_project_settings& settings, const char* key, const pen_pair& pen) {
    load_integer(settings, key, pen.control);
    load_integer(settings, key, pen.number);
}

void framing_settings_page::fill_fonts(short popup) {
    fill_font_popup(popup, application().project().spec_cache(), "", with_scripts);
}

void framing_settings_page::set_unit_labels(const std::vector<short>& labels) {
    for (short label : labels) set_item_text(label, metric() ? "mm" : "Pt");
}

void framing_settings_page::store_integer(Archi_project_settings& settings, const char* key, short item) {
    project_data::store_number(settings, key, item_value_long(item));
}

void framing_settings_page::store_size(Archi_project_settings& settings, const char* key, short item) {
    project_data::store_decimal(settings, key, item_value_double(item) * unit_factor());
}

void framing_settings_page::store_font(Archi_project_settings& settings, const char* key, short popup) {
    project_data::store_text(settings, key, trim_string(popup_item_text(popup, popup_selected(popup))));
}
