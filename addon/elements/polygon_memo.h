// The memo part that holds an element's plan polygon, an outline with holes whose edges may
// be arcs, converted from and to the host's polygon memo (polygon_records.h). Polygon walls
// use it; hatches, slabs, zones and the other plan elements build on it as they come.
#pragma once
#include "elements/memo.h"
#include "geometry/polygon.h"

namespace Archi_frame {

class Archi_polygon_memo : public virtual Archi_memo {
public:
    Archi_polygon_memo() : polygon_(false, 5) {}
    Archi_polygon_memo(const Archi_polygon_memo& other) : Archi_memo(other), polygon_(other.polygon_) {}
    Archi_polygon_memo& operator=(const Archi_polygon_memo& other);

    bool has_polygon() const { return polygon_.contour_size(0) >= 1; }
    // The polygon after loading; null when it cannot be loaded.
    const Archi_polygon* polygon();
    // An outline without a vertex is ignored.
    void set_polygon(const Archi_polygon& polygon);
    // The record's polygon description (12 bytes) and the memo.
    bool read_memo(const void* counts, const host_memo& memo);
    bool write_memo(void* counts, host_memo& memo, bool with_ids, bool with_z) const;

protected:
    const Archi_polygon& held_polygon() const { return polygon_; }

private:
    Archi_polygon polygon_;
};

}  // namespace Archi_frame
