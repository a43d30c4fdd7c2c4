// The member and panel types of a frame: one row of the frame object's member type table
// (macro, preset and preset GUID with description, treatment, grade, sizes and material)
// or of its panel type table (skin, fill and pens, sheet size). "Save Custom Frame" keeps
// one type per distinct preset as it stores an edited elevation, and writes the tables
// row by row from them.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Archi_frame {
class Archi_object;
}

class member_type {
public:
    member_type() = default;
    member_type(const member_type&) = default;
    member_type& operator=(const member_type&) = default;
    virtual ~member_type() = default;

    // Writes the type as row `row` (from 0) of the frame's type table; a row beyond the
    // table's sized rows is dropped.
    virtual void store_in_frame(Archi_frame::Archi_object& frame, std::int32_t row) const = 0;

    // Whether `other` belongs to this existing type: member types by macro, preset and
    // preset GUID exactly; panel types by skin, fill and pens, and a sheet at least as
    // large as the panel (a sheet size of 0 does not constrain).
    bool matches(const member_type& other) const;
    void mark_used() { used_ = true; }
    void set_length(double length) { sheet_length_ = length; }
    void set_width(double width) { width_ = width; }

    bool keyed_by_name() const { return keyed_by_name_; }
    const std::string& macro() const { return macro_; }
    const std::string& preset() const { return preset_; }
    const std::string& guid() const { return guid_; }
    std::int32_t skin_index() const { return skin_index_; }
    std::int32_t fill_index() const { return fill_index_; }
    std::int32_t pen() const { return pen_; }
    std::int32_t fill_pen() const { return fill_pen_; }
    std::int32_t background_pen() const { return background_pen_; }
    double sheet_length() const { return sheet_length_; }
    double width() const { return width_; }
    bool used() const { return used_; }

protected:
    bool keyed_by_name_ = false;
    std::string macro_;
    std::string preset_;
    std::string guid_;
    std::int32_t skin_index_ = 0;
    std::int32_t fill_index_ = 0;
    std::int32_t pen_ = 0;
    std::int32_t fill_pen_ = 0;
    std::int32_t background_pen_ = 0;
    double sheet_length_ = 0.0;
    double width_ = 0.0;
    bool used_ = false;
};

// The type vector of a save; it owns its entries.
using member_type_list = std::vector<std::unique_ptr<member_type>>;

// A member type: one preset of the framing-member part.
class member_type_object : public member_type {
public:
    member_type_object(std::string macro, std::string preset, std::string guid);

    void store_in_frame(Archi_frame::Archi_object& frame, std::int32_t row) const override;

    void set_description(std::string text) { description_ = std::move(text); }
    void set_treatment(std::string text) { treatment_ = std::move(text); }
    void set_grade(std::string text) { grade_ = std::move(text); }
    void set_thickness(double thickness) { thickness_ = thickness; }
    void set_material(std::int32_t material) { material_ = material; }
    void set_section_fill(std::int32_t fill) { section_fill_ = fill; }
    void set_composite(bool composite) { composite_ = composite; }

    const std::string& description() const { return description_; }
    const std::string& treatment() const { return treatment_; }
    const std::string& grade() const { return grade_; }
    double thickness() const { return thickness_; }
    std::int32_t material() const { return material_; }
    std::int32_t section_fill() const { return section_fill_; }
    bool composite() const { return composite_; }

private:
    std::string description_;
    std::string treatment_;
    std::string grade_;
    double thickness_ = 0.0;
    std::int32_t material_ = 0;
    std::int32_t section_fill_ = 0;
    bool composite_ = false;
};

// A panel type: the fill and pens of a skin's panels and the sheet they are cut from.
class member_type_panel : public member_type {
public:
    member_type_panel(std::int32_t skin_index, std::int32_t fill_index, std::int32_t pen, std::int32_t fill_pen,
                      std::int32_t background_pen);

    void store_in_frame(Archi_frame::Archi_object& frame, std::int32_t row) const override;
};
