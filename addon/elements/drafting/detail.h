// The detail wrapper, host type 32: a marker in the plan with an optional boundary polygon,
// owning a detail drawing database. The framing commands use details as frame markers:
// one per frame, named "Wall Frame", identified by the frame's id text; the frame code
// deletes the drawing of a marker whose frame goes away, and finds the window that shows
// a detail through its database id.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "api/drafting_records.h"
#include "api/services_records.h"
#include "elements/drafting/record_element.h"
#include "elements/polygon_memo.h"
#include "geometry/point.h"

namespace Archi_frame {

namespace dt = api::rec::drafting::detail;
using database_info_record = api::Record<api::rec::database_info::Size>;

class Archi_object;

class Archi_detail : public Archi_record_element<api::rec::drafting::DetailPart>, public Archi_polygon_memo {
public:
    Archi_detail();
    Archi_detail(const host_record& record, Archi_drawing* drawing, const host_pick* pick);
    // The copy's polygon starts empty and not loaded: it reads the project's on first use.
    Archi_detail(const Archi_detail& other);
    static Archi_element* create_from_element(const host_record& record, Archi_drawing* drawing,
                                              const host_pick* pick);

    // A detail without boundary coordinates is written as a marker alone, its header
    // declaring no memo (else the write would be refused for the missing memo).
    bool store(const host_record* template_record = nullptr, host_memo* memo = nullptr) override;
    bool uses_pen(const Archi_attribute& a) const override { return holds_attribute({dt::Pen}, a); }
    bool uses_line_type(const Archi_attribute& a) const override { return holds_attribute({dt::LineType}, a); }
    void set_pen(const Archi_attribute& a) override { set_attribute_fields({dt::Pen}, a); }
    void set_line_type(const Archi_attribute& a) override { set_attribute_fields({dt::LineType}, a); }
    virtual void set_contour_line_type(const Archi_attribute& a) { set_attribute_fields({dt::LineType}, a); }
    virtual void set_pen_1(const Archi_attribute& a) { set_attribute_fields({dt::Pen}, a); }

    bool load_memo() override;
    bool reload_memo() override;
    bool read_memo_from_host() override;
    bool write_memo_to_host(host_memo& memo) override;
    memo_rules rules();

    std::u16string id() const { return wide_text_field(record_.data(), dt::Id, dt::TextUnits); }
    void set_id(const std::u16string& id);
    using Archi_element::set_name;
    std::u16string detail_name() const { return wide_text_field(record_.data(), dt::Name, dt::TextUnits); }
    void set_name(const std::u16string& name);
    Archi_point marker_position() const;
    void set_position(const Archi_point& p);
    double marker_angle() const { return field<double>(dt::Angle); }
    void set_angle(double angle);
    void set_option_1(bool on);
    void set_option_2(std::uint8_t value) { set_field(dt::Option2, value); }
    std::uint8_t option_1() const { return field<std::uint8_t>(dt::Option1); }
    std::uint8_t option_2() const { return field<std::uint8_t>(dt::Option2); }
    // The detail drawing's database id (the database number is its high half).
    std::uint64_t database_id() const { return field<std::uint64_t>(dt::DatabaseId); }
    std::int32_t database_number() const { return field<std::int32_t>(dt::DatabaseNumber); }
    // A zeroed database info record naming the detail drawing.
    void database_info(database_info_record& out) const;
    // Whether the record names this detail's drawing (the first 16-bit part not compared).
    bool shows_database(const database_info_record& info) const;
    // Places the detail with the marker object (its 328-byte object record and memo) as
    // its marker sub-element.
    bool create_with_marker(Archi_drawing* drawing, const host_record& marker_record, const host_memo* marker_memo);
    // The same with a marker library-part object: its record, and its memo made from its
    // parameters (or read from the project), which is released after the host call.
    bool create_with_marker(Archi_drawing* drawing, Archi_object& marker);

protected:
    bool has_memo_parts() const override { return true; }
    bool write_own_memo(host_memo& memo) override { return write_memo_to_host(memo); }
    bool passes_memo() const override;
};

}  // namespace Archi_frame
