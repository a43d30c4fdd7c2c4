// The name dialog of the framing macro manager: its runs, the name check and the names taken
// and released while the manager is open.
#include "framing/dialogs/rename_macro_dlg.h"

#include <cstring>

#include "api/core_records.h"
#include "api/record.h"
#include "core/host_call.h"
#include "core/localised_strings.h"
#include "core/notify.h"
#include "core/resources.h"
#include "core/string_utils.h"
#include "framing/dialogs/macro_commit.h"
#include "framing/placement/task_strings.h"
#include "library/libpart_definition.h"

using namespace Archi_frame;

namespace {

constexpr std::int16_t name_taken_text = 27;
constexpr const char* rename_title = "Rename Framing Macro";
constexpr const char* duplicate_title = "Duplicate Framing Macro";
// Characters no file name of a library folder may carry, separators included.
constexpr const char* reserved_characters = "/\\:*?\"<>|";

// The sum is computed as int, so the cast brings it back to the 16-bit id the dialog base takes.
std::uint16_t with_base(std::uint16_t id) { return static_cast<std::uint16_t>(resource_base() + id); }

}  // namespace

bool is_valid_macro_name(const std::string& name) {
    // The size counts bytes of the ANSI name: 255 bytes pass, 256 are refused.
    if (name.empty() || name.size() > rename_macro_dlg::longest_name) return false;
    if (name.find("..") != std::string::npos) return false;
    // The cast matters where char is signed: an accented letter such as 0xE9 would otherwise be
    // negative and count as a control character. The control test also has to come first, because
    // strchr finds the terminating zero of its list and would match a zero byte.
    for (const char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || std::strchr(reserved_characters, c) != nullptr) return false;
    return true;
}

rename_macro_dlg::rename_macro_dlg() : Archi_dialog(with_base(resource), false) {}

bool rename_macro_dlg::run(const std::string& title) {
    title_ = title;
    return run_modal() == ok_item;
}

// The current name is kept apart in former_name_, since typing overwrites name_. After Cancel
// neither name set has changed.
bool rename_macro_dlg::run_rename(const std::string& current_name) {
    name_ = current_name;
    former_name_ = current_name;
    if (!run(rename_title)) return false;
    take(name_);
    release(former_name_);
    return true;
}

bool rename_macro_dlg::run_duplicate(const std::string& proposed_name) {
    name_ = proposed_name;
    if (!run(duplicate_title)) return false;
    take(name_);
    return true;
}

bool rename_macro_dlg::release_name(const std::string& name) {
    release(name);
    return true;
}

void rename_macro_dlg::reset_names() {
    taken_.clear();
    released_.clear();
}

// The two sets hold the differences from the loaded libraries, and a name is in at most one of
// them. Taking a released name just cancels the release. Example: renaming A to B gives taken {B}
// and released {A}; renaming B back to A empties both, and the libraries alone answer again.
void rename_macro_dlg::take(const std::string& name) {
    if (released_.erase(name) == 0) taken_.insert(name);
}

// Mirror of take(): a name taken while the manager is open is simply forgotten, any other is noted
// as released although its part is still loaded.
void rename_macro_dlg::release(const std::string& name) {
    if (taken_.erase(name) == 0) released_.insert(name);
}

// The released names must be asked before the libraries, which still hold the old part until the
// manager commits and would report the name as used.
bool rename_macro_dlg::name_is_free() const {
    if (released_.count(name_) != 0) return true;
    if (taken_.count(name_) != 0) return false;
    api::Record<api::rec::libpart::Size> record;
    return !find_loaded_part(to_unicode(name_), record.data());
}

bool rename_macro_dlg::name_is_acceptable() {
    // A typed name becomes a library part's file in its source's folder: one that could name
    // another place, or none, is refused before the names are asked.
    if (is_valid_macro_name(name_) && name_is_free()) return true;
    Archi_error("Error").show(load_resource_string(task_strings, name_taken_text));
    return false;
}

void rename_macro_dlg::init(std::int64_t) {
    set_title(title_);
    set_item_text(name_item, name_);
}

// Keeps name_ in step with the field, because the check on an OK click reads name_ and not the
// item.
void rename_macro_dlg::item_changed(short item, std::int64_t) {
    if (item == name_item) name_ = item_text(name_item);
}

short rename_macro_dlg::item_clicked(short item, std::int64_t data) {
    // Returning 0 keeps the dialog open after a refusal, so the user can correct the name.
    if (item == ok_item) return name_is_acceptable() ? ok_item : 0;
    if (item == cancel_item) return cancel_item;
    return Archi_dialog::item_clicked(item, data);
}

void rename_macro_dlg::close(short item) {
    if (item == ok_item) name_ = item_text(name_item);
}

// The buttons move with the right edge and the name field widens by the same amount; a change of
// height moves nothing.
void rename_macro_dlg::grow(std::int16_t horizontal, std::int16_t) {
    begin_move_grow();
    move_grow_item(ok_item, horizontal, 0, 0, 0);
    move_grow_item(cancel_item, horizontal, 0, 0, 0);
    move_grow_item(name_item, 0, 0, horizontal, 0);
    end_move_grow();
}
