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

// The unit flag is kept as a pointer, so it must outlive the page, and a change the dialog makes
// to it takes effect at the next metric() call. With a null pointer the page works in points.
framing_settings_page::framing_settings_page(std::uint16_t resource_id, std::uint16_t area, const bool* metric_units)
    : Archi_dialog(resource_id, true), metric_units_(metric_units) {
    tab_control_item_ = area;
    tab_page_index_ = only_page;
}

void framing_settings_page::item_changed(short item, std::int64_t) {
    for (const setting& s : settings_) {
        // Other kinds are passed over because their partner is 0 and stands for no item.
        if (s.kind != shown_as::pen) continue;
        if (item == s.partner) set_item_value_long(s.item, item_value_long(s.partner));
        else if (item == s.item) set_item_value_long(s.partner, item_value_long(s.item));
    }
}

void framing_settings_page::setup_pens() {
    for (const setting& s : settings_)
        if (s.kind == shown_as::pen) setup_pen_control(s.item, false);
}

void framing_settings_page::load_settings(Archi_project_settings& settings) {
    for (const setting& s : settings_) load(settings, s);
}

void framing_settings_page::store_settings(Archi_project_settings& settings) {
    for (const setting& s : settings_) store(settings, s);
}

// For a key that is handled outside the settings table; value is used only after get_integer() has
// succeeded.
void framing_settings_page::load_integer(Archi_project_settings& settings, const char* key, short item) {
    const Archi_property* node = settings.find(key);
    std::int32_t value = 0;
    if (node != nullptr && node->get_integer(value)) set_item_value_long(item, value);
}

// Each getter reports whether the node holds its kind of value, and the item is set only on
// success. The defaults of the locals therefore never reach the dialog.
void framing_settings_page::load(Archi_project_settings& settings, const setting& s) {
    const Archi_property* node = settings.find(s.key);
    if (node == nullptr) return;
    std::int32_t number = 0;
    double size = 0;
    std::string font;
    switch (s.kind) {
    case shown_as::integer:
        if (node->get_integer(number)) set_item_value_long(s.item, number);
        return;
    case shown_as::size:
        // Stored millimetres become the shown unit: 3.52777777778 mm shows as 10 points in
        // imperial, and as itself in metric, where the factor is 1.
        if (node->get_real(size)) set_item_value_double(s.item, size / unit_factor());
        return;
    case shown_as::font:
        // The family is selected by its text, so a page has to call fill_fonts() before it loads
        // its settings.
        if (node->get_text(font)) popup_select_text(s.item, font, 1);
        return;
    case shown_as::pen:
        // The control first, then its number.
        if (node->get_integer(number)) {
            set_item_value_long(s.item, number);
            set_item_value_long(s.partner, number);
        }
        return;
    case shown_as::menu_entry:
        if (node->get_integer(number)) push_menu_select_item(s.item, std::int16_t(number));
        return;
    }
}

// Counterpart of load(): each kind is read from the item load() fills and goes back through the
// project_data helper for its type. A pen is read from its control alone, as item_changed() keeps
// the number equal to it.
void framing_settings_page::store(Archi_project_settings& settings, const setting& s) {
    switch (s.kind) {
    case shown_as::integer:
    case shown_as::pen: project_data::store_number(settings, s.key, item_value_long(s.item)); return;
    // Reverses the division in load(), so the flag must still be the one the shown number was made
    // with. If 10 points were on show and the flag turned metric without the item being converted,
    // 10 mm would be stored instead of about 3.53 mm.
    case shown_as::size: project_data::store_decimal(settings, s.key, item_value_double(s.item) * unit_factor()); return;
    case shown_as::font:
        // The font is stored by name and not by its row, since a row number depends on the fonts
        // the pop-up happens to list. Trimming keeps padding out of the stored name.
        project_data::store_text(settings, s.key, trim_string(popup_item_text(s.item, popup_selected(s.item))));
        return;
    case shown_as::menu_entry:
        project_data::store_number(settings, s.key, std::int16_t(push_menu_selected(s.item)));
        return;
    }
}

void framing_settings_page::fill_fonts(short popup) {
    fill_font_popup(popup, application().project().spec_cache(), "", with_scripts);
}

// Changes the label texts only; numbers already shown are not converted.
void framing_settings_page::set_unit_labels(const std::vector<short>& labels) {
    for (short label : labels) set_item_text(label, metric() ? "mm" : "Pt");
}
