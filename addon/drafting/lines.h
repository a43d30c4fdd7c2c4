// The small drafting wrappers: lines (19), hotspots (24), circles and ellipses (22),
// groups (28) and cameras (26). They are read, re-penned and written back through the
// element protocol; none has memo contents but the group, whose memo stays the project's.
#pragma once
#include <cstdint>
#include <string>

#include "api/drafting_records.h"
#include "drafting/attribute_lookup.h"
#include "drafting/record_element.h"
#include "geometry/point.h"

namespace Archi_frame {

// Gives typed access to fields at fixed offsets in a wrapper's own copy of the record part.
// Getters decode straight from that copy and the pen and line type setters alter it and mark the
// element changed, but the host sees nothing until store or replace puts the part back into a full
// record. The constructors decide what a new wrapper starts from: host defaults, a type over a
// zero record, or a record already read. Only the group adds a memo part, which changes how its
// writes get their memo.
class Archi_dimension_point;
namespace ln = api::rec::drafting::line;
namespace hs = api::rec::drafting::hotspot;
namespace cc = api::rec::drafting::circle;

// Has no memo parts, so write_back in the base hands the host a null memo, even when a caller
// gives store one. The same holds for the hotspot, circle and camera wrappers.
class Archi_line : public Archi_record_element<api::rec::drafting::LinePart> {
public:
    // Passing the type without type_only picks the base constructor that fetches the host's
    // defaults, so a new line does not start from a zero record.
    Archi_line() : Archi_record_element(element_type_drafting::line) {}
    Archi_line(const host_record& record, Archi_drawing* drawing, const host_pick* pick)
        : Archi_record_element(record, drawing, pick) {}
    Archi_line(const Archi_line&) = default;
    static Archi_element* create_from_element(const host_record& record, Archi_drawing* drawing,
                                              const host_pick* pick);
    // Null when the element is of another type, and also when the pointer itself is null, so test
    // the result before using it.
    static Archi_line* as_line(Archi_element* element) { return dynamic_cast<Archi_line*>(element); }

    std::int16_t line_type_index() const override { return field<std::int16_t>(ln::LineType); }
    bool size_a(double& out) const override;
    // The midpoint in x and y; z is left as it is.
    bool position(Archi_point& out) const override;
    std::string name() const override { return std::string(); }
    // A name given to a line is dropped without marking the element changed, and name() goes on
    // returning an empty string.
    void set_name(const std::string&) override {}
    bool uses_pen(const Archi_attribute& a) const override { return holds_attribute({ln::Pen1, ln::Pen2}, a); }
    bool uses_line_type(const Archi_attribute& a) const override { return holds_attribute({ln::LineType}, a); }
    // Writes both pens at once. Use set_pen_1 or set_pen_2 where the two have to differ.
    void set_pen(const Archi_attribute& a) override { set_attribute_fields({ln::Pen1, ln::Pen2}, a); }
    void set_line_type(const Archi_attribute& a) override { set_attribute_fields({ln::LineType}, a); }
    // The record has a single line type field, so this has the same effect as set_line_type.
    virtual void set_line_type_1(const Archi_attribute& a) { set_attribute_fields({ln::LineType}, a); }
    virtual void set_pen_2(const Archi_attribute& a) { set_attribute_fields({ln::Pen2}, a); }
    virtual void set_pen_1(const Archi_attribute& a) { set_attribute_fields({ln::Pen1}, a); }

    Archi_point begin() const;
    Archi_point end() const;
    void set_points(const Archi_point& begin, const Archi_point& end);
    // The line type of the line type field, or null; its name, or empty.
    const Archi_attribute* line_type() const {
        // The field is signed but the cache is asked with an unsigned index. The cast keeps the
        // bits: 7 stays 7, while -1 would ask for 65535.
        return cached_attribute(attribute_type::line_type, std::uint16_t(line_type_index()));
    }
    std::string line_type_name() const { return name_of(line_type()); }
    // A dimension point on point n (1 begin, 2 end); false when the host cannot resolve it.
    bool line_point(std::int32_t n, Archi_dimension_point& out) const;
};

class Archi_hotspot : public Archi_record_element<api::rec::drafting::HotspotPart> {
public:
    Archi_hotspot() : Archi_record_element(element_type_drafting::hotspot) {}
    Archi_hotspot(const host_record& record, Archi_drawing* drawing, const host_pick* pick)
        : Archi_record_element(record, drawing, pick) {}
    Archi_hotspot(const Archi_hotspot&) = default;
    static Archi_element* create_from_element(const host_record& record, Archi_drawing* drawing,
                                              const host_pick* pick);
    bool position(Archi_point& out) const override;
    bool uses_pen(const Archi_attribute& a) const override { return holds_attribute({hs::Pen}, a); }
    void set_pen(const Archi_attribute& a) override { set_attribute_fields({hs::Pen}, a); }
    // A hotspot has one pen field, so the numbered setter and set_pen write the same place.
    virtual void set_pen_1(const Archi_attribute& a) { set_attribute_fields({hs::Pen}, a); }
    void set_position(const Archi_point& p);
};

class Archi_circle : public Archi_record_element<api::rec::drafting::CirclePart> {
public:
    // The host's defaults, centred at (0, 0) with radius 0 and axis ratio 1.
    Archi_circle();
    // A type alone: no host defaults.
    explicit Archi_circle(std::uint32_t type)
        : Archi_record_element(type, type_only{}) {}
    Archi_circle(const Archi_point& centre, double radius);
    Archi_circle(const host_record& record, Archi_drawing* drawing, const host_pick* pick)
        : Archi_record_element(record, drawing, pick) {}
    Archi_circle(const Archi_circle&) = default;
    // An ellipse when the record's axis ratio is not exactly 1.0.
    static Archi_element* create_from_element(const host_record& record, Archi_drawing* drawing,
                                              const host_pick* pick);

    std::int16_t line_type_index() const override { return field<std::int16_t>(cc::LineType); }
    bool size_a(double& out) const override;
    bool size_b(double& out) const override;
    bool position(Archi_point& out) const override;
    std::string name() const override { return short_name_field(record_.data(), cc::Name); }
    void set_name(const std::string& name) override;
    bool uses_pen(const Archi_attribute& a) const override { return holds_attribute({cc::Pen}, a); }
    bool uses_line_type(const Archi_attribute& a) const override { return holds_attribute({cc::LineType}, a); }
    void set_pen(const Archi_attribute& a) override { set_attribute_fields({cc::Pen}, a); }
    void set_line_type(const Archi_attribute& a) override { set_attribute_fields({cc::LineType}, a); }
    virtual void set_line_type_1(const Archi_attribute& a) { set_attribute_fields({cc::LineType}, a); }
    virtual void set_pen_1(const Archi_attribute& a) { set_attribute_fields({cc::Pen}, a); }

    // Writes the record copy only and does not call mark_changed, unlike the pen and line type
    // setters. A later store or replace sends the value.
    void set_radius(double r) { set_field(cc::Radius, r); }
    void set_centre(const Archi_point& p);
    double radius() const { return field<double>(cc::Radius); }
    // The second axis is derived from this field, so an ellipse needs a ratio other than 0 before
    // size_b is asked.
    double ratio() const { return field<double>(cc::Ratio); }
};

// Shares the host type and record part of Archi_circle, so the setters are inherited and size_b is
// what differs. With radius 3 and axis ratio 1.5 the second axis is 2 x 3 / 1.5 = 4.
class Archi_ellipse : public Archi_circle {
public:
    // The base constructor used here takes a type alone. Unlike Archi_circle(), it fetches no
    // defaults, so radius and axis ratio are both 0 until the fields are filled.
    Archi_ellipse() : Archi_circle(element_type_drafting::circle) {}
    Archi_ellipse(const host_record& record, Archi_drawing* drawing, const host_pick* pick)
        : Archi_circle(record, drawing, pick) {}
    Archi_ellipse(const Archi_ellipse&) = default;
    // The second axis: 2 x radius / axis ratio.
    bool size_b(double& out) const override;
};

// Groups keep the memo the project holds for them: their memo part never loads.
class Archi_group_type : public Archi_record_element<api::rec::drafting::GroupPart>, public Archi_group_memo {
public:
    // Starts from a zero record holding no host defaults; the type is set in the element header
    // alone.
    Archi_group_type() : Archi_record_element(element_type_drafting::group, type_only{}) {}
    Archi_group_type(const host_record& record, Archi_drawing* drawing, const host_pick* pick)
        : Archi_record_element(record, drawing, pick) {}
    // Archi_memo is a virtual base, so this class has to construct it itself. It and the group
    // memo are default constructed on purpose: the copy takes the record and header but none of
    // the source's memo state.
    Archi_group_type(const Archi_group_type& other) : Archi_memo(), Archi_record_element(other), Archi_group_memo() {}
    static Archi_element* create_from_element(const host_record& record, Archi_drawing* drawing,
                                              const host_pick* pick);
    bool load_memo() override;
    // Reloading is the same as loading here; there is no separate path that reads the memo afresh.
    bool reload_memo() override { return load_memo(); }
    bool read_memo_from_host() override;
    bool write_memo_to_host(host_memo& memo) override;

protected:
    // Makes write_back obtain a memo whenever a replace, or a store without a caller's memo, is
    // asked for. If neither the group's own memo nor the project's can be had, the write returns
    // false before the host is called.
    bool has_memo_parts() const override { return true; }
    // A false result is not the end of the write: obtain_memo then disposes of what was made and
    // reads the project's memo instead.
    bool write_own_memo(host_memo& memo) override { return write_memo_to_host(memo); }
};

class Archi_camera : public Archi_record_element<api::rec::drafting::CameraPart> {
public:
    // A type alone, as for the group: the camera's record part is zero until a host record is read
    // into it.
    Archi_camera() : Archi_record_element(element_type_drafting::camera, type_only{}) {}
    Archi_camera(const host_record& record, Archi_drawing* drawing, const host_pick* pick)
        : Archi_record_element(record, drawing, pick) {}
    Archi_camera(const Archi_camera&) = default;
    static Archi_element* create_from_element(const host_record& record, Archi_drawing* drawing,
                                              const host_pick* pick);
};

}  // namespace Archi_frame
