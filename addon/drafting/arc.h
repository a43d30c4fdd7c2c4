// Arcs, host type 21: circular arcs and, when the axis ratio is not exactly 1, elliptic
// arcs. An arc is written without a memo, and a placed arc is always deleted and created
// anew by a store (the element base does so for this type).
#pragma once
#include <cstdint>
#include <string>

#include "api/drafting_records.h"
#include "drafting/record_element.h"
#include "geometry/point.h"

namespace Archi_frame {

namespace ac = api::rec::drafting::arc;

class Archi_arc : public Archi_record_element<api::rec::drafting::ArcPart> {
public:
    Archi_arc();
    // A type alone: no host defaults.
    explicit Archi_arc(std::uint32_t type);
    Archi_arc(const host_record& record, Archi_drawing* drawing, const host_pick* pick);
    // From an 88-byte arc description, over the host's default arc settings.
    explicit Archi_arc(const void* description);
    Archi_arc(const Archi_arc& other) = default;
    // An elliptic arc when the record's axis ratio is not exactly 1.0.
    static Archi_element* create_from_element(const host_record& record, Archi_drawing* drawing,
                                              const host_pick* pick);

    std::int16_t line_type_index() const override { return field<std::int16_t>(ac::LineType); }
    bool size_a(double& out) const override;
    bool size_b(double& out) const override;
    bool position(Archi_point& out) const override;
    std::string name() const override { return short_name_field(record_.data(), ac::Name); }
    void set_name(const std::string& name) override;
    bool uses_pen(const Archi_attribute& a) const override { return holds_attribute({ac::Pen1, ac::Pen2}, a); }
    bool uses_line_type(const Archi_attribute& a) const override { return holds_attribute({ac::LineType}, a); }
    void set_pen(const Archi_attribute& a) override { set_attribute_fields({ac::Pen1, ac::Pen2}, a); }
    void set_line_type(const Archi_attribute& a) override { set_attribute_fields({ac::LineType}, a); }
    virtual void set_contour_line_type(const Archi_attribute& a) { set_attribute_fields({ac::LineType}, a); }
    virtual void set_pen_2(const Archi_attribute& a) { set_attribute_fields({ac::Pen2}, a); }
    virtual void set_pen_1(const Archi_attribute& a) { set_attribute_fields({ac::Pen1}, a); }

    // Raw fields (no change mark).
    void set_origin(const Archi_point& p);
    void set_radius(double r) { set_field(ac::Radius, r); }
    void set_ratio(double r) { set_field(ac::Ratio, r); }
    void set_begin_angle(double a) { set_field(ac::BeginAngle, a); }
    void set_end_angle(double a) { set_field(ac::EndAngle, a); }
    double radius() const { return field<double>(ac::Radius); }
    double ratio() const { return field<double>(ac::Ratio); }
};

class Archi_ellipse_arc : public Archi_arc {
public:
    Archi_ellipse_arc() : Archi_arc(std::uint32_t(element_type::arc)) {}
    Archi_ellipse_arc(const host_record& record, Archi_drawing* drawing, const host_pick* pick)
        : Archi_arc(record, drawing, pick) {}
    Archi_ellipse_arc(const Archi_ellipse_arc& other) = default;
    // The second axis: 2 x radius / axis ratio.
    bool size_b(double& out) const override;
};

}  // namespace Archi_frame
