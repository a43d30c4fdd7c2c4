// "Save Custom Frame" (item 11), and the elevation builder behind "Elevate Frames": every
// frame-element row of a frame becomes a framing-member object and every panel row a fill
// in the current database. The task's name is "Update Frame", the same as update_frame's.
// The save command comes later; until then the claimed item shows nothing and changes
// nothing.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "core/task.h"

namespace Archi_frame {
class Archi_hatch;
class Archi_object;
}  // namespace Archi_frame

class elevate_frame : public Archi_frame::Archi_task {
public:
    // The registered task: no frame until a command sets one.
    elevate_frame() = default;
    // One build of the frame's elevation; the frame stays the caller's.
    explicit elevate_frame(Archi_frame::Archi_object* frame) : frame_(frame) {}

    std::string name() const override { return "Update Frame"; }
    bool menu_command(Archi_frame::Archi_event& event) override;

    // Places the frame's members, then its panel fills, in the current database. False,
    // with nothing placed, without a frame or without the member part in the loaded
    // libraries.
    bool build_frame_elevation_members();
    // A new, unplaced member object for frame-element row `row` (from 1) of the member part
    // at `library_index`; null when the row's member type lies beyond the type table.
    std::unique_ptr<Archi_frame::Archi_object> write_member_object_parameters(std::int32_t row,
                                                                              std::uint32_t library_index);
    // A new, unplaced fill for panel row `row` (from 1); null for a row without a contour
    // or with fewer than three outline entries.
    std::unique_ptr<Archi_frame::Archi_hatch> write_panel_fill_parameters(std::int32_t row);

    // The loaded library part's index; 0 when there is none of that name.
    static std::uint32_t library_part_index(const std::string& name);
    // The layer of the frame's skin `skin` (from 1), shown and unlocked; layer 1 when the
    // skin's "skinLayer" names no layer of the project.
    std::int16_t skin_layer_index(std::int32_t skin);

private:
    Archi_frame::Archi_object* frame_ = nullptr;  // borrowed
};
