// The 3D services (160: an element's body range, 161: one component of the body read
// last) and the plan outline of walls for the database dispatcher's 'POLY'. The host
// builds a wall's bodies afresh from its record and openings each time its range is
// asked for, so the model always shows the wall as it stands; other elements have no model.
#include <cstring>

#include "api/host_records.h"
#include "api/record.h"
#include "host/model/element_layout.h"
#include "host/model/wall_bodies.h"
#include "host/services/service_util.h"
#include "platform/gsroot/GSMemory.hpp"

namespace host::services {

namespace {

namespace i3 = api::rec::info_3d;

api::GSErrCode element_3d_info(api::ModuleHandle handle, std::int32_t type, std::int32_t index, void* info) {
    HostState* d = host_for(handle, "3D information");
    if (!d) return api::err::BadParameter;
    if (!info) return api::err::BadParameter;
    const Element* e = d->model.elements.at(type, index);
    if (!e) return api::err::BadIndex;
    std::vector<Body3D> bodies;
    if (e->type == kWallType) bodies = wall_bodies(wall_shape(d->model, *e));
    std::memset(info, 0, i3::Size);
    auto range = d->model.model3d.place(e->guid, std::move(bodies));
    api::set<std::int32_t>(info, i3::FirstBody, range.first);
    api::set<std::int32_t>(info, i3::LastBody, range.second);
    return api::err::NoError;
}

api::GSErrCode model_component(api::ModuleHandle handle, void* record) {
    HostState* d = host_for(handle, "model component");
    if (!d) return api::err::BadParameter;
    if (!record) return api::err::BadParameter;
    return d->model.model3d.fill_component(record) ? api::err::NoError : api::err::BadIndex;
}

GSHandle new_handle(std::size_t bytes) { return BMAllocateHandle(Int64(bytes), ALLOCATE_CLEAR, 0); }

}  // namespace

// The add-on hands over its wall record at the block 296 bytes in; the record's header,
// before the block, names the wall. The outline goes into the memo as contour runs closed by
// a repeat of their first vertex, with the arcs listed, and its counts into the record's
// polygon description.
api::GSErrCode wall_outline_to_memo(HostState& d, void* block, void* memo) {
    if (!block || !memo) return api::err::BadParameter;
    unsigned char* record = static_cast<unsigned char*>(block) - api::rec::element::WallOutlineBlock;
    const Element* e = d.model.element(api::get<GS::Guid>(record, api::rec::header::Guid));
    if (!e || e->type != kWallType) return api::err::BadIndex;
    auto contours = wall_outline(wall_shape(d.model, *e));
    if (contours.empty() || contours.front().empty()) return api::err::BadIndex;

    std::size_t n = 0, arcs = 0;
    for (const auto& c : contours) {
        n += c.size() + 1;
        for (const Plan_point& p : c)
            if (p.sweep != 0) ++arcs;
    }
    namespace mm = api::rec::memo;
    namespace pm = api::rec::polygon_memo;
    GSHandle coords = new_handle((n + 1) * mm::CoordSize);
    GSHandle ends = new_handle((contours.size() + 1) * 4);
    GSHandle arc_list = new_handle(arcs * mm::ArcSize);
    if (!coords || !ends || !arc_list) return api::err::BadParameter;
    std::int32_t m = 0;
    std::size_t arc = 0;
    for (std::size_t k = 0; k < contours.size(); ++k) {
        const auto& c = contours[k];
        for (std::size_t i = 0; i <= c.size(); ++i) {
            const Plan_point& p = c[i % c.size()];
            ++m;
            api::set<double>(*coords, std::size_t(m) * mm::CoordSize, p.x);
            api::set<double>(*coords, std::size_t(m) * mm::CoordSize + 8, p.y);
            if (i < c.size() && p.sweep != 0) {
                api::set<std::int32_t>(*arc_list, arc * mm::ArcSize + pm::ArcBegin, m);
                api::set<std::int32_t>(*arc_list, arc * mm::ArcSize + pm::ArcEnd, m + 1);
                api::set<double>(*arc_list, arc++ * mm::ArcSize + pm::ArcAngle, p.sweep);
            }
        }
        api::set<std::int32_t>(*ends, (k + 1) * 4, m);
    }
    api::set<GSHandle>(memo, mm::Coords, coords);
    api::set<GSHandle>(memo, mm::ContourEnds, ends);
    api::set<GSHandle>(memo, mm::Arcs, arc_list);
    unsigned char* counts = record + api::rec::element::WallPolygonCounts;
    api::set<std::int32_t>(counts, pm::Coordinates, m);
    api::set<std::int32_t>(counts, pm::Contours, std::int32_t(contours.size()));
    api::set<std::int32_t>(counts, pm::Arcs, std::int32_t(arcs));
    return api::err::NoError;
}

void bind_model3d(api::FunctionTable& table) {
    put(table, api::Element3DInfoGet, element_3d_info);
    put(table, api::ModelComponentGet, model_component);
}

}  // namespace host::services
