// "Find and Select Members..." (item 17): the modeless palette in which the user states
// criteria on the framing-member objects of the current database (type, use, description,
// treatment, grade, length) and adds the members that meet them to the host selection or
// removes them from it. The palette shows how many framing-member objects are selected
// and how many of those are editable, and keeps both counts current as the selection
// changes while it is open. The same object is the task that answers the menu item and
// the palette; it lives as long as the add-on.
#pragma once
#include <cstdint>
#include <string>

#include "services/dialog.h"

class member_filter;

class find_and_select_dlg : public Archi_frame::Archi_dialog {
public:
    find_and_select_dlg();
    ~find_and_select_dlg() override;

    std::string name() const override { return "Find and Select Dialog"; }
    // Item 17 of the add-on's menu opens the palette (or brings it forward).
    bool menu_command(Archi_frame::Archi_event& event) override;
    // Updates the counts while the palette is open; always false, so that other tasks see
    // the event too.
    bool selection_changed(Archi_frame::Archi_event& event) override;

    void activate(bool activated) override;
    void init(std::int64_t data) override;
    void item_changed(short item, std::int64_t data) override;
    short item_clicked(short item, std::int64_t data) override;
    void close(short item) override;

    // Opens the palette modeless, or shows it when it is open; a failure to open is dropped.
    void open();
    // The criteria of the checked rows, in row order; one row's criterion (none when its
    // check box is off).
    void add_criteria(member_filter& filter);
    void add_criterion(short first_item, member_filter& filter);
    // The framing-member objects that meet the criteria and are not selected join the
    // selection; those that meet them and are selected leave it.
    void add_to_selection();
    void remove_from_selection();
    // "Selected:" and "Editable:" from the host's selection now.
    void update_counts();
    // Runs the value dialog of the kind and puts the chosen value into the text field
    // before the button.
    void choose_value(short button, std::int32_t kind);

    // The criterion keyword of a text row's operator text: the localised operator texts
    // give "contains", "starts with", "ends with", "is" and "is not"; any other text is
    // the keyword itself.
    static std::string operator_keyword(const std::string& text);

private:
    // What a change or a click of an item does (the reactions of the palette's items).
    void react_to_change(short item);
    void react_to_click(short item);
    // The members that meet the criteria and are not selected join the selection (or those
    // that are selected leave it).
    void move_members(bool into_selection);
    void update_rows();
    void fill_operator_popups();
    void update_between_field();
    bool checked(short item);
};
