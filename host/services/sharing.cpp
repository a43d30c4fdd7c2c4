// The add-on's own location (100) and the shared-project services: the two right tests
// (101, 102), reservations (103-105) and the two connection tests (281, 282).
#include <filesystem>

#include "api/services_records.h"
#include "host/services/service_util.h"
#include "platform/gsroot/GSMemory.hpp"

namespace host::services {

namespace {

// A kind with no entry in the reservation map counts as kFree, and releasing erases the entry
// instead of storing kFree. kHeld means the current user has it. kHeldByOther makes both reserving
// and releasing fail.
constexpr std::int32_t kFree = 1;
constexpr std::int32_t kHeld = 2;
constexpr std::int32_t kHeldByOther = 3;

api::GSErrCode own_location(api::ModuleHandle handle, void* out) {
    HostState* d = host_for(handle, "own location");
    if (!d) return api::err::BadParameter;
    if (!out) return api::err::BadParameter;
    auto& location = *static_cast<IO::Location*>(out);
    if (d->own_location.empty()) {
        // Cleared so that the caller is not left with an earlier path beside the error code.
        location.Clear();
        return api::err::OwnLocationFailed;
    }
    location = IO::Location(std::filesystem::path(d->own_location));
    return api::err::NoError;
}

bool first_right(api::ModuleHandle handle, const GS::Guid* kind) {
    HostState* d = host_for(handle, "first right test");
    // A refused handle, a null kind and a project that is not shared all answer false, the same as
    // a missing right. The null tests must stay ahead of the lookups that dereference.
    return d && kind && d->model.sharing.shared && d->model.sharing.first_rights.count(*kind) > 0;
}

bool second_right(api::ModuleHandle handle, const GS::Guid* kind) {
    HostState* d = host_for(handle, "second right test");
    return d && kind && d->model.sharing.shared && d->model.sharing.second_rights.count(*kind) > 0;
}

std::int32_t status_of(const Sharing& s, const GS::Guid& kind) {
    auto it = s.reservations.find(kind);
    return it == s.reservations.end() ? kFree : it->second;
}

// The users holding a kind: another user than the current one.
void give_conflicts(const Sharing& s, GSHandle* conflicts) {
    // The conflict list is optional: callers that pass null get only the result code.
    if (!conflicts) return;
    // The map keeps a status but no holder, so the first listed user other than the current one is
    // reported: with current user 1 and users 1, 2 and 3, the handle receives 2. It stays 0 when
    // no other user is listed.
    std::int16_t other = 0;
    for (const ProjectUser& u : s.users)
        if (u.number != s.current_user) {
            other = u.number;
            break;
        }
    *conflicts = BMAllocateHandle(sizeof(std::int16_t), ALLOCATE_CLEAR, 0);
    // If the allocation fails the caller gets a null handle, and the result code does not change.
    // Nothing here frees the handle once it is handed out.
    if (*conflicts) **reinterpret_cast<std::int16_t**>(*conflicts) = other;
}

api::GSErrCode reservation_status(api::ModuleHandle handle, const GS::Guid* kind, std::int32_t* status,
                                  GSHandle* conflicts) {
    HostState* d = host_for(handle, "reservation status");
    if (!d) return api::err::BadParameter;
    if (!kind || !status) return api::err::BadParameter;
    const Sharing& s = d->model.sharing;
    // Reading a status needs a shared project but not a connection, unlike reserving and
    // releasing, which also require it to be online.
    if (!s.shared) return api::err::BadParameter;
    *status = status_of(s, *kind);
    // The caller's conflicts variable is written only in this case; for a free or own kind it
    // keeps what it held before the call.
    if (*status == kHeldByOther) give_conflicts(s, conflicts);
    return api::err::NoError;
}

api::GSErrCode reserve(api::ModuleHandle handle, const GS::Guid* kinds, std::int32_t count, GSHandle* conflicts) {
    HostState* d = host_for(handle, "reserve");
    return d ? reserve_guids(*d, kinds, count, conflicts) : api::err::BadParameter;
}

api::GSErrCode release(api::ModuleHandle handle, const GS::Guid* kinds, std::int32_t count) {
    HostState* d = host_for(handle, "release");
    return d ? release_guids(*d, kinds, count) : api::err::BadParameter;
}

bool online(api::ModuleHandle handle) {
    HostState* d = host_for(handle, "shared-project online test");
    return d && d->model.sharing.shared && d->model.sharing.online;
}

bool mode(api::ModuleHandle handle) {
    HostState* d = host_for(handle, "shared-project mode test");
    return d && d->model.sharing.shared && d->model.sharing.mode;
}

}  // namespace

api::GSErrCode reserve_guids(HostState& host, const GS::Guid* kinds, std::int32_t count, GSHandle* conflicts) {
    HostState* d = &host;
    Sharing& s = d->model.sharing;
    // An empty request with a null array passes and succeeds without changing anything, though
    // still only in a shared project that is online.
    if (!s.shared || !s.online || count < 0 || (count > 0 && !kinds)) return api::err::BadParameter;
    // All or nothing: a kind held by someone else refuses the whole request.
    for (std::int32_t i = 0; i < count; ++i) {
        // This pass only reads. If the first kind is free and the second is held by someone else,
        // the first stays free.
        if (status_of(s, kinds[i]) == kHeldByOther) {
            give_conflicts(s, conflicts);
            d->add_log("reservation refused: " + kinds[i].ConvertToString() + " is held by another user");
            return api::err::BadParameter;
        }
    }
    for (std::int32_t i = 0; i < count; ++i) {
        // Reservations are not counted: a kind already held, or listed twice, is stored and logged
        // once, and a single release frees it.
        if (status_of(s, kinds[i]) == kHeld) continue;
        s.reservations[kinds[i]] = kHeld;
        d->add_log("reserved " + kinds[i].ConvertToString());
    }
    return api::err::NoError;
}

api::GSErrCode release_guids(HostState& host, const GS::Guid* kinds, std::int32_t count) {
    HostState* d = &host;
    Sharing& s = d->model.sharing;
    if (!s.shared || !s.online || count < 0 || (count > 0 && !kinds)) return api::err::BadParameter;
    // Release is all or nothing too, so this check finishes before the first erase.
    for (std::int32_t i = 0; i < count; ++i)
        if (status_of(s, kinds[i]) == kHeldByOther) return api::err::BadParameter;
    for (std::int32_t i = 0; i < count; ++i) {
        // Free kinds are skipped without an error. A kind listed twice is erased at its first
        // occurrence and reads as free at the second.
        if (status_of(s, kinds[i]) != kHeld) continue;
        s.reservations.erase(kinds[i]);
        d->add_log("released " + kinds[i].ConvertToString());
    }
    return api::err::NoError;
}

void bind_sharing(api::FunctionTable& table) {
    // Naming the slot's function type makes the compiler check each signature here; inside put the
    // cast to the table's common type would accept a mismatch.
    put<api::fn::OwnLocationGet>(table, api::OwnLocationGet, &own_location);
    put<api::fn::SharedRightTest>(table, api::SharedFirstRightTest, &first_right);
    put<api::fn::SharedRightTest>(table, api::SharedSecondRightTest, &second_right);
    put<api::fn::ReservationStatusGet>(table, api::ReservationStatusGet, &reservation_status);
    put<api::fn::ReservationReserve>(table, api::ReservationReserve, &reserve);
    put<api::fn::ReservationRelease>(table, api::ReservationRelease, &release);
    put<api::fn::BoolQuery>(table, api::SharedOnlineTest, &online);
    put<api::fn::BoolQuery>(table, api::SharedModeTest, &mode);
}

}  // namespace host::services
