// The find-and-select palette: its rows of criteria, the selection buttons, the counts that
// follow the host's selection, and the value dialog behind each text row.
#include "framing/dialogs/find_and_select_dlg.h"

#include <memory>
#include <vector>

#include "core/addon_menu.h"
#include "core/application.h"
#include "core/fault_report.h"
#include "core/localised_strings.h"
#include "core/project.h"
#include "core/resources.h"
#include "elements/element.h"
#include "elements/plan.h"
#include "framing/dialogs/select_value_dlg.h"
#include "framing/members/framing_member.h"
#include "framing/members/member_filter.h"
#include "framing/members/member_list.h"
#include "framing/part_names.h"
#include "framing/placement/task_strings.h"

using namespace Archi_frame;

namespace {

constexpr std::uint16_t palette_resource = 32419;

namespace palette_item {
// Each row: check box, operator pop-up, text (or first number) field, value button (or
// second number field).
constexpr short type_row = 1, use_row = 5, description_row = 9, treatment_row = 13, grade_row = 17, length_row = 21;
constexpr short row_items = 4;
constexpr short length_operator = 22, length_first = 23, length_second = 24;
constexpr short selected_count = 27, editable_count = 29;
constexpr short remove_button = 31, add_button = 33;
}  // namespace palette_item

// The first items of the text rows in order; a row's value kind (and with it the member
// parameter it tests) is its position here.
constexpr short text_rows[] = {palette_item::type_row, palette_item::use_row, palette_item::description_row,
                               palette_item::treatment_row, palette_item::grade_row};
constexpr std::int32_t text_row_count = std::int32_t(sizeof text_rows / sizeof text_rows[0]);

constexpr short row_starts[] = {palette_item::type_row,      palette_item::use_row,   palette_item::description_row,
                                palette_item::treatment_row, palette_item::grade_row, palette_item::length_row};

// The text operators: items of the string list, in pop-up order, and their keywords.
struct text_operator {
    std::int16_t text;
    const char* keyword;
};
constexpr text_operator text_operators[] = {
    {60, "contains"}, {61, "starts with"}, {62, "ends with"}, {63, "is"}, {64, "is not"},
};

// The length operators, as the pop-up shows them and the criterion reads them.
constexpr const char* length_operators[] = {"=", "<", ">", "<=", ">=", "<>", "><"};
constexpr char between_operator[] = "><";

std::uint16_t with_base(std::uint16_t id) { return static_cast<std::uint16_t>(resource_base() + id); }

// The value kind of the text row whose value button the item is, or of the row that
// begins at the item; -1 for any other item.
std::int32_t kind_of_button(short item) {
    for (std::int32_t kind = 0; kind < text_row_count; ++kind)
        if (item == text_rows[kind] + palette_item::row_items - 1) return kind;
    return -1;
}

std::int32_t kind_of_row(short first_item) {
    for (std::int32_t kind = 0; kind < text_row_count; ++kind)
        if (first_item == text_rows[kind]) return kind;
    return -1;
}

}  // namespace

find_and_select_dlg::find_and_select_dlg() : Archi_dialog(with_base(palette_resource), false) {}

find_and_select_dlg::~find_and_select_dlg() = default;

bool find_and_select_dlg::menu_command(Archi_event& event) {
    if (!is_addon_menu(event) || event.menu_item_index() != menu_item::find_and_select_members) return false;
    open();
    return true;
}

void find_and_select_dlg::open() {
    try {
        open_modeless(true);
    } catch (...) {
        // The palette is a convenience: a failure to open it leaves the project as it was.
    }
}

bool find_and_select_dlg::selection_changed(Archi_event&) {
    if (is_open()) update_counts();
    return false;
}

void find_and_select_dlg::activate(bool) {}

void find_and_select_dlg::close(short) {}

void find_and_select_dlg::init(std::int64_t) {
    update_rows();
    fill_operator_popups();
    update_between_field();
    update_counts();
}

bool find_and_select_dlg::checked(short item) { return item_value_long(item) >= 1; }

void find_and_select_dlg::update_rows() {
    for (const short row : row_starts) {
        const bool on = checked(row);
        for (short item = short(row + 1); item < row + palette_item::row_items; ++item) {
            if (on)
                enable_item(item);
            else
                disable_item(item);
        }
    }
}

void find_and_select_dlg::fill_operator_popups() {
    for (const short row : text_rows) {
        const short popup = short(row + 1);
        while (popup_item_count(popup) > 0) popup_delete_item(popup, 1);
        for (const text_operator& op : text_operators)
            popup_insert_item(popup, load_resource_string(task_strings, op.text), DG_LIST_BOTTOM, 0);
    }
    const short popup = palette_item::length_operator;
    while (popup_item_count(popup) > 0) popup_delete_item(popup, 1);
    for (const char* op : length_operators) popup_insert_item(popup, op, DG_LIST_BOTTOM, 0);
}

void find_and_select_dlg::update_between_field() {
    if (popup_item_text(palette_item::length_operator, -1) == between_operator)
        show_item(palette_item::length_second);
    else
        hide_item(palette_item::length_second);
}

std::string find_and_select_dlg::operator_keyword(const std::string& text) {
    for (const text_operator& op : text_operators)
        if (text == load_resource_string(task_strings, op.text)) return op.keyword;
    return text;
}

void find_and_select_dlg::add_criteria(member_filter& filter) {
    for (const short row : row_starts) add_criterion(row, filter);
}

void find_and_select_dlg::add_criterion(short first_item, member_filter& filter) {
    if (!checked(first_item)) return;
    const short popup = short(first_item + 1);
    if (first_item == palette_item::length_row) {
        filter.add_criterion(member_criterion(part_names::member::member_length, popup_item_text(popup, -1),
                                              item_value_double(palette_item::length_first),
                                              item_value_double(palette_item::length_second)));
        return;
    }
    const char* parameter = select_value_dlg::parameter_of(kind_of_row(first_item));
    if (parameter)
        filter.add_criterion(member_criterion(parameter, operator_keyword(popup_item_text(popup, -1)),
                                              item_text(short(first_item + 2))));
}

void find_and_select_dlg::add_to_selection() { move_members(true); }

void find_and_select_dlg::remove_from_selection() { move_members(false); }

void find_and_select_dlg::move_members(bool into_selection) {
    auto filter = std::make_unique<member_filter>(true);
    add_criteria(*filter);
    if (into_selection)
        filter->only_unselected();
    else
        filter->only_selected();
    const member_list members(0, std::move(filter), nullptr);
    if (into_selection)
        members.select();
    else
        members.deselect();
}

void find_and_select_dlg::update_counts() {
    // The counts follow every selection change while the palette is open: they are taken
    // from the selected elements alone, so that their cost grows with the selection and
    // not with the members of the drawing. An element counts when the member filter (for
    // members, without criteria) accepts it, as a list of the selected members would.
    std::int32_t selected = 0, editable = 0;
    std::vector<host_pick> picks;
    if (host_selection_picks(1, picks)) {
        Archi_plan& plan = application().project().plan();
        member_filter members(true);
        for (const host_pick& pick : picks) {
            if (element_type_of_neighbour(pick.get<std::uint32_t>(api::rec::pick::NeighbourId)) != element_type::object)
                continue;
            const element_holder element(plan.element_by_guid(pick.get<API_Guid>(api::rec::pick::Guid), element_type::object));
            if (!members.accept(element.get())) continue;
            ++selected;
            if (framing_member::element_is_editable(element.get())) ++editable;
        }
    }
    set_item_text(palette_item::selected_count, integer_text(selected));
    set_item_text(palette_item::editable_count, integer_text(editable));
}

void find_and_select_dlg::choose_value(short button, std::int32_t kind) {
    select_value_dlg dialog(kind);
    if (dialog.run()) set_item_text(short(button - 1), dialog.value());
}

void find_and_select_dlg::react_to_change(short item) {
    if (item == palette_item::length_operator) {
        update_between_field();
        return;
    }
    for (const short row : row_starts)
        if (item == row) update_rows();
}

void find_and_select_dlg::react_to_click(short item) {
    // The dialog library reports a checked box as a click: the rows' rule bears repeating.
    react_to_change(item);
    if (const std::int32_t kind = kind_of_button(item); kind >= 0) choose_value(item, kind);
    if (item == palette_item::remove_button) {
        remove_from_selection();
        update_counts();
    }
    if (item == palette_item::add_button) {
        add_to_selection();
        update_counts();
    }
}

// The palette's messages come from the dialog library, outside any host callback: a fault
// in one is shown to the user here, and the palette stays open.
void find_and_select_dlg::item_changed(short item, std::int64_t) {
    run_reporting_faults([&] { react_to_change(item); });
}

short find_and_select_dlg::item_clicked(short item, std::int64_t data) {
    run_reporting_faults([&] { react_to_click(item); });
    return Archi_dialog::item_clicked(item, data);
}
