// Splines (host type 23) and polylines (host type 20). No command makes either; the plan
// cursor, the selection and the element filters read them through the element protocol,
// their pens and line types can be changed, and a polyline tells its reference point.
// A spline's control points and directions stay in the memo the project holds: its memo
// part never loads, so every write sends the record with the project's memo.
#pragma once
#include <cstdint>
#include <string>

#include "api/drafting_records.h"
#include "drafting/record_element.h"
#include "elements/memo.h"
#include "geometry/point.h"

namespace Archi_frame {

namespace sp = api::rec::drafting::spline;
namespace pl = api::rec::drafting::polyline;

namespace element_type_paths {
constexpr std::uint32_t polyline = 20, spline = 23;
}

class Archi_spline : public Archi_record_element<sp::Part>, public Archi_spline_memo {
public:
    // The type alone: a spline takes no host defaults.
    Archi_spline() : Archi_record_element(element_type_paths::spline, type_only{}) {}
    Archi_spline(const host_record& record, Archi_drawing* drawing, const host_pick* pick)
        : Archi_record_element(record, drawing, pick) {}
    // The copy's memo part starts not loaded.
    Archi_spline(const Archi_spline& other) : Archi_memo(), Archi_record_element(other), Archi_spline_memo() {}
    static Archi_element* create_from_element(const host_record& record, Archi_drawing* drawing,
                                              const host_pick* pick);

    std::int16_t line_type_index() const override { return field<std::int16_t>(sp::LineType); }
    std::string name() const override { return short_name_field(record_.data(), sp::Name); }
    void set_name(const std::string& name) override;
    bool uses_pen(const Archi_attribute& a) const override { return holds_attribute({sp::Pen1, sp::Pen2}, a); }
    bool uses_line_type(const Archi_attribute& a) const override { return holds_attribute({sp::LineType}, a); }
    void set_pen(const Archi_attribute& a) override { set_attribute_fields({sp::Pen1, sp::Pen2}, a); }
    void set_line_type(const Archi_attribute& a) override { set_attribute_fields({sp::LineType}, a); }
    virtual void set_line_type_1(const Archi_attribute& a) { set_attribute_fields({sp::LineType}, a); }
    virtual void set_pen_2(const Archi_attribute& a) { set_attribute_fields({sp::Pen2}, a); }
    virtual void set_pen_1(const Archi_attribute& a) { set_attribute_fields({sp::Pen1}, a); }

    bool load_memo() override { return rules().load(); }
    bool reload_memo() override { return rules().reload(); }
    bool read_memo_from_host() override { return rules().read_from_host(); }
    bool write_memo_to_host(host_memo& memo) override { return load_memo() && Archi_spline_memo::write_memo(memo); }
    memo_rules rules();

protected:
    bool has_memo_parts() const override { return true; }
    bool write_own_memo(host_memo& memo) override { return write_memo_to_host(memo); }
};

class Archi_polyline : public Archi_record_element<pl::Part>, public Archi_polyline_memo {
public:
    Archi_polyline() : Archi_record_element(element_type_paths::polyline) {}
    Archi_polyline(const host_record& record, Archi_drawing* drawing, const host_pick* pick)
        : Archi_record_element(record, drawing, pick) {}
    // The copy keeps the path but reads the project's on first use.
    Archi_polyline(const Archi_polyline& other)
        : Archi_memo(), Archi_record_element(other), Archi_polyline_memo(other) {}
    static Archi_element* create_from_element(const host_record& record, Archi_drawing* drawing,
                                              const host_pick* pick);
    static Archi_polyline* as_polyline(Archi_element* element) { return dynamic_cast<Archi_polyline*>(element); }

    std::int16_t line_type_index() const override { return field<std::int16_t>(pl::LineType); }
    // The centre of the path's bounding box, arcs included; false without a path.
    bool position(Archi_point& out) const override;
    std::string name() const override { return short_name_field(record_.data(), pl::Name); }
    void set_name(const std::string& name) override;

    bool load_memo() override { return rules().load(); }
    bool reload_memo() override { return rules().reload(); }
    bool read_memo_from_host() override { return rules().read_from_host(); }
    bool write_memo_to_host(host_memo& memo) override;
    memo_rules rules();

    // The line type attribute of the project's cache (null when it has none) and its name.
    const Archi_attribute* line_type() const;
    std::string line_type_name() const;

protected:
    bool has_memo_parts() const override { return true; }
    bool write_own_memo(host_memo& memo) override { return write_memo_to_host(memo); }
    void after_refresh() override { set_loaded(false); }

private:
    polygon_counts counts() const;
    void set_counts(const polygon_counts& c);
};

}  // namespace Archi_frame
