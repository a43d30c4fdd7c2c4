// The automate (61: print, rebuild the view) and database (62: current database and
// window, switching databases, rebuilding the plan database, 'STVS', a wall's outline) dispatchers.
#include "api/core_records.h"
#include "api/host_records.h"
#include "api/record.h"
#include "api/services_records.h"
#include "host/services/service_util.h"

namespace host::services {

namespace {

namespace code = api::code;
namespace dbi = api::rec::database_info;

api::GSErrCode print(HostState& d, void* p1) {
    if (!p1) return api::err::BadParameter;
    d.add_log("print (" + std::to_string(api::get<std::uint16_t>(p1, 0)) + ", " +
              std::to_string(api::get<std::uint8_t>(p1, 2)) + ", " + std::to_string(api::get<std::uint8_t>(p1, 3)) + ")");
    return api::err::NoError;
}

api::GSErrCode rebuild(HostState& d, void* p1) {
    std::uint32_t flag = p1 ? *static_cast<const std::uint32_t*>(p1) : 0;
    d.add_log(flag == 1 ? "rebuild and redraw the view" : "rebuild the view");
    return api::err::NoError;
}

api::GSErrCode automate(api::ModuleHandle handle, std::uint32_t c, void* p1, void*, void*) {
    HostState* d = host_for(handle, "automate call");
    if (!d) return api::err::BadParameter;
    switch (c) {
    case code::PRNT: return print(*d, p1);
    case code::RBLD: return rebuild(*d, p1);
    default: return unsupported(*d, "automate", c);
    }
}

void fill(void* record, const View& v) {
    api::set<std::int32_t>(record, dbi::Type, v.type);
    api::set<std::int32_t>(record, dbi::Number, std::int32_t(v.number));
}

api::GSErrCode change_database(HostState& d, void* p1) {
    if (!p1) return api::err::BadParameter;
    std::int32_t type = api::get<std::int32_t>(p1, dbi::Type);
    std::int32_t number = api::get<std::int32_t>(p1, dbi::Number);
    for (const View& v : d.model.databases) {
        if (v.type != type || (number != 0 && std::int32_t(v.number) != number)) continue;
        if (!(v == d.model.current_database)) {
            d.model.current_database = v;
            d.add_log("database " + (v.name.empty() ? std::to_string(v.type) : "'" + v.name + "'"));
        }
        return api::err::NoError;
    }
    return api::err::BadIndex;
}

api::GSErrCode database(api::ModuleHandle handle, std::uint32_t c, void* p1, void* p2, void*) {
    HostState* d = host_for(handle, "database call");
    if (!d) return api::err::BadParameter;
    switch (c) {
    case code::GDAT:
        if (!p1) return api::err::BadParameter;
        fill(p1, d->model.current_database);
        return api::err::NoError;
    case code::GWIN:
        if (!p1) return api::err::BadParameter;
        fill(p1, d->model.current_window);
        return api::err::NoError;
    case code::CDAT: return change_database(*d, p1);
    case code::RBDB: d->add_log("rebuild the plan database"); return api::err::NoError;
    case code::POLY: return wall_outline_to_memo(*d, p1, p2);
    case code::STVS:
        if (!p1) return api::err::BadParameter;
        d->add_log(std::string("STVS ") + (*static_cast<const std::int32_t*>(p1) ? "on" : "off"));
        return api::err::NoError;
    default: return unsupported(*d, "database", c);
    }
}

}  // namespace

void bind_automate_database(api::FunctionTable& table) {
    put<api::fn::Dispatcher>(table, api::AutomateCall, &automate);
    put<api::fn::Dispatcher>(table, api::DatabaseCall, &database);
}

}  // namespace host::services
