// The members of a frame elevation as the member commands see them: one framing_member
// per placed framing-member object or panel fill. A member reads what the commands need
// from its element once, when it is made, and writes changes back through a fixed set of
// operations: into the element itself (a new outline, a name, a label), into the frame
// object's arrays ("Save Custom Frame") and into a cutting list ("Label and Schedule").
// The panel member is declared in framing_member_panel.h.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "elements/element.h"
#include "framing/members/member_type.h"
#include "geometry/point.h"
#include "geometry/poly_collection.h"
#include "geometry/polygon.h"
#include "platform/gsroot/Guid.hpp"

namespace Archi_frame {
class Archi_hatch;
class Archi_label;
class Archi_object;
}  // namespace Archi_frame

class framing_member {
public:
    framing_member();
    framing_member& operator=(const framing_member&) = delete;
    virtual ~framing_member() = default;

    // Reads the outline (in the coordinates of the drawing that holds the element) and the
    // comparison polygons (in the member's own coordinates) from the element.
    virtual void read_polygons() = 0;
    // The element wrapper: the placed object of a member object, the fill of a panel;
    // null where the member has none of that kind. The member keeps ownership.
    virtual Archi_frame::Archi_object* object();
    virtual Archi_frame::Archi_hatch* fill();
    // Whether the host lets the element be edited; false without an element.
    virtual bool is_editable() const = 0;
    // Deletes the element from the project.
    virtual void erase() = 0;
    // A new member that shares this one's element, which from then on is not placed: the
    // next store through either member creates a new element. The clone must not outlive
    // this member.
    virtual std::unique_ptr<framing_member> clone_as_new() = 0;
    // The element's host element header copied into `out`; `out`.
    virtual Archi_frame::host_header& element_header(Archi_frame::host_header& out) const = 0;
    virtual std::int16_t layer() const = 0;
    // The GUID the element's host record keeps for the label attached to it; null when none.
    virtual API_Guid& linked_guid(API_Guid& out) const = 0;
    // The number of contours; raises `max_vertices` to the member's vertex count when
    // that is larger.
    virtual std::int32_t contour_count(std::int32_t& max_vertices) = 0;
    // The 1-based index of the member's type in `types`, appending a new type when none
    // matches; 0 without an element.
    virtual std::int32_t make_member_type(member_type_list& types) = 0;
    // Writes the member as row `row` (from 0) of the frame's element or panel arrays.
    virtual void store_in_frame(Archi_frame::Archi_object& frame, std::int32_t row, member_type_list& types) = 0;
    // Makes the label refer to the element when it is placed.
    virtual void attach_label(Archi_frame::Archi_label& label) = 0;
    // Sets the element's name (at most 15 characters kept) and stores it.
    virtual void rename(std::string name) = 0;
    // Gives the element a new outline, in the coordinates of the drawing that holds it,
    // and stores it (creating it when it is not placed).
    virtual void set_polygon(Archi_frame::Archi_polygon outline) = 0;
    // Writes the member as row `row` (from 0) of the cutting list's arrays; `row` is then
    // incremented.
    virtual void add_to_schedule(Archi_frame::Archi_object& cutting_list, std::uint32_t& row, std::string label,
                                 std::int32_t count) = 0;

    // The 1-based number of the frame's skin whose "skinLayer" names the layer; 0 when
    // none does. Layer 1 goes by the name "ArchiCAD".
    static std::int32_t skin_of_layer(std::int16_t layer, Archi_frame::Archi_object& frame);
    // Whether the host lets the element be edited; false for null.
    static bool element_is_editable(const Archi_frame::Archi_element* element);
    // The name layer 1 goes by for the skins' "skinLayer".
    static constexpr char layer_one_name[] = "ArchiCAD";

    Archi_frame::Archi_point position() const { return position_; }
    double length() const { return length_; }
    Archi_frame::Archi_polygon polygon() const { return outline_; }
    std::string macro() const { return macro_; }
    std::string preset() const { return preset_; }
    std::string guid() const { return guid_; }
    std::string purpose() const { return purpose_; }
    std::string label() const { return label_; }
    std::string description() const { return description_; }
    std::string treatment() const { return treatment_; }
    std::string grade() const { return grade_; }
    bool owns_element() const { return owns_element_; }
    Archi_frame::Archi_poly_collection comparison_polygons() const { return comparison_polygons_; }
    // The same without a copy.
    const Archi_frame::Archi_poly_collection& comparison_polygons_ref() const { return comparison_polygons_; }
    const Archi_frame::Archi_polygon& outline_ref() const { return outline_; }

protected:
    // The fields a copying subclass takes over; the comparison polygons are not copied and
    // the copy owns no element.
    framing_member(const framing_member& other);
    Archi_frame::Archi_point position_;
    double length_ = 0.0;
    Archi_frame::Archi_polygon outline_;
    std::string macro_;
    std::string preset_;
    std::string guid_;
    std::string purpose_;
    std::string label_;
    std::string description_;
    std::string treatment_;
    std::string grade_;
    bool owns_element_ = false;
    Archi_frame::Archi_poly_collection comparison_polygons_;
};

// A placed framing-member object ("Tarnwick Framing Member"). It keeps the values it reads
// when it is made and a copy of the object's record; the object's parameters are read from
// the project again by the operations that need more of them, and dropped afterwards.
class framing_member_object : public framing_member {
public:
    // Copies the wrapper (owned) and reads the member's values and polygons from it.
    explicit framing_member_object(const Archi_frame::Archi_object& object);
    ~framing_member_object() override;

    void read_polygons() override;
    Archi_frame::Archi_object* object() override { return element_; }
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

protected:
    // Shares the other member's element without owning it.
    framing_member_object(const framing_member_object& other);

private:
    class parameters_lease;
    // Drops the parameters of a placed element; its next read takes them from the project.
    static void release_parameters(Archi_frame::Archi_object& element);

    Archi_frame::Archi_object* element_ = nullptr;
    // Of "memberPolygonN": its rows and its value, for contour_count.
    std::int32_t polygon_rows_ = 0;
    std::int32_t polygon_entries_ = 0;
};

// A new member for an element of a member list, the caller's: with `want_members` a
// framing-member object for a placed object, else a panel for a fill (the frame is then
// required); null for any other element.
std::unique_ptr<framing_member> create_framing_member(Archi_frame::Archi_element* element, bool want_members,
                                                      Archi_frame::Archi_object* frame);
