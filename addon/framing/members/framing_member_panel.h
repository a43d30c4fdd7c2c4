// The panel member: one fill of a frame elevation, standing for a sheet of cladding or
// lining on a panel skin. It derives its outline, reference point, direction and size
// from the fill, finds its panel type in the frame, and writes itself into the frame's
// panel arrays and into a cutting list.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "framing/members/framing_member.h"

class framing_member_panel : public framing_member {
public:
    // Copies the fill (owned); the skin and the panel type are looked up in the frame.
    framing_member_panel(const Archi_frame::Archi_hatch& fill, Archi_frame::Archi_object& frame);
    ~framing_member_panel() override;

    void read_polygons() override;
    Archi_frame::Archi_hatch* fill() override { return fill_; }
    bool is_editable() const override;
    void erase() override;
    std::unique_ptr<framing_member> clone_as_new() override;
    Archi_frame::host_header& element_header(Archi_frame::host_header& out) const override;
    std::int16_t layer() const override;
    API_Guid& linked_guid(API_Guid& out) const override;
    std::int32_t contour_count(std::int32_t& max_vertices) override;
    std::int32_t make_member_type(member_type_list& types) override;
    void store_in_frame(Archi_frame::Archi_object& frame, std::int32_t row, member_type_list& types) override;
    void attach_label(Archi_frame::Archi_label& label) override;
    void rename(std::string name) override;
    void set_polygon(Archi_frame::Archi_polygon outline) override;
    void add_to_schedule(Archi_frame::Archi_object& cutting_list, std::uint32_t& row, std::string label,
                         std::int32_t count) override;

    std::int32_t skin() const { return skin_; }
    std::int32_t fill_pattern() const { return fill_pattern_; }
    std::int32_t pen() const { return pen_; }
    std::int32_t fill_pen() const { return fill_pen_; }
    std::int32_t background_pen() const { return background_pen_; }
    double width() const { return width_; }
    double thickness() const { return thickness_; }
    // Radians, counter-clockwise: the angle by which the local outline is turned about
    // the reference point (the position) to give the fill's outline.
    double direction() const { return direction_; }

protected:
    // Shares the other panel's fill without owning it; no comparison polygons.
    framing_member_panel(const framing_member_panel& other);

private:
    void look_up_panel_type(Archi_frame::Archi_object& frame);

    Archi_frame::Archi_hatch* fill_ = nullptr;
    std::int32_t skin_ = 0;
    std::int32_t fill_pattern_ = 0;
    std::int32_t pen_ = 0;
    std::int32_t fill_pen_ = 0;
    std::int32_t background_pen_ = 0;
    double width_ = 0.0;
    double thickness_ = 0.0;
    double direction_ = 0.0;
};
