// "Cut Selected Members", "Cut Overlapping Members" and "Trim Members to Outline" (items 14,
// 15 and 16): the commands that change the outlines of the framing-member objects of a
// frame's elevation. A cut takes the outlines of one set of members away from each member
// of another; a trim cuts the selected members of each skin down to the skin's envelope.
// A member cut away entirely is deleted; one that falls apart keeps its first piece and
// gets a new member object for every further piece; one whose boolean the kernel refused
// (an outline that bounds no region) is left as it was. The commands act only in a frame's
// elevation, each in one undo step.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/task.h"
#include "geometry/point.h"
#include "geometry/poly_collection.h"
#include "geometry/polygon.h"

namespace Archi_frame {
class Archi_object;
}

class framing_member;
class member_filter;
class member_list;

class editing_functions : public Archi_frame::Archi_task {
public:
    // An outline that cuts, with its box, taken once per command.
    struct cutter {
        Archi_frame::Archi_polygon outline;
        Archi_frame::Archi_rect box;
    };
    using cutter_list = std::vector<cutter>;

    // With `box_prefilter` false every cutter is taken away from every piece, also where
    // their boxes lie apart: the form the prefilter is checked and measured against. The
    // registered task uses the prefilter, whose results are the same.
    explicit editing_functions(bool box_prefilter = true);

    std::string name() const override { return "Edit Members"; }
    // Runs the command of items 14, 15 and 16 and answers true; false for anything else.
    bool menu_command(Archi_frame::Archi_event& event) override;

    // "Cut Selected Members" (true): each selected member cut by every unselected one;
    // "Cut Overlapping Members" (false): each unselected member cut by every selected one.
    // Only in a frame's elevation.
    void cut_members(bool cut_selected);
    // The selected members of each skin's layer cut down to the skin's envelope. Only in a
    // frame's elevation.
    void trim_members_to_outline();

    // What is left of the outline once the cutters from `first` on are taken away, in
    // order: the pieces of one subtraction in the order the kernel gives them, each cut on
    // by the cutters that follow. Empty when nothing is left; none when the kernel refused
    // one of the subtractions, so that what is left is not known.
    std::optional<Archi_frame::Archi_poly_collection> subtract_cutters(const Archi_frame::Archi_polygon& outline,
                                                                       const cutter_list& cutters,
                                                                       std::size_t first = 0) const;
    // A filter for the framing-member objects that are (or are not) selected now.
    static std::unique_ptr<member_filter> selection_filter(bool selected);
    // The cutting outlines of the list's members, in list order.
    static cutter_list cutters_of(const member_list& members);

    // The selected framing-member objects on the layer, the caller's.
    static std::unique_ptr<member_list> selected_members_on_layer(std::int16_t layer, Archi_frame::Archi_object& frame);
    // Skin `skin`'s envelope (from 0) as the frame holds it, points as they stand; false
    // when the frame has no envelope row for the skin.
    static bool frame_envelope(Archi_frame::Archi_object& frame, std::int32_t skin, Archi_frame::Archi_polygon& out);

private:
    void cut_member_list(const member_list& to_cut, const cutter_list& cutters) const;
    void cut_member(framing_member& member, const cutter_list& cutters) const;
    static void trim_member(framing_member& member, const Archi_frame::Archi_polygon& envelope);
    // Gives the member what is left of it: deletes it when nothing is, stores the first
    // piece unless it is the old outline unchanged, and a new member for every further one.
    // The pieces lose the vertices that outlines which only touched the member left on its
    // straight edges.
    static void take_pieces(framing_member& member, Archi_frame::Archi_poly_collection& pieces);
    // The layer index of skin `skin`'s "skinLayer" when that layer exists and carries no
    // flag (hidden, locked, ...); 0 otherwise.
    static std::int16_t open_skin_layer(Archi_frame::Archi_object& frame, std::int32_t skin);

    bool box_prefilter_ = true;
};
