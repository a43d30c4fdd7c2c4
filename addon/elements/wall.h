// The wrappers of the host's walls (element type 1) in their three kinds: straight or
// curved walls of one thickness, trapezoid walls whose thickness and offset differ at the
// end, and polygon walls whose plan outline is a free polygon in the memo. A wall keeps
// the wall part of the element record, exchanges it through the element base, keeps its
// gables (and a polygon wall its outline) in memo parts, and answers the geometry the
// framing commands read: reference and centre lines, plan outline, elevation outlines by
// slicing its 3D model, and the centre plan of a curved wall unrolled from a temporary copy.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "elements/element.h"
#include "elements/memo.h"
#include "elements/polygon_memo.h"
#include "elements/wall_record.h"
#include "geometry/poly_collection.h"

namespace Archi_frame {

class Archi_wall : public Archi_element, public Archi_gable_memo {
public:
    // The host's default wall settings (all zero when the host gives none).
    Archi_wall();
    // A type only, with an all-zero record block (the other kinds' default constructors).
    explicit Archi_wall(std::uint32_t type);
    Archi_wall(const host_record& record, Archi_drawing* drawing, const host_pick* pick);
    // The copy's memo parts are new and not loaded.
    Archi_wall(const Archi_wall& other);
    Archi_wall& operator=(const Archi_wall&) = delete;
    ~Archi_wall() override;

    // Element slots.
    bool store(const host_record* template_record = nullptr, host_memo* memo = nullptr) override;
    bool replace(Archi_drawing* drawing = nullptr) override;
    bool refresh() override;
    // The fill of the fill field, or the composite that a negative field names, as the
    // project's attribute cache holds it (the cache's own); null when the project has none.
    const Archi_attribute* fill_attribute(std::uint32_t selector = 0) const override;
    std::int16_t fill_index(std::uint32_t selector = 0) const override;
    std::int16_t line_type_index() const override;
    // The elevation outline (polygon walls: the plan outline).
    bool polygon(Archi_poly_collection& out) const override;
    bool size_a(double& out) const override;
    bool size_b(double& out) const override;
    bool height(double& out) const override;
    bool bounding_box(Archi_rect& out) const override;
    bool position(Archi_point& out) const override;
    std::string name() const override { return record_.name_field(); }
    void set_name(const std::string& name) override;
    bool uses_pen(const Archi_attribute& a) const override;
    bool uses_material(const Archi_attribute& a) const override;
    bool uses_line_type(const Archi_attribute& a) const override;
    bool uses_fill(const Archi_attribute& a) const override;
    bool uses_composite(const Archi_attribute& a) const override;
    void set_pen(const Archi_attribute& a) override;
    void set_material(const Archi_attribute& a) override;
    void set_line_type(const Archi_attribute& a) override;
    void set_fill(const Archi_attribute& a) override;
    void set_composite(const Archi_attribute& a) override;

    // Memo slots: the gables (polygon walls add their outline).
    bool load_memo() override;
    bool reload_memo() override;
    bool read_memo_from_host() override;
    bool write_memo_to_host(host_memo& memo) override;

    // The wall's own virtual functions.
    // A copy moved to the point, with copies of its openings; the caller owns it; null on failure.
    virtual Archi_wall* place_copy_at(const Archi_point& p);
    // The offset at the wall's end: the reference offset, or a trapezoid's end offset.
    virtual double reference_offset_slot() const { return record_.reference_offset(); }
    virtual void set_fill_attribute(const Archi_attribute& a);
    virtual void set_composite_attribute(const Archi_attribute& a);
    virtual void set_contour_line_type(const Archi_attribute& a);
    virtual void set_surface_material_1(const Archi_attribute& a);
    virtual void set_surface_material_2(const Archi_attribute& a);
    virtual void set_surface_material_3(const Archi_attribute& a);
    virtual void set_pen_1(const Archi_attribute& a);
    virtual void set_pen_2(const Archi_attribute& a);
    virtual void set_pen_3(const Archi_attribute& a);
    virtual void set_pen_4(const Archi_attribute& a);

    // Record fields.
    const Archi_wall_record& record() const { return record_; }
    Archi_point start_point() const { return record_.start_point(); }
    Archi_point end_point() const { return record_.end_point(); }
    void set_start(const Archi_point& p) { record_.set_start(p); }
    void set_end(const Archi_point& p) { record_.set_end(p); }
    double thickness() const { return record_.thickness(); }
    // The thickness and offset at the end (a trapezoid's own; the same fields on every kind).
    double end_thickness() const { return record_.end_thickness(); }
    double end_offset() const { return record_.end_offset(); }
    double base_height() const { return record_.base_height(); }
    double wall_height() const { return record_.wall_height(); }
    double reference_offset() const { return record_.reference_offset(); }
    double arc_angle() const { return record_.arc_angle(); }
    std::int32_t reference_line_location() const { return record_.reference_line_location(); }
    void set_thickness(double v);
    void set_end_thickness(double v);
    void set_reference_offset(double v);
    // The height, as the frame placement sets it; true.
    bool set_height(double v);
    void set_fill_index(std::int16_t index);
    void set_material_index_1(std::int16_t index);
    void set_material_index_2(std::int16_t index);
    void set_material_index_3(std::int16_t index);
    bool opening_flag_1() const;
    bool opening_flag_2() const;
    void set_opening_flag_1(std::uint8_t flag);
    void set_opening_flag_2(std::uint8_t flag);
    // The name of the wall's fill or composite; empty when the project has none of it.
    std::string fill_name() const;
    std::string name_field() const { return record_.name_field(); }
    void set_name_field(const std::string& name) { record_.set_name_field(name); }

    // Copies.
    // An in-memory copy of the same kind (memo parts new and not loaded); the caller owns it.
    std::unique_ptr<Archi_wall> copy() const { return std::unique_ptr<Archi_wall>(clone_wall()); }
    // A copy of the wall placed in the project, with copies of its openings when asked;
    // the caller owns it; null on failure.
    Archi_wall* duplicate(bool with_openings);
    // Copies one window (type 4) or door (type 5) into the wall with the given GUID.
    static bool copy_opening(const API_Guid& wall, const API_Guid& opening, std::uint32_t type);

    // Geometry (the plan parts are those of the record).
    Archi_segment reference_line() const { return record_.reference_line(); }
    Archi_edge reference_arc() const { return record_.reference_arc(); }
    Archi_point direction() const { return record_.direction(); }
    double direction_angle() const { return record_.direction_angle(); }
    double radius(bool absolute) const { return record_.radius(absolute); }
    Archi_point line_normal() const { return record_.line_normal(); }
    Archi_point reference_normal() const { return record_.reference_normal(); }
    Archi_point body_side_normal() const { return record_.body_side_normal(); }
    Archi_point open_side_normal() const { return record_.open_side_normal(); }
    // Archi_missing_attribute when the core is asked of a composite wall whose composite
    // cannot be had.
    Archi_point centre_vector(bool core) const;
    bool centre_segment(Archi_segment& out, bool core) const;
    bool centre_line(Archi_edge& out, bool core) const;
    bool opposite_side_line(Archi_segment& out) const;
    // The plan outline from the host; the caller owns it; null when the host gives none.
    Archi_polygon* plan_polygon() const;
    bool elevation_polygon(Archi_poly_collection& out) const;
    bool elevation_polygons(Archi_poly_collection& out) const;
    bool centre_elevation(Archi_poly_collection& out, bool core) const;
    bool elevation_without_openings(Archi_polygon& out) const;
    bool elevation_contains(const Archi_point& p, double along, double across) const {
        return record_.elevation_contains(p, along, across);
    }
    double core_thickness() const;
    // The wall's centre surface unrolled, from a temporary copy whose one face lies on it.
    // The copy needs a fill and two materials of the project (centre_plan_possible).
    void centre_plan(Archi_poly_collection& out, bool core = false, bool without_openings = false) const;
    // Whether the project has the attributes centre_plan builds its copy with; without them
    // centre_plan throws.
    static bool centre_plan_possible();

protected:
    // A new wrapper of the same kind, as the copy constructor makes it.
    virtual Archi_wall* clone_wall() const { return new Archi_wall(*this); }
    Archi_wall_record& record_block() { return record_; }
    // Store and replace share these: the own memo (or the project's), the record written,
    // the block taken back.
    bool own_memo(host_memo& memo, bool& own);
    void take_back(const host_record& record, host_memo& memo, bool own);

private:
    // The span of the wall, or of its core when asked for a composite wall; none when that
    // composite cannot be had.
    bool span_for(bool core, Archi_wall_span& out) const;
    // Copies this wall's openings into the placed copy (any tells whether it has some to
    // copy); false, with the copy taken out of the project, when they cannot be listed.
    bool copy_openings_into(Archi_wall& copy, bool* any = nullptr) const;
    // The wall's 3D model, read on first use (a read of the host, so also from const forms).
    Archi_3d_description& model() const;
    void set_stored(std::size_t offset, const Archi_attribute& a);
    bool write_back(Archi_drawing* drawing, bool as_replace, const host_record* template_record, host_memo* memo);

    Archi_wall_record record_;
};

class Archi_trapezoid_wall : public Archi_wall {
public:
    Archi_trapezoid_wall() : Archi_wall(element_type::wall) {}
    Archi_trapezoid_wall(const host_record& record, Archi_drawing* drawing, const host_pick* pick)
        : Archi_wall(record, drawing, pick) {}
    Archi_trapezoid_wall(const Archi_trapezoid_wall& other) = default;

    bool size_b(double& out) const override;
    double reference_offset_slot() const override { return end_offset(); }

protected:
    Archi_wall* clone_wall() const override { return new Archi_trapezoid_wall(*this); }
};

class Archi_polygon_wall : public Archi_wall, public Archi_polygon_memo {
public:
    Archi_polygon_wall() : Archi_wall(element_type::wall) {}
    Archi_polygon_wall(const host_record& record, Archi_drawing* drawing, const host_pick* pick)
        : Archi_wall(record, drawing, pick) {}
    // The copy's memo parts are new and not loaded.
    Archi_polygon_wall(const Archi_polygon_wall& other) : Archi_memo(), Archi_wall(other), Archi_polygon_memo() {}

    bool polygon(Archi_poly_collection& out) const override;
    bool size_a(double& out) const override;
    bool size_b(double& out) const override;
    bool position(Archi_point& out) const override;

    bool load_memo() override;
    bool reload_memo() override;
    bool read_memo_from_host() override;
    bool write_memo_to_host(host_memo& memo) override;

protected:
    Archi_wall* clone_wall() const override { return new Archi_polygon_wall(*this); }

private:
    const Archi_polygon* outline() const;
};

// The factory of host element type 1: the class of the record's wall kind; null for another
// type or kind.
Archi_element* wall_factory(const host_record& record, Archi_drawing* drawing, const host_pick* pick);
Archi_wall* as_wall(Archi_element* element);
const Archi_wall* as_wall(const Archi_element* element);

}  // namespace Archi_frame
