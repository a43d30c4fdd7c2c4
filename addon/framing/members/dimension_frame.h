// "Dimension Members" (item 12). It also owns the lookup of the frame object that the
// member commands act on: the first object of the current database whose library part
// derives directly from the wall-frame subtype. The other member commands make a
// dimension_frame of their own for the lookup and destroy it when they are done. The
// dimensioning comes with frame elevations; until then the claimed item shows nothing and
// changes nothing.
#pragma once
#include <memory>
#include <string>

#include "core/task.h"

namespace Archi_frame {
class Archi_object;
}

class dimension_frame : public Archi_frame::Archi_task {
public:
    // Registers nothing and opens nothing: commands make one on the spot for the lookup.
    dimension_frame();
    ~dimension_frame() override;
    dimension_frame(const dimension_frame&) = delete;
    dimension_frame& operator=(const dimension_frame&) = delete;

    std::string name() const override { return "Dimension Frame"; }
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

private:
    std::unique_ptr<Archi_frame::Archi_object> frame_;
};
