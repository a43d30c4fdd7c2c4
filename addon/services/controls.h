// Control objects: small objects that stand for one dialog item and carry its dialog id
// and item number, so that code can work on the item without its dialog. A dialog keeps
// them as members and may register them in its control map.
//
//  - Archi_control: show, hide, enable, layout of any item.
//  - Archi_text_control: an item with rows and columns of texts (counted from 1), and the
//    pop-up operations of a text control bound to a pop-up.
//  - Archi_static_text: a static text.
//  - Archi_list_box: a list box with columns (tab fields) that are laid out over the
//    list's width and can be dragged.
//  - Archi_tree_view: a tree view (32-bit item ids).
//
// A control must not outlive the dialog whose id it carries. Controls are not copied.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "geometry/point.h"

namespace Archi_frame {

class Archi_control {
public:
    Archi_control() = default;
    Archi_control(std::uint16_t dialog_id, std::uint16_t item);
    virtual ~Archi_control();
    Archi_control(const Archi_control&) = delete;
    Archi_control& operator=(const Archi_control&) = delete;

    virtual std::uint16_t item_id() const;
    // Appends the control's item to the open dialog; the new item's number.
    virtual short create() = 0;
    virtual void show();
    virtual void hide();
    virtual void disable();
    virtual void enable();
    // Moves and sizes the item to the rectangle (first corner: left, top); nothing when it
    // is there already.
    virtual void set_rect(const Archi_rect& r);
    // From (left, top, 0) to (right, bottom, 0).
    virtual Archi_rect rect() const;
    virtual void move_by(const Archi_point& d);
    virtual void grow_by(const Archi_point& d);
    virtual bool is_enabled() const;

    std::uint16_t dialog_id() const { return dialog_id_; }

protected:
    std::uint16_t dialog_id_ = 0;
    std::uint16_t item_ = 0;
};

class Archi_text_control : public Archi_control {
public:
    Archi_text_control() = default;
    // Note the order: columns before rows (set_size takes rows first).
    Archi_text_control(std::uint16_t dialog_id, std::uint16_t item, std::int16_t columns, std::int16_t rows);

    virtual bool is_valid(std::int16_t row, std::int16_t column) const;
    // A negative value keeps that count.
    virtual void set_size(std::int16_t rows, std::int16_t columns);
    virtual void row_added(std::int16_t position);
    // Position 0: every row is gone (the count becomes 1).
    virtual void row_removed(std::int16_t position);
    virtual void set_icon(std::int16_t image_id, std::int16_t row, std::int16_t column);
    virtual void set_text(const std::string& text, std::int16_t row, std::int16_t column);
    virtual void icon(std::int16_t& image_id, std::int16_t row, std::int16_t column) const;
    virtual void text(std::string& text, std::int16_t row, std::int16_t column) const;
    virtual bool is_selected(std::int16_t row) const = 0;
    // The first selected row at or after `start`; -1 when none.
    virtual std::int16_t selected_item(std::int16_t start) const = 0;

    // For a text control bound to a pop-up (rows are the pop-up's positions).
    void popup_set_text(const std::string& text, std::int16_t row, std::int16_t column);
    void popup_text(std::string& text, std::int16_t row, std::int16_t column) const;
    void popup_set_icon(std::int16_t image_id, std::int16_t row, std::int16_t column);
    void popup_icon(std::int16_t& image_id, std::int16_t row, std::int16_t column) const;
    bool popup_is_selected(std::int16_t row) const;
    void popup_select(std::int16_t row);
    std::int32_t popup_selected() const;

    std::int16_t columns() const { return columns_; }
    std::int16_t rows() const { return rows_; }

protected:
    std::int16_t columns_ = 0;
    std::int16_t rows_ = 0;
};

class Archi_static_text : public Archi_text_control {
public:
    Archi_static_text() = default;
    Archi_static_text(std::uint16_t dialog_id, std::uint16_t item);

    short create() override;
    bool is_selected(std::int16_t row) const override;              // never
    std::int16_t selected_item(std::int16_t start) const override;  // -1
};

// One column of a list box, laid out as the 10-byte record the list takes.
class Archi_tab_field {
public:
    static constexpr std::int16_t default_truncation = 4096;
    Archi_tab_field(std::int16_t begin, std::int16_t width);

    std::int16_t begin() const { return begin_; }
    std::int16_t end() const { return end_; }
    void set_begin(std::int16_t begin) { begin_ = begin; }
    void set_end(std::int16_t end) { end_ = end; }
    void set_width(std::int16_t width) { end_ = static_cast<std::int16_t>(begin_ + width); }
    std::int16_t justification() const { return justification_; }
    void set_justification(std::int16_t justification) { justification_ = justification; }
    std::int16_t truncation() const { return truncation_; }
    // The 10 bytes of the record.
    void copy_to(void* record10) const;

private:
    std::int16_t begin_ = 0;
    std::int16_t end_ = 0;
    std::int16_t justification_ = 0;
    std::int16_t truncation_ = default_truncation;
    std::int16_t reserved_ = 0;
};

class Archi_list_box : public Archi_text_control {
public:
    Archi_list_box() = default;
    // Lays the columns out over the list's width and makes DG's rows match.
    Archi_list_box(std::uint16_t dialog_id, std::uint16_t item, std::int16_t columns, std::int16_t rows);
    ~Archi_list_box() override;

    short create() override;
    // Rows and columns from 1 up to the counts; negative values pass.
    bool is_valid(std::int16_t row, std::int16_t column) const override;
    // The counts, then the tab fields spread evenly over the list's width (the moved ones
    // too) and handed to DG, and DG's rows added or deleted to match.
    void set_size(std::int16_t rows, std::int16_t columns) override;
    void row_added(std::int16_t position) override;
    void row_removed(std::int16_t position) override;
    void set_icon(std::int16_t image_id, std::int16_t row, std::int16_t column) override;
    void set_text(const std::string& text, std::int16_t row, std::int16_t column) override;
    void icon(std::int16_t& image_id, std::int16_t row, std::int16_t column) const override;
    void text(std::string& text, std::int16_t row, std::int16_t column) const override;
    bool is_selected(std::int16_t row) const override;
    std::int16_t selected_item(std::int16_t start) const override;

    virtual void set_item_status(std::int16_t row, std::int16_t status);
    virtual std::int16_t item_status(std::int16_t row) const;
    virtual std::int32_t selection_count() const;
    virtual void select_item(std::int16_t row);

    // The tab field at the index (from 0); null outside the list.
    Archi_tab_field* tab_field(std::int32_t index) const;
    std::size_t tab_field_count() const { return tab_fields_.size(); }
    // Moves a column's start or end, kept clear of its neighbours; the position taken, -1
    // when there is no such column.
    std::int16_t set_tab_field_start(std::int32_t index, std::int16_t position);
    std::int16_t set_tab_field_end(std::int32_t index, std::int16_t position);

    std::int64_t row_data(std::int16_t row) const;
    void set_row_data(std::int16_t row, std::int32_t data);
    void set_row_data(std::int16_t row, std::int64_t data);
    void set_row_background(std::int16_t row, std::uint16_t red, std::uint16_t green, std::uint16_t blue);
    void set_cell_icon(std::int16_t row, std::int16_t column, std::int16_t image_id);
    void set_row_style(std::int16_t row, std::int16_t style);
    // Deletes every row and tab field (one column left in DG); the counts are kept.
    void clear();

private:
    void send_tab_fields() const;
    void match_rows() const;

    std::vector<Archi_tab_field*> tab_fields_;  // owned
};

class Archi_tree_view : public Archi_control {
public:
    Archi_tree_view() = default;
    Archi_tree_view(std::uint16_t dialog_id, std::uint16_t item);

    short create() override;  // does nothing

    std::int32_t get_item(std::int32_t tree_item, short relation) const;
    std::int32_t first_root() const;
    // 1 for a top-level item, 0 for no item.
    std::int32_t depth(std::int32_t tree_item) const;
    // Appends the user data of every item at the depth (1 = top level), depth first.
    void items_at_depth(std::int32_t depth, std::vector<std::int64_t>& data) const;
    void expand_all();
    void deselect_all();
    void disable_draw();
    void enable_draw();
    std::string text(std::int32_t tree_item) const;
    std::int32_t icon(std::int32_t tree_item, short icon_type) const;
    std::int64_t user_data(std::int32_t tree_item) const;
    void set_user_data(std::int32_t tree_item, std::int32_t data);
    void set_user_data(std::int32_t tree_item, std::int64_t data);
    void set_text(std::int32_t tree_item, const std::string& text);
    void set_icon(std::int32_t tree_item, short image_id, short icon_type);
    void set_colour(std::int32_t tree_item, std::uint16_t red, std::uint16_t green, std::uint16_t blue);
    void select(std::int32_t tree_item);
    void delete_item(std::int32_t tree_item);
    std::int32_t selection_count() const;
    // Empties the vector and fills it with the selected items; their number.
    std::int32_t selected_items(std::vector<std::int32_t>& items) const;
    std::int32_t insert_root(const std::string& text, std::int64_t data);
    // Inserts among the parent's children in order of their lower-cased texts.
    std::int32_t insert_sorted(std::int32_t parent, const std::string& text, std::int64_t data);
    // The sibling after which the text goes in sorted order: the top (-65535) before the
    // first child, the bottom (-65534) after the last.
    std::int32_t sorted_position(std::int32_t parent, const std::string& text) const;
    // Position 0 inserts at the sorted position.
    std::int32_t insert(std::int32_t parent, const std::string& text, std::int64_t data, std::int32_t position,
                        short image_id);
};

// Whether `text` sorts before `other`: over the shorter length, the first differing byte
// (unsigned) is lower in `text`. When one begins with the whole of the other, neither does.
bool sorts_before(const std::string& text, const std::string& other);

}  // namespace Archi_frame
