// The framing macro manager: a modal dialog that shows the library parts of the framing
// subtypes (skins, plates, stud set-outs, nogs, junction and opening rules, lintels, panels,
// timber members) sorted into a tree of macro kinds, and renames, marks for rewriting,
// duplicates and deletes them. Each operation only changes an item's state in memory; OK
// commits every changed item to the loaded libraries by copying library-part sections, and
// Cancel drops them. The add-on's menu offers no item that opens it: the menu item -1 and
// run() are its entry points.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framing/dialogs/rename_macro_dlg.h"
#include "library/libpart_definition.h"
#include "services/dialog.h"

// States of a macro item while the manager is open.
namespace macro_state {
constexpr std::uint32_t unchanged = 0, renamed = 1, edited = 2, renamed_and_edited = 3, created = 4, deleted = 5;
// What Edit makes of a state: unchanged and edited become edited, the renamed states become
// renamed and edited; new and deleted items stay as they are.
std::uint32_t after_edit(std::uint32_t state);
}  // namespace macro_state

// One macro of a kind: its library part's definition (owned), its name and its state.
struct macro_item {
    std::unique_ptr<Archi_frame::Archi_libpart_definition> definition;
    std::string name;  // ANSI text
    std::uint32_t state = macro_state::unchanged;
    bool made_here = false;  // made by Rename or Duplicate while the manager is open

    macro_item(std::unique_ptr<Archi_frame::Archi_libpart_definition> definition, std::string name,
               std::uint32_t state, bool made_here = false);
    macro_item(const macro_item& other);
    macro_item& operator=(const macro_item&) = delete;
};

// One node of the kind tree and the macros of its subtype, ordered by name byte by byte.
class macro_kind {
public:
    // Looks the subtype part up in the loaded libraries for its own unique id.
    macro_kind(std::string display_name, std::string subtype_name, macro_kind* parent);

    const std::string& display_name() const { return display_name_; }
    const std::string& subtype_name() const { return subtype_name_; }
    const std::string& subtype_id() const { return subtype_id_; }
    macro_kind* parent() const { return parent_; }

    // The items in name order: the first, then the next after each; null at the end.
    macro_item* first_item();
    macro_item* next_item();
    macro_item* find_item(const std::string& name);
    // Adds the item; an item of the same name is removed first and the new one becomes
    // renamed and edited.
    void insert_or_replace(std::unique_ptr<macro_item> item);
    // Keeps the library part of the 1344-byte record when it derives from the kind's subtype;
    // whether it does (a second part of a listed name is dropped, but counts as accepted).
    bool accept(const void* record1344);

    std::uint32_t tree_item() const { return tree_item_; }
    void set_tree_item(std::uint32_t id) { tree_item_ = id; }
    std::uint32_t parent_tree_item() const { return parent_ ? parent_->tree_item_ : 0; }

private:
    std::string display_name_, subtype_name_, subtype_id_;
    std::map<std::string, std::unique_ptr<macro_item>> items_;
    std::map<std::string, std::unique_ptr<macro_item>>::iterator cursor_;
    std::uint32_t tree_item_ = 0;
    macro_kind* parent_ = nullptr;
};

class macro_manager : public Archi_frame::Archi_dialog {
public:
    static constexpr std::uint16_t resource = 32417;
    static constexpr short ok_item = 1, cancel_item = 2, tree_item = 3, list_item = 4, rename_item = 5,
                           edit_item = 6, duplicate_item = 7, delete_item = 8, separator_item = 9;

    macro_manager();
    ~macro_manager() override;

    std::string name() const override { return "Framing Macro Manager Dialog"; }
    // Runs the manager for the add-on's menu item -1 only.
    bool menu_command(Archi_frame::Archi_event& event) override;
    // Runs the manager modal; the item that closed it.
    short run();

    void init(std::int64_t data) override;
    void item_changed(short item, std::int64_t data) override;
    short item_clicked(short item, std::int64_t data) override;
    void close(short item) override;
    void grow(std::int16_t horizontal, std::int16_t vertical) override;

    // The name dialog, whose name bookkeeping lasts while the manager is open.
    rename_macro_dlg& rename_dialog() { return rename_; }

private:
    void build_kinds();
    void fill_kinds();
    void fill_tree();
    void fill_list();
    void update_buttons();
    macro_item* selected_macro();
    void rename(macro_item& macro);
    void duplicate(macro_item& macro);
    void remove(macro_item& macro);
    void commit();

    macro_kind* current_kind_ = nullptr;
    std::vector<std::unique_ptr<macro_kind>> kinds_;
    rename_macro_dlg rename_;
};
