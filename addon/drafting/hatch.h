// The hatch (fill) wrapper, host type 18: a polygon with holes in the memo, pens, a fill
// or composite, and a pattern with its own origin and direction. Every panel of a frame
// elevation is a hatch; the panel code copies hatches, reads their polygon, orientation
// and vertices, and dimensions panel vertices. Also the cutter that splits a hatch along
// a cut into new hatches.
#pragma once
#include <cstdint>
#include <string>

#include "api/drafting_records.h"
#include "drafting/attribute_lookup.h"
#include "drafting/record_element.h"
#include "elements/polygon_memo.h"
#include "geometry/point.h"
#include "geometry/polygon_cutter.h"

namespace Archi_frame {

class Archi_dimension_point;
namespace ht = api::rec::drafting::hatch;

class Archi_hatch : public Archi_record_element<api::rec::drafting::HatchPart>, public Archi_polygon_memo {
public:
    Archi_hatch();
    Archi_hatch(const host_record& record, Archi_drawing* drawing, const host_pick* pick);
    // The copy keeps the polygon and its loaded flag; it names the same placed element.
    Archi_hatch(const Archi_hatch& other);
    static Archi_element* create_from_element(const host_record& record, Archi_drawing* drawing,
                                              const host_pick* pick);
    static Archi_hatch* as_hatch(Archi_element* element) { return dynamic_cast<Archi_hatch*>(element); }
    Archi_hatch* copy() const { return new Archi_hatch(*this); }

    std::int16_t fill_index(std::uint32_t = 0) const override { return field<std::int16_t>(ht::Fill); }
    // The fill the fill field names, or the composite when it holds a negated index; null
    // when the project has none.
    const Archi_attribute* fill_attribute(std::uint32_t = 0) const override { return fill_field_attribute(fill_index()); }
    // The name of that attribute; empty when there is none.
    std::string fill_name() const { return name_of(fill_attribute(0)); }
    bool polygon(Archi_poly_collection& out) const override;
    bool size_a(double& out) const override;
    bool size_b(double& out) const override;
    bool position(Archi_point& out) const override;
    std::string name() const override { return short_name_field(record_.data(), ht::Name); }
    void set_name(const std::string& name) override;
    Archi_elem_cutter* cutter() const override;
    bool uses_pen(const Archi_attribute& a) const override { return holds_attribute({ht::Pen1, ht::Pen2, ht::Pen3, ht::Pen4}, a); }
    bool uses_line_type(const Archi_attribute& a) const override { return holds_attribute({ht::LineType}, a); }
    bool uses_fill(const Archi_attribute& a) const override { return holds_attribute({ht::Fill}, a); }
    bool uses_composite(const Archi_attribute& a) const override { return holds_attribute({ht::Fill}, a); }
    void set_pen(const Archi_attribute& a) override { set_attribute_fields({ht::Pen1, ht::Pen2, ht::Pen3, ht::Pen4}, a); }
    void set_line_type(const Archi_attribute& a) override { set_attribute_fields({ht::LineType}, a); }
    void set_fill(const Archi_attribute& a) override { set_attribute_fields({ht::Fill}, a); }
    void set_composite(const Archi_attribute& a) override { set_attribute_fields({ht::Fill}, a); }
    virtual void set_contour_line_type(const Archi_attribute& a) { set_attribute_fields({ht::LineType}, a); }
    virtual void set_pen_1(const Archi_attribute& a) { set_attribute_fields({ht::Pen1}, a); }
    virtual void set_pen_2(const Archi_attribute& a) { set_attribute_fields({ht::Pen2}, a); }
    virtual void set_fill_1(const Archi_attribute& a) { set_attribute_fields({ht::Fill}, a); }
    virtual void set_fill_2(const Archi_attribute& a) { set_attribute_fields({ht::Fill}, a); }
    virtual void set_pen_3(const Archi_attribute& a) { set_attribute_fields({ht::Pen3}, a); }
    virtual void set_pen_4(const Archi_attribute& a) { set_attribute_fields({ht::Pen4}, a); }

    bool load_memo() override;
    bool reload_memo() override;
    bool read_memo_from_host() override;
    bool write_memo_to_host(host_memo& memo) override;
    memo_rules rules();

    // Pattern: its own direction (cosine, sine of the angle), keeping only pattern flag 8;
    // the origin, writable; whether it follows the project's orientation.
    void set_orientation(double x, double y);
    Archi_point origin() const;
    void set_origin(const Archi_point& p);
    bool has_global_orientation() const { return field<std::uint32_t>(ht::OwnOrientation) == 0; }
    Archi_point direction() const { return Archi_point(field<double>(ht::DirectionX), field<double>(ht::DirectionY), 0.0); }
    std::uint32_t pattern_flags() const { return field<std::uint32_t>(ht::PatternFlags); }
    // The unit vector across the pattern direction; (1, 0, 0) for the project's orientation.
    Archi_point orientation_normal() const;

    // Raw fields (no change mark).
    void set_fill_index(std::int16_t v) { set_field(ht::Fill, v); }
    void set_outline_pen_index(std::int16_t v) { set_field(ht::Pen1, v); }
    void set_fill_pen_index(std::int16_t v) { set_field(ht::Pen2, v); }
    void set_background_pen_index(std::int16_t v) { set_field(ht::Pen3, v); }
    std::int16_t outline_pen_index() const { return field<std::int16_t>(ht::Pen1); }
    std::int16_t fill_pen_index() const { return field<std::int16_t>(ht::Pen2); }
    std::int16_t background_pen_index() const { return field<std::int16_t>(ht::Pen3); }
    std::int16_t line_type_field() const { return field<std::int16_t>(ht::LineType); }
    // The element the hatch was made for (null when none), as the host keeps it.
    API_Guid linked_guid() const { return field<API_Guid>(ht::LinkedGuid); }
    void set_linked_guid(const API_Guid& g) { set_field(ht::LinkedGuid, g); }

    // A dimension point on vertex n (from 1); false when the host cannot resolve it.
    bool vertex_point(std::int32_t n, Archi_dimension_point& out) const;

protected:
    bool has_memo_parts() const override { return true; }
    bool write_own_memo(host_memo& memo) override { return write_memo_to_host(memo); }
    void after_refresh() override { set_loaded(false); }

private:
    // The polygon's bounding box; false when the memo does not load or holds no polygon.
    bool polygon_box(Archi_rect& out) const;
};

class Archi_hatch_cutter : public Archi_poly_cutter {
public:
    Archi_hatch_cutter() = default;
    bool set_subject_element(Archi_element* element) override;
    // A new hatch (the caller's) copied from the subject, unplaced, with piece m of the side.
    Archi_element* piece_element(int side, int m) override;
    int piece_count(int side) override { return Archi_poly_cutter::piece_count(side); }

private:
    Archi_hatch* subject_ = nullptr;
};

}  // namespace Archi_frame
