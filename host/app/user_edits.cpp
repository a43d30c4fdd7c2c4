// The user's own edits of the plan between commands: moving a wall, stretching one of its
// ends, drawing a new wall, setting a parameter, deleting an element. Each is checked as the
// host checks a user's edit, kept as an undo step of its own, and told to the add-on as the
// host tells its own edits.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "api/drafting_records.h"
#include "api/record.h"

#include "api/host_records.h"
#include "host/app/host.h"
#include "host/model/element_exchange.h"
#include "host/model/wall_connections.h"
#include "host/parts/part_scripts.h"
#include "host/services/element_services.h"
#include "host/services/host_state.h"

namespace host {

namespace {

namespace el = api::rec::element;

bool refuse(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

}  // namespace

const Element* Host::named_element(const std::string& guid_or_name, std::string* error) const {
    const ElementStore& store = impl_->model.current_elements();
    GS::Guid g;
    if (g.ConvertFromString(guid_or_name)) {
        if (const Element* e = store.find(g)) return e;
        refuse(error, "the project has no element " + g.ConvertToString());
        return nullptr;
    }
    const Element* found = nullptr;
    int count = 0;
    for (const Element& e : store)
        if (!guid_or_name.empty() && element_name(e) == guid_or_name) {
            found = &e;
            ++count;
        }
    if (count == 1) return found;
    refuse(error, count == 0 ? "the project has no element named \"" + guid_or_name + "\""
                             : std::to_string(count) + " elements are named \"" + guid_or_name + "\"");
    return nullptr;
}

namespace {

// Runs one user step: the change as an undo step of its own, and the delivery of its
// notifications. `apply` changes the model and raises the notifications; it answers false
// with *error when it cannot.
template <typename Apply>
bool user_step(HostState& d, const std::string& name, const GS::Guid& logged, std::string* error, Apply apply) {
    if (d.call_depth > 0 || d.undo_open) return refuse(error, name + ": the add-on is busy");
    d.start_changes();
    std::string why;
    // The edit's notifications name its step, so that what the add-on does on hearing of
    // them belongs to the edit too.
    d.edit_step_id = d.next_step_id++;
    const bool made = apply(why);
    if (!made) {
        d.edit_step_id = 0;
        d.collecting = Notification_batch();
        d.revert_changes();
        d.model_replaced();
        return refuse(error, name + ": " + why);
    }
    d.add_log("user " + name + " " + logged.ConvertToString());
    d.record_edit(name);
    d.edit_step_id = 0;
    d.settle();
    return true;
}

// A user step on one element of the database in front: the checks a user's edit of it
// meets first.
template <typename Apply>
bool user_edit(HostState& d, const GS::Guid& guid, std::int32_t type, const std::string& name, std::string* error,
               Apply apply) {
    if (d.call_depth > 0 || d.undo_open) return refuse(error, name + ": the add-on is busy");
    const Element* e = d.model.current_elements().find(guid);
    if (!e) return refuse(error, name + ": the project has no element " + guid.ConvertToString());
    if (type != 0 && e->type != type)
        return refuse(error, name + ": " + guid.ConvertToString() + " is not a " + element_type_name(type) + " (" +
                                 element_type_name(e->type) + ")");
    if (std::string why = services::refusal(d.model, *e); !why.empty())
        return refuse(error, name + ": " + guid.ConvertToString() + ": " + why);
    return user_step(d, name, guid, error, apply);
}

// The memo of a polygon of one contour: coordinates from entry 1, the first repeated last.
void set_polygon_memo(Element& e, const std::vector<std::array<double, 2>>& points) {
    namespace mm = api::rec::memo;
    const std::int32_t n = std::int32_t(points.size()) + 1;
    std::vector<std::uint8_t> coords(std::size_t(n + 1) * mm::CoordSize, 0);
    for (std::int32_t k = 1; k <= n; ++k) {
        const std::array<double, 2>& p = points[std::size_t(k - 1) % points.size()];
        api::set<double>(coords.data(), std::size_t(k) * mm::CoordSize, p[0]);
        api::set<double>(coords.data(), std::size_t(k) * mm::CoordSize + 8, p[1]);
    }
    std::vector<std::uint8_t> ends(8, 0);
    api::set<std::int32_t>(ends.data(), 4, n);
    e.memo[mm::Coords] = std::move(coords);
    e.memo[mm::ContourEnds] = std::move(ends);
    const std::size_t counts = api::rec::drafting::hatch::PolygonCounts;
    e.set_field<std::int32_t>(counts, n);
    e.set_field<std::int32_t>(counts + 4, 1);
    e.set_field<std::int32_t>(counts + 8, 0);
}

}  // namespace

bool Host::move_wall(const GS::Guid& wall, double dx, double dy, std::string* error) {
    HostState& d = *impl_;
    if (!std::isfinite(dx) || !std::isfinite(dy)) return refuse(error, "move: the offset is not finite");
    return user_edit(d, wall, kWallType, "move", error, [&](std::string&) {
        Element& w = *d.model.current_elements().find(wall);
        const Element former = w;
        for (std::size_t at : {el::WallStart, el::WallEnd}) {
            w.set_field<double>(at, w.field<double>(at) + dx);
            w.set_field<double>(at + 8, w.field<double>(at + 8) + dy);
        }
        d.changed();
        services::notify(d, services::notification::Edit, w, former);
        return true;
    });
}

bool Host::move_object(const GS::Guid& object, double dx, double dy, std::string* error) {
    HostState& d = *impl_;
    if (!std::isfinite(dx) || !std::isfinite(dy)) return refuse(error, "move: the offset is not finite");
    return user_edit(d, object, kObjectType, "move", error, [&](std::string&) {
        Element& o = *d.model.current_elements().find(object);
        const Element former = o;
        o.set_field<double>(el::ObjectPosition, o.field<double>(el::ObjectPosition) + dx);
        o.set_field<double>(el::ObjectPosition + 8, o.field<double>(el::ObjectPosition + 8) + dy);
        d.changed();
        services::notify(d, services::notification::Edit, o, former);
        return true;
    });
}

bool Host::add_fill(std::int32_t layer, const std::vector<std::array<double, 2>>& outline, std::string* error) {
    HostState& d = *impl_;
    if (outline.size() < 3) return refuse(error, "fill: an outline has at least three points");
    for (const auto& p : outline)
        if (!std::isfinite(p[0]) || !std::isfinite(p[1])) return refuse(error, "fill: a point is not finite");
    if (std::none_of(d.model.layers.begin(), d.model.layers.end(), [&](const Layer& l) { return l.index == layer; }))
        return refuse(error, "fill: the project has no layer " + std::to_string(layer));
    Element fill = default_element(d.model, kHatchType);
    fill.guid = services::fresh_guid(d.model);
    fill.layer = layer;
    set_polygon_memo(fill, outline);
    // The fill tool draws on a layer the user may draw on, or draws nothing.
    if (std::string why = services::refusal(d.model, fill); !why.empty()) return refuse(error, "fill: " + why);
    return user_step(d, "fill", fill.guid, error, [&](std::string&) {
        Element* made = d.model.current_elements().add(std::move(fill));
        d.changed();
        services::notify(d, services::notification::New, *made);
        return true;
    });
}

bool Host::stretch_wall(const GS::Guid& wall, bool start, double x, double y, std::string* error) {
    HostState& d = *impl_;
    if (!std::isfinite(x) || !std::isfinite(y)) return refuse(error, "stretch: the point is not finite");
    return user_edit(d, wall, kWallType, "stretch", error, [&](std::string& why) {
        Element& w = *d.model.current_elements().find(wall);
        const std::size_t moved = start ? el::WallStart : el::WallEnd, kept = start ? el::WallEnd : el::WallStart;
        const double kx = w.field<double>(kept), ky = w.field<double>(kept + 8);
        if (std::hypot(x - kx, y - ky) <= connection_tolerance(x, y)) {
            why = "the wall would have no length";
            return false;
        }
        const Element former = w;
        w.set_field<double>(moved, x);
        w.set_field<double>(moved + 8, y);
        d.changed();
        services::notify(d, services::notification::Edit, w, former);
        return true;
    });
}

bool Host::add_wall(const GS::Guid& like, const std::string& name, double x0, double y0, double x1, double y1,
                    std::string* error) {
    HostState& d = *impl_;
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1))
        return refuse(error, "add: a point is not finite");
    if (name.size() >= el::WallNameSize) return refuse(error, "add: the name is too long");
    if (std::hypot(x1 - x0, y1 - y0) <= connection_tolerance(x0, y0))
        return refuse(error, "add: the wall would have no length");
    // The wall tool takes the settings of the wall it was picked up from; the new wall is
    // straight, has no windows or doors and is not selected.
    return user_edit(d, like, kWallType, "add", error, [&](std::string&) {
        Element w = *d.model.current_elements().find(like);
        w.guid = services::fresh_guid(d.model);
        w.set_field<double>(el::WallStart, x0);
        w.set_field<double>(el::WallStart + 8, y0);
        w.set_field<double>(el::WallEnd, x1);
        w.set_field<double>(el::WallEnd + 8, y1);
        w.set_field<double>(el::WallArcAngle, 0.0);
        for (std::size_t i = 0; i < el::WallNameSize; ++i)
            w.set_field<char>(el::WallName + i, i < name.size() ? name[i] : '\0');
        Element* made = d.model.current_elements().add(std::move(w));
        d.changed();
        services::notify(d, services::notification::New, *made);
        return true;
    });
}

bool Host::set_parameter(const GS::Guid& element, const std::string& name, double value, std::string* error) {
    HostState& d = *impl_;
    if (!std::isfinite(value)) return refuse(error, "parameter: the value is not finite");
    return user_edit(d, element, 0, "parameter " + name, error, [&](std::string& why) {
        Element& e = *d.model.current_elements().find(element);
        const std::optional<ParameterView> p = e.parameters.find(name);
        if (!p) {
            why = "the element has no parameter " + name;
            return false;
        }
        if (p->type == ParamType::String || p->is_array()) {
            why = name + " is not a single number";
            return false;
        }
        const std::string found = p->name;  // as the part spells it
        const Element former = e;
        e.parameters.edit([&](std::vector<Parameter>& values) {
            for (Parameter& v : values)
                if (v.name == found) v.numbers[0] = value;
        });
        run_element_script(ScriptEvent::ElementStored, e, d.model);
        d.changed();
        services::notify(d, services::notification::Change, e, former);
        return true;
    });
}

bool Host::delete_element(const GS::Guid& element, std::string* error) {
    HostState& d = *impl_;
    return user_edit(d, element, 0, "delete", error, [&](std::string& why) {
        // The openings go with their wall: none of them may be refused either.
        for (const GS::Guid& owned : d.model.current_elements().owned(element))
            if (const Element* o = d.model.current_elements().find(owned))
                if (std::string r = services::refusal(d.model, *o); !r.empty()) {
                    why = owned.ConvertToString() + ": " + r;
                    return false;
                }
        services::remove_element(d, element);
        d.changed();
        return true;
    });
}

}  // namespace host
