// "Save Custom Frame" (item 11), and the elevation builder behind "Elevate Frames": every
// frame-element row of a frame becomes a framing-member object and every panel row a fill
// in the current database, and the save turns an edited elevation back into the frame
// copy's rows and marks it custom. The task's name is "Update Frame", the same as
// update_frame's; it names the save's undo step.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/task.h"
#include "framing/members/member_type.h"

namespace Archi_frame {
class Archi_hatch;
class Archi_object;
class Archi_progress;
}  // namespace Archi_frame

class framing_member;

class elevate_frame : public Archi_frame::Archi_task {
public:
    // The registered task: no frame until a command sets one.
    elevate_frame() = default;
    // One build of the frame's elevation; the frame stays the caller's.
    explicit elevate_frame(Archi_frame::Archi_object* frame) : frame_(frame) {}

    std::string name() const override { return "Update Frame"; }
    bool menu_command(Archi_frame::Archi_event& event) override;

    // "Save Custom Frame": in a frame's elevation, every framing-member object becomes a
    // frame-element row and every fill on a skin's layer a panel row of the elevation's frame
    // copy, the type tables are written anew from them, and the copy becomes custom. False,
    // with nothing changed, anywhere but in a frame's elevation. Leaving the window carries
    // the copy back to the plan's frame.
    bool save_custom_frame();
    // Writes the members (`members_flag`) or the panels as the rows of the frame's arrays,
    // in the order given, and the types they use as the rows of its type table; an empty
    // list leaves no rows.
    void store_members_in_frame(const std::vector<framing_member*>& members, Archi_frame::Archi_progress& progress,
                                bool members_flag);
    // The frame's panel type rows as types not yet used; none when "panelMacro"'s first row
    // is empty.
    member_type_list load_panel_types();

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
