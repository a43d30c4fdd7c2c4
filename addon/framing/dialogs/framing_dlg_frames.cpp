// The "Referencing" page: referencing order, per-story prefixes and the frame layer.
#include "framing/dialogs/framing_dlg_frames.h"

#include <string>

#include "attributes/project_data.h"
#include "attributes/project_settings.h"
#include "attributes/story_list.h"
#include "core/application.h"
#include "core/project.h"
#include "services/controls.h"
#include "services/property_tree.h"

using namespace Archi_frame;

namespace {

namespace item {
constexpr short circular = 2, match_interior = 3, nearest_first = 5, farthest_first = 6, order_text = 7,
                frame_layer = 9, prefix_edit = 11, stories = 12;
}
// The page shows in the dialog's tab item 17.
constexpr std::uint16_t area = 17;

constexpr char circular_key[] = "Reference Circular";
constexpr char order_key[] = "Reference From Truck";
constexpr char prefix_key[] = "Story Reference Prefix";
constexpr char frame_layer_key[] = "Frame Layer";
// These two texts are both the stored value and what the order field shows. Rewording the first
// would make load_values take projects saved with the old text for farthest first.
constexpr char nearest_first[] = "Nearest To Farthest";
constexpr char farthest_first[] = "Farthest To Nearest";

// The story list's columns: the story index, its name and its prefix.
constexpr std::int16_t index_column = 1, name_column = 2, prefix_column = 3, column_count = 3;
// The index column is centred (the host list's justification value).
constexpr std::int16_t centred = 512;

// The backslash separates levels of the settings tree, so story index 2 gives "Story Reference
// Prefix\2". The prefixes are thus children of one node, which transfer can empty in one step.
std::string prefix_path(const std::string& story_index) { return std::string(prefix_key) + "\\" + story_index; }

}  // namespace

// No settings table is given here, unlike on the pages that call set_settings: load_values and
// transfer handle each key themselves.
framing_dlg_frames::framing_dlg_frames(const bool* metric_units)
    : framing_settings_page(resource, area, metric_units) {}

framing_dlg_frames::~framing_dlg_frames() = default;

// The order matters: the list and its columns must exist before rows are filled in, and the rows
// before the prefix field is placed over one of them.
void framing_dlg_frames::init(std::int64_t) {
    Archi_settings_handle settings = application().project().settings();
    const short width = static_cast<short>(DGListGetItemWidth(static_cast<short>(dialog_id()), item::stories));
    setup_layer_control(item::frame_layer);
    story_list_ = std::make_unique<Archi_list_box>(dialog_id(), item::stories, 1, 1);
    story_list_->set_size(0, column_count);
    // Start and end of each column, with the last two fitted to the list's width. At a width of
    // 300 the name runs from 25 to 250 and the prefix from 254 to 290.
    const std::int16_t bounds[column_count][2] = {
        {8, 20}, {25, std::int16_t(width - 50)}, {std::int16_t(width - 46), std::int16_t(width - 10)}};
    for (std::int16_t c = 0; c < column_count; ++c) {
        story_list_->set_tab_field_start(c, bounds[c][0]);
        story_list_->set_tab_field_end(c, bounds[c][1]);
    }
    // Tab fields count from 0 but the column constants from 1, so field 0 is index_column.
    story_list_->tab_field(0)->set_justification(centred);
    story_list_->set_size(-1, -1);
    if (settings.valid()) {
        fill_story_list(*settings);
        load_values(*settings);
    }
    place_prefix_edit();
    edit_from_row();
}

void framing_dlg_frames::fill_story_list(Archi_project_settings& settings) {
    const Archi_story_list stories;
    story_list_->set_size(std::int16_t(stories.count()), -1);
    std::int16_t row = 1;
    // Stories are taken from last to first while rows count up from 1: with three stories,
    // positions 2, 1 and 0 fill rows 1, 2 and 3.
    for (std::int32_t position = stories.count() - 1; position >= 0; --position, ++row) {
        const Archi_story& story = stories.at(position);
        const std::string index = std::to_string(story.index());
        // This column is more than display: transfer reads the index back from it to build the key
        // for the row's prefix.
        story_list_->set_text(index, row, index_column);
        story_list_->set_text(story.name(), row, name_column);
        const Archi_property* node = settings.find(prefix_path(index));
        std::string prefix;
        // A story with no stored prefix, or one that does not read as text, gets an empty cell.
        story_list_->set_text(node != nullptr && node->get_text(prefix) ? prefix : std::string(), row, prefix_column);
    }
}

void framing_dlg_frames::load_values(Archi_project_settings& settings) {
    load_integer(settings, frame_layer_key, item::frame_layer);
    if (const Archi_property* node = settings.find(circular_key); node != nullptr) {
        std::int32_t circular = 0;
        if (node->get_integer(circular)) {
            set_item_value_long(item::circular, circular);
            // The two choices exclude each other, so one stored number sets both: 1 gives circular
            // 1 and match interior 0, and 0 the reverse. This relies on the number being 0 or 1,
            // which is all that transfer writes.
            set_item_value_long(item::match_interior, 1 - circular);
        }
    }
    if (const Archi_property* node = settings.find(order_key); node != nullptr) {
        std::string order;
        if (node->get_text(order)) {
            // Any stored text other than the nearest-first one selects farthest first, while the
            // order field shows the text as it was stored.
            const bool nearest = order == nearest_first;
            set_item_value_long(item::nearest_first, nearest ? 1 : 0);
            set_item_value_long(item::farthest_first, nearest ? 0 : 1);
            set_item_text(item::order_text, order);
        }
    }
}

// Gives 0 before init has made the list; callers take 0 or less to mean that no row is selected.
std::int16_t framing_dlg_frames::selected_row() const { return story_list_ ? story_list_->selected_item(1) : 0; }

void framing_dlg_frames::item_changed(short changed, std::int64_t data) {
    switch (changed) {
    case item::stories:
        // The field is moved to the newly selected row first, then given that row's prefix and the
        // focus.
        place_prefix_edit();
        edit_from_row();
        return;
    // Each change is copied into the row at once, so transfer can read the prefixes from the list
    // alone.
    case item::prefix_edit: row_from_edit(); return;
    default: framing_settings_page::item_changed(changed, data); return;
    }
}

short framing_dlg_frames::item_clicked(short clicked, std::int64_t data) {
    // Keeps the order text in step with the clicked choice; the base page still gets the click
    // afterwards.
    if (clicked == item::nearest_first) set_item_text(item::order_text, nearest_first);
    else if (clicked == item::farthest_first) set_item_text(item::order_text, farthest_first);
    return framing_settings_page::item_clicked(clicked, data);
}

void framing_dlg_frames::place_prefix_edit() {
    const short page = static_cast<short>(dialog_id());
    const std::int16_t row = selected_row();
    // With no row selected there is nothing to edit, so the field is hidden instead of staying
    // over an old row.
    if (row <= 0) {
        hide_item(item::prefix_edit);
        return;
    }
    // Drawing is held back while the field is attached to the prefix column. It must be enabled
    // again before the row is redrawn.
    DGListDisableDraw(page, item::stories);
    DGListSetDialItemOnTabField(page, item::stories, prefix_column, item::prefix_edit);
    DGListEnableDraw(page, item::stories);
    DGListRedrawItem(page, item::stories, row);
}

void framing_dlg_frames::edit_from_row() {
    const std::int16_t row = selected_row();
    if (row <= 0) return;
    std::string prefix;
    story_list_->text(prefix, row, prefix_column);
    set_item_text(item::prefix_edit, prefix);
    set_focus(item::prefix_edit);
}

void framing_dlg_frames::row_from_edit() {
    const std::string prefix = item_text(item::prefix_edit);
    const std::int16_t row = selected_row();
    if (row > 0) story_list_->set_text(prefix, row, prefix_column);
}

void framing_dlg_frames::transfer(Archi_project_settings& settings) {
    // Any non-zero value is stored as 1, which keeps the 1 - circular in load_values within 0 and
    // 1.
    project_data::store_number(settings, circular_key, item_value_long(item::circular) != 0 ? 1 : 0);
    project_data::store_text(settings, order_key, item_value_long(item::nearest_first) != 0 ? nearest_first : farthest_first);
    // Prefixes of stories that are gone are dropped: the rows are the stories now.
    if (const Archi_property* node = settings.find(prefix_key); node != nullptr) {
        Archi_property_tree* children = nullptr;
        // The old prefixes must be cleared before the loop below, which writes the current ones
        // under the same node.
        if (node->get_children(children) && children != nullptr) children->clear();
    }
    const std::int16_t rows = story_list_ ? std::int16_t(DGListGetItemCount(static_cast<short>(dialog_id()), item::stories)) : 0;
    for (std::int16_t row = 1; row <= rows; ++row) {
        std::string index, prefix;
        story_list_->text(index, row, index_column);
        story_list_->text(prefix, row, prefix_column);
        project_data::store_text(settings, prefix_path(index), prefix);
    }
    project_data::store_number(settings, frame_layer_key, item_value_long(item::frame_layer));
}
