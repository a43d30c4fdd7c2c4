// The project context as the composition root makes it: each layer's per-project object,
// made on first use and kept until the project is closed.
#include "app/project_context.h"

#include <algorithm>
#include <cstring>

#include "api/core_records.h"
#include "api/host_records.h"
#include "api/record.h"
#include "api/services_records.h"
#include "attributes/project_settings.h"
#include "attributes/settings_request.h"
#include "attributes/spec_cache.h"
#include "attributes/story_list.h"
#include "core/application.h"
#include "core/host_call.h"
#include "core/task.h"
#include "elements/plan.h"
#include "library/lib_part.h"
#include "library/library.h"
#include "library/parameter.h"
#include "platform/gsroot/GSMemory.hpp"
#include "core/string_utils.h"

namespace Archi_frame {

// Context.

Archi_project_context::Archi_project_context(std::uint32_t kind, Archi_data_load* loader) : Archi_project(kind, loader) {}

// Owns the per-project objects of the open project through plain pointers, each null until its
// accessor is first called, and frees them here with the context. Most of them are given the
// context itself, so none may be used after it is gone. Settings requests run from
// answer_setting_query through read_setting to settings, which makes, loads and fills the store.
// write_edit_mode works apart from that store: it passes a value to a library part through the
// host's parameter calls and then has the plan rebuilt.
Archi_project_context::~Archi_project_context() {
    delete plan_;
    delete library_;
    delete lib_cache_;
    delete specification_;
    delete spec_cache_;
    delete stories_;
    // Deleted without saving: a changed store is saved when its last handle goes.
    delete settings_;
}

// The option and flag count only on the call that makes the plan; later calls get the existing
// plan whatever they pass.
Archi_plan& Archi_project_context::plan(std::int32_t option, bool flag) {
    if (!plan_) plan_ = new Archi_plan(this, option, flag);
    return *plan_;
}

Archi_specification& Archi_project_context::specification() {
    if (!specification_) specification_ = new Archi_specification(this);
    return *specification_;
}

Archi_library& Archi_project_context::library() {
    if (!library_) library_ = new Archi_library(this);
    return *library_;
}

Archi_lib_cache& Archi_project_context::lib_cache() {
    if (!lib_cache_) lib_cache_ = new Archi_lib_cache(this);
    return *lib_cache_;
}

Archi_spec_cache& Archi_project_context::spec_cache() {
    if (!spec_cache_) spec_cache_ = new Archi_spec_cache(this);
    return *spec_cache_;
}

Archi_story_list& Archi_project_context::stories() {
    if (!stories_) stories_ = new Archi_story_list();
    return *stories_;
}

// References obtained from stories() are dead after this. The null pointer makes has_stories
// answer false and the next stories() call build a new list.
void Archi_project_context::drop_stories() {
    delete stories_;
    stories_ = nullptr;
}

// Makes the plan if there is none yet, unlike forget_library_parts, which leaves absent objects
// absent.
void Archi_project_context::reset_plan() { plan().use_all(); }

// Empties the cached data but keeps the objects, so references to the library and its cache stay
// usable.
void Archi_project_context::forget_library_parts() {
    if (lib_cache_) {
        lib_cache_->forget_subtype_ids();
        lib_cache_->clear();
        lib_cache_->reset_count();
    }
    if (library_) library_->reset_count();
}

Archi_settings_handle Archi_project_context::settings() {
    Archi_data_load* const loader = data_loader();
    // The store is made once, and only when there is a loader. Loading is tried just for a store
    // kept in the project, and the loader is told only if something was really loaded.
    if (!settings_ && loader) {
        settings_ = new Archi_project_settings(loader->version(), loader->kept_in_project());
        if (loader->kept_in_project() && settings_->load() == settings_load::loaded) loader->loaded(*settings_);
    }
    Archi_settings_handle handle(settings_);
    // Defaults are registered only into an empty store, so values loaded above are not
    // overwritten. The handle is made first because the loader registers through it.
    if (settings_ && settings_->count() == 0 && loader) {
        loader->register_settings(handle, 0);
        settings_->defaults_registered();
    }
    // This mark is what read_setting tests, so settings() must have been called once before a
    // request is answered.
    mark_settings_loaded();
    return handle;
}

std::int16_t Archi_project_context::read_setting(Archi_settings_request* request) {
    // The answer -1 means the request could not be tried. A path that is not found still gives 0
    // and leaves the request as it was.
    if (!request || !settings_loaded()) return -1;
    Archi_settings_handle handle = settings();
    if (!handle.valid()) return 0;
    if (const Archi_property* node = handle->find(request->path())) request->answer(*node, *handle);
    return 0;
}

std::int16_t Archi_project_context::answer_setting_query(const setting_key& key, std::uint32_t request_code,
                                                       std::int32_t* count, GSHandle* numbers, GSHandle* values,
                                                       GSHandle* text) {
    Archi_settings_request request(key.path, key.field, request_code);
    const std::int16_t answer = read_setting(&request);
    // The copy follows each answer of 0, including that for an unknown path, where the request
    // goes out as it was built. On -1 the caller's outputs are not touched.
    if (answer == 0) {
        copy_setting_answer(request.value_codes().data(), request.value_codes().size(), request.numbers().data(),
                            request.numbers().size(), reinterpret_cast<const char*>(request.texts()),
                            request.texts_size(), count, numbers, values, text);
    }
    return answer;
}

std::unique_ptr<Archi_project> make_project_context(std::uint32_t kind, Archi_data_load* loader) {
    return std::make_unique<Archi_project_context>(kind, loader);
}

// Edit mode: the part's parameters.

namespace {

constexpr const char16_t* edit_mode_part = u"tarn_edit_mode";

// Writes a UTF-16 text into a record's name field, cut to leave room for the NUL.
void put_wide_name(void* record, std::size_t offset, std::size_t units, const std::u16string& text) {
    // With 8 units a text of 10 characters is cut to 7. No terminator is written, so the field
    // must already hold zeros.
    const std::size_t n = std::min(text.size(), units - 1);
    std::memcpy(api::at(record, offset), text.data(), n * sizeof(char16_t));
}

void dispose_parameters(GSHandle& params) {
    if (params) host::call<api::fn::ParamsDispose>(api::ParamsDispose, &params);
    // Cleared after disposal, so a second call with the same variable does nothing.
    params = nullptr;
}

}  // namespace

// Finds the edit-mode part, opens its parameters, writes name, type and value, then sets
// EditModeSet and closes. A failed search ends the work at once; later failures are noted and the
// remaining steps go on where they can.
api::GSErrCode Archi_project_context::write_edit_mode(const edit_mode_value& value) {
    namespace lp = api::rec::libpart;
    api::Record<lp::Size> part;
    put_wide_name(part.data(), lp::DocumentName, lp::NameUnits, std::u16string(edit_mode_part).substr(0, 255));
    const api::GSErrCode search = host::call<api::fn::LibpartSearch>(api::LibpartSearch, part.data(), false);
    if (search != api::err::NoError) return search;
    // A search can succeed and still leave index 0, which is answered as a missing part.
    const std::int32_t library_index = part.get<std::int32_t>(lp::Index);
    if (library_index == 0) return api::err::LibpartNotFound;

    // The first failing host call decides the answer.
    api::GSErrCode first_failure = api::err::NoError;
    // Returns the error it was given so that the caller can branch on it. If the type change fails
    // and the closing call then fails too, the type change's error is the one answered.
    auto note = [&](api::GSErrCode err) {
        if (err != api::err::NoError && first_failure == api::err::NoError) first_failure = err;
        return err;
    };

    namespace own = api::rec::param_owner;
    api::Record<own::Size> owner;
    owner.set<std::int32_t>(own::LibraryIndex, library_index);
    owner.set<std::int32_t>(own::ElementType, own::ObjectType);
    if (note(host::utility(api::code::OPAR, owner.data())) == api::err::NoError) {
        namespace res = api::rec::param_result;
        api::Record<res::Size> result;
        GSHandle params = nullptr;
        if (note(host::utility(api::code::GPAR, result.data())) == api::err::NoError) {
            params = result.get<GSHandle>(res::Params);
            const std::u16string type_names[] = {u"Integer", u"Real", u"String"};
            // The type also serves as the index into the three names, so a value above text is
            // taken as text.
            const std::uint32_t type = value.type <= edit_mode_value::text ? value.type : edit_mode_value::text;
            note(change_edited_parameter("EditModeName", value.name));
            note(change_edited_parameter("EditModeType", type_names[type]));
            if (type == edit_mode_value::integer) {
                std::int32_t number = 0;
                // The number is held as raw bytes, which are copied into a typed variable because
                // they need not be aligned for it; the buffer must hold at least that many bytes.
                std::memcpy(&number, value.value.data(), sizeof number);
                note(change_edited_parameter("EditModeIntVal", static_cast<double>(number)));
            } else if (type == edit_mode_value::real) {
                double number = 0;
                std::memcpy(&number, value.value.data(), sizeof number);
                note(change_edited_parameter("EditModeRealVal", number));
            } else {
                const char* text = reinterpret_cast<const char*>(value.value.data());
                // The length stops at the first NUL or at the end of the buffer, so the text need
                // not be terminated.
                const std::u16string wide = to_unicode(std::string(text, strnlen(text, value.value.size())));
                note(change_edited_parameter("EditModeStrVal", wide));
            }
            // Set after the name, type and value, so these are in place when the flag changes.
            if (note(change_edited_parameter("EditModeSet", 1.0)) == api::err::NoError) {
                // The parameters as the part's script left them.
                dispose_parameters(params);
                // The old handle is already freed and null here, so if this second fetch fails the
                // final disposal has nothing to do.
                api::Record<res::Size> again;
                if (note(host::utility(api::code::GPAR, again.data())) == api::err::NoError)
                    params = again.get<GSHandle>(res::Params);
            }
        }
        // Reached whenever the opening call succeeded, whatever failed in between, so the
        // parameters do not stay open.
        note(host::utility(api::code::CPAR));
        dispose_parameters(params);
    }

    namespace db = api::rec::database_info;
    api::Record<db::Size> window;
    // The rebuild is tried even if the parameter changes failed. Section and elevation windows
    // have their database rebuilt, other windows get the plain rebuild.
    if (note(host::database(api::code::GWIN, window.data())) == api::err::NoError) {
        const std::int32_t type = window.get<std::int32_t>(db::Type);
        if (type == db::SectionWindow || type == db::ElevationWindow)
            plan().rebuild_database();
        else
            plan().rebuild();
    }
    return first_failure;
}

}  // namespace Archi_frame
