// "Dimension Members" (item 12): chains of linear dimensions on the members and panel fills
// of a frame's elevation, skin by skin, each on its skin's layer and each further out than
// the one before on its side. It also owns the lookup of the frame object that the member
// commands act on: the first object of the current database whose library part derives
// directly from the wall-frame subtype. The other member commands make a dimension_frame of
// their own for the lookup and destroy it when they are done.
//
// The chains it makes are linked with the elevation's frame copy; that link is how a later
// run knows its own dimensions from those a user drew, which it leaves alone.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/task.h"
#include "elements/dimension_point.h"
#include "framing/placement/task_dialogs.h"
#include "geometry/point.h"

namespace Archi_frame {
class Archi_object;
}
class framing_member;
class member_list;

class dimension_frame : public Archi_frame::Archi_task {
public:
    // The stud positions of the plate chains.
    static constexpr std::int32_t start_of_studs = 0;
    static constexpr std::int32_t centre_of_studs = 3;
    // Placement kinds of a chain: along its first two points, horizontal, vertical.
    static constexpr std::int32_t along_points = 0;
    static constexpr std::int32_t horizontal = 1;
    static constexpr std::int32_t vertical = 2;
    // Chain styles: the plate chains have their own arrowheads.
    static constexpr std::int32_t plain_chain = 0;
    static constexpr std::int32_t plate_chain = 1;

    // Registers nothing and opens nothing: commands make one on the spot for the lookup.
    dimension_frame();
    ~dimension_frame() override;
    dimension_frame(const dimension_frame&) = delete;
    dimension_frame& operator=(const dimension_frame&) = delete;

    std::string name() const override { return "Dimension Frame"; }
    // Item 12 of the add-on's menu, in one undo step: the default options in the current
    // frame elevation; anywhere else nothing changes.
    bool menu_command(Archi_frame::Archi_event& event) override;

    // The frame object of the current database (that of the current window), whatever is
    // selected: the first object in the host's element order whose library part's parent
    // id, upper-cased, is the wall-frame subtype id; null when there is none. The first
    // success is kept and answered by every later call without looking again, even after
    // the database changed; a call that finds nothing keeps nothing. The caller borrows
    // the wrapper, which lives as long as this dimension_frame (or until forget_frame).
    // Restarts the shared plan cursor: never call it in the middle of another walk of it.
    Archi_frame::Archi_object* find_selected_wall_frame();
    // Drops the kept frame, so that the next lookup walks the database again.
    void forget_frame();

    // The frame copy of the current database when that database is a drawing (a frame's
    // elevation); null in the floor plan and in any other window, even one that holds a
    // frame object. The commands that turn what a user drew into frame rows, labels or
    // dimensions, or that remove the add-on's own drafting, work only here, so that the
    // plan's fills and dimensions are never taken for an elevation's. Same lifetime and
    // cursor rules as find_selected_wall_frame.
    Archi_frame::Archi_object* find_elevation_frame();

    // In a frame's elevation: removes the chains an earlier run made, then dimensions the
    // skins with the options. Does nothing elsewhere. The layers' state is as before when
    // it returns.
    void dimension_selected_frame(const elevation_options& options);
    // Deletes the linear dimensions of the current frame elevation that are linked with its
    // frame copy; a user's own dimensions, and whatever a dimension refers to, stay.
    void delete_dimensions();
    // The per-skin run (the elevation's frame must be found already or findable).
    void dimension_frame_skins(const elevation_options& options);
    // The four side counts back to 1 and the spacing from the settings and drawing scale.
    void reset_chain_offsets();

    // One dimension in the current database on the chain layer, made from the settings,
    // linked with the frame copy; a chain the host refuses is simply not there.
    void add_member_dimension(const Archi_frame::Archi_point& reference, std::int32_t kind, std::int32_t style,
                              const std::vector<Archi_frame::Archi_dimension_point>& points);

    // The chain builders of one skin, on the chain layer.
    void dimension_plates(std::int32_t stud_position);
    void dimension_plate_studs(framing_member& plate, const member_list& studs, std::int32_t stud_position);
    void dimension_overall();
    void dimension_nogs();
    void dimension_battens();
    void dimension_panels();

    // The chain placement state.
    std::int16_t chain_layer() const { return chain_layer_; }
    void set_chain_layer(std::int16_t layer) { chain_layer_ = layer; }
    double spacing() const { return spacing_; }
    std::int32_t left_count() const { return left_count_; }
    std::int32_t right_count() const { return right_count_; }
    std::int32_t top_count() const { return top_count_; }
    std::int32_t bottom_count() const { return bottom_count_; }

private:
    // The next offset on a side (spacing times its count); the count then grows by one.
    double next_offset(std::int32_t& count);
    // The layer index of a skin's "skinLayer", 0 when no usable layer carries it.
    std::int16_t usable_skin_layer(Archi_frame::Archi_object& frame, std::int32_t skin);
    void overall_top(const member_list& plates, Archi_frame::Archi_rect box);
    void overall_bottom(const member_list& plates, Archi_frame::Archi_rect box);
    void overall_left(const member_list& plates, Archi_frame::Archi_rect box);
    void overall_right(const member_list& plates, Archi_frame::Archi_rect box);

    std::unique_ptr<Archi_frame::Archi_object> frame_;
    std::int16_t chain_layer_ = 1;
    std::int32_t left_count_ = 1;
    std::int32_t right_count_ = 1;
    std::int32_t top_count_ = 1;
    std::int32_t bottom_count_ = 1;
    double spacing_ = 0.5;
};
