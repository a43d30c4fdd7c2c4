// The value dialog of "Find and Select Members...": its words by kind, the list of the
// values the members carry, and the choice that enables OK.
#include "framing/dialogs/select_value_dlg.h"

#include <memory>
#include <set>

#include "core/localised_strings.h"
#include "core/resources.h"
#include "core/string_utils.h"
#include "framing/members/framing_member.h"
#include "framing/members/member_list.h"
#include "framing/part_names.h"
#include "framing/placement/task_strings.h"
#include "library/object.h"

using namespace Archi_frame;

namespace {

constexpr std::uint16_t value_dialog_resource = 32420;

namespace value_item {
constexpr short ok = 1, cancel = 2, caption = 3, values = 4, hint = 6;
}

// The texts of the string list the dialog words itself with.
constexpr std::int16_t title_text = 47, caption_text = 48, hint_text = 49;

// One kind: its singular and plural word (string list items) and the member parameter.
struct value_kind {
    std::int16_t singular;
    std::int16_t plural;
    const char* parameter;
};

namespace pm = part_names::member;

// The row index is the kind number of the header (0 type, 1 use, 2 description, 3 treatment, 4
// grade), so a reordered row would pair a kind with the wrong words and parameter.
constexpr value_kind kinds[] = {
    {50, 51, pm::member_preset},    {52, 53, pm::member_purpose},  {54, 55, pm::member_description},
    {56, 57, pm::member_treatment}, {58, 59, pm::member_grade},
};
constexpr std::int32_t kind_count = std::int32_t(sizeof kinds / sizeof kinds[0]);

// A kind outside 0 .. 4 falls back to row 0, so the dialog still has words and a parameter to
// read; parameter_of() answers null for the same kind instead.
const value_kind& kind_words(std::int32_t kind) { return kinds[kind >= 0 && kind < kind_count ? kind : 0]; }

std::uint16_t with_base(std::uint16_t id) { return static_cast<std::uint16_t>(resource_base() + id); }

}  // namespace

select_value_dlg::select_value_dlg(std::int32_t kind)
    : Archi_dialog(with_base(value_dialog_resource), false), kind_(kind) {}

select_value_dlg::~select_value_dlg() = default;

// Cancelling gives false but does not clear value_, so a caller has to test this result before it
// uses value().
bool select_value_dlg::run() { return run_modal() == value_item::ok; }

const char* select_value_dlg::parameter_of(std::int32_t kind) {
    return kind >= 0 && kind < kind_count ? kinds[kind].parameter : nullptr;
}

void select_value_dlg::init(std::int64_t) {
    const value_kind& words = kind_words(kind_);
    const std::string singular = load_resource_string(task_strings, words.singular);
    const std::string plural = load_resource_string(task_strings, words.plural);
    // The singular word goes into the title and the hint, the plural into the caption above the
    // list.
    set_title(load_localised_string(task_strings, title_text, singular));
    set_item_text(value_item::caption, load_localised_string(task_strings, caption_text, plural));
    set_item_text(value_item::hint, load_localised_string(task_strings, hint_text, singular));
    // Nothing is chosen yet; item_changed() enables OK once a row with text is selected.
    disable_item(value_item::ok);
    fill_values();
}

// Collects the values in a set first and fills the list from it, so that duplicates fall away and
// the order does not depend on the order of the members.
void select_value_dlg::fill_values() {
    const char* parameter = kind_words(kind_).parameter;
    const member_list members(0, std::make_unique<member_filter>(true), nullptr);
    // Plain character-code order, each value once: upper-case letters before lower-case ones.
    std::set<std::string> values;
    for (std::int32_t i = 0; i < members.size(); ++i) {
        Archi_object* object = members.at(i)->object();
        // A list entry without an object is skipped. The conversion to ANSI comes before the
        // insertion, so values are compared as bytes, in the form in which they are shown.
        if (object) values.insert(unicode_to_ansi(object->get_string(parameter)));
    }
    // Appending at the bottom keeps the set's order: "nog", "Stud", "Plate", "Stud" are listed as
    // Plate, Stud, nog.
    for (const std::string& value : values) list_view_insert_item(value_item::values, value, nullptr, DG_LIST_BOTTOM);
}

void select_value_dlg::item_changed(short item, std::int64_t) {
    if (item != value_item::values) return;
    // The row text is read only when a row is selected. Losing the selection clears value_, and an
    // empty text counts as no choice, so OK is disabled in both cases.
    value_ = list_view_selected(value_item::values, 1) > 0 ? list_view_item_text(value_item::values, -1) : std::string();
    if (value_.empty())
        disable_item(value_item::ok);
    else
        enable_item(value_item::ok);
}

short select_value_dlg::item_clicked(short item, std::int64_t data) {
    // Returning the item's own number ends the modal run, and run() compares that number with OK.
    if (item == value_item::ok || item == value_item::cancel) return item;
    return Archi_dialog::item_clicked(item, data);
}

// Nothing is left to read here: item_changed() has already stored the choice, so value() still
// works after the dialog's items are gone.
void select_value_dlg::close(short) {}
