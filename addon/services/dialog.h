// The dialog framework: every dialog and settings page of the add-on derives from
// Archi_dialog, which wraps one dialog resource of the host's dialog library. It opens the
// dialog modal, modeless or as a dockable palette, receives every dialog message through
// one callback, routes the messages of embedded pages to their page objects, and turns
// each message into a call of one of twenty virtual handlers. A dialog is also a task, so
// that it can run as the application's modal task.
//
// The item operations (texts, values, layout, lists, list views, pop-ups, tree views) are
// non-virtual members that address the dialog by its dialog id.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/pane.h"
#include "core/task.h"
#include "geometry/point.h"
#include "platform/dg/DG.hpp"

namespace Archi_frame {

class Archi_control;
class Archi_font_families;
class Archi_image;
class Archi_property_tree;
class Archi_event;

class Archi_dialog : public Archi_task, public Archi_pane {
public:
    static constexpr std::uint16_t no_id = 0xFFFF;  // "none" for the tab control item and page index

    // A dialog of the resource (the resource base plus the dialog's own constant). An
    // embedded settings page is addressed by its resource id from the start.
    Archi_dialog(std::uint16_t resource_id, bool is_page);
    Archi_dialog();
    // Closes a dialog that is still open as a modeless one. Pages and controls are not deleted.
    ~Archi_dialog() override;

    Archi_dialog(const Archi_dialog&) = delete;
    Archi_dialog& operator=(const Archi_dialog&) = delete;

    // ---- message handlers (the defaults do nothing and answer 0 / false) ----
    virtual void activate(bool activated);                                    // 14
    virtual void item_changed(short item, std::int64_t data);                 // 6
    virtual short item_clicked(short item, std::int64_t data);                // 4: 2 for the close box (-1), else 0
    virtual void close(short item);                                           // 3
    virtual void item_double_clicked(short item, std::int64_t data);          // 5
    virtual short drag_drop(short item, std::int64_t data);                   // 17
    virtual short filter_char(short item, std::int64_t data);                 // 10
    virtual void focus_changed(short item, bool gained);                      // 9
    virtual void grow(std::int16_t horizontal, std::int16_t vertical);        // 12
    virtual bool hot_key(std::int64_t data);                                  // 11
    virtual void init(std::int64_t data);                                     // 1, second step
    virtual short item_help(short item, std::int64_t data);                   // 21
    virtual void pre_init(std::int64_t data);                                 // 1, first step
    virtual short mouse_move(short item, std::int64_t data);                  // 8
    virtual short idle();                                                     // 0
    virtual short message_27(short item, std::int64_t data);                  // 27
    virtual void top_status_change(std::int64_t data);                        // 15
    virtual void track(short item);                                           // 7
    virtual short update_item(short item, std::int64_t data);                 // 16 (data: DGUserUpdateData*)
    virtual short user_message(short item, std::int64_t data);                // 16383

    // ---- pages and controls ----
    // Appends a page (only to a dialog that is not a page itself, and only a page).
    void add_page(Archi_dialog* page);
    // The first page whose dialog id is `dialog_id`; null when none.
    Archi_dialog* page(std::uint16_t dialog_id) const;
    // Deletes every page and empties the list.
    void delete_pages();
    bool is_page() const { return is_page_; }
    const std::vector<Archi_dialog*>& pages() const { return pages_; }
    // Registers a control under its item number; with `create`, creates its item and
    // returns what the control's create gives (else 0).
    short add_control(Archi_control* control, bool create);
    // The registered control of an item; null when none.
    Archi_control* control(std::uint16_t item);

    // ---- opening, showing, closing ----
    // Runs the dialog modal; DG's result, 0 when the dialog is already open.
    short run_modal();
    // Opens the dialog modeless (or only shows it when it is open and `show` is set);
    // whether it is open afterwards.
    bool open_modeless(bool show);
    // Opens the dialog as a dockable palette with the identity (or modeless without one).
    bool open_palette(bool show, const GS::Guid* palette_identity);
    void show_modeless();
    short hide_modeless();
    void close_modeless();
    short activate_modeless();
    short abort_modal();
    short set_modeless_status(short status);
    short modeless_status();
    bool is_open() const;
    bool is_modeless_visible() const;
    bool has_id() const { return dialog_id_ != 0; }
    std::uint16_t dialog_id() const { return dialog_id_; }
    std::uint16_t resource_id() const { return resource_id_; }
    std::uint16_t tab_control_item() const { return tab_control_item_; }
    std::uint16_t tab_page_index() const { return tab_page_index_; }

    // Runs the dialog as a task of the application (modal: the only task that receives
    // events until it ends). The result of the modal run, else 0.
    short run_as_task(std::uint64_t user_data, bool modal);

    // The callback of every dialog this class opens; the user data is the top dialog object.
    static short dg_callback(short message, short dialog_id, short item, DGUserData user_data,
                             DGMessageData message_data);
    // The callback of a dialog run modal as a task: hands every message to the application.
    static short task_callback(short message, short dialog_id, short item, DGUserData user_data,
                               DGMessageData message_data);
    // Calls the handler of one dialog message (a kind-11 event); the value that goes back to DG.
    short dispatch_message(Archi_event& event);

    // ---- items ----
    short append_item(short type, short subtype, short value, short left, short top, short width, short height);
    void show_item(short item);
    void hide_item(short item);
    void enable_item(short item);
    void disable_item(short item);
    bool is_item_enabled(short item);
    bool is_item_visible(short item);
    void redraw_item(short item);
    void set_focus(short item);
    void enable_message(short item, short message);
    void set_item_text(short item, const std::string& text);
    std::string item_text(short item);
    void set_title(const std::string& text);
    std::string title();
    void set_item_font(short item, short font);
    void set_item_icon(short item, short image_id);
    DGImage item_image(short item);
    void set_item_image(short item, std::int32_t image);
    void set_item_picture(short item, Archi_image* picture);
    short mouse_position(DGMousePosData& record);
    DGUnitData unit();

    // ---- values and radio buttons ----
    std::int32_t item_value_long(short item);
    void set_item_value_long(short item, std::int32_t value);
    void set_item_min_long(short item, std::int32_t value);
    void set_item_max_long(short item, std::int32_t value);
    void set_item_range_long(short item, std::int32_t minimum, std::int32_t maximum);
    double item_value_double(short item);
    void set_item_value_double(short item, double value);
    void set_item_min_double(short item, double value);
    void set_item_max_double(short item, double value);
    short checked_radio(short group);
    void select_radio(short item);

    // ---- layout (dialog coordinates, x to the right, y downwards) ----
    void move_item(short item, short dx, short dy);
    void grow_item(short item, short dw, short dh);
    void move_grow_item(short item, short dx, short dy, short dw, short dh);
    void begin_move_grow();
    void end_move_grow();
    // Ends a move-grow batch when the flag is set, begins one when not.
    void move_grow_batch(bool flag);
    // From (left, top, 0) to (right, bottom, 0).
    Archi_rect item_rect(short item);
    short item_rect_edges(short item, short& left, short& top, short& right, short& bottom);
    // Moves the item's top-left corner to (x, y).
    void move_item_to(short item, double x, double y);
    void set_item_rect(short item, short left, short top, short width, short height);
    void set_item_size(short item, double width, double height);
    void item_size(short item, short& width, short& height);
    void dialog_size(short& width, short& height, short size_type);
    void set_dialog_size(short width, short height, short size_type);
    void set_min_size(short width, short height, short size_type);
    void position(short& h, short& v, short position_type, short flag);
    void set_position(short h, short v, short position_type, short flag);
    void move_dialog(short dh, short dv);
    // From (h, v, 0) to (h + width - 1, v + height - 1, 0).
    Archi_rect client_rect(bool size_flag, bool position_flag);
    Archi_rect frame_rect(bool size_flag, bool position_flag);
    short tab_page_width();
    short tab_page_height();

    // ---- list views (positions from 1; -1 the last or the selected; -2 sorted insertion) ----
    std::int32_t list_view_item_count(short item);
    // The list view owns the picture (deleted when replaced or when its row is deleted).
    void list_view_insert_item(short item, const std::string& text, Archi_image* picture, std::int32_t position);
    std::int32_t list_view_sorted_position(short item, const std::string& text);
    void list_view_delete_item(short item, std::int32_t position);
    std::string list_view_item_text(short item, std::int32_t position);
    short list_view_selected(short item, short start);
    void list_view_select_item(short item, std::int32_t position);
    void list_view_select_text(short item, const std::string& text, std::int32_t fallback);
    std::int32_t list_view_find_text(short item, const std::string& text);
    void list_view_deselect_item(short item, std::int32_t position);
    DGUserData list_view_item_data(short item, std::int32_t position);
    void list_view_set_item_picture(short item, Archi_image* picture, std::int32_t position);
    void list_view_set_image(short item, Archi_image* picture, short a, short b);
    short list_view_item_image_id(short item, std::int32_t position);
    std::int32_t list_view_item_image(short item, std::int32_t position);
    void list_view_set_item_style(short item, std::int32_t position, short style);
    void list_view_set_item_colour(short item, std::int32_t position, std::uint16_t red, std::uint16_t green,
                                   std::uint16_t blue);
    void list_view_set_item_colour_name(short item, std::int32_t position, const std::string& name);
    void list_view_set_item_size(short item, short width, short height);
    void list_view_item_size(short item, short& width, short& height);
    void list_view_disable_draw(short item);
    void list_view_enable_draw(short item);

    // ---- pop-ups and push menus ----
    std::int32_t popup_item_count(short item);
    void popup_insert_item(short item, const std::string& text, std::int32_t position, std::int64_t user_data);
    std::int32_t popup_sorted_position(short item, const std::string& text);
    void popup_delete_item(short item, std::int32_t position);
    std::string popup_item_text(short item, std::int32_t position);
    std::int32_t popup_item_data(short item, std::int32_t position);     // the low 32 bits
    std::int64_t popup_item_data_64(short item, std::int32_t position);  // the whole value
    short popup_selected(short item);
    void popup_select_item(short item, std::int32_t position);
    void popup_select_text(short item, const std::string& text, std::int32_t fallback);
    std::int32_t popup_find_text(short item, const std::string& text);
    void popup_set_item_icon(short item, std::int32_t position, short image_id);
    // Appends the font families and selects `font_name` (else the first).
    void fill_font_popup(short item, Archi_font_families& fonts, const std::string& font_name, bool flag);
    // Refills the pop-up with the scripts of the family, keeping the selected one if it has it.
    void fill_font_script_popup(short item, Archi_font_families& fonts, const std::string& font_family);
    void push_menu_select_item(short item, std::int32_t position);
    short push_menu_selected(short item);

    // ---- tree views (32-bit ids; positions -65535 top, -65534 bottom, 0 sorted) ----
    std::int32_t tree_view_insert_item(short item, std::int32_t parent, const std::string& text, short icon,
                                       std::int32_t position);
    std::int32_t tree_view_sorted_position(short item, std::int32_t parent, const std::string& text);
    // Deletes the row with its children; 0 deletes every row.
    void tree_view_delete_item(short item, std::int32_t tree_item);
    std::string tree_view_item_text(short item, std::int32_t tree_item);
    std::int32_t tree_view_parent(short item, std::int32_t tree_item);
    bool tree_view_has_children(short item, std::int32_t tree_item);
    std::int32_t tree_view_children(short item, std::int32_t tree_item, std::vector<std::int32_t>& children);
    std::int32_t tree_view_selected_items(short item, std::vector<std::int32_t>& selected);
    void tree_view_fill_properties(short item, const Archi_property_tree* tree, bool with_names, std::int32_t parent,
                                   short folder_icon, short value_icon);

    // ---- host user controls and the material pop-up (defined with the host user controls) ----
    std::int32_t setup_pen_control(short item, bool flag);
    std::int32_t setup_user_control_10(short item, bool flag);
    std::int32_t setup_layer_control(short item);
    std::int32_t setup_user_control_13(short item);
    std::int32_t setup_user_control_14(short item, bool flag);
    std::int32_t setup_user_control_of_eight(short item, std::int32_t choice);
    std::int32_t setup_user_control_of_four(short item, std::int32_t choice);
    std::int32_t setup_material_popup(short item, const std::vector<std::int32_t>& material_indices);
    void release_material_popup(short item);

    // ---- collapsible section headers (defined with the section headers) ----
    void draw_section_header(const DGUserUpdateData* record, bool open, bool hover, bool disabled,
                             const std::string& title, std::int32_t icon_id, bool fixed);
    void draw_small_section_header(const DGUserUpdateData* record, bool open, bool hover, bool disabled,
                                   const std::string& title);
    short toggle_section(short header_item, short height_change, short item_count, bool keep_size);
    bool fit_on_screen(bool move);
    void monitor_size(short& width, short& height);

protected:
    std::map<std::uint16_t, Archi_control*> controls_;
    std::uint16_t dialog_id_ = 0;
    std::uint16_t resource_id_ = 0;
    std::vector<Archi_dialog*> pages_;
    bool is_page_ = false;
    std::uint16_t tab_control_item_ = no_id;
    std::uint16_t tab_page_index_ = no_id;
};

// A page of a tab control in a dialog; it receives its DG id at its parent's init.
class Archi_tabpage : public Archi_dialog {
public:
    Archi_tabpage(std::uint16_t resource_id, std::uint16_t tab_control_item, std::uint16_t page_index);
    ~Archi_tabpage() override;
};

}  // namespace Archi_frame
