// The task registered first and therefore asked last: it claims every item of the add-on's
// menu, so that no unclaimed item runs further, and runs "Place Frames", "Update Frames",
// the junction flips ("Flip Junction", "Corner to Mitre") and "Flip Frame Orientation".
// Between commands it keeps frames in step with their walls: after a project is opened it
// asks to hear of every wall's changes; a changed framed wall marks its frame out of date,
// a deleted one takes its frame and marker with it and its neighbours' frames are
// rewritten; a deleted frame or marker takes the marker's detail drawing.
//
// The implementation is spread by concern: the run (place_frames.cpp), the junction
// linking (junction_linking.cpp), the editing commands (frame_editing.cpp) and the
// notifications (wall_notifications.cpp).
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/task.h"
#include "elements/element_links.h"
#include "framing/placement/wall_frame_record.h"
#include "platform/gsroot/Guid.hpp"

namespace Archi_frame {
class Archi_detail;
class Archi_element;
class Archi_object;
class Archi_progress;
class Archi_wall;
}  // namespace Archi_frame

class place_frames : public Archi_frame::Archi_task {
public:
    place_frames() = default;
    ~place_frames() override = default;

    std::string name() const override { return "Place Frames"; }
    bool menu_command(Archi_frame::Archi_event& event) override;
    bool project_event(Archi_frame::Archi_event& event) override;
    bool element_event(Archi_frame::Archi_event& event) override;

    // ---- the run ----
    void place_or_update_frames();
    std::uint32_t collect_walls_to_frame(Archi_frame::Archi_progress& progress);
    std::uint32_t collect_frames_to_update(Archi_frame::Archi_progress& progress);
    void selected_wall_guids(std::set<std::string>& out);
    void selected_frame_objects(std::vector<std::unique_ptr<Archi_frame::Archi_object>>& out);
    std::uint32_t frame_layer_index();
    std::int16_t ask_existing_frames();
    // The record's junctions are linked already (the run links every selected record first).
    bool update_record(wall_frame_record& record);
    // Selects the records of every framed wall connected to the selected ones as well, to be
    // linked but not written; in place mode a wall framed for the first time waits for its
    // placement until every wall is linked.
    void select_connected_frames(bool update);
    // A record, unselected, for every wall of the plan that passes the host's list filter;
    // false when the host refuses the list.
    bool collect_every_wall();
    // Links every selected record in the order of their GUID texts; `afresh`, the junctions
    // they held give way (rebuild_junctions) and a deferred placement is reached, else every
    // end this command joined stays. Advances the progress by the records the run writes.
    void link_selected_records(bool afresh, Archi_frame::Archi_progress* progress);
    // After a run over some walls: a frame linked but left unwritten that a write would now
    // change is marked out of date.
    void mark_frames_a_write_would_change();
    // True when a part of that name is in the loaded libraries; else the "Loaded Libraries"
    // warning and false.
    static bool check_library_part(const std::string& part_name);
    // Whether the run may write its frames: every selected wall's outline can be read and
    // the layers the frames go on can be used (the user is asked to unlock or show them).
    // False, after the user was told why, when not.
    bool frames_can_be_written(bool update);
    bool frame_layers_usable(bool update);

    // ---- junction linking ----
    void link_frame_junctions(wall_frame_record& record);
    std::set<wall_partner> junction_partners(const std::vector<Archi_frame::wall_connection>& list);
    std::set<wall_partner> junction_partners_loading(const std::vector<Archi_frame::wall_connection>& list);
    // The record of a wall in `records`, made from the plan (with the middle junctions its
    // frame holds) and inserted when there is none; null when the element is no wall.
    wall_frame_record* record_loading(const API_Guid& wall);
    void link_wall_end(wall_frame_record& record, bool side, const std::set<wall_partner>& partners);
    // Whether the junction an end holds stands: always without rebuild_junctions, else once
    // this command joined the end, or in "Update Frames" when the wall is not one the run
    // rewrites (its frame keeps what it holds, so its neighbours must agree with it). A
    // junction read from a frame whose partner no longer meets that end never stands, nor
    // does one of an unwritten frame out of date that joins end to end a wall whose side
    // the end now lies on.
    bool keeps_junction(wall_frame_record& record, bool side);
    // Whether the end lies on the side of a wall of this run and meets that side within its
    // frame edge: the end's own linking abuts it there rather than join the ends met there.
    bool reaches_a_side(wall_frame_record& record, bool side);
    // Whether the partner an end's junction names still meets the wall at that end (end to
    // end, or the end abutting its side); true for an end that names none.
    bool partner_still_met(const wall_frame_record& record, bool side);
    // Whether the record's end holds, in a frame marked out of date (not joined by this
    // run), a junction with a wall that the end now meets only along its side (stretched
    // over or past their corner since, or a wall drawn to the end since): that junction is
    // no longer the one the walls as they stand give, so another end met there joins this
    // one afresh, as a fresh placement does; one held end to end is not kept at all.
    bool stale_junction_with_a_side(wall_frame_record& record, bool side);
    // Whether the host lists the partner that the end's junction names at that end (the
    // two walls' ends meet there).
    bool partner_met_end_to_end(const wall_frame_record& record, bool side);
    // The host's connection lists of the record's wall, asked once a command; null when the
    // host cannot answer for the wall.
    const Archi_frame::wall_connections* relations(const wall_frame_record& record);
    // Whether the record's end, which its frame, left unwritten in this run, holds abutting a
    // side, would abut the other wall's side in a fresh placement: the record's wall is linked
    // before the other and before the held side's wall, and tries the other's side first.
    bool tried_before_its_side(wall_frame_record& record, bool side, wall_frame_record& other);
    // Whether the host lists the record's end as lying on the other wall's side.
    bool lies_on_side_of(const wall_frame_record& record, bool side, const wall_frame_record& other);
    // Whether the partner's end holds, and keeps, a junction end to end with the record's
    // wall (a partner met at one of its ends).
    bool names_end_to_end(const wall_frame_record& record, const wall_partner& partner);
    // Whether the partner's end, met at one of the record's ends, is one whose frame this run
    // leaves unwritten and keeps abutting the record's wall's side.
    // Not one whose frame, marked out of date, holds it abutting a wall at that wall's end
    // where another wall's side now runs through the point.
    bool kept_abutting(const wall_frame_record& record, const wall_partner& partner);
    // Whether the end, whose junction names a wall met end to end there, lies on the side of
    // a further wall: a side runs through that corner of ends.
    bool on_a_side_through_corner(wall_frame_record& record, bool side);
    // Where B's end, which its frame, marked out of date and left unwritten, holds joined end
    // to end with A, now lies on the side of a wall drawn or stretched through their corner
    // since, and a fresh placement links B before A, B's end abuts that side before A's end
    // meets it, as B's own linking would: A's end then meets the pair.
    void abut_side_through_held_corner(const wall_frame_record& a, wall_frame_record& b, bool side_b);
    // The crossing of the two edges, both extended, nearest to `near` in plan distance (the
    // first one on a tie); false when they do not cross.
    static bool nearest_crossing(const Archi_frame::Archi_edge& a, const Archi_frame::Archi_edge& b,
                                 const Archi_frame::Archi_point& near, Archi_frame::Archi_point& out);
    bool join_wall_ends(wall_frame_record& a, bool side_a, wall_frame_record& b, bool side_b);
    bool join_end_to_side(wall_frame_record& main, wall_frame_record& abutting, bool side);
    // Whether the frame of a wall met at the abutting end, left unwritten and up to date,
    // names that end end to end and a fresh placement links that wall before both the main
    // and the abutting wall.
    bool named_by_an_earlier_end(const wall_frame_record& main, wall_frame_record& abutting, bool side);
    // Whether the abutting end is joined end to end, with a framed wall still met there, that
    // a fresh placement links before both the main and the abutting wall and whose end
    // reaches no side: that wall joins the two ends before the main wall's side is linked.
    bool corner_linked_first(const wall_frame_record& main, wall_frame_record& abutting, bool side);
    // Whether an end of the record's wall, as it stands, abuts the other wall's side: the
    // other's end then abuts no side of the record's wall.
    bool end_abuts_side_of(wall_frame_record& record, const wall_frame_record& other);
    // Whether the record's end, as it stands, abuts the other wall's side.
    bool end_abuts_side_at(wall_frame_record& record, bool side, const wall_frame_record& other);
    // Where the abutting wall's end meets the main wall's side, on the main wall's line and
    // within its frame edge; false when the end misses the side.
    bool side_crossing(wall_frame_record& main, wall_frame_record& abutting, bool side,
                       Archi_frame::Archi_point& point);
    // The same, within the frame edge the main wall's ends give as chosen: an end not kept
    // leaves the edge at the centre line's end.
    bool side_crossing_within(wall_frame_record& main, bool keep_start, bool keep_end, wall_frame_record& abutting,
                              bool side, Archi_frame::Archi_point& point);
    // Whether, in a placement or update, an end nothing holds yet that also lies on the side
    // of a framed wall a fresh placement links before the main one is left to that wall, so
    // that which side it abuts does not depend on which walls the run links.
    bool left_to_an_earlier_side(wall_frame_record& main, wall_frame_record& abutting, bool side);
    // Whether that end meets, at its own end, a framed wall that this run leaves unwritten and
    // a fresh placement links before the main one: that wall's linking joins the two ends
    // there first, unless its end abuts a side of its own.
    bool left_to_an_earlier_end(wall_frame_record& main, wall_frame_record& abutting, bool side);
    // A partner's end that nothing holds yet but that the frame of a wall left unwritten,
    // linked before the record's wall in a fresh placement, holds abutting its side, abuts
    // that side first, as that wall's own linking joined it.
    void abut_side_an_unwritten_frame_holds(const wall_frame_record& record, const wall_partner& partner);
    // A partner's end of a frame left unwritten, whose junction no longer stands (the wall it
    // names no longer meets it there), that lies on the side of a wall: where a fresh
    // placement links that end or that side before the record's wall, it abuts that side
    // first, as it does there, before the record's end joins any end met there.
    void abut_side_a_stale_end_lies_on(const wall_frame_record& record, const wall_partner& partner);
    // An end that this run abutted on the main wall's side, which its frame edge no longer
    // reaches, lets go of it and is linked again as an end that misses the side.
    void let_go_of_missed_side(wall_frame_record& main, wall_frame_record& abutting, bool side);
    // Drops the main frame's middle junction with the abutting wall's end at the point; one
    // with that wall's other end stays.
    static void drop_middle_junction(wall_frame_record& main, const std::string& abutting_text,
                                     const Archi_frame::Archi_point& point);
    // A further wall's end where two walls are joined end to end abuts one of the two: the
    // one its kept end names, else the one of the lower GUID text.
    bool join_end_to_joined_pair(wall_frame_record& a, wall_frame_record& b, wall_frame_record& abutting, bool side);
    // Makes the end a free end at its centre line's end point.
    static void stand_free(wall_frame_record& record, bool side);
    void assign_end_junction_types(junction_end& first, junction_end& second, std::int32_t degrees);

    // ---- editing commands ----
    void edit_frame_corner(bool mitre);
    // The ends met at the edited corner of A and B that are part of it (all but further ends
    // abutting a side that passes through the point).
    std::set<wall_partner> ends_in_corner(const wall_frame_record& a, const wall_frame_record& b,
                                          const std::set<wall_partner>& met);
    // Before the corner at one end of A is relinked: the middle junctions among the walls
    // met there, and those of walls whose side one of their ends abutted, are dropped.
    void forget_corner_joins(wall_frame_record& a, bool at_start, const std::set<wall_partner>& partners);
    void flip_frame_orientation();
    static std::unique_ptr<Archi_frame::Archi_wall> wall_of_frame(const Archi_frame::Archi_element& element);
    static std::unique_ptr<Archi_frame::Archi_detail> marker_of_frame(const Archi_frame::Archi_element& element);

    // ---- notifications ----
    void resync_wall(Archi_frame::Archi_wall* wall, Archi_frame::Archi_wall* former, std::int32_t code);
    void wall_deleted(Archi_frame::Archi_wall& former);
    // Marks out of date the frames of the walls the wall was joined with or meets now, but
    // for those it meets where it did not change (`former`: its state before the edit).
    void mark_neighbours_out_of_date(const Archi_frame::Archi_wall& wall, const Archi_frame::Archi_wall* former);
    // Writes a frame whose junctions an edit relinked; a frame that was out of date before
    // stays so, as only those junctions were brought up to date.
    static void write_relinked_frame(wall_frame_record& record);
    void delete_frame_marker(const Archi_frame::Archi_object* object);
    void delete_marker_drawing(const Archi_frame::Archi_detail* detail);
    void delete_detail_database(std::uint32_t index);
    static bool wall_is_framed(const Archi_frame::Archi_element& element);

    // ---- state ----
    frame_record_map& records() { return records_; }
    bool open_pending() const { return open_pending_; }
    bool rebuild_junctions = false;
    bool flip_junction = false;
    bool mitre_junction = false;
    bool redraw_pending = false;
    // Set by "Place Frames" and "Update Frames": the ends of walls the run does not rewrite
    // are kept.
    bool keep_unselected_ends = false;
    // -1 not asked yet, 0 cancel, 1 leave existing frames, 2 update them, 3 replace them.
    std::int16_t existing_frames_choice = -1;

private:
    std::uint32_t collect_records(Archi_frame::Archi_progress& progress, bool update);

    frame_record_map records_;
    // The host's connection lists of walls asked within the current command (walls do not
    // move during one), by the GUID text; emptied at each command's start.
    std::map<std::string, Archi_frame::wall_connections> connections_;
    bool open_pending_ = false;
    // Selected walls whose frames the user chose to leave untouched in this run.
    std::uint32_t left_untouched_ = 0;
};
