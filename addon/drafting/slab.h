// The slab wrapper, host type 8: an outline with holes in the memo, four pens, three
// materials, a line type, a fill or composite, a height and a name. The element factory
// makes one for every slab the plan meets, so that the generic element queries and the
// attribute replacement work on slabs.
#pragma once
#include <cstdint>
#include <string>

#include "api/structural_records.h"
#include "drafting/structural_element.h"

namespace Archi_frame {

namespace sl = api::rec::structural::slab;

// An outline element on the slab's record fields (the slab and the roof), with the setters
// of one field each that both add after the element protocol, in this order.
template <std::size_t N, class Outline = Archi_polygon_memo>
class Archi_slab_fields_element : public Archi_outline_element<N, Outline> {
    using base = Archi_outline_element<N, Outline>;

public:
    using base::base;

    virtual void set_fill_1(const Archi_attribute& a) { this->set_attribute_fields({sl::Fill}, a); }
    virtual void set_fill_2(const Archi_attribute& a) { this->set_attribute_fields({sl::Fill}, a); }
    virtual void set_line_type_1(const Archi_attribute& a) { this->set_attribute_fields({sl::LineType}, a); }
    virtual void set_material_1(const Archi_attribute& a) { this->set_attribute_fields({sl::Material1}, a); }
    virtual void set_material_2(const Archi_attribute& a) { this->set_attribute_fields({sl::Material2}, a); }
    virtual void set_material_3(const Archi_attribute& a) { this->set_attribute_fields({sl::Material3}, a); }
    virtual void set_pen_1(const Archi_attribute& a) { this->set_attribute_fields({sl::Pen1}, a); }
    virtual void set_pen_2(const Archi_attribute& a) { this->set_attribute_fields({sl::Pen2}, a); }
    virtual void set_pen_3(const Archi_attribute& a) { this->set_attribute_fields({sl::Pen3}, a); }
    virtual void set_pen_4(const Archi_attribute& a) { this->set_attribute_fields({sl::Pen4}, a); }
};

class Archi_slab : public Archi_slab_fields_element<api::rec::structural::SlabPart> {
    using base = Archi_slab_fields_element<api::rec::structural::SlabPart>;

public:
    // A new slab with the host's default slab settings.
    Archi_slab();
    Archi_slab(const host_record& record, Archi_drawing* drawing, const host_pick* pick);
    // From host element data and its memo: the outline is read from the memo at once.
    Archi_slab(const host_record& record, const host_memo& memo, Archi_drawing* drawing);
    // The copy keeps the outline and its loaded flag; it names the same placed element.
    Archi_slab(const Archi_slab& other);
    static Archi_element* create_from_element(const host_record& record, Archi_drawing* drawing,
                                              const host_pick* pick);
    static Archi_slab* as_slab(Archi_element* element) { return dynamic_cast<Archi_slab*>(element); }

    bool height(double& out) const override {
        out = field<double>(sl::Height);
        return true;
    }

    // The unit vector across the slab's own orientation direction; (1, 0, 0) without one.
    Archi_point orientation_normal() const;

protected:
    bool parts_hold() const override { return has_polygon(); }
    bool parts_read(host_memo& memo) override { return Archi_polygon_memo::read_memo(record_counts(sl::PolygonCounts), memo); }
    bool parts_write(host_memo& memo) override {
        return Archi_polygon_memo::write_memo(record_counts(sl::PolygonCounts), memo, false, false);
    }
};

// The slab's attribute fields by kind, which the roof's record shares.
namespace slab_field_lists {
inline constexpr std::size_t pens[] = {sl::Pen1, sl::Pen2, sl::Pen3, sl::Pen4};
inline constexpr std::size_t materials[] = {sl::Material1, sl::Material2, sl::Material3};
inline constexpr std::size_t line_types[] = {sl::LineType};
inline constexpr std::size_t fills[] = {sl::Fill};
}  // namespace slab_field_lists

}  // namespace Archi_frame
