// Windows and doors: the host's wall openings, library-part elements that sit in a wall and
// cut a hole in it. Archi_joinery keeps the opening part of the element record and answers
// the opening interface (sizes, sill, position along the wall, owner wall, orientation,
// extras, copies into another wall) through which the framing code handles every opening
// without knowing whether it is a window or a door; Archi_window and Archi_door differ only
// in their type, the signs of their half sizes and what a copy keeps. The opening's true
// outline in its wall comes from the host: a copy cut into a temporary wall.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "api/library_records.h"
#include "geometry/poly_collection.h"
#include "library/lib_part.h"

namespace Archi_frame {

class Archi_point;

class Archi_joinery : public Archi_lib_part {
public:
    using opening_record = api::Record<api::rec::library::opening::Part>;

    Archi_joinery();
    explicit Archi_joinery(std::uint32_t type);
    // The opening part is the record's leading bytes; the library index is the record's.
    Archi_joinery(const host_record& record, Archi_drawing* drawing, const host_pick* pick);
    Archi_joinery(const Archi_joinery& other);
    Archi_joinery& operator=(const Archi_joinery&) = delete;
    ~Archi_joinery() override;

    // Element slots.
    bool store(const host_record* template_record = nullptr, host_memo* memo = nullptr) override;
    bool replace(Archi_drawing* drawing = nullptr) override;
    bool refresh() override;
    bool size_a(double& out) const override;
    using Archi_element::height;
    bool height(double& out) const override;
    bool position(Archi_point& out) const override;
    std::string name() const override;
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
    std::uint32_t& library_index() override;

    // The opening interface.
    // A heap copy of the wrapper; the caller owns it.
    virtual Archi_joinery* clone() const = 0;
    // Places a copy as a new element in the wall with the GUID (the opening's own wall for
    // the null GUID) and answers a wrapper of the placed copy, owned by the caller; null on
    // failure, the source unchanged.
    Archi_joinery* place_copy_in(const API_Guid& wall) override;
    virtual API_Guid& owner_guid(API_Guid& out) const;
    virtual double& sill_height_ref();
    virtual double width() const;
    virtual double height() const;
    virtual double wall_distance() const;
    virtual bool flipped() const;
    // The centre in space, the wall's direction angle and the signed half sizes; false,
    // the outputs untouched, when the owner wall cannot be read through the drawing.
    virtual bool position_in_wall(Archi_point& centre, double& angle, Archi_point& half_sizes) const;
    virtual void set_flipped(bool flipped);
    virtual bool is_mirrored() const;
    virtual void set_mirrored(bool mirrored);
    virtual void set_wall_distance(double distance);
    virtual void set_sill_height(double sill);
    virtual double sill_height() const;
    virtual double extra_dimension() const;
    virtual bool mirrored() const { return is_mirrored(); }
    // The extras count only when the record's has-extras flag is set; 0.0 otherwise.
    virtual double extra_upper() const;
    virtual double extra_left() const;
    virtual double extra_right() const;
    virtual double extra_lower() const;

    // The class setters of single fields.
    void set_fill_1(const Archi_attribute& a);
    void set_fill_2(const Archi_attribute& a);
    void set_line_type_1(const Archi_attribute& a);
    void set_material_1(const Archi_attribute& a);
    void set_pen_1(const Archi_attribute& a);
    void set_pen_2(const Archi_attribute& a);
    void set_pen_3(const Archi_attribute& a);
    void set_pen_4(const Archi_attribute& a);

    // Raw stores, no change mark.
    void set_width(double width);
    void set_height(double height);
    // The point on the owner wall's line at the opening's wall distance (z untouched);
    // false when the wall cannot be read.
    bool anchor_point(Archi_point& out) const;
    // Takes the other's record and header; with keep_index the own library index stays.
    void assign_record(const Archi_joinery& other, bool keep_index);

    const opening_record& record() const { return record_; }

    // The opening's true outline in its wall's elevation: one counter-clockwise polygon
    // per hole it cuts (normally one), the first coordinate along the wall from its start,
    // the second above the wall's base. Empty when the host cannot cut a copy; no temporary
    // element is left in the project in any case.
    Archi_poly_collection opening_outline() const;

protected:
    // Whether the half size along (across) the wall is positive, by the orientation flags.
    virtual bool along_positive() const = 0;
    virtual bool across_positive() const = 0;
    bool record_flag(std::size_t offset) const { return record_.get<std::uint8_t>(offset) != 0; }

private:
    double extra(std::size_t offset) const;
    void set_attribute_fields(std::initializer_list<std::size_t> fields, const Archi_attribute& a);

    opening_record record_;
};

class Archi_window : public Archi_joinery {
public:
    Archi_window();
    Archi_window(const host_record& record, Archi_drawing* drawing, const host_pick* pick);
    // The copy keeps its source's loaded parameters.
    Archi_window(const Archi_window& other) = default;
    Archi_window& operator=(const Archi_window& other);
    ~Archi_window() override;

    Archi_joinery* clone() const override { return new Archi_window(*this); }

    static Archi_element* create_from_element(const host_record& record, Archi_drawing* drawing, const host_pick* pick);
    static std::unique_ptr<Archi_lib_part> create_default_for_part(const void* part_record, std::uint32_t variation);

protected:
    bool along_positive() const override { return flipped(); }
    bool across_positive() const override { return is_mirrored() != flipped(); }
};

class Archi_door : public Archi_joinery {
public:
    Archi_door();
    Archi_door(const host_record& record, Archi_drawing* drawing, const host_pick* pick);
    // The copy reads its parameters again on first use.
    Archi_door(const Archi_door& other);
    ~Archi_door() override;

    Archi_joinery* clone() const override { return new Archi_door(*this); }

    static Archi_element* create_from_element(const host_record& record, Archi_drawing* drawing, const host_pick* pick);
    static std::unique_ptr<Archi_lib_part> create_default_for_part(const void* part_record, std::uint32_t variation);

protected:
    bool along_positive() const override { return is_mirrored() != flipped(); }
    bool across_positive() const override { return flipped(); }
};

// Run-time type tests; null for null and for every other element.
Archi_joinery* as_joinery(Archi_element* element);
Archi_window* as_window(Archi_element* element);
Archi_door* as_door(Archi_element* element);

}  // namespace Archi_frame
