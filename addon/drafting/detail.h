// The detail wrapper, host type 32: a marker in the plan with an optional boundary polygon,
// owning a detail drawing database. The framing commands use details as frame markers:
// one per frame, named "Wall Frame", identified by the frame's id text; the frame code
// deletes the drawing of a marker whose frame goes away, and finds the window that shows
// a detail through its database id.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "api/drafting_records.h"
#include "drafting/drawing_owner.h"
#include "geometry/point.h"

namespace Archi_frame {

class Archi_detail : public Archi_drawing_owner {
public:
    Archi_detail();
    Archi_detail(const host_record& record, Archi_drawing* drawing, const host_pick* pick);
    Archi_detail(const Archi_detail& other);
    static Archi_element* create_from_element(const host_record& record, Archi_drawing* drawing,
                                              const host_pick* pick);

    virtual void set_contour_line_type(const Archi_attribute& a) { set_attribute_fields({dt::LineType}, a); }
    virtual void set_pen_1(const Archi_attribute& a) { set_attribute_fields({dt::Pen}, a); }

    std::u16string id() const { return wide_text_field(record_.data(), dt::Id, dt::TextUnits); }
    void set_id(const std::u16string& id);
    using Archi_element::set_name;
    std::u16string detail_name() const { return wide_text_field(record_.data(), dt::Name, dt::TextUnits); }
    void set_name(const std::u16string& name);
    Archi_point marker_position() const;
    void set_position(const Archi_point& p);
    double marker_angle() const { return field<double>(dt::Angle); }
    void set_angle(double angle);
    void set_option_1(bool on);
    void set_option_2(std::uint8_t value) { set_field(dt::Option2, value); }
    std::uint8_t option_1() const { return field<std::uint8_t>(dt::Option1); }
    std::uint8_t option_2() const { return field<std::uint8_t>(dt::Option2); }
};

}  // namespace Archi_frame
