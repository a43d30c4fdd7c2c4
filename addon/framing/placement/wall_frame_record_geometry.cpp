// The geometry a frame takes from its wall: the wall's centre line, the edge the frame runs
// along between its junction points, the frame's angle and how far it starts before the
// wall, the wall's elevation outline in the frame's coordinates, and the windows and doors
// the frame must frame. The frame parameters read back here (perimeter, stored openings)
// serve the commands that look at a placed frame.
#include <cmath>
#include <cstdint>
#include <vector>

#include "api/host_records.h"
#include "attributes/spec_cache.h"
#include "core/application.h"
#include "core/host_call.h"
#include "core/project.h"
#include "elements/memo.h"
#include "elements/plan.h"
#include "elements/wall.h"
#include "elements/wall_attributes.h"
#include "framing/part_names.h"
#include "framing/placement/wall_frame_record.h"
#include "library/joinery.h"
#include "library/object.h"

using namespace Archi_frame;

namespace {

// Below this arc angle (radians) a wall counts as straight.
constexpr double straight_arc_angle = 1e-5;

// A wall's layer made visible and unlocked while its model is read, and given back the
// flags it had whichever way the reading ends (an exception included).
class layer_opened {
public:
    explicit layer_opened(std::int16_t index) : index_(index) {
        Archi_attribute* layer = cached_layer();
        if (!layer) return;  // a missing layer is neither opened nor restored
        saved_ = layer->flags();
        held_ = true;
        if (saved_ == 0) return;
        layer->set_flags(0);
        layer->write(application().project().specification());
    }
    layer_opened(const layer_opened&) = delete;
    layer_opened& operator=(const layer_opened&) = delete;
    ~layer_opened() {
        if (!held_) return;
        try {
            Archi_attribute* layer = cached_layer();
            if (!layer || layer->flags() == saved_) return;
            layer->set_flags(saved_);
            layer->write(application().project().specification());
        } catch (...) {
            // Restoring is the last step of a reading that is already ending; a failure
            // here must not replace the reason it ends.
        }
    }

private:
    Archi_attribute* cached_layer() const {
        if (index_ <= 0) return nullptr;
        return application().project().spec_cache().get_attribute(static_cast<std::uint16_t>(index_),
                                                                  attribute_type::layer);
    }

    std::int16_t index_;
    std::int16_t saved_ = 0;
    bool held_ = false;
};

// A host memo freed on every path.
struct memo_held {
    host_memo memo;
    ~memo_held() { dispose_memo(memo); }
};

// The GUIDs of one memo part, as far as its handle reaches.
std::vector<API_Guid> memo_guids(const host_memo& memo, std::size_t offset) {
    const std::size_t n = memo_part_size(memo, offset) / sizeof(API_Guid);
    const char* bytes = memo_part(memo, offset);
    std::vector<API_Guid> out;
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) out.push_back(api::get<API_Guid>(bytes, i * sizeof(API_Guid)));
    return out;
}

bool is_curved(const Archi_wall& wall) { return std::fabs(wall.arc_angle()) > straight_arc_angle; }

}  // namespace

Archi_edge wall_frame_record::wall_centre_line() {
    load_wall();
    if (!centre_line_ready_ && wall_) centre_line_ready_ = wall_->centre_line(centre_line_, false);
    return centre_line_;
}

Archi_edge wall_frame_record::frame_edge(bool start_stands, bool end_stands) {
    Archi_edge line = wall_centre_line();
    const Archi_point centre = line.centre();
    if (start_stands && start_junction_.joins()) line.start_point() = start_junction_.point();
    if (end_stands && end_junction_.joins()) line.end_point() = end_junction_.point();
    if (line.is_arc()) line.set_centre(centre, 0);
    return line;
}

double wall_frame_record::frame_angle() {
    const double clockwise = Archi_polar(frame_edge().tangent(true)).angle();
    return clockwise == 0.0 ? 0.0 : -clockwise;
}

double wall_frame_record::start_offset() {
    load_wall();
    find_frame();
    if (start_junction_.kind() == junction_kind::none || !wall_) return 0.0;
    Archi_point to_junction = start_junction_.point() - wall_->start_point();
    Archi_point along = wall_->end_point() - wall_->start_point();
    to_junction.set_z(0.0);
    along.set_z(0.0);
    const Archi_point projected = to_junction.projection(along);
    const double length = projected.length_2d();
    return projected.unit() == along.unit() ? -length : length;
}

void wall_frame_record::build_wall_outline() {
    load_wall();
    outline_.clear();
    outline_built_ = true;
    outline_offset_ = start_offset();
    if (!wall_) return;
    layer_opened visible(wall_->layer());
    const double offset = outline_offset_;
    if (is_curved(*wall_)) {
        // The unrolled centre surface already counts its heights from the wall's base.
        wall_->centre_plan(outline_);
        outline_ += Archi_point(offset, 0.0, 0.0);
        return;
    }
    // The section of the wall's model is at absolute heights: the wall's base lies at its
    // own story's level, whichever story is current.
    const double base = wall_->base_height() + story_level(wall_->floor_index());
    wall_->centre_elevation(outline_, false);
    outline_ += Archi_point(offset, -base, 0.0);
}

bool wall_frame_record::outline_readable() {
    load_wall();
    return !wall_ || !is_curved(*wall_) || Archi_wall::centre_plan_possible();
}

void wall_frame_record::collect_openings() {
    load_wall();
    openings_.clear();
    openings_collected_ = true;
    if (wall_) collect_openings_of_wall(wall_guid_);
}

void wall_frame_record::take_wall_state() {
    if (!openings_collected_) collect_openings();
    if (!outline_built_ || start_offset() != outline_offset_) build_wall_outline();
}

void wall_frame_record::collect_openings_of_wall(const API_Guid& wall_guid) {
    std::vector<API_Guid> windows, doors;
    {
        memo_held held;
        if (host::call<api::fn::ElementMemoGet>(api::ElementMemoGet, &wall_guid, held.memo.data(),
                                                api::rec::memo::MaskWallWindows | api::rec::memo::MaskWallDoors) !=
            api::err::NoError)
            return;
        windows = memo_guids(held.memo, api::rec::memo::WallWindows);
        doors = memo_guids(held.memo, api::rec::memo::WallDoors);
    }
    Archi_plan& plan = application().project().plan();
    // The frame's stored opening rows, when the frame was looked up already (a lookup now
    // would read its stored ends over the ones the command has linked).
    Archi_object* rows = frame_looked_up_ && wall_guid == wall_guid_ ? frame_.get() : nullptr;
    auto collect = [&](const std::vector<API_Guid>& guids, std::uint32_t type) {
        for (const API_Guid& guid : guids) {
            element_holder element(plan.element_by_guid(guid, type));
            frame_opening opening;
            if (auto* joinery = dynamic_cast<const Archi_joinery*>(element.get()); joinery && opening.load(joinery, rows))
                openings_.push_back(opening);
        }
    };
    collect(windows, element_type::window);
    collect(doors, element_type::door);
}

double wall_frame_record::centre_line_radius() { return wall_centre_line().radius(true); }

void wall_frame_record::frame_extent(double& start, double& length) {
    load_wall();
    double along = 0.0;
    if (wall_) {
        Archi_edge core;
        along = wall_->centre_line(core, true) ? core.length() : wall_->start_point().distance_2d(wall_->end_point());
    }
    start = start_junction_.skew_length();
    length = along - end_junction_.skew_length();
}

void wall_frame_record::read_perimeter(Archi_polygon& out) {
    find_frame();
    if (!frame_) return;
    namespace frame = part_names::frame;
    const std::int32_t rows = frame_->first_dimension(frame::perimeter_array);
    for (std::int32_t i = 0; i < rows; ++i)
        out.add_vertex(Archi_point(frame_->get_length(frame::perimeter_array, i, 0),
                                   frame_->get_length(frame::perimeter_array, i, 1), 0.0));
}

void wall_frame_record::read_opening_rows() {
    find_frame();
    if (!frame_) return;
    const std::int32_t rows = frame_->first_dimension(part_names::frame::opening_int);
    for (std::int32_t i = 0; i < rows; ++i) {
        frame_opening opening;
        if (opening.read_row(*frame_, i)) openings_.push_back(opening);
    }
}
