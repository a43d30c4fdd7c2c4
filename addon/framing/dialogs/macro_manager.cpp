// The framing macro manager: its kinds and items, the dialog's messages and operations.
#include "framing/dialogs/macro_manager.h"

#include "api/core_records.h"
#include "api/record.h"
#include "core/addon_menu.h"
#include "core/application.h"
#include "core/host_call.h"
#include "core/localised_strings.h"
#include "core/project.h"
#include "core/resources.h"
#include "core/string_utils.h"
#include "framing/dialogs/macro_commit.h"
#include "library/library.h"
#include "services/image.h"

using namespace Archi_frame;

namespace lp = api::rec::libpart;

namespace {

constexpr short tree_icon = 5;
constexpr std::uint32_t row_picture = 3;
constexpr const char* copy_suffix = " copy";

// Resource numbers in this add-on are relative to a base, which is added here and the sum cut to
// 16 bits.
std::uint16_t with_base(std::uint16_t id) { return static_cast<std::uint16_t>(resource_base() + id); }

struct kind_row {
    const char* display_name;
    const char* subtype_name;  // empty for the roots
    // A parent has to stand above its children, because build_kinds looks it up among the kinds
    // already made. Panel has parent 3, the position of Panel Skin; a row inserted above that
    // would make every such number below it wrong.
    int parent;                // position in the table, -1 for a root
};

// The kinds in their fixed order; a part that derives from two subtypes is listed under the
// first of them.
const kind_row kind_table[] = {
    {"Wall Framing", "", -1},
    {"Framing Skin", "Tarnwick Wall Frame Frame Skin", 0},
    {"Batten Skin", "Tarnwick Wall Frame Battens Skin", 0},
    {"Panel Skin", "Tarnwick Wall Frame Panel Skin", 0},
    {"Panel", "Tarnwick Wall Frame Panel", 3},
    {"Framing Members", "", -1},
    {"Timber Framing Member", "Tarnwick Wall Frame Timber Member", 5},
    {"Top Plates", "Tarnwick Wall Frame Top Plates", 1},
    {"Bottom Plates", "Tarnwick Wall Frame Bottom Plates", 1},
    {"Stud Setout", "Tarnwick Wall Frame Stud Setout", 1},
    {"Nogs", "Tarnwick Wall Frame Nogs and Blocks", 1},
    {"End Junction Rules", "Tarnwick Wall Frame End Junction Rules", 1},
    {"End Junctions", "Tarnwick Wall Frame End Junction", 11},
    {"Intersection Rules", "Tarnwick Wall Frame Junction Rules", 1},
    {"Intersections", "Tarnwick Wall Frame Junction", 13},
    {"Opening Rules", "Tarnwick Wall Frame Opening Rules", 1},
    {"Openings", "Tarnwick Wall Frame Opening", 15},
    {"Lintels", "Tarnwick Wall Frame Lintel", 16},
};

// The own unique id of the loaded part of that name; empty when none is loaded.
std::string own_id_of_part(const std::string& name) {
    api::Record<lp::Size> record;
    // An empty name, as the root kinds have, never reaches the host's search.
    if (name.empty() || !find_loaded_part(to_unicode(name), record.data())) return std::string();
    return libpart_id_field(record.data(), lp::OwnUniqueId);
}

}  // namespace

// ---- states and items ----

std::uint32_t macro_state::after_edit(std::uint32_t state) {
    // An edit adds to a pending change without losing it: renamed becomes renamed_and_edited,
    // while created and deleted stay as they are, since a created part is written from its
    // sections anyway.
    switch (state) {
    case unchanged:
    case edited: return edited;
    case renamed:
    case renamed_and_edited: return renamed_and_edited;
    default: return state;
    }
}

macro_item::macro_item(std::unique_ptr<Archi_libpart_definition> definition, std::string name, std::uint32_t state,
                       bool made_here)
    : definition(std::move(definition)), name(std::move(name)), state(state), made_here(made_here) {}

// The definition is cloned because each item owns its own; an item without one gives a copy
// without one.
macro_item::macro_item(const macro_item& other)
    : definition(other.definition ? other.definition->clone() : nullptr), name(other.name), state(other.state),
      made_here(other.made_here) {}

// ---- kinds ----

macro_kind::macro_kind(std::string display_name, std::string subtype_name, macro_kind* parent)
    : display_name_(std::move(display_name)), subtype_name_(std::move(subtype_name)),
      subtype_id_(own_id_of_part(subtype_name_)), cursor_(items_.end()), parent_(parent) {}

// Each kind has a single cursor, so two walks over the same kind cannot be nested, and inserting
// an item during a walk ends it.
macro_item* macro_kind::first_item() {
    cursor_ = items_.begin();
    return cursor_ == items_.end() ? nullptr : cursor_->second.get();
}

macro_item* macro_kind::next_item() {
    // A cursor at the end stays there, so calling again after the last item gives null again.
    if (cursor_ == items_.end()) return nullptr;
    ++cursor_;
    return cursor_ == items_.end() ? nullptr : cursor_->second.get();
}

macro_item* macro_kind::find_item(const std::string& name) {
    const auto found = items_.find(name);
    return found == items_.end() ? nullptr : found->second.get();
}

// An entry of the same name is destroyed even if it was only marked deleted, so pointers to it
// must not be used afterwards. The new item then becomes renamed_and_edited, which makes the
// commit deal with the part already loaded under that name. Renaming "A" to "B" and back to "A"
// ends here with an item whose name equals its source, and its sections are rewritten in place.
void macro_kind::insert_or_replace(std::unique_ptr<macro_item> item) {
    if (const auto found = items_.find(item->name); found != items_.end()) {
        item->state = macro_state::renamed_and_edited;
        items_.erase(found);
    }
    // The cursor may have pointed at the erased entry, so it is set to the end before anything can
    // step it.
    cursor_ = items_.end();
    // The key is copied out first, as the item holding the name is moved in the next call.
    const std::string key = item->name;
    items_.emplace(key, std::move(item));
}

bool macro_kind::accept(const void* record) {
    // The root kinds only group others in the tree and take no parts.
    if (subtype_name_.empty()) return false;
    const std::string own_id = libpart_id_field(record, lp::OwnUniqueId);
    if (!Archi_library::is_subtype(own_id, subtype_id_)) return false;
    definition_ptr definition = application().project().library().definition_by_id(own_id);
    if (!definition) return false;
    std::string name = narrow_string(definition->name());
    // A second part of the same name is not added, yet the answer is still true, so that
    // fill_kinds does not offer it to the kinds further down.
    if (items_.count(name) == 0) {
        cursor_ = items_.end();
        items_.emplace(name, std::make_unique<macro_item>(std::move(definition), name, macro_state::unchanged));
    }
    return true;
}

// ---- the dialog ----

macro_manager::macro_manager() : Archi_dialog(with_base(resource), false) {}

macro_manager::~macro_manager() = default;

bool macro_manager::menu_command(Archi_event& event) {
    if (!is_addon_menu(event) || event.menu_item_index() != -1) return false;
    run();
    return true;
}

short macro_manager::run() { return run_modal(); }

// The order matters: kinds must exist before parts can be sorted into them, the tree shows the
// kinds, the list depends on the tree's selection, and the buttons depend on the list.
void macro_manager::init(std::int64_t) {
    build_kinds();
    fill_kinds();
    fill_tree();
    fill_list();
    update_buttons();
}

void macro_manager::build_kinds() {
    kinds_.clear();
    for (const kind_row& row : kind_table) {
        // The kinds are held by pointer, so this address stays good while the vector grows.
        macro_kind* parent = row.parent < 0 ? nullptr : kinds_[std::size_t(row.parent)].get();
        kinds_.push_back(std::make_unique<macro_kind>(row.display_name, row.subtype_name, parent));
    }
}

void macro_manager::fill_kinds() {
    std::int32_t count = 0;
    if (host::call<api::fn::LibpartCount>(api::LibpartCount, &count) != api::err::NoError) return;
    // The host numbers library parts from 1. A part it fails to return is passed over, and the
    // rest are still read.
    for (std::int32_t index = 1; index <= count; ++index) {
        api::Record<lp::Size> record;
        record.set<std::int32_t>(lp::Index, index);
        if (host::call<api::fn::LibpartGet>(api::LibpartGet, static_cast<void*>(record.data())) != api::err::NoError)
            continue;
        for (const auto& kind : kinds_)
            if (kind->accept(record.data())) break;
    }
}

void macro_manager::fill_tree() {
    tree_view_delete_item(tree_item, 0);
    for (const auto& kind : kinds_) {
        // The parent's tree id must be known by now; it is, because set_tree_item ran for the
        // parent earlier in this same loop.
        const std::int32_t id = tree_view_insert_item(tree_item, std::int32_t(kind->parent_tree_item()),
                                                      kind->display_name(), tree_icon, DG_TVI_BOTTOM);
        kind->set_tree_item(std::uint32_t(id));
    }
}

void macro_manager::fill_list() {
    list_view_delete_item(list_item, 0);
    // Cleared first, so that without a selection in the tree selected_macro finds no kind and
    // returns null.
    current_kind_ = nullptr;
    std::vector<std::int32_t> selected;
    if (tree_view_selected_items(tree_item, selected) > 0)
        for (const auto& kind : kinds_)
            if (kind->tree_item() == std::uint32_t(selected.front())) current_kind_ = kind.get();
    if (!current_kind_) return;
    // Deleted items stay in the kind, because the commit needs them, and are only left out of the
    // list.
    for (macro_item* item = current_kind_->first_item(); item; item = current_kind_->next_item())
        if (item->state != macro_state::deleted)
            list_view_insert_item(list_item, item->name, new Archi_image(row_picture), DG_LIST_BOTTOM);
    // Rows count from 1. As every refill ends here, the selection returns to the first row after a
    // rename, duplicate or delete.
    if (list_view_item_count(list_item) > 0) list_view_select_item(list_item, 1);
}

void macro_manager::update_buttons() {
    const bool selected = list_view_selected(list_item, 0) > 0;
    for (const short item : {rename_item, edit_item, duplicate_item}) {
        if (selected) enable_item(item);
        else disable_item(item);
    }
    // Deleting needs two visible rows, so the last macro of a kind cannot be removed: with two
    // rows the button is on, and after one delete it goes off.
    if (selected && list_view_item_count(list_item) >= 2) enable_item(delete_item);
    else disable_item(delete_item);
}

void macro_manager::item_changed(short item, std::int64_t) {
    if (item == tree_item) fill_list();
    if (item == tree_item || item == list_item) update_buttons();
}

macro_item* macro_manager::selected_macro() {
    if (!current_kind_) return nullptr;
    const short row = list_view_selected(list_item, 0);
    if (row <= 0) return nullptr;
    // The row's text is the key, which works because the list shows the item's name and the kind
    // stores it under that name.
    return current_kind_->find_item(list_view_item_text(list_item, row));
}

short macro_manager::item_clicked(short item, std::int64_t data) {
    // Returning the item ends the dialog and hands it to close; the 0 returned by the cases below
    // keeps the dialog open.
    if (item == ok_item || item == cancel_item) return item;
    macro_item* macro = selected_macro();
    switch (item) {
    case rename_item:
        if (macro) rename(*macro);
        return 0;
    case edit_item:
        // Only the state moves on here; the part is rewritten when the dialog is closed with OK.
        if (macro) macro->state = macro_state::after_edit(macro->state);
        return 0;
    case duplicate_item:
        if (macro) duplicate(*macro);
        return 0;
    case delete_item:
        if (macro) remove(*macro);
        return 0;
    default: return Archi_dialog::item_clicked(item, data);
    }
}

// A rename is kept as two items: the old one marked deleted and a new one made from a clone of its
// definition. For "A" renamed to "B" the commit deletes part "A" and makes "B" from the sections
// of "A", which were read beforehand. If the old item was itself made here, its source part is
// left alone. A cancelled dialog or an unchanged name alters nothing.
void macro_manager::rename(macro_item& macro) {
    if (rename_.run_rename(macro.name) && rename_.entered_name() != macro.name) {
        auto made = std::make_unique<macro_item>(macro.definition->clone(), rename_.entered_name(),
                                                 macro_state::created, true);
        macro.state = macro_state::deleted;
        current_kind_->insert_or_replace(std::move(made));
    }
    fill_list();
    update_buttons();
}

void macro_manager::duplicate(macro_item& macro) {
    // `macro` must not be used after the insertion, which destroys it if the entered name is its
    // own.
    if (rename_.run_duplicate(macro.name + copy_suffix))
        current_kind_->insert_or_replace(std::make_unique<macro_item>(macro.definition->clone(), rename_.entered_name(),
                                                                      macro_state::created, true));
    fill_list();
    update_buttons();
}

void macro_manager::remove(macro_item& macro) {
    rename_.release_name(macro.name);
    // The item is marked and not erased, so that commit still finds it and can delete its part.
    macro.state = macro_state::deleted;
    fill_list();
    update_buttons();
}

void macro_manager::close(short item) {
    // The commit has to come first, as clearing the kinds destroys the items it works on. Closing
    // with any other item drops all pending changes.
    if (item == ok_item) commit();
    list_view_delete_item(list_item, 0);
    // This points into kinds_, so it is reset before they are destroyed.
    current_kind_ = nullptr;
    kinds_.clear();
    rename_.reset_names();
}

void macro_manager::commit() {
    // The pointers are borrowed from the kinds, which must not change until commit_macros returns.
    // Items follow the order of the kind table.
    std::vector<macro_item*> changed;
    for (const auto& kind : kinds_)
        for (macro_item* item = kind->first_item(); item; item = kind->next_item())
            if (item->state != macro_state::unchanged) changed.push_back(item);
    commit_macros(changed);
}

// The first pair of numbers moves an item and the second resizes it. Growing the dialog by 20
// across and 10 down widens the tree by 20, makes the list 20 wider and 10 taller, and moves OK
// and Cancel by both; the rename and duplicate buttons only go down by 10.
void macro_manager::grow(std::int16_t dx, std::int16_t dy) {
    begin_move_grow();
    move_grow_item(ok_item, dx, dy, 0, 0);
    move_grow_item(cancel_item, dx, dy, 0, 0);
    move_grow_item(tree_item, 0, 0, dx, 0);
    move_grow_item(list_item, 0, 0, dx, dy);
    move_grow_item(rename_item, 0, dy, 0, 0);
    move_grow_item(duplicate_item, 0, dy, 0, 0);
    move_grow_item(edit_item, dx, dy, 0, 0);
    move_grow_item(delete_item, dx, dy, 0, 0);
    move_grow_item(separator_item, 0, dy, dx, 0);
    end_move_grow();
}
