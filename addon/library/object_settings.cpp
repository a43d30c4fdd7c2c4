// Objects and the host's default object settings: an object's settings made the defaults,
// its parameters made its part's defaults, a new object from the defaults, the defaults
// kept around a change, and the host's object settings dialog, in which the user chooses
// and sets up a library-part object on a layer that it can use; and a layer found by name
// or created.
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "api/host_records.h"
#include "api/object_records.h"
#include "attributes/layers.h"
#include "attributes/spec_cache.h"
#include "core/application.h"
#include "core/host_call.h"
#include "core/notify.h"
#include "core/project.h"
#include "elements/memo.h"
#include "elements/plan.h"
#include "library/libpart_definition.h"
#include "library/object.h"

namespace Archi_frame {

namespace {

namespace hd = api::rec::header;
namespace ah = api::rec::attribute_header;
namespace os = api::rec::object_settings;

using settings_block = api::Record<os::Size>;

// Layer alert kinds: the flag that makes a layer unusable, or 0 when it cannot be read.
constexpr std::int16_t missing_layer = 0;
constexpr std::int16_t hidden_layer = ah::LayerHidden;
constexpr std::int16_t locked_layer = ah::LayerLocked;
constexpr std::int16_t outside_workspace = ah::LayerOutOfWorkspace;

void dispose_parameters(settings_block& block) {
    GSHandle params = block.get<GSHandle>(os::Parameters);
    if (params) host::call<api::fn::ParamsDispose>(api::ParamsDispose, &params);
    block.set<GSHandle>(os::Parameters, nullptr);
}

std::string layer_name(const attribute_record& layer) {
    const char* raw = reinterpret_cast<const char*>(api::at(layer.data(), ah::Name));
    return std::string(raw, strnlen(raw, ah::NameSize));
}

// What the user decided about an unusable layer.
enum class layer_choice { choose_again, cancel, made_usable };

layer_choice ask_about(std::int16_t kind, const std::string& name) {
    GSErrCode error = api::err::NoError;
    if (Archi_object::layer_alert(error, kind, name)) return layer_choice::made_usable;
    return error == api::err::Cancelled ? layer_choice::cancel : layer_choice::choose_again;
}

// An alert without a third button: the dialog again, or the user's cancel.
std::optional<GSErrCode> choose_again_or_cancel(std::int16_t kind, const std::string& name) {
    if (ask_about(kind, name) == layer_choice::cancel) return api::err::Cancelled;
    return std::nullopt;
}

// The layer chosen in the dialog, checked: nullopt to show the dialog again, else the
// loop's result. A layer both locked and hidden is asked about twice, and only the flags
// the user agreed to clear are cleared.
std::optional<GSErrCode> check_chosen_layer(const settings_block& block) {
    attribute_record layer;
    layer.set<std::uint32_t>(ah::Type, attribute_type::layer);
    layer.set<std::int16_t>(ah::Index, block.get<std::int16_t>(hd::Layer));
    if (host::call<api::fn::AttributeGet>(api::AttributeGet, layer.data()) != api::err::NoError)
        return choose_again_or_cancel(missing_layer, std::string());
    const std::int16_t flags = layer.get<std::int16_t>(ah::Flags);
    const std::string name = layer_name(layer);
    if (flags & outside_workspace) return choose_again_or_cancel(outside_workspace, name);
    if (!(flags & (locked_layer | hidden_layer))) return api::err::NoError;
    std::int16_t cleared = 0;
    for (std::int16_t bit : {locked_layer, hidden_layer}) {
        if (!(flags & bit)) continue;
        const layer_choice choice = ask_about(bit, name);
        if (choice == layer_choice::cancel) return api::err::Cancelled;
        if (choice == layer_choice::choose_again) return std::nullopt;
        cleared = std::int16_t(cleared | bit);
    }
    layer.set<std::int16_t>(ah::Flags, std::int16_t(flags & ~cleared));
    return host::call<api::fn::AttributeWrite>(api::AttributeModify, layer.data(), static_cast<void*>(nullptr));
}

// Shows the dialog until it ends: its own failure or cancel, a usable layer, or (with the
// layer check) the user's cancel in an alert or the write of a layer made usable.
GSErrCode run_settings_dialog(settings_block& block, bool check_layer) {
    for (;;) {
        dispose_parameters(block);
        const GSErrCode result = host::interface(api::code::OBJS, block.data());
        if (result != api::err::NoError || !check_layer) return result;
        if (const std::optional<GSErrCode> decided = check_chosen_layer(block)) return *decided;
    }
}

}  // namespace

// ---- default settings ----

object_defaults_saver::object_defaults_saver() { saved_ = read_element_defaults(element_type::object, 0, record_, memo_); }

object_defaults_saver::~object_defaults_saver() {
    if (saved_) {
        host_record mask;
        std::memset(mask.data(), api::rec::element::FullMask, mask.size);
        host::call<api::fn::ElementDefaultsChange>(api::ElementDefaultsChange, record_.data(), memo_.data(),
                                                   mask.data());
    }
    dispose_memo(memo_);
}

bool Archi_object::make_default(Archi_drawing* drawing) {
    host_memo memo;
    if (!memo_for_write(memo)) {
        dispose_memo(memo);
        return false;
    }
    host_record record;
    put_part(record, record_);
    const bool ok = Archi_element::make_default(record, &memo, drawing);
    dispose_memo(memo);
    return ok;
}

bool Archi_object::save_as_part_defaults(bool and_object_defaults) {
    host_memo memo;
    if (!memo_for_write(memo)) {
        dispose_memo(memo);
        return false;
    }
    Archi_libpart_definition* part = definition();
    bool ok = part != nullptr && part->rewrite_parameter_section(memo);
    if (ok && and_object_defaults) ok = part->change_object_defaults(memo);
    dispose_memo(memo);
    return ok;
}

std::unique_ptr<Archi_object> Archi_object::create_from_defaults(std::uint32_t variation) {
    host_record record;
    host_memo memo;
    if (!read_element_defaults(element_type::object, variation, record, memo)) return nullptr;
    record.set(hd::HasMemo, std::uint8_t(1));
    // Without parameters in the defaults, the first access loads the part's own.
    auto object = memo.get<GSHandle>(api::rec::memo::Params) != nullptr
                      ? std::make_unique<Archi_object>(record, memo, nullptr)
                      : std::make_unique<Archi_object>(record, nullptr, nullptr);
    object->set_angle(0.0);
    object->set_mirrored(false);
    dispose_memo(memo);
    return object;
}

// ---- the object settings dialog ----

std::unique_ptr<Archi_object> Archi_object::edit_in_settings_dialog(std::unique_ptr<Archi_object>* object, bool,
                                                                    bool keep_defaults, std::uint32_t variation,
                                                                    bool check_layer) {
    settings_block block;
    block.set<std::int32_t>(hd::Type, std::int32_t(element_type::object));
    block.set<std::uint32_t>(hd::Variation, variation);
    std::optional<object_defaults_saver> saver;
    if (keep_defaults) saver.emplace();
    // Without an object the dialog starts from the defaults as they are.
    if (object != nullptr && *object) {
        Archi_object& given = **object;
        given.make_default(&application().project().plan());
        block.set<std::uint32_t>(os::LibraryIndex, given.library_index());
    }
    std::unique_ptr<Archi_object> made;
    if (run_settings_dialog(block, check_layer) == api::err::NoError) {
        std::unique_ptr<Archi_lib_part> part = Archi_lib_part::create_from_index(block.get<std::uint32_t>(os::LibraryIndex));
        if (Archi_object* chosen = as_object(part.get())) {
            part.release();
            made.reset(chosen);
            std::memcpy(made->record_.data(), block.data(), made->record_.size);
            host_header header;
            std::memcpy(header.data(), block.data(), header.size);
            made->set_header(header);
            made->load_memo();
            made->read_parameter_handle(block.get<GSHandle>(os::Parameters));
            made->set_layer_index(block.get<std::int16_t>(hd::Layer));
            if (object != nullptr) *object = made->copy();
        }
    }
    dispose_parameters(block);
    return made;
}

bool Archi_object::layer_alert(GSErrCode& error, std::int16_t kind, const std::string& layer_name) {
    const char* reason = "";
    const char* third = "";
    switch (kind) {
    case missing_layer: reason = "missing.  Please"; break;
    case outside_workspace: reason = "not in the current workspace.  Please"; break;
    case locked_layer:
        reason = "locked.  Please unlock it or";
        third = "Unlock Layer";
        break;
    case hidden_layer:
        reason = "hidden.  Please show it or";
        third = "Show Layer";
        break;
    default: break;
    }
    const std::string text =
        "The Layer named \"" + layer_name + "\" is " + reason + " select another layer for this tool.";
    Archi_message message("Information");
    const std::int16_t answer =
        message.alert(Archi_notify::warning_kind, "Editing...", text, "Choose Layer", "Cancel", third);
    if (answer == 1) return false;
    if (answer == 3 && *third != '\0') return true;
    error = api::err::Cancelled;
    return false;
}

// ---- layers ----

std::unique_ptr<Archi_layer> Archi_object::find_or_create_layer(const std::string& name) {
    Archi_spec_cache& cache = application().project().spec_cache();
    attribute_record record;
    if (cache.find_by_name(name, attribute_type::layer, record)) return std::make_unique<Archi_layer>(record.data(), &cache);
    Archi_layer maker;
    std::unique_ptr<Archi_layer> layer(maker.create_in_project(record, &cache));
    if (!layer) return nullptr;
    layer->write(cache);
    return layer;
}

}  // namespace Archi_frame
