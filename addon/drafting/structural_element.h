// What the structural wrappers (slab, roof, mesh, column, beam) share beyond the drafting
// family: attribute fields given per type as lists of record offsets, a fill field that
// holds a fill or (negated) a composite, a short name field, and memo parts that a refresh
// marks for reading again. The area elements (slab, roof, mesh) add an outline with its
// box queries; columns and beams add a gable list.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "drafting/record_element.h"
#include "elements/polygon_memo.h"
#include "geometry/point.h"
#include "geometry/polygon.h"

namespace Archi_frame {

// The record offsets of a type's attribute fields by kind, and of its name. fills are the
// fields that fill_index and fill_attribute read (by selector 0 and any other); a kind
// without fields keeps the element base's behaviour.
struct structural_fields {
    std::span<const std::size_t> pens, materials, line_types, fills, composites;
    std::size_t name;
};

bool any_of_fields(const void* record, std::span<const std::size_t> fields, const Archi_attribute& a);
void store_in_all(void* record, std::span<const std::size_t> fields, const Archi_attribute& a);
// The unit plan vector across a direction (x, y): (-y, x, 0) scaled to length 1; the
// direction (1, 0) stands in when there is no own direction.
Archi_point direction_normal(bool own, double x, double y);

template <std::size_t N>
class Archi_structural_element : public Archi_memo_parts_element<N> {
    using base = Archi_memo_parts_element<N>;

public:
    Archi_structural_element(std::uint32_t type, const structural_fields& f) : base(type), fields_(&f) {}
    Archi_structural_element(const host_record& record, Archi_drawing* drawing, const host_pick* pick,
                             const structural_fields& f)
        : base(record, drawing, pick), fields_(&f) {}
    Archi_structural_element(const Archi_structural_element& other) = default;

    std::int16_t fill_index(std::uint32_t selector = 0) const override {
        const auto& f = fields_->fills;
        if (f.empty()) return 0;
        return this->template field<std::int16_t>(f[selector == 0 ? 0 : f.size() - 1]);
    }
    const Archi_attribute* fill_attribute(std::uint32_t selector = 0) const override {
        return fields_->fills.empty() ? nullptr : fill_or_composite(fill_index(selector));
    }
    std::string fill_name() const { return fields_->fills.empty() ? std::string() : fill_or_composite_name(fill_index(0)); }

    std::string name() const override { return short_name_field(this->record_.data(), fields_->name); }
    void set_name(const std::string& name) override {
        set_short_name_field(this->record_.data(), fields_->name, name);
        this->mark_changed();
    }

    bool uses_pen(const Archi_attribute& a) const override { return uses(fields_->pens, a); }
    bool uses_material(const Archi_attribute& a) const override { return uses(fields_->materials, a); }
    bool uses_line_type(const Archi_attribute& a) const override { return uses(fields_->line_types, a); }
    bool uses_fill(const Archi_attribute& a) const override { return uses(fields_->fills, a); }
    bool uses_composite(const Archi_attribute& a) const override { return uses(fields_->composites, a); }
    void set_pen(const Archi_attribute& a) override { set(fields_->pens, a); }
    void set_material(const Archi_attribute& a) override { set(fields_->materials, a); }
    void set_line_type(const Archi_attribute& a) override { set(fields_->line_types, a); }
    void set_fill(const Archi_attribute& a) override { set(fields_->fills, a); }
    void set_composite(const Archi_attribute& a) override { set(fields_->composites, a); }

protected:
    bool has_memo_parts() const override { return true; }
    bool write_own_memo(host_memo& memo) override { return this->write_memo_to_host(memo); }
    // The record now is the project's; memo parts kept from before would be written back
    // over the project's by the next store, so they are read again on their next use.
    void after_refresh() override { this->set_loaded(false); }

private:
    bool uses(std::span<const std::size_t> f, const Archi_attribute& a) const {
        return any_of_fields(this->record_.data(), f, a);
    }
    void set(std::span<const std::size_t> f, const Archi_attribute& a) {
        if (f.empty()) return;
        store_in_all(this->record_.data(), f, a);
        this->mark_changed();
    }

    const structural_fields* fields_;
};

// An element whose variable data is its outline (a polygon with holes): the box queries
// answer from the outline, loading it on first use, and fail without one.
template <std::size_t N, class Outline = Archi_polygon_memo>
class Archi_outline_element : public Archi_structural_element<N>, public Outline {
    using base = Archi_structural_element<N>;

public:
    using base::base;
    Archi_outline_element(const Archi_outline_element& other) : Archi_memo(other), base(other), Outline(other) {}

    // The outline after loading; null when it cannot be loaded or holds no vertex.
    const Archi_polygon* outline() const {
        const Archi_polygon* p = const_cast<Archi_outline_element*>(this)->Archi_polygon_memo::polygon();
        return p && p->is_valid() ? p : nullptr;
    }
    void set_outline(const Archi_polygon& p) { Archi_polygon_memo::set_polygon(p); }

    bool polygon(Archi_poly_collection& out) const override;
    bool size_a(double& out) const override { return box_extent(0, out); }
    bool size_b(double& out) const override { return box_extent(1, out); }
    bool position(Archi_point& out) const override {
        const Archi_polygon* p = outline();
        if (!p) return false;
        out = segment_midpoint(p->bounding_box());
        return true;
    }

protected:
    // The record's polygon description, which the outline is read and written with.
    void* record_counts(std::size_t at) { return api::at(this->record_.data(), at); }

private:
    bool box_extent(int axis, double& out) const {
        const Archi_polygon* p = outline();
        if (!p) return false;
        out = p->bounding_box().extent(axis);
        return true;
    }
};

// Appends a copy of the outline when there is one; true either way.
bool append_outline(const Archi_polygon* outline, Archi_poly_collection& out);

template <std::size_t N, class Outline>
bool Archi_outline_element<N, Outline>::polygon(Archi_poly_collection& out) const {
    return append_outline(outline(), out);
}

// An element whose variable data is its gable list. An unplaced one always counts as
// loaded (it has no gables to read); a copy starts with no gables, not loaded, and a placed
// copy reads them from the project on first use.
template <std::size_t N>
class Archi_gabled_element : public Archi_structural_element<N>, public Archi_gable_memo {
    using base = Archi_structural_element<N>;

public:
    using base::base;
    Archi_gabled_element(const Archi_gabled_element& other) : Archi_memo(), base(other), Archi_gable_memo() {}

protected:
    bool parts_hold() const override { return has_gables(); }
    bool parts_read(host_memo& memo) override { return Archi_gable_memo::read_memo(memo); }
    bool parts_write(host_memo& memo) override { return Archi_gable_memo::write_memo(memo); }
};

}  // namespace Archi_frame
