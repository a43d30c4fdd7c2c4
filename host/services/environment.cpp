// The environment dispatcher (58): group suspension, project and sharing information,
// view options, the library folders, the stories and the current layer combination.
#include <cmath>
#include <cstring>
#include <filesystem>

#include "api/core_records.h"
#include "api/host_records.h"
#include "api/record.h"
#include "api/services_records.h"
#include "host/services/service_util.h"
#include "platform/gsroot/Array.hpp"
#include "platform/gsroot/GSMemory.hpp"

namespace host::services {

namespace {

namespace code = api::code;

// Writes one bool straight to p1, with no record layout in between, so the caller has to pass the
// address of a bool and not of a record.
api::GSErrCode groups_suspended(HostState& d, void* p1) {
    if (!p1) return api::err::BadParameter;
    *static_cast<bool*>(p1) = d.groups_suspended;
    return api::err::NoError;
}

// Fills the caller's record field by field from the model. The two location fields receive
// addresses of members of HostState, not copies, so the caller must not free them, and the next
// call for a titled project overwrites what they point to.
api::GSErrCode project_info(HostState& d, void* p1) {
    if (!p1) return api::err::BadParameter;
    namespace pi = api::rec::project_info;
    const Model& m = d.model;
    const bool shared = m.sharing.shared;
    api::set<std::uint8_t>(p1, pi::Untitled, m.info.untitled ? 1 : 0);
    api::set<std::uint8_t>(p1, pi::UseSecond, shared ? 1 : 0);
    // The user number counts only in a shared project; a solo one reports 0 whatever the model
    // still holds.
    api::set<std::int16_t>(p1, pi::User, shared ? m.sharing.current_user : std::int16_t(0));
    // Both pointers stay null for an untitled project, even a shared one, because there is no file
    // to name. UseSecond follows the sharing flag alone, so a reader must still test the second
    // pointer.
    IO::Location* first = nullptr;
    IO::Location* second = nullptr;
    if (!m.info.untitled) {
        d.project_location = IO::Location(std::filesystem::path(m.info.location));
        first = &d.project_location;
        if (shared) {
            // The second location is its own object holding the same path, so the record does not
            // carry one address twice.
            d.second_location = d.project_location;
            second = &d.second_location;
        }
    }
    api::set<IO::Location*>(p1, pi::Location, first);
    api::set<IO::Location*>(p1, pi::SecondLocation, second);
    return api::err::NoError;
}

// Returns the user list as one block of fixed-size records behind a handle. The handle is not
// released here: on success it passes to the caller through the record.
api::GSErrCode sharing_info(HostState& d, void* p1) {
    if (!p1) return api::err::BadParameter;
    namespace si = api::rec::sharing_info;
    const Sharing& s = d.model.sharing;
    if (!s.shared) return api::err::BadParameter;  // a solo project has no users to list
    // The block is cleared on allocation, so bytes of a user record that no field below covers
    // read as zero.
    GSHandle users = BMAllocateHandle(Int64(s.users.size() * si::UserSize), ALLOCATE_CLEAR, 0);
    if (!users) return ErrMemoryFull;
    for (std::size_t i = 0; i < s.users.size(); ++i) {
        // A handle is a pointer to the block's pointer, hence the dereference before stepping to
        // record i, which begins i * UserSize bytes in.
        unsigned char* r = reinterpret_cast<unsigned char*>(*users) + i * si::UserSize;
        text::write_u16_field(r + si::UserName1, 256, text::utf16(s.users[i].name1));
        text::write_u16_field(r + si::UserName2, 256, text::utf16(s.users[i].name2));
        api::set<std::int16_t>(r, si::UserNumber, s.users[i].number);
        api::set<std::uint8_t>(r, si::UserFlag, s.users[i].flag ? 1 : 0);
    }
    // Count and handle are written last, after the allocation has succeeded, so a failed call
    // leaves the caller's record as it was.
    api::set<std::int32_t>(p1, si::Count, std::int32_t(s.users.size()));
    api::set<GSHandle>(p1, si::Users, users);
    return api::err::NoError;
}

// View options are kept as raw bytes in the layout of the API record, so reading them is a plain
// copy. The buffer at p1 must hold the full record size.
api::GSErrCode get_view_options(HostState& d, void* p1) {
    if (!p1) return api::err::BadParameter;
    std::memcpy(p1, d.model.view_options.data(), api::rec::view_options::Size);
    return api::err::NoError;
}

api::GSErrCode change_view_options(HostState& d, void* p1) {
    if (!p1) return api::err::BadParameter;
    // The comparison is bytewise over the whole record, so a difference in any byte counts as a
    // change. Sending back exactly what get_view_options delivered marks nothing and logs nothing.
    if (std::memcmp(p1, d.model.view_options.data(), api::rec::view_options::Size) != 0) {
        std::memcpy(d.model.view_options.data(), p1, api::rec::view_options::Size);
        d.changed();
        d.add_log("view options changed");
    }
    return api::err::NoError;
}

// Replaces the contents of the caller's array with the library folders, in model order. p2 is
// optional, while p1 must point to a live array object, since it is cleared and pushed to in
// place.
api::GSErrCode library_folders(HostState& d, void* p1, void* p2) {
    if (!p1) return api::err::BadParameter;
    auto& list = *static_cast<GS::Array<IO::Location>*>(p1);
    list.Clear();
    for (const std::string& folder : d.model.library_folders) list.Push(IO::Location(std::filesystem::path(folder)));
    // The optional result is 0 when there are folders and -1 when there are none; an empty list is
    // still a success.
    if (p2) *static_cast<std::int32_t*>(p2) = d.model.library_folders.empty() ? -1 : 0;
    return api::err::NoError;
}

// Delivers the stories as a block of fixed-size records plus the range of their indices. As in
// sharing_info, the caller receives the handle and the record is filled only once the block
// exists.
api::GSErrCode stories(HostState& d, void* p1) {
    if (!p1) return api::err::BadParameter;
    namespace si = api::rec::story_info;
    namespace st = api::rec::story;
    const Model& m = d.model;
    // Without this test front() and back() below would be called on an empty vector, which is
    // undefined.
    if (m.stories.empty()) return api::err::BadIndex;
    GSHandle records = BMAllocateHandle(Int64(m.stories.size() * st::Size), ALLOCATE_CLEAR, 0);
    if (!records) return ErrMemoryFull;
    for (std::size_t i = 0; i < m.stories.size(); ++i) {
        unsigned char* r = reinterpret_cast<unsigned char*>(*records) + i * st::Size;
        api::set<std::int16_t>(r, st::Index, m.stories[i].index);
        api::set<double>(r, st::Level, m.stories[i].level);
        // The model keeps names in UTF-8, the record in a fixed field of NameBytes, so the name is
        // converted before it is written.
        text::write_c_field(r + st::Name, st::NameBytes, text::ansi_from_utf8(m.stories[i].name));
    }
    // Story indices run without gaps (the project file checks it).
    api::set<std::int16_t>(p1, si::First, m.stories.front().index);
    // First and last come from the ends of the vector, which therefore has to be in index order.
    // With stories -1, 0, 1 and 2 the record says -1 and 2, and story 1 is found in record 1 -
    // (-1) = 2.
    api::set<std::int16_t>(p1, si::Last, m.stories.back().index);
    api::set<std::int16_t>(p1, si::Current, m.current_story);
    api::set<GSHandle>(p1, si::Stories, records);
    return api::err::NoError;
}

// 'CSTO': going to a story and setting a story's level. Creating, deleting and the other
// story commands are refused: this host keeps story indices fixed.
api::GSErrCode story_command(HostState& d, void* p1) {
    if (!p1) return api::err::BadParameter;
    namespace sc = api::rec::story_command;
    const auto action = api::get<std::uint32_t>(p1, sc::Action);
    const auto index = api::get<std::int16_t>(p1, sc::Index);
    Model& m = d.model;
    Story* story = nullptr;
    for (Story& s : m.stories)
        if (s.index == index) story = &s;
    // The action is judged before the lookup result, so an unsupported command gets BadParameter
    // even when its index names no story.
    if (action != sc::GoTo && action != sc::SetLevel) {
        d.add_log("story command " + std::to_string(action) + " refused: not supported");
        return api::err::BadParameter;
    }
    if (!story) return api::err::BadIndex;
    if (action == sc::GoTo) {
        // Going to a story returns before an undo scope is asked for; only setting a level needs
        // one.
        m.current_story = index;
        return api::err::NoError;
    }
    // The scope has to be granted before the model is written, and its error goes back to the
    // caller unchanged.
    if (const api::GSErrCode scope = d.undo_scope("story level set"); scope != api::err::NoError) return scope;
    const double level = api::get<double>(p1, sc::Level);
    // NaN makes every comparison in the loop below false and would pass as a valid level, and an
    // infinite level could pass for the top or bottom story, so both are stopped here.
    if (!std::isfinite(level)) return api::err::BadParameter;
    // Levels rise with the index, as the host keeps its stories.
    for (const Story& s : m.stories)
        if ((s.index < index && s.level >= level) || (s.index > index && s.level <= level)) {
            // Equality is refused too. With levels 0, 3 and 6 for stories 0, 1 and 2, story 1 may
            // go to 5.9 but not to 6, since 6 <= 6 holds for story 2.
            d.add_log("story command refused: level " + std::to_string(level) + " of story " + std::to_string(index) +
                      " would not lie between its neighbours'");
            return api::err::BadParameter;
        }
    if (story->level != level) {
        story->level = level;
        d.changed();
        d.add_log("story " + std::to_string(index) + " \"" + story->name + "\" level set to " + std::to_string(level));
    }
    return api::err::NoError;
}

// The record is a bare 16-bit index at offset 0, the same form that change_layer_combination
// reads.
api::GSErrCode current_layer_combination(HostState& d, void* p1) {
    if (!p1) return api::err::BadParameter;
    api::set<std::int16_t>(p1, 0, d.model.current_layer_combination);
    return api::err::NoError;
}

// 'CCLC': the combination's states go onto its layers, and it becomes the current one.
api::GSErrCode change_layer_combination(HostState& d, void* p1) {
    if (!p1) return api::err::BadParameter;
    if (const api::GSErrCode scope = d.undo_scope("layer combination change"); scope != api::err::NoError) return scope;
    const auto index = api::get<std::int16_t>(p1, 0);
    Model& m = d.model;
    const LayerCombination* c = find_attribute(m.layer_combinations, index);
    if (!c) return api::err::BadIndex;
    // A combination holds states of the project's layers only: one that names another
    // cannot be made current, and no layer changes.
    for (const LayerState& s : c->states)
        if (!find_attribute(m.layers, s.layer)) {
            d.add_log("layer combination change refused: " + std::to_string(index) + " \"" + c->name +
                      "\" has a state of layer " + std::to_string(s.layer) + ", which does not exist");
            return api::err::BadIndex;
        }
    // The copy is taken after all checks and before the first write, so that the comparison at the
    // end can tell a real change from a repeated one.
    const std::vector<Layer> layers_before = m.layers;
    const std::int16_t current_before = m.current_layer_combination;
    for (const LayerState& s : c->states) {
        // The dereference relies on the loop above having found each of these layers. Layers the
        // combination does not mention keep their states.
        Layer& l = *find_attribute(m.layers, s.layer);
        l.hidden = s.hidden;
        l.locked = s.locked;
    }
    m.current_layer_combination = index;
    // Choosing the combination that is already current still counts as a change if a layer had
    // drifted from it; if nothing differs, the project is not marked.
    if (m.layers != layers_before || current_before != index) {
        d.changed();
        d.add_log("layer combination " + std::to_string(index) + " \"" + c->name + "\" made current");
    }
    return api::err::NoError;
}

// 'OWLP': p1 = 1 allows the library-part writing to overwrite loaded parts, 0 withdraws it;
// the host withdraws it itself when the call into the add-on ends.
api::GSErrCode overwrite_permission(HostState& d, void* p1) {
    // Here p1 is the value itself and not an address. Null is thus the valid request to withdraw,
    // and the pointer must not be dereferenced.
    const auto value = reinterpret_cast<std::intptr_t>(p1);
    if (value != 0 && value != 1) return api::err::BadParameter;
    d.library_overwrite = value == 1;
    return api::err::NoError;
}

// 'GPRF': the preferences record of a kind; the host keeps the working units (kind 0) only.
api::GSErrCode preferences(HostState& d, void* p1, void* p2) {
    if (!p1 || !p2) return api::err::BadParameter;
    // p2 is an input here, the kind asked for, whereas library_folders uses it for output.
    const auto kind = *static_cast<const std::int32_t*>(p2);
    if (kind != api::rec::preferences::WorkingUnits) {
        d.add_log("preferences of kind " + std::to_string(kind) + " refused: the host keeps the working units only");
        return api::err::BadParameter;
    }
    // The whole record is cleared first, so every field except the length unit reads as zero.
    std::memset(p1, 0, api::rec::preferences::Size);
    api::set<std::uint32_t>(p1, api::rec::preferences::LengthUnit, d.model.length_unit);
    return api::err::NoError;
}

// Resolves the module handle to the host state once, then hands over by command code. The services
// therefore take a valid reference and check only their own pointers. p2 is passed on for two
// codes, and the last parameter is ignored.
api::GSErrCode environment(api::ModuleHandle handle, std::uint32_t c, void* p1, void* p2, void*) {
    HostState* d = host_for(handle, "environment call");
    if (!d) return api::err::BadParameter;
    switch (c) {
    case code::ISSG: return groups_suspended(*d, p1);
    case code::PROJ: return project_info(*d, p1);
    case code::SHAR: return sharing_info(*d, p1);
    case code::GDOP: return get_view_options(*d, p1);
    case code::CDOP: return change_view_options(*d, p1);
    case code::GLIB: return library_folders(*d, p1, p2);
    case code::GSTO: return stories(*d, p1);
    case code::CSTO: return story_command(*d, p1);
    case code::GCLC: return current_layer_combination(*d, p1);
    case code::CCLC: return change_layer_combination(*d, p1);
    case code::OWLP: return overwrite_permission(*d, p1);
    case code::GPRF: return preferences(*d, p1, p2);
    default: return unsupported(*d, "environment", c);
    }
}

}  // namespace

void bind_environment(api::FunctionTable& table) {
    put<api::fn::Dispatcher>(table, api::EnvironmentCall, &environment);
}

}  // namespace host::services
