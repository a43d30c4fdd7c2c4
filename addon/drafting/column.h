// The column and beam wrappers, host types 2 and 3. Neither has an outline: their variable
// data is their gable list, and their sizes, height and position are read from the record.
// A column has six pens and two fill fields, each a fill or a composite; a beam runs from
// a begin to an end point, with five pens (the second reached only by its own setter),
// three line types, five materials and a fill field that holds a fill only.
#pragma once
#include <cstdint>
#include <string>

#include "api/structural_records.h"
#include "drafting/structural_element.h"

namespace Archi_frame {

namespace cl = api::rec::structural::column;
namespace bm = api::rec::structural::beam;

class Archi_column : public Archi_gabled_element<api::rec::structural::ColumnPart> {
    using base = Archi_gabled_element<api::rec::structural::ColumnPart>;

public:
    // A new column with the host's default column settings.
    Archi_column();
    Archi_column(const host_record& record, Archi_drawing* drawing, const host_pick* pick);
    // The copy has no gables until it reads them (see Archi_gabled_element).
    Archi_column(const Archi_column& other) : Archi_memo(), base(other) {}
    static Archi_element* create_from_element(const host_record& record, Archi_drawing* drawing,
                                              const host_pick* pick);
    static Archi_column* as_column(Archi_element* element) { return dynamic_cast<Archi_column*>(element); }

    bool size_a(double& out) const override { return read(cl::SizeA, out); }
    bool size_b(double& out) const override { return read(cl::SizeB, out); }
    bool height(double& out) const override { return read(cl::Height, out); }
    // x and y of the position field, z 0.
    bool position(Archi_point& out) const override;

    virtual void set_fill_1(const Archi_attribute& a) { set_attribute_fields({cl::Fill1}, a); }
    virtual void set_fill_2(const Archi_attribute& a) { set_attribute_fields({cl::Fill1}, a); }
    virtual void set_fill_3(const Archi_attribute& a) { set_attribute_fields({cl::Fill2}, a); }
    virtual void set_fill_4(const Archi_attribute& a) { set_attribute_fields({cl::Fill2}, a); }
    virtual void set_line_type_1(const Archi_attribute& a) { set_attribute_fields({cl::LineType}, a); }
    virtual void set_material_1(const Archi_attribute& a) { set_attribute_fields({cl::Material}, a); }
    virtual void set_pen_1(const Archi_attribute& a) { set_attribute_fields({cl::Pen1}, a); }
    virtual void set_pen_2(const Archi_attribute& a) { set_attribute_fields({cl::Pen2}, a); }
    virtual void set_pen_3(const Archi_attribute& a) { set_attribute_fields({cl::Pen3}, a); }
    virtual void set_pen_4(const Archi_attribute& a) { set_attribute_fields({cl::Pen4}, a); }
    virtual void set_pen_5(const Archi_attribute& a) { set_attribute_fields({cl::Pen5}, a); }
    virtual void set_pen_6(const Archi_attribute& a) { set_attribute_fields({cl::Pen6}, a); }

private:
    bool read(std::size_t at, double& out) const {
        out = field<double>(at);
        return true;
    }
};

class Archi_beam : public Archi_gabled_element<api::rec::structural::BeamPart> {
    using base = Archi_gabled_element<api::rec::structural::BeamPart>;

public:
    // A new beam with the host's default beam settings.
    Archi_beam();
    Archi_beam(const host_record& record, Archi_drawing* drawing, const host_pick* pick);
    Archi_beam(const Archi_beam& other) : Archi_memo(), base(other) {}
    static Archi_element* create_from_element(const host_record& record, Archi_drawing* drawing,
                                              const host_pick* pick);
    static Archi_beam* as_beam(Archi_element* element) { return dynamic_cast<Archi_beam*>(element); }

    // A beam reports no fill, whatever its fill field holds.
    std::int16_t fill_index(std::uint32_t = 0) const override { return 0; }
    const Archi_attribute* fill_attribute(std::uint32_t = 0) const override { return nullptr; }
    // The plan distance from the begin to the end point.
    bool size_a(double& out) const override;
    bool size_b(double& out) const override {
        out = field<double>(bm::SizeB);
        return true;
    }
    bool height(double& out) const override {
        out = field<double>(bm::Height);
        return true;
    }
    // The plan midpoint of begin and end; the point's z is left as it was.
    bool position(Archi_point& out) const override;

    virtual void set_fill_1(const Archi_attribute& a) { set_attribute_fields({bm::Fill}, a); }
    virtual void set_line_type_1(const Archi_attribute& a) { set_attribute_fields({bm::LineType1}, a); }
    virtual void set_line_type_2(const Archi_attribute& a) { set_attribute_fields({bm::LineType2}, a); }
    virtual void set_line_type_3(const Archi_attribute& a) { set_attribute_fields({bm::LineType3}, a); }
    virtual void set_material_4(const Archi_attribute& a) { set_attribute_fields({bm::Material4}, a); }
    virtual void set_material_2(const Archi_attribute& a) { set_attribute_fields({bm::Material2}, a); }
    virtual void set_material_5(const Archi_attribute& a) { set_attribute_fields({bm::Material5}, a); }
    virtual void set_material_1(const Archi_attribute& a) { set_attribute_fields({bm::Material1}, a); }
    virtual void set_material_3(const Archi_attribute& a) { set_attribute_fields({bm::Material3}, a); }
    virtual void set_pen_1(const Archi_attribute& a) { set_attribute_fields({bm::Pen1}, a); }
    virtual void set_pen_2(const Archi_attribute& a) { set_attribute_fields({bm::Pen2}, a); }
    virtual void set_pen_3(const Archi_attribute& a) { set_attribute_fields({bm::Pen3}, a); }
    virtual void set_pen_4(const Archi_attribute& a) { set_attribute_fields({bm::Pen4}, a); }
    virtual void set_pen_5(const Archi_attribute& a) { set_attribute_fields({bm::Pen5}, a); }

    Archi_point begin_point() const { return Archi_point(field<double>(bm::Begin), field<double>(bm::Begin + 8), 0.0); }
    Archi_point end_point() const { return Archi_point(field<double>(bm::End), field<double>(bm::End + 8), 0.0); }
};

}  // namespace Archi_frame
