// The automate (61: print, rebuild the view, change the window, 'DOOM') and database (62:
// current database and window, switching databases, rebuilding the plan database, drawing
// scale, zoom, the ids of the databases of each kind, 'STVS', a wall's outline) dispatchers.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "api/core_records.h"
#include "api/host_records.h"
#include "api/record.h"
#include "api/services_records.h"
#include "host/model/element_exchange.h"
#include "host/services/drafting_services.h"
#include "host/services/service_util.h"
#include "platform/gsroot/GSMemory.hpp"

namespace host::services {

namespace {

namespace code = api::code;
namespace dbi = api::rec::database_info;

// Nothing goes to a printer: the call is answered by logging the 16-bit value at offset 0 and the
// two bytes after it, so `p1` must hold at least four bytes.
api::GSErrCode print(HostState& d, void* p1) {
    if (!p1) return api::err::BadParameter;
    d.add_log("print (" + std::to_string(api::get<std::uint16_t>(p1, 0)) + ", " +
              std::to_string(api::get<std::uint8_t>(p1, 2)) + ", " + std::to_string(api::get<std::uint8_t>(p1, 3)) + ")");
    return api::err::NoError;
}

api::GSErrCode rebuild(HostState& d, void* p1) {
    // A missing parameter counts as 0, a rebuild without the redraw.
    std::uint32_t flag = p1 ? *static_cast<const std::uint32_t*>(p1) : 0;
    d.add_log(flag == 1 ? "rebuild and redraw the view" : "rebuild the view");
    return api::err::NoError;
}

// The view a database info names by type and (when not 0) number.
View* view_of(Model& m, const void* info) {
    std::int32_t type = api::get<std::int32_t>(info, dbi::Type);
    std::int32_t number = api::get<std::int32_t>(info, dbi::Number);
    // Number 0 takes the first view of the type. The pointer leads into the databases vector, so
    // it must not be kept while databases are added or removed.
    for (View& v : m.databases)
        if (v.type == type && (number == 0 || std::int32_t(v.number) == number)) return &v;
    return nullptr;
}

// A named view appears in the log as 'Detail 1' in quotes, an unnamed one as its bare type number.
std::string view_text(const View& v) { return v.name.empty() ? std::to_string(v.type) : "'" + v.name + "'"; }

// 'CHWD': the user's window changes, and with it the current database.
api::GSErrCode change_window(HostState& d, void* p1) {
    if (!p1) return api::err::BadParameter;
    const View* v = view_of(d.model, p1);
    if (!v) return api::err::BadIndex;
    d.bring_to_front(*v);
    return api::err::NoError;
}

api::GSErrCode automate(api::ModuleHandle handle, std::uint32_t c, void* p1, void*, void*) {
    HostState* d = host_for(handle, "automate call");
    if (!d) return api::err::BadParameter;
    switch (c) {
    case code::PRNT: return print(*d, p1);
    case code::RBLD: return rebuild(*d, p1);
    case code::CHWD: return change_window(*d, p1);
    case code::DOOM: d->add_log("DOOM"); return api::err::NoError;
    default: return unsupported(*d, "automate", c);
    }
}

// Only the type, the 16-bit index part and the number are written; other bytes of the record stay
// as the caller left them.
void fill(void* record, const View& v) {
    api::set<std::int32_t>(record, dbi::Type, v.type);
    api::set<std::uint16_t>(record, dbi::IdPart16, std::uint16_t(v.index));
    api::set<std::int32_t>(record, dbi::Number, std::int32_t(v.number));
}

// The stored copy of the current database, where its scale and zoom live.
View* current_view(Model& m) {
    // The model's current database is a separate copy, so a change made only there would be lost
    // on the next switch. Null means that no stored database matches it.
    for (View& v : m.databases)
        if (same_database(v, m.current_database)) return &v;
    return nullptr;
}

// Without a zoom of its own a database shows its content: the box of its walls' ends, its
// objects' and lamps' boxes (placed as the objects are) and its fills' outlines.
std::array<double, 4> content_box(const Model& m, const ElementStore& store) {
    namespace el = api::rec::element;
    std::array<double, 4> box{};
    bool any = false;
    // The first point replaces the zero box, otherwise the origin would count as content. Points
    // (2, 3) and (5, 1) give {2, 1, 5, 3}; a database without any such points gives four zeros.
    auto add = [&](double x, double y) {
        if (!any) box = {x, y, x, y};
        box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
        any = true;
    };
    for (const Element& e : store) {
        if (e.type == kWallType) {
            add(e.field<double>(el::WallStart), e.field<double>(el::WallStart + 8));
            add(e.field<double>(el::WallEnd), e.field<double>(el::WallEnd + 8));
        } else if (e.type == kObjectType || e.type == kLampType) {
            for (std::int32_t corner = 1; corner <= 4; ++corner) {
                double xy[2];
                // Objects and lamps add up to four corners; one that cannot be worked out is left
                // out and the others still count.
                if (object_corner(m, e, corner, xy)) add(xy[0], xy[1]);
            }
        } else if (e.type == kHatchType) {
            const auto coords = e.memo.find(api::rec::memo::Coords);
            if (coords == e.memo.end()) continue;
            // Entry 0 is unused.
            for (std::size_t at = api::rec::memo::CoordSize; at + api::rec::memo::CoordSize <= coords->second.size();
                 at += api::rec::memo::CoordSize)
                add(api::get<double>(coords->second.data(), at), api::get<double>(coords->second.data(), at + 8));
        }
    }
    return box;
}

api::GSErrCode zoom(HostState& d, std::uint32_t c, void* p1) {
    View* v = current_view(d.model);
    if (!v) return api::err::BadIndex;
    auto* values = static_cast<double*>(p1);
    if (c == code::GZOM) {
        if (!values) return api::err::BadParameter;
        // The content box is worked out anew at each call, so without a stored zoom the answer
        // follows every edit of the elements.
        const std::array<double, 4> box = v->zoom ? *v->zoom : content_box(d.model, d.model.current_elements());
        std::copy(box.begin(), box.end(), values);
        return api::err::NoError;
    }
    // For setting, null is a request in itself: it drops the stored zoom, and later reads go back
    // to the content box. For reading, null is an error.
    if (!values) {
        v->zoom.reset();
        d.add_log("zoom to the content of " + view_text(*v));
        return api::err::NoError;
    }
    // Written as negated comparisons so that a NaN is refused along with an empty or reversed box:
    // {0, 0, 10, 0} fails because 0 < 0 is false.
    if (!(values[0] < values[2]) || !(values[1] < values[3])) return api::err::BadParameter;
    v->zoom = std::array<double, 4>{values[0], values[1], values[2], values[3]};
    d.add_log("zoom " + view_text(*v));
    return api::err::NoError;
}

api::GSErrCode drawing_scale(HostState& d, std::uint32_t c, void* p1) {
    View* v = current_view(d.model);
    if (!v) return api::err::BadIndex;
    if (!p1) return api::err::BadParameter;
    auto* scale = static_cast<double*>(p1);
    if (c == code::GSCL) {
        *scale = v->scale;
        return api::err::NoError;
    }
    // The first test refuses zero, negative values and NaN, the second infinity.
    if (!(*scale > 0) || !std::isfinite(*scale)) return api::err::BadParameter;
    v->scale = *scale;
    // Both copies are written: the stored one, which drawing_scale reads back, and the current
    // one, which change_database compares with the stored view to see whether a switch is needed.
    d.model.current_database.scale = *scale;
    d.changed();
    return api::err::NoError;
}

// The host's database type of each id-list code.
struct IdList {
    std::uint32_t code;
    std::int32_t type;
};
// The dispatcher's default branch searches this table, so another kind of list needs only an entry
// here and no case of its own.
constexpr IdList kIdLists[] = {{code::GD3D, 4},  {code::GSDI, 2},  {code::GDDI, 3},  {code::GEDI, 10},
                               {code::GIED, 11}, {code::GLDI, 5},  {code::GMDI, 6},  {code::GWDI, 12}};

api::GSErrCode database_ids(HostState& d, std::int32_t type, void* p1) {
    if (!p1) return api::err::BadParameter;
    std::vector<std::array<unsigned char, dbi::IdSize>> ids;
    for (const View& v : d.model.databases) {
        if (v.type != type) continue;
        api::Record<dbi::Size> info;
        // The id is cut out of a record written by `fill`, so ids in the list are laid out just as
        // in the records that GDAT and GWIN answer with.
        fill(info.data(), v);
        std::array<unsigned char, dbi::IdSize> id{};
        std::memcpy(id.data(), api::at(info.data(), dbi::Id), dbi::IdSize);
        ids.push_back(id);
    }
    auto* out = static_cast<GSHandle*>(p1);
    *out = BMAllocateHandle(std::int64_t(ids.size() * dbi::IdSize), 0, 0);
    // The handle goes to the caller. When there are no databases of the type a handle of zero
    // bytes is still asked for; when the allocation fails the caller's pointer has already been
    // set to null.
    if (!*out) return api::err::BadParameter;
    for (std::size_t i = 0; i < ids.size(); ++i) std::memcpy(**out + i * dbi::IdSize, ids[i].data(), dbi::IdSize);
    return api::err::NoError;
}

api::GSErrCode change_database(HostState& d, void* p1) {
    if (!p1) return api::err::BadParameter;
    std::int32_t type = api::get<std::int32_t>(p1, dbi::Type);
    std::int32_t number = api::get<std::int32_t>(p1, dbi::Number);
    for (const View& v : d.model.databases) {
        if (v.type != type || (number != 0 && std::int32_t(v.number) != number)) continue;
        // Switching to the database that is already current succeeds without a log entry. Unlike
        // CHWD, this call leaves the window in front alone.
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
    case code::DDAT: return delete_database(*d, p1);
    case code::GDLN: return drawing_link(*d, p1, p2);
    // Each of these pairs shares one function, which is given the code again to tell reading from
    // setting.
    case code::GSCL:
    case code::CDRS: return drawing_scale(*d, c, p1);
    case code::GZOM:
    case code::SZOM: return zoom(*d, c, p1);
    case code::RBDB: d->add_log("rebuild the plan database"); return api::err::NoError;
    case code::POLY: return wall_outline_to_memo(*d, p1, p2);
    case code::STVS:
        if (!p1) return api::err::BadParameter;
        d->add_log(std::string("STVS ") + (*static_cast<const std::int32_t*>(p1) ? "on" : "off"));
        return api::err::NoError;
    default:
        // Codes for id lists are looked up last, and only a code missing from the table as well is
        // reported as unsupported.
        for (const IdList& list : kIdLists)
            if (list.code == c) return database_ids(*d, list.type, p1);
        return unsupported(*d, "database", c);
    }
}

}  // namespace

void bind_automate_database(api::FunctionTable& table) {
    put<api::fn::Dispatcher>(table, api::AutomateCall, &automate);
    put<api::fn::Dispatcher>(table, api::DatabaseCall, &database);
}

}  // namespace host::services
