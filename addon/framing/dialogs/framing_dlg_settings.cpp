// "Wall Framing Settings": the dialog, its sections, the unit system and the writing on OK.
#include "framing/dialogs/framing_dlg_settings.h"

#include <algorithm>
#include <vector>

#include "api/core_records.h"
#include "api/host_codes.h"
#include "api/record.h"
#include "attributes/project_settings.h"
#include "core/addon_menu.h"
#include "core/application.h"
#include "core/host_call.h"
#include "core/project.h"
#include "framing/dialogs/framing_dlg_dimensions.h"
#include "framing/dialogs/framing_dlg_elevations.h"
#include "framing/dialogs/framing_dlg_frames.h"
#include "framing/dialogs/framing_dlg_schedule.h"

using namespace Archi_frame;

namespace {

constexpr short ok_item = 1, cancel_item = 2;

template <class Page>
framing_settings_page* make_page(const bool* metric_units) {
    return new Page(metric_units);
}

// The sections, from the top of the dialog: header item, title, open at first, height (the
// page area plus 16 pixels), icon and the page it holds.
struct section_row {
    std::uint16_t header;
    const char* title;
    bool open;
    std::uint32_t height;
    std::uint32_t icon;
    framing_settings_page* (*make)(const bool* metric_units);
};
constexpr section_row section_rows[] = {
    {18, "Referencing", true, 191, 32569, &make_page<framing_dlg_frames>},
    {14, "Frame Schedule", true, 161, 32588, &make_page<framing_dlg_schedule>},
    {10, "Elevations", false, 111, 32587, &make_page<framing_dlg_elevations>},
    {6, "Dimensions", false, 161, 32589, &make_page<framing_dlg_dimensions>},
};

// Length units 0 to 2 of the host's working units are metric.
constexpr std::uint32_t last_metric_unit = api::rec::length_unit::Millimetre;

// Whether the host's working units are metric. The record is zeroed first, so that a call
// the host refuses leaves a metric unit rather than whatever the memory held.
bool host_units_metric() {
    std::uint8_t record[api::rec::preferences::Size] = {};
    std::int32_t kind = api::rec::preferences::WorkingUnits;
    host::environment(api::code::GPRF, record, &kind);
    return api::get<std::uint32_t>(record, api::rec::preferences::LengthUnit) <= last_metric_unit;
}

}  // namespace

framing_dlg_settings::framing_dlg_settings() : twirldown_dialog(resource) {
    for (const section_row& row : section_rows) {
        add_section(row.header, row.open, row.height, row.icon, row.title, false);
        add_page(row.make(&metric_units_));
    }
}

framing_dlg_settings::~framing_dlg_settings() { delete_pages(); }

bool framing_dlg_settings::menu_command(Archi_event& event) {
    if (!is_addon_menu(event) || event.menu_item_index() != menu_item::wall_framing_settings) return false;
    run();
    return true;
}

bool framing_dlg_settings::run() { return run_modal() == ok_item; }

void framing_dlg_settings::init(std::int64_t data) {
    twirldown_dialog::init(data);
    metric_units_ = host_units_metric();
}

short framing_dlg_settings::item_clicked(short item, std::int64_t data) {
    if (item == ok_item || item == cancel_item) return item;
    return twirldown_dialog::item_clicked(item, data);
}

void framing_dlg_settings::close(short item) { apply_settings_pages(item); }

void framing_dlg_settings::apply_settings_pages(short item) {
    if (item != ok_item) return;
    Archi_settings_handle settings = application().project().settings();
    if (!settings.valid()) return;
    std::vector<framing_settings_page*> ordered;
    for (Archi_dialog* page : pages())
        if (auto* settings_page = dynamic_cast<framing_settings_page*>(page)) ordered.push_back(settings_page);
    std::sort(ordered.begin(), ordered.end(),
              [](const framing_settings_page* a, const framing_settings_page* b) { return a->resource_id() < b->resource_id(); });
    for (framing_settings_page* page : ordered) page->transfer(*settings);
}
