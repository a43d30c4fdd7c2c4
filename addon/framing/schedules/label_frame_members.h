// "Label and Schedule" (item 13): in a frame's elevation, the members and the panels are
// sorted into groups of like pieces (member_group.h), each group is numbered within its
// purpose and its pieces are labelled and named with the group's label text ("S12"), and
// every group becomes one row of the frame's cutting list (cutting_list.h). "Elevate
// Frames" runs the same labelling for each elevation it builds when its options ask for
// it. Outside a frame's elevation the command changes nothing.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/task.h"
#include "framing/schedules/member_group.h"

struct elevation_options;
class framing_member;
class member_list;

namespace Archi_frame {
class Archi_object;
class Archi_progress;
}  // namespace Archi_frame

class label_frame_members : public Archi_frame::Archi_task {
public:
    label_frame_members() = default;

    std::string name() const override { return "Label Frame Members"; }
    bool menu_command(Archi_frame::Archi_event& event) override;

    // The labelling step of "Elevate Frames", in the elevation's database and the caller's
    // undo step: once for the whole elevation, or once per skin layer when the options put
    // skins on separate layers. The layers shown and unlocked for it get their state back.
    void label_elevation(const elevation_options& options);

    // Labels and schedules the members and panels of the current database that lie on the
    // layer (0: any layer) on visible layers; false at once without a frame, else true.
    bool label_and_schedule_frame(Archi_frame::Archi_object* frame, std::int32_t layer);

    // The three passes over the groups: sort the list's pieces into groups, number and label
    // them (the label part's library index, 0 for none), empty the groups.
    void group_members(const member_list& members);
    // The same for pieces the caller holds: they join their groups in place order (by
    // reference point), so that any order of the same pieces gives the same groups.
    void group_pieces(std::vector<framing_member*> pieces);
    void label_groups(Archi_frame::Archi_progress& progress, std::int32_t label_part);
    void clear_groups() { groups_.clear(); }
    const std::map<group_key, member_group>& groups() const { return groups_; }

    // The frame's cutting-list object of the current database (layer 0: any layer), found
    // or newly made; null when the frame names none or its part is not loaded. Notes in
    // cutting_list_created whether a new one was made. The caller owns it.
    std::unique_ptr<Archi_frame::Archi_object> cutting_list(std::int32_t layer);
    bool cutting_list_created() const { return cutting_list_created_; }
    // The panel rows and the member rows of the cutting list from the groups, and its text
    // style from the project's schedule settings; nothing for a null list.
    void schedule_panels(Archi_frame::Archi_object* list);
    void schedule_members(Archi_frame::Archi_object* list);
    static void copy_schedule_fonts(Archi_frame::Archi_object& list);

private:
    // One kind of piece (panels, or framing members) from listing to its cutting-list rows.
    void label_and_schedule(bool members, Archi_frame::Archi_object& frame, std::int32_t layer,
                            Archi_frame::Archi_progress& progress, Archi_frame::Archi_object* list);
    // A new cutting list takes the frame's panel identifier and its place and is created; an
    // existing one is stored; both take the text style.
    void finish_cutting_list(Archi_frame::Archi_object& list, Archi_frame::Archi_object& frame);

    bool cutting_list_created_ = false;
    std::map<group_key, member_group> groups_;
};
