// The existing-frames question, the "Elevate Frames" options dialog and the progress
// dialog: their items, answers and closing.
#include "framing/placement/task_dialogs.h"

#include <memory>
#include <set>

#include "api/host_records.h"
#include "attributes/spec_cache.h"
#include "attributes/specification.h"
#include "core/application.h"
#include "core/host_call.h"
#include "core/localised_strings.h"
#include "core/project.h"
#include "core/resources.h"
#include "elements/element.h"
#include "framing/placement/task_strings.h"

using namespace Archi_frame;

namespace {

// Three dialogs and two layer routines work against the host's dialog and attribute services. A
// modal dialog's run() opens it; init() fills the items, clicks and changes pass through one set
// of rules, and close() reads the items back into the members that choice() and options() return,
// so these answers belong after run(). The progress dialog is modeless instead: open() shows it,
// and its setters then write straight to its items. The layer routines change project-wide state,
// which for showing and unlocking is held in a saver the caller owns.
constexpr std::uint16_t existing_frames_resource = 32416;
constexpr std::uint16_t elevate_frames_resource = 32421;
constexpr std::uint16_t progress_resource = 32402;

// The sum is computed as int, hence the cast back to the 16-bit id that the dialog constructors
// take.
std::uint16_t with_base(std::uint16_t id) { return static_cast<std::uint16_t>(resource_base() + id); }

namespace existing_item {
// Items 5 to 7 must stay consecutive and in this order: the choice is computed from the distance
// to `leave`.
constexpr short ok = 1, cancel = 2, leave = 5, replace = 7;  // 6: update
constexpr short group = 1;
}  // namespace existing_item

namespace elevate_item {
// `together`, `separate` and `combination` are the radio buttons read through `layer_group`; the
// stud radios are read one by one.
constexpr short ok = 1, cancel = 2, elevate = 3, message = 5, together = 7, separate = 8, combination = 9,
                combinations = 10, dimension = 11, overall = 12, plate = 13, stud_start = 14, stud_centre = 15,
                nog = 16, batten = 17, panel = 18, label = 19;
constexpr short layer_group = 1;
constexpr short width = 350, height = 508;
constexpr std::int16_t elevate_text = 65, refresh_text = 66;
}  // namespace elevate_item

namespace progress_item {
constexpr short process = 1, function = 2, bar = 3;
}

}  // namespace

// ---- existing frames ----

existing_frames_dlg::existing_frames_dlg() : Archi_dialog(with_base(existing_frames_resource), false) {}
existing_frames_dlg::~existing_frames_dlg() = default;

// Any closing item other than OK gives false.
bool existing_frames_dlg::run() { return run_modal() == existing_item::ok; }

void existing_frames_dlg::init(std::int64_t) { select_radio(existing_item::leave); }

void existing_frames_dlg::item_changed(short item, std::int64_t) {
    // Item 5 gives choice 1, item 6 gives 2 and item 7 gives 3; other items leave the choice as it
    // was.
    if (item >= existing_item::leave && item <= existing_item::replace)
        choice_ = static_cast<std::int16_t>(item - existing_item::leave + 1);
}

short existing_frames_dlg::item_clicked(short item, std::int64_t data) {
    if (item == existing_item::ok || item == existing_item::cancel) return item;
    // The dialog library reports a checked radio button as a click: its rule is the same.
    item_changed(item, data);
    return Archi_dialog::item_clicked(item, data);
}

// Cancel has to override whatever a radio click stored earlier, so it sets 0. Otherwise the
// checked button is read afresh: with item 7 checked, 7 - 5 + 1 = 3.
void existing_frames_dlg::close(short item) {
    choice_ = item == existing_item::cancel
                  ? 0
                  : static_cast<std::int16_t>(checked_radio(existing_item::group) - existing_item::leave + 1);
}

// ---- elevate frames ----

elevate_frames_dlg::elevate_frames_dlg() : Archi_dialog(with_base(elevate_frames_resource), false) {}
elevate_frames_dlg::~elevate_frames_dlg() = default;

bool elevate_frames_dlg::run() { return run_modal() == elevate_item::ok; }

// The items get their values first and the rules run last, because each rule reads the check boxes
// and radio buttons rather than `options_`.
void elevate_frames_dlg::init(std::int64_t) {
    using namespace elevate_item;
    set_item_value_long(elevate, options_.elevate);
    select_radio(options_.layer_mode == 1 ? separate : options_.layer_mode == 2 ? combination : together);
    set_item_value_long(dimension, options_.dimension);
    set_item_value_long(overall, options_.overall_dimensions);
    set_item_value_long(plate, options_.plate_dimensions);
    // Any stud position but 0 shows as centre; close() writes 3 for it.
    select_radio(options_.stud_position != 0 ? stud_centre : stud_start);
    set_item_value_long(nog, options_.nog_dimensions);
    set_item_value_long(batten, options_.batten_dimensions);
    set_item_value_long(panel, options_.panel_dimensions);
    set_item_value_long(label, options_.label_and_schedule);
    set_dialog_size(width, height, DG_CLIENT);
    fill_combinations();
    apply_combination_rule();
    apply_dimension_rule();
    apply_ok_rule();
    apply_message_rule();
}

// Pop-up items are deleted from the front until none remain, so a second filling doesn't add to
// the first. The set drops duplicate names and sorts the rest, so a pop-up position is not an
// attribute index; close() therefore goes back from the name to the index.
void elevate_frames_dlg::fill_combinations() {
    const short popup = elevate_item::combinations;
    while (popup_item_count(popup) > 0) popup_delete_item(popup, 1);
    Archi_spec_cache& cache = application().project().spec_cache();
    std::set<std::string> names;
    const std::int16_t count = cache.attribute_count(attribute_type::layer_combination);
    // Attribute indices start at 1, and an index that yields no attribute is passed over.
    for (std::int16_t index = 1; index <= count; ++index)
        if (const Archi_attribute* found = cache.get_attribute(std::uint16_t(index), attribute_type::layer_combination))
            names.insert(found->name());
    for (const std::string& name : names) popup_insert_item(popup, name, DG_LIST_BOTTOM, 0);
}

// Serves check boxes and radio buttons alike.
bool elevate_frames_dlg::checked(short item) { return item_value_long(item) >= 1; }

void elevate_frames_dlg::enable_if(short item, bool on) {
    if (on)
        enable_item(item);
    else
        disable_item(item);
}

void elevate_frames_dlg::apply_combination_rule() {
    enable_if(elevate_item::combinations, checked_radio(elevate_item::layer_group) == elevate_item::combination);
}

// With "dimension" off, all seven items are disabled, even if `plate` is still checked. With it on
// and `plate` off, the five check boxes are enabled but both stud radios stay disabled. Disabling
// doesn't clear a check, so switching back on restores the earlier picture.
void elevate_frames_dlg::apply_dimension_rule() {
    using namespace elevate_item;
    const bool on = checked(dimension);
    for (const short item : {overall, plate, nog, batten, panel}) enable_if(item, on);
    const bool studs = on && checked(plate);
    enable_if(stud_start, studs);
    enable_if(stud_centre, studs);
}

void elevate_frames_dlg::apply_ok_rule() {
    using namespace elevate_item;
    // One of the three is enough: labelling alone enables OK.
    enable_if(ok, checked(elevate) || checked(dimension) || checked(label));
}

void elevate_frames_dlg::apply_message_rule() {
    using namespace elevate_item;
    set_item_text(message, load_resource_string(task_strings, checked(elevate) ? elevate_text : refresh_text));
}

void elevate_frames_dlg::item_changed(short item, std::int64_t) {
    using namespace elevate_item;
    // Each case reruns just the rules that read that item. `plate` governs the stud radios but not
    // OK; the items under `default` govern no others.
    switch (item) {
        case elevate:
            apply_message_rule();
            apply_ok_rule();
            break;
        case together:
        case separate:
        case combination:
            apply_combination_rule();
            break;
        case dimension:
            apply_dimension_rule();
            apply_ok_rule();
            break;
        case plate:
            apply_dimension_rule();
            break;
        case label:
            apply_ok_rule();
            break;
        default:
            break;
    }
}

short elevate_frames_dlg::item_clicked(short item, std::int64_t data) {
    // OK and Cancel are returned at once, past the rules and the base class.
    if (item == elevate_item::ok || item == elevate_item::cancel) return item;
    // Check boxes and radio buttons report a check as a click; the rules bear repeating.
    item_changed(item, data);
    return Archi_dialog::item_clicked(item, data);
}

// Disabled items are read too, so `plate_dimensions` can be true while `dimension` is false: users
// of the options must test `dimension` first. The closing item is not looked at, so it is the
// result of run() that tells OK from Cancel.
void elevate_frames_dlg::close(short) {
    using namespace elevate_item;
    options_.elevate = checked(elevate);
    const short mode = checked_radio(layer_group);
    if (mode == together) options_.layer_mode = 0;
    if (mode == separate) options_.layer_mode = 1;
    if (mode == combination) options_.layer_mode = 2;
    // Cleared first, so that 0 remains when nothing is selected or the name isn't found. The
    // lookup doesn't depend on the layer mode, so a non-zero index doesn't by itself mean mode 2.
    options_.layer_combination = 0;
    const short selected = popup_selected(combinations);
    if (selected >= 1) {
        attribute_record record;
        if (application().project().specification().find_by_name(popup_item_text(combinations, selected),
                                                                  attribute_type::layer_combination, record))
            options_.layer_combination = record.get<std::int16_t>(api::rec::attribute_header::Index);
    }
    options_.dimension = checked(dimension);
    options_.overall_dimensions = checked(overall);
    options_.plate_dimensions = checked(plate);
    if (checked(stud_start)) options_.stud_position = 0;
    if (checked(stud_centre)) options_.stud_position = 3;
    options_.nog_dimensions = checked(nog);
    options_.batten_dimensions = checked(batten);
    options_.panel_dimensions = checked(panel);
    options_.label_and_schedule = checked(label);
}

// ---- progress ----

progress_bar_dlg::progress_bar_dlg() : Archi_dialog(with_base(progress_resource), false) {}

// The texts are kept in members because they are put into the items by init(), once the dialog
// opens.
progress_bar_dlg::progress_bar_dlg(const std::string& title, const std::string& first_line,
                                   const std::string& second_line)
    : Archi_dialog(with_base(progress_resource), false),
      title_(title),
      first_line_(first_line),
      second_line_(second_line) {}

progress_bar_dlg::~progress_bar_dlg() = default;

void progress_bar_dlg::open() {
    try {
        // Exceptions of any type end here, so a caller can't tell from open() whether the window
        // is showing.
        open_modeless(true);
    } catch (...) {
        // A progress window that cannot be shown does not stop the work it reports on.
    }
}

void progress_bar_dlg::init(std::int64_t) {
    set_title(title_);
    set_item_text(progress_item::process, first_line_);
    set_item_text(progress_item::function, second_line_);
    set_item_value_long(progress_item::bar, 0);
    set_modeless_status(1);
}

void progress_bar_dlg::set_process(const std::string& text) { set_item_text(progress_item::process, text); }
void progress_bar_dlg::set_function(const std::string& text) { set_item_text(progress_item::function, text); }
void progress_bar_dlg::set_percent(std::int32_t value) { set_item_value_long(progress_item::bar, value); }

// ---- layers ----

std::unique_ptr<Archi_layer_saver> show_and_unlock_all_layers() {
    // The saver has to exist before the loop: made afterwards, it would find every layer already
    // shown and unlocked and have no earlier state to give back.
    auto saved = std::make_unique<Archi_layer_saver>(true);
    Archi_spec_cache& cache = application().project().spec_cache();
    const std::int16_t count = cache.attribute_count(attribute_type::layer);
    for (std::int16_t index = 1; index <= count; ++index) {
        cache.show_layer(std::uint16_t(index));
        cache.show_and_unlock_layer(std::uint16_t(index));
    }
    return saved;
}

void set_layer_combination(std::int32_t index) {
    // The host call takes a pointer, so the index is narrowed into a 16-bit local whose address
    // can be passed.
    std::int16_t combination = static_cast<std::int16_t>(index);
    host::environment(api::code::CCLC, &combination);
}
