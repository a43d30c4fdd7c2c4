// The host's database and window services as the element code uses them: switching the
// database and back, window and database information, the cut plane behind a section or
// elevation window, rebuilds and the zoom, and the rewrite of a line type.
#include <cstring>

#include "attributes/specification.h"
#include "core/application.h"
#include "core/host_call.h"
#include "core/project.h"
#include "attributes/attribute.h"
#include "elements/plan.h"
#include "geometry/path.h"
#include "geometry/point.h"
#include "platform/gsroot/GSMemory.hpp"

namespace Archi_frame {

namespace dbi = api::rec::database_info;

namespace {

// Sets the type and nothing else, which is how the floor plan is named in the switches below;
// where an id is needed too, info_of builds on this record.
database_info_record info_of_type(std::uint32_t type) {
    database_info_record info;
    info.set(dbi::Type, type);
    return info;
}

database_info_record info_of(std::uint32_t type, const database_id& id) {
    database_info_record info = info_of_type(type);
    // The id is copied as raw bytes to its offset in the record, and its own size decides how many
    // bytes go in.
    std::memcpy(api::at(info.data(), dbi::Id), id.data(), id.size());
    return info;
}

// Restores the saved database when it goes out of scope.
struct database_restorer {
    database_info_record saved;
    // Stays false until saved holds a database the host has really reported; otherwise the
    // destructor would send the host a record that names none.
    bool armed = false;
    ~database_restorer() {
        if (armed) host::database(api::code::CDAT, saved.data());
    }
};

}  // namespace

// A switch that the host refused is reported, and does not mark the database as changed,
// so that a later restore does not switch to a database that was never left.
bool Archi_drawing::change_database() {
    // The current database goes into a local first and reaches the member only after the switch
    // succeeds, so a refusal at either step leaves an earlier saved record and its flag as they
    // were. There is one saved record, so calls do not nest: a second successful call replaces the
    // first one's record.
    database_info_record saved;
    if (host::database(api::code::GDAT, saved.data()) != api::err::NoError) return false;
    database_info_record plan = info_of_type(dbi::FloorPlan);
    if (host::database(api::code::CDAT, plan.data()) != api::err::NoError) return false;
    saved_database_ = saved;
    database_changed_ = true;
    return true;
}

bool Archi_drawing::restore_database() {
    // With nothing changed there is nothing to undo, and that counts as success. The flag is not
    // cleared here, so another call sends the same saved record again.
    if (!database_changed_) return true;
    return host::database(api::code::CDAT, saved_database_.data()) == api::err::NoError;
}

bool Archi_drawing::change_window_default() {
    database_info_record saved;
    if (host::database(api::code::GDAT, saved.data()) != api::err::NoError) return false;
    saved_database_ = saved;
    database_info_record plan = info_of_type(dbi::FloorPlan);
    // The flag takes the result of the window switch, so after a refusal restore_database returns
    // true without calling the host, although the saved record has already been replaced.
    database_changed_ = host::automate(api::code::CHWD, plan.data()) == api::err::NoError;
    return database_changed_;
}

bool Archi_drawing::database_info(database_info_record& out) {
    // Resetting the record first keeps values from an earlier query out of the answer when the
    // host call fails.
    out = database_info_record{};
    return host::database(api::code::GDAT, out.data()) == api::err::NoError;
}

bool Archi_drawing::window_info(database_info_record& out) {
    out = database_info_record{};
    return host::database(api::code::GWIN, out.data()) == api::err::NoError;
}

bool Archi_drawing::set_database(const database_info_record& info) {
    // The host works on a copy, so nothing it writes into the record can reach the caller's const
    // one.
    database_info_record copy = info;
    return host::database(api::code::CDAT, copy.data()) == api::err::NoError;
}

bool Archi_drawing::set_database_by_id(std::uint32_t type, const database_id& id) {
    return set_database(info_of(type, id));
}

bool Archi_drawing::set_window(const database_info_record& info) {
    database_info_record copy = info;
    return host::automate(api::code::CHWD, copy.data()) == api::err::NoError;
}

bool Archi_drawing::set_window_by_id(std::uint32_t type, const database_id& id) { return set_window(info_of(type, id)); }

// Appends to out without clearing it, so lists from several codes can be gathered in one vector. A
// call that succeeds without a handle adds nothing and still returns true.
bool Archi_drawing::database_ids(std::uint32_t code, std::vector<database_id>& out) {
    GSHandle ids = nullptr;
    if (host::database(code, &ids) != api::err::NoError) {
        // The handle is released on failure too, in case the host allocated it before giving its
        // error.
        if (ids) BMKillHandle(&ids);
        return false;
    }
    // The handle has no separate count, so its byte size gives it. The division drops an
    // incomplete tail: a size of 2 * IdSize + 1 gives 2 ids.
    const std::size_t n = ids ? std::size_t(BMGetHandleSize(ids)) / dbi::IdSize : 0;
    for (std::size_t i = 0; i < n; ++i) {
        database_id id;
        std::memcpy(id.data(), *ids + i * dbi::IdSize, dbi::IdSize);
        out.push_back(id);
    }
    if (ids) BMKillHandle(&ids);
    return true;
}

// The answer is a copy the caller owns: the wrapper the path came from is deleted here.
std::unique_ptr<Archi_path> Archi_drawing::window_cut_plane_memo() {
    // Declared before the other locals and therefore destroyed last: the database is switched back
    // on every return path after the save, once the wrappers made in the loop are gone and the
    // result has been built.
    database_restorer restore;
    if (host::database(api::code::GDAT, restore.saved.data()) != api::err::NoError) return nullptr;
    restore.armed = true;
    database_info_record window;
    if (host::database(api::code::GWIN, window.data()) != api::err::NoError) return nullptr;
    const std::int32_t window_type = window.get<std::int32_t>(dbi::Type);
    // The window type decides which kind of plan element can carry its cut plane. Any other window
    // gives 0 and ends the search before the switch to the floor plan.
    const std::uint32_t type = window_type == dbi::SectionWindow     ? element_type::cut_plane
                               : window_type == dbi::ElevationWindow ? element_type::elevation
                                                                     : 0;
    if (type == 0) return nullptr;
    // The elements are listed from the floor plan, so this switch has to come before
    // ElementListGet. The window record was read earlier and stays valid as a local copy.
    database_info_record plan = info_of_type(dbi::FloorPlan);
    if (host::database(api::code::CDAT, plan.data()) != api::err::NoError) return nullptr;

    GSHandle guids = nullptr;
    if (host::call<api::fn::ElementListGet>(api::ElementListGet, std::int32_t(type), std::uint32_t(0), &guids) !=
        api::err::NoError) {
        if (guids) BMKillHandle(&guids);
        return nullptr;
    }
    const std::size_t n = guids ? std::size_t(BMGetHandleSize(guids)) / sizeof(API_Guid) : 0;
    // The guids are copied out so that the handle can be released before the loop, whose returns
    // then have no handle to clean up.
    std::vector<API_Guid> list(n);
    if (n) std::memcpy(list.data(), *guids, n * sizeof(API_Guid));
    if (guids) BMKillHandle(&guids);

    // These two parts of the window's database id are what an element's linked database is
    // compared with; both must agree.
    const auto part16 = window.get<std::uint16_t>(dbi::IdPart16);
    const auto part32 = window.get<std::uint32_t>(dbi::Number);
    for (const API_Guid& g : list) {
        element_holder e(element_by_guid(g, type));
        // An element that could not be wrapped, or whose wrapper has no cut plane, gives null here
        // and is passed over.
        auto* plane = dynamic_cast<Archi_cut_plane_source*>(e.get());
        if (!plane) continue;
        const database_id id = plane->linked_database();
        // The offsets are those of the whole database record, while linked_database returns the id
        // alone, so the id's own offset is subtracted: a field at Id + 4 in the record is at 4 in
        // the id.
        if (api::get<std::uint16_t>(id.data(), dbi::IdPart16 - dbi::Id) != part16 ||
            api::get<std::uint32_t>(id.data(), dbi::Number - dbi::Id) != part32)
            continue;
        // The first element linked to the window settles the answer: without a path the result is
        // null, and later elements are not tried.
        const Archi_path* path = plane->cut_path();
        if (!path) return nullptr;
        auto copy = std::make_unique<Archi_path>(*path);
        // The path is turned round when the plane does not look forward, so its direction tells
        // the caller the viewing side without another flag. Only the copy is reversed.
        if (!plane->looks_forward()) copy->reverse();
        return copy;
    }
    return nullptr;
}

void Archi_drawing::rebuild() {
    std::uint32_t flag = 1;
    host::automate(api::code::RBLD, &flag);
}

void Archi_drawing::rebuild_database() { host::database(api::code::RBDB); }

bool Archi_drawing::zoom() { return host::database(api::code::SZOM) == api::err::NoError; }

Archi_rect Archi_drawing::zoom_box() {
    // The corners come as x, y, x, y, the order zoom_to_box sends: 0, 0, 10, 5 gives the points
    // (0, 0, 0) and (10, 5, 0). A failed call gives a default rectangle.
    double box[4] = {0, 0, 0, 0};
    if (host::database(api::code::GZOM, box) != api::err::NoError) return Archi_rect();
    return Archi_rect(Archi_point(box[0], box[1], 0.0), Archi_point(box[2], box[3], 0.0));
}

bool Archi_drawing::zoom_to_box(const Archi_rect& r) {
    double box[4] = {r.min(0), r.min(1), r.max(0), r.max(1)};
    return host::database(api::code::SZOM, box) == api::err::NoError;
}

bool Archi_drawing::doom_command() { return host::automate(api::code::DOOM) == api::err::NoError; }

bool Archi_drawing::store_next_line_type() {
    Archi_specification& specification = application().project().specification();
    // The filter must be set before next, so that the step lands on a line type. The attribute
    // found is wrapped and written back through the same specification; false means that there was
    // no next one, no wrapper could be made or the write failed.
    if (!specification.set_type_filter(attribute_type::line_type) || !specification.next()) return false;
    const std::unique_ptr<Archi_attribute> line_type(specification.create_current());
    return line_type && line_type->write(specification);
}

}  // namespace Archi_frame
