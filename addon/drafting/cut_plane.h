// Section views: cut planes (type 25) and elevations (33), which own a section or elevation
// window and keep the line of their cut in the memo, and section elements (29), the cut of a
// source element of the floor plan. The plan view finds the line of the current window's
// cut plane through these wrappers.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "api/drafting_records.h"
#include "api/services_records.h"
#include "drafting/attribute_lookup.h"
#include "drafting/record_element.h"
#include "elements/plan.h"
#include "geometry/path.h"
#include "geometry/poly_collection.h"

namespace Archi_frame {

namespace cp = api::rec::drafting::cut_plane;
using window_info_record = api::Record<api::rec::database_info::Size>;

namespace element_type_section {
constexpr std::uint32_t section = 29;
}

class Archi_cutplane_memo : public virtual Archi_memo {
public:
    Archi_cutplane_memo() : path_(5) {}
    Archi_cutplane_memo(const Archi_cutplane_memo& other) : Archi_memo(other), path_(other.path_) {}
    Archi_cutplane_memo& operator=(const Archi_cutplane_memo& other);

    // The memo's own path after loading; null when it does not load.
    const Archi_path* path();
    // A path without points is ignored.
    void set_path(const Archi_path& path);
    bool has_points() const { return path_.has_points(); }
    void clear();
    // `count` points from the memo's coordinate pointer, none beyond its coordinate handle;
    // false (path unchanged) for a count below 1 or a memo without coordinates.
    bool read_memo(std::int32_t count, const host_memo& memo);
    // The path's points into a new coordinate handle; `count` := their number. False for an
    // empty path or when no handle can be had.
    bool write_memo(std::int16_t& count, host_memo& memo) const;

private:
    Archi_path path_;
};

class Archi_cut_plane : public Archi_record_element<cp::Part>,
                        public Archi_cutplane_memo,
                        public Archi_cut_plane_source {
public:
    Archi_cut_plane();
    // A type alone: no host defaults.
    explicit Archi_cut_plane(std::uint32_t type);
    Archi_cut_plane(const host_record& record, Archi_drawing* drawing, const host_pick* pick);
    // The copy's memo starts empty and not loaded.
    Archi_cut_plane(const Archi_cut_plane& other);
    static Archi_element* create_from_element(const host_record& record, Archi_drawing* drawing,
                                              const host_pick* pick);
    static Archi_cut_plane* as_cut_plane(Archi_element* e) { return dynamic_cast<Archi_cut_plane*>(e); }

    std::int16_t fill_index(std::uint32_t = 0) const override { return field<std::int16_t>(cp::Fill); }
    // The fill of the fill field, or the composite of a negated index; null when none.
    const Archi_attribute* fill_attribute(std::uint32_t = 0) const override { return fill_field_attribute(fill_index()); }
    bool height(double& out) const override;
    bool uses_pen(const Archi_attribute& a) const override { return holds_attribute({cp::Pen1, cp::Pen2, cp::Pen3, cp::Pen4}, a); }
    bool uses_line_type(const Archi_attribute& a) const override { return holds_attribute({cp::LineType}, a); }
    void set_pen(const Archi_attribute& a) override { set_attribute_fields({cp::Pen1, cp::Pen2, cp::Pen3, cp::Pen4}, a); }
    void set_line_type(const Archi_attribute& a) override { set_attribute_fields({cp::LineType}, a); }
    virtual void set_pen_3(const Archi_attribute& a) { set_attribute_fields({cp::Pen3}, a); }
    virtual void set_pen_4(const Archi_attribute& a) { set_attribute_fields({cp::Pen4}, a); }
    virtual void set_line_type_1(const Archi_attribute& a) { set_attribute_fields({cp::LineType}, a); }
    virtual void set_pen_1(const Archi_attribute& a) { set_attribute_fields({cp::Pen1}, a); }
    virtual void set_pen_2(const Archi_attribute& a) { set_attribute_fields({cp::Pen2}, a); }

    bool load_memo() override;
    bool reload_memo() override;
    bool read_memo_from_host() override;
    bool write_memo_to_host(host_memo& memo) override;
    memo_rules rules();

    // What the plan view asks to find the plane behind a window.
    database_id linked_database() const override;
    bool looks_forward() const override { return field<std::uint8_t>(cp::Forward) != 0; }
    const Archi_path* cut_path() override { return path(); }

    // A zeroed window info naming the plane's own window (elevation or section).
    void database_info(window_info_record& out) const;
    bool shows_database(const window_info_record& info) const;
    std::int16_t stored_point_count() const { return field<std::int16_t>(cp::PointCount); }
    // Texts of at most 255 characters; no change mark.
    void set_text_1(std::u16string text) { set_wide_text_field(record_.data(), cp::Text1, cp::TextUnits, text); }
    void set_text_2(std::u16string text) { set_wide_text_field(record_.data(), cp::Text2, cp::TextUnits, text); }
    std::u16string text_1() const { return wide_text_field(record_.data(), cp::Text1, cp::TextUnits); }

protected:
    bool has_memo_parts() const override { return true; }
    bool write_own_memo(host_memo& memo) override { return write_memo_to_host(memo); }
    void after_refresh() override { clear(); }
};

class Archi_elevation : public Archi_cut_plane {
public:
    Archi_elevation();
    Archi_elevation(const host_record& record, Archi_drawing* drawing, const host_pick* pick)
        : Archi_memo(), Archi_cut_plane(record, drawing, pick) {}
    Archi_elevation(const Archi_elevation& other) : Archi_memo(), Archi_cut_plane(other) {}
    static Archi_element* create_from_element(const host_record& record, Archi_drawing* drawing,
                                              const host_pick* pick);
    static Archi_elevation* as_elevation(Archi_element* e) { return dynamic_cast<Archi_elevation*>(e); }
};

class Archi_section_element : public Archi_record_element<api::rec::drafting::section::Part> {
public:
    Archi_section_element() : Archi_record_element(element_type_section::section) {}
    Archi_section_element(const host_record& record, Archi_drawing* drawing, const host_pick* pick)
        : Archi_record_element(record, drawing, pick) {}
    Archi_section_element(const Archi_section_element&) = default;
    static Archi_element* create_from_element(const host_record& record, Archi_drawing* drawing,
                                              const host_pick* pick);

    std::uint32_t source_type() const { return field<std::uint32_t>(api::rec::drafting::section::SourceType); }
    API_Guid source_guid() const { return field<API_Guid>(api::rec::drafting::section::SourceGuid); }
    // The centre of the cut the current section window makes through the source element.
    bool position(Archi_point& out) const override;
    // The source element's cut as polygons with holes; the collection unchanged on failure.
    bool source_polygons(Archi_poly_collection& out) const;

private:
    // The source element's cut by the current window's plane, as polygons or as a box.
    bool cut_of_source(Archi_poly_collection* polygons, Archi_point* centre) const;
};

}  // namespace Archi_frame
