// One wall as the framing commands see it: its identity and wrapper, its composite, the
// frame object placed for it, the junctions at its ends and along it, its windows and
// doors, its centre line and its elevation outline. Most parts are fetched on first use
// and kept for the record's life; a record never notices later changes in the host, so
// every command works on fresh records.
//
// Everything this header declares is defined in the files named wall_frame_record*.cpp, one
// per concern: the record itself and the record map (wall_frame_record.cpp), its geometry
// (_geometry), its junction rows (_junctions), the full write with write_frame_from_wall
// (_write), and frame creation with the composite test (_creation).
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "framing/placement/frame_opening.h"
#include "framing/placement/junction_end.h"
#include "geometry/edge.h"
#include "geometry/poly_collection.h"
#include "platform/gsroot/Guid.hpp"

namespace Archi_frame {
class Archi_comp_wall;
class Archi_detail;
class Archi_object;
class Archi_wall;
}  // namespace Archi_frame

class wall_frame_record {
public:
    // Nothing is fetched.
    explicit wall_frame_record(const API_Guid& wall_guid);
    // For a frame object handed over (owned): no wall; the composite identity from its
    // "compositeName" and "compositeGUID".
    explicit wall_frame_record(std::unique_ptr<Archi_frame::Archi_object> frame);
    // From a wall wrapper handed over (owned, not null); the frame is not looked up.
    explicit wall_frame_record(std::unique_ptr<Archi_frame::Archi_wall> wall);
    // A deep copy; the outline is not copied.
    wall_frame_record(const wall_frame_record& other);
    wall_frame_record& operator=(const wall_frame_record& other);
    ~wall_frame_record();

    // Ascending by the wall GUID's text.
    bool operator<(const wall_frame_record& other) const;

    // ---- lazy loaders ----
    void load_wall();
    // The wall's frame and the junctions its end rows hold.
    void find_frame();
    // The wall's frame only, without reading its junctions.
    void look_up_frame();
    // The first object linked to the wall that is a frame (its library part is the frame
    // part); null when none. The caller owns it.
    static std::unique_ptr<Archi_frame::Archi_object> frame_of_wall(const API_Guid& wall_guid);
    // Whether the object is a frame: its library part derives from the frame subtype.
    static bool is_frame(const Archi_frame::Archi_object& object);

    // ---- accessors ----
    API_Guid wall_guid() const { return wall_guid_; }
    const std::string& guid_text() const { return guid_text_; }
    bool has_frame();
    // After the frame-creation step: the frame object, or null.
    Archi_frame::Archi_object* frame_object();
    // Once the command has written the frame, the frame object lets go of its parameter
    // values: whatever reads them later takes them from the project again, so that a run
    // over many walls does not hold every frame's values until it ends.
    void let_go_of_frame_values();
    // The frame object reads its values again, if it let go of them.
    void take_back_frame_values();
    // What a junction with this wall takes of its frame (after the frame-creation step, as
    // frame_object()), or nothing without a frame: once the frame let go of its values, those
    // kept when it was written, so that no junction reads the frame back.
    std::optional<partner_frame_summary> partner_values();
    // The same of the frame as held, without creating one.
    std::optional<partner_frame_summary> held_partner_values() const;
    // The frame object as held, without creating one.
    Archi_frame::Archi_object* held_frame() const { return frame_.get(); }
    Archi_frame::Archi_wall* wall();
    bool composite_flipped();
    std::string composite_name();
    std::string composite_guid_text();
    double wall_thickness();
    std::string partner_text(bool side);
    std::int32_t start_kind() const { return start_junction_.kind(); }
    std::int32_t end_kind() const { return end_junction_.kind(); }
    void set_start_junction(junction_end junction) { start_junction_ = junction; }
    void set_end_junction(junction_end junction) { end_junction_ = junction; }
    const junction_end& start_junction() const { return start_junction_; }
    const junction_end& end_junction() const { return end_junction_; }
    junction_end& junction_at_end(bool at_start) { return at_start ? start_junction_ : end_junction_; }
    // Whether the command that holds this record has joined the end already: a run that
    // relinks every wall keeps an end joined earlier in the run, so that where three walls
    // meet at one point the corner does not depend on which wall is linked last.
    bool end_joined(bool at_start) const { return at_start ? start_joined_ : end_joined_; }
    void mark_end_joined(bool at_start) { (at_start ? start_joined_ : end_joined_) = true; }
    bool selected() const { return selected_; }
    void set_selected(bool selected) { selected_ = selected; }
    // Whether the run writes the record's frame. A run links every framed wall connected
    // to the walls it writes (all of them selected), but writes only these.
    bool written_in_run() const { return written_in_run_; }
    void set_written_in_run(bool written) { written_in_run_ = written; }
    std::uint32_t layer() const { return layer_; }
    void set_layer(std::uint32_t layer) { layer_ = layer; }
    const std::vector<junction_end>& junctions() const { return junctions_; }
    std::vector<frame_opening>& openings() { return openings_; }
    Archi_frame::Archi_poly_collection& outline() { return outline_; }
    // The wall's flip value: its reference-line location code is neither 0 nor 3.
    bool flip_value();

    // ---- middle junctions ----
    // Not added when one with the same partner text and the same point (6 decimals) is there.
    void add_junction(junction_end junction);
    // The first middle junction with that partner; remove_junctions_with takes every one.
    void remove_junction(std::string partner_text);
    void remove_junctions_with(const std::string& partner_text);
    // The junction pass over the frame's stored rows; false without a frame.
    bool sync_junctions();

    // ---- geometry ----
    Archi_frame::Archi_edge wall_centre_line();
    Archi_frame::Archi_edge frame_edge() { return frame_edge(true, true); }
    // The same, but an end whose junction does not stand (one a relink is to make again)
    // is left at the centre line's end.
    Archi_frame::Archi_edge frame_edge(bool start_stands, bool end_stands);
    // Counter-clockwise direction of the frame edge at its start, in (-2pi, 0].
    double frame_angle();
    // How far the frame starts before the wall's start.
    double start_offset();
    void build_wall_outline();
    // Whether build_wall_outline can read the wall: a curved wall's outline needs
    // attributes that the project may lack.
    bool outline_readable();
    void collect_openings();
    // Collects the openings unless they were collected, and builds the outline unless it
    // was built for the frame's present start: what a frame is written from is always its
    // wall's present state, whichever command writes it.
    void take_wall_state();
    void collect_openings_of_wall(const API_Guid& wall_guid);
    // The radius of the centre line: positive for a curved wall, 0 for a straight one.
    double centre_line_radius();
    // Frame start and length from the skew lengths of the end junctions.
    void frame_extent(double& start, double& length);
    void read_perimeter(Archi_frame::Archi_polygon& out);
    void read_opening_rows();

    // ---- junction rows ----
    void write_junction_rows(bool keep);
    bool read_junction_extras();
    void read_junction_rows();
    void read_end_junction(bool at_start, junction_end& out);
    Archi_frame::Archi_point frame_end_point();
    // Whether the wall's centre line turns right (clockwise); false for a straight wall.
    bool turns_clockwise();
    // The frame's "wall_radius" signed by its wall's turn: positive turning left, negative
    // turning right, 0 for a straight frame (0 without a frame object).
    double frame_radius();
    // The frame of the wall named by the GUID text, with its own stored values (so its
    // "compositeFlipped" is the partner's); null when none. The caller owns it.
    std::unique_ptr<Archi_frame::Archi_object> partner_frame(const std::string& guid_text);

    // ---- the full write's parts ----
    // Every value the full write gives the frame object from the wall, the outline, the
    // junctions and the openings, without storing it (nothing without a frame object or wall).
    void fill_frame_from_wall();
    // Whether the full write, from the wall as it stands and the junctions the record holds
    // now, would give the frame values other than those it holds (its out-of-date and update
    // flags aside). Filled into a copy: nothing is stored. False without a placed frame.
    bool write_would_change_frame();
    // The full write's end, once the frame is stored with its values: moved to the frame
    // edge's start and stored with its update flag down. False when the host refused.
    bool settle_at_frame_start();
    void write_wall_polygon();
    bool read_opening_extras();
    void write_opening_rows(bool keep);

    // Whether a placed frame or marker may be changed or deleted: in a shared project only
    // once the user holds it (it is reserved here); elsewhere always.
    static bool may_change(Archi_frame::Archi_element& element);

    // ---- a placement that waits until every wall is linked ----
    // "Place Frames" places a new frame once every wall is linked, and whole. Until then the
    // record makes no frame object: what a junction takes of the frame comes from its wall
    // and the part's answer for its composite (the values the placed frame will hold), and
    // once the first pass has reached the record it counts as marked out of date, as a frame
    // placed to wait for its whole write would be. False, with nothing deferred, for a wall
    // with a frame, or one whose composite the part does not frame.
    bool defer_placement();
    bool placement_deferred() const { return placement_deferred_; }
    // The first pass reached the record: the frame is to be put where its start junction is
    // now. False when its placement is not deferred.
    bool reach_deferred_placement();
    // Places the deferred frame with its whole write; false when no frame could be had, or
    // when the host refused the placement, a store or the move.
    bool place_deferred_frame();

    // ---- creation ----
    void create_frame_object();
    // False when no frame could be had, or when the host refused a store or the placement.
    // Without `whole`, a new frame is placed with its identity, size and place only, for a
    // run that writes every frame whole once all its walls are linked: the part's script
    // then lays the frame's members out once.
    bool place_or_refresh(bool whole = true);
    // "frameOutOfDate" := true on the wall's frame, stored; false when a store failed.
    bool mark_out_of_date();
    // Whether the wall's frame is marked out of date; false for a wall with no frame.
    bool marked_out_of_date();
    // "frameOutOfDate" := true on a placed frame, stored; with `reread` the object then holds
    // the values the part's script left, without it the caller is letting the object go.
    static bool mark_frame_out_of_date(Archi_frame::Archi_object& frame, bool reread);
    // The first detail linked to the frame; null when none. The caller owns it.
    std::unique_ptr<Archi_frame::Archi_detail> frame_marker();

private:
    friend bool write_frame_from_wall(wall_frame_record& record);
    void load_composite(Archi_frame::Archi_wall& wall);

    bool wall_loaded_ = false;
    bool frame_looked_up_ = false;
    bool end_junctions_read_ = false;
    std::uint32_t layer_ = 1;
    API_Guid wall_guid_;
    std::string guid_text_;  // the text of wall_guid_, kept for ordering
    std::string composite_guid_;
    std::string composite_name_;
    std::unique_ptr<Archi_frame::Archi_wall> wall_;
    Archi_frame::Archi_edge centre_line_;
    bool composite_flipped_ = false;
    bool centre_line_ready_ = false;
    bool selected_ = false;
    bool written_in_run_ = false;
    bool has_frame_ = false;
    std::unique_ptr<Archi_frame::Archi_object> frame_;
    // This command wrote the frame and let go of its values: the stored ones carry the
    // flip its wall gives.
    bool frame_values_let_go_ = false;
    // What a junction takes of the frame, kept from the values it was written with when it
    // let go of them.
    std::optional<partner_frame_summary> written_partner_values_;
    // The placement waits until every wall is linked (defer_placement): what a junction takes
    // of the frame meanwhile, whether the first pass has reached it, and where it goes.
    bool placement_deferred_ = false;
    bool deferred_placement_reached_ = false;
    std::optional<partner_frame_summary> deferred_partner_values_;
    Archi_frame::Archi_point deferred_position_;
    junction_end start_junction_;
    junction_end end_junction_;
    bool start_joined_ = false;
    bool end_joined_ = false;
    Archi_frame::Archi_poly_collection outline_;
    std::vector<junction_end> junctions_;
    std::vector<frame_opening> openings_;
    bool openings_collected_ = false;
    // The outline was built, and from which start offset (it counts from the frame's start).
    bool outline_built_ = false;
    double outline_offset_ = 0.0;
};

// The full write of a record's wall into its frame object, stored in the project. False,
// with nothing written, without a frame object, and false when the host refused a store
// or the move.
bool write_frame_from_wall(wall_frame_record& record);

// The composite that the wall's structure names (a negative stored structure index); null
// for a wall of a fill, or when the project has no such composite.
const Archi_frame::Archi_comp_wall* composite_of_wall(const Archi_frame::Archi_wall& wall);

// What the frame part's script makes of a composite: whether it frames it ("doNotFrame"
// left at 0) and, when it does, the skins it gives every frame of that composite, as a
// junction row at the frame's start or end takes them.
struct composite_framing {
    bool framed = false;
    std::vector<partner_skin> skins_at_start;
    std::vector<partner_skin> skins_at_end;
};
composite_framing frame_part_answer(const Archi_frame::Archi_comp_wall& composite);

// Whether the frame part frames this composite: its script leaves "doNotFrame" at 0.
bool composite_is_framed(const Archi_frame::Archi_comp_wall& composite);

// While one lives (a command makes it for its run), frame_part_answer and composite_is_framed
// ask the part once per composite and keep the answer, and a new frame object is a copy of
// one made from the part's defaults once; scopes inside it share the outer one's.
class composite_test_scope {
public:
    composite_test_scope();
    composite_test_scope(const composite_test_scope&) = delete;
    composite_test_scope& operator=(const composite_test_scope&) = delete;
    ~composite_test_scope();

private:
    bool outermost_ = false;
};

// The records of one command, one per wall, ordered by wall GUID text, with a cursor.
class frame_record_map {
public:
    // Adds a copy unless a record of the same wall is there; answers the stored record.
    wall_frame_record* insert(const wall_frame_record& record);
    wall_frame_record* find(const API_Guid& wall_guid);
    // The record of the wall a GUID text names (a junction's partner, say); null when the text
    // names no wall or the command holds no record of it.
    wall_frame_record* find(const std::string& wall_text);
    void rewind();
    wall_frame_record* next();
    wall_frame_record* next_selected();
    void clear();
    std::size_t size() const { return records_.size(); }
    bool empty() const { return records_.empty(); }

private:
    struct by_guid_text {
        using is_transparent = void;
        bool operator()(const std::unique_ptr<wall_frame_record>& a, const std::unique_ptr<wall_frame_record>& b) const {
            return *a < *b;
        }
        // Lookups by the GUID's text, without making a record to compare with.
        bool operator()(const std::unique_ptr<wall_frame_record>& a, const std::string& b) const {
            return a->guid_text() < b;
        }
        bool operator()(const std::string& a, const std::unique_ptr<wall_frame_record>& b) const {
            return a < b->guid_text();
        }
    };
    std::set<std::unique_ptr<wall_frame_record>, by_guid_text> records_;
    std::set<std::unique_ptr<wall_frame_record>, by_guid_text>::iterator cursor_ = records_.end();
};
