// The mesh wrapper (a terrain surface), host type 10: an outline whose vertices carry their
// heights and the mesh's level lines, read and written together, with five pens, three
// materials, a line type and a fill field.
#pragma once
#include <cstdint>
#include <string>

#include "api/structural_records.h"
#include "drafting/structural_element.h"

namespace Archi_frame {

namespace ms = api::rec::structural::mesh;

class Archi_mesh : public Archi_outline_element<api::rec::structural::MeshPart>, public Archi_mesh_memo {
    using base = Archi_outline_element<api::rec::structural::MeshPart>;

public:
    // A new mesh with the host's default mesh settings.
    Archi_mesh();
    Archi_mesh(const host_record& record, Archi_drawing* drawing, const host_pick* pick);
    // The copy has its own copies of the outline and the level lines, and the loaded flag.
    Archi_mesh(const Archi_mesh& other);
    static Archi_element* create_from_element(const host_record& record, Archi_drawing* drawing,
                                              const host_pick* pick);
    static Archi_mesh* as_mesh(Archi_element* element) { return dynamic_cast<Archi_mesh*>(element); }

    virtual void set_material_1(const Archi_attribute& a) { set_attribute_fields({ms::Material1}, a); }
    virtual void set_material_2(const Archi_attribute& a) { set_attribute_fields({ms::Material2}, a); }
    virtual void set_material_3(const Archi_attribute& a) { set_attribute_fields({ms::Material3}, a); }
    virtual void set_fill_1(const Archi_attribute& a) { set_attribute_fields({ms::Fill}, a); }
    virtual void set_fill_2(const Archi_attribute& a) { set_attribute_fields({ms::Fill}, a); }
    virtual void set_line_type_1(const Archi_attribute& a) { set_attribute_fields({ms::LineType}, a); }
    virtual void set_pen_1(const Archi_attribute& a) { set_attribute_fields({ms::Pen1}, a); }
    virtual void set_pen_2(const Archi_attribute& a) { set_attribute_fields({ms::Pen2}, a); }
    virtual void set_pen_3(const Archi_attribute& a) { set_attribute_fields({ms::Pen3}, a); }
    virtual void set_pen_4(const Archi_attribute& a) { set_attribute_fields({ms::Pen4}, a); }
    virtual void set_pen_5(const Archi_attribute& a) { set_attribute_fields({ms::Pen5}, a); }

    // The record's level-line description: points and lines.
    level_counts level_line_counts() const;

protected:
    // An unplaced mesh counts as loaded while none of its level lines is empty; a placed one
    // only when both its level lines and then its outline were read.
    bool parts_hold() const override { return no_empty_level_line(); }
    bool parts_read(host_memo& memo) override;
    bool parts_write(host_memo& memo) override;
};

}  // namespace Archi_frame
