// The roof wrapper, host type 9: the slab's pens, materials, line type and fill field, an
// outline with its per-edge records in the memo, and the roof plane: the pivot line at the
// pivot height (plus the height offset), the slope angle and the side on which the roof
// rises, from which the plane's height over any plan point follows.
#pragma once
#include <cstdint>
#include <string>

#include "api/structural_records.h"
#include "drafting/slab.h"
#include "drafting/structural_element.h"
#include "geometry/line.h"

namespace Archi_frame {

namespace rf = api::rec::structural::roof;

class Archi_roof : public Archi_slab_fields_element<api::rec::structural::RoofPart, Archi_roof_memo> {
    using base = Archi_slab_fields_element<api::rec::structural::RoofPart, Archi_roof_memo>;

public:
    // A new roof with the host's default roof settings.
    Archi_roof();
    Archi_roof(const host_record& record, Archi_drawing* drawing, const host_pick* pick);
    // From host element data and its memo: outline and edge records are read at once.
    Archi_roof(const host_record& record, const host_memo& memo, Archi_drawing* drawing);
    // The copy keeps outline, edge records and the loaded flag.
    Archi_roof(const Archi_roof& other);
    Archi_roof& operator=(const Archi_roof& other);
    static Archi_element* create_from_element(const host_record& record, Archi_drawing* drawing,
                                              const host_pick* pick);
    static Archi_roof* as_roof(Archi_element* element) { return dynamic_cast<Archi_roof*>(element); }

    // The slope angle, sign included; always there. The element protocol's 8-byte value is
    // the same double.
    bool angle(double& out) const {
        out = slope();
        return true;
    }
    bool extra_value(std::uint64_t& out) const override;

    // The plane's fields; the setters leave the changed flag alone.
    double pivot_height() const { return field<double>(rf::PivotHeight); }
    double height_offset() const { return field<double>(rf::HeightOffset); }
    double slope() const { return field<double>(rf::Slope); }
    void set_pivot_height(double h) { set_field(rf::PivotHeight, h); }
    void set_height_offset(double h) { set_field(rf::HeightOffset, h); }
    void set_slope(double s) { set_field(rf::Slope, s); }
    std::uint8_t side() const { return field<std::uint8_t>(rf::Side); }
    void set_side(std::uint8_t f) { set_field(rf::Side, f); }

    // From the pivot line's start to its end, both ends at the pivot height.
    Archi_segment pivot_line() const;
    // The line's plan ends, and the pivot height as the mean of the ends' heights.
    void set_pivot_line(const Archi_segment& s);
    // The unit plan normal to the right of the pivot line.
    Archi_point pivot_normal() const;
    // Down and up the slope in plan: the pivot normal or its opposite, by side and slope sign.
    Archi_point downhill_vector() const;
    Archi_point uphill_vector() const;
    // The plane's height above the roof's story at a plan point, and its absolute level.
    double height_at(const Archi_point& p) const;
    double level_at(const Archi_point& p) const;
    // The highest level of the plane over the outline; without an outline, the level of
    // the pivot line.
    double top_level() const;

protected:
    bool parts_hold() const override { return has_contents(); }
    bool parts_read(host_memo& memo) override {
        return Archi_roof_memo::read_memo(record_counts(rf::PolygonCounts), memo);
    }
    bool parts_write(host_memo& memo) override { return Archi_roof_memo::write_memo(record_counts(rf::PolygonCounts), memo); }

private:
    Archi_point pivot_start() const;
};

}  // namespace Archi_frame
