// Placed drawings (host type 30) and worksheets (host type 35), both with an outline
// polygon in their memo. A placed drawing shows a source, a view of this project or a
// file, through the host's drawing link, which its link members ask anew each time; its
// outline maps back into the source's coordinates. A worksheet is the detail's twin that
// owns a worksheet drawing database. The plan cursor and the selection meet both; no
// framing command reads or writes them otherwise.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "api/drafting_records.h"
#include "drafting/drawing_owner.h"
#include "drafting/polygon_element.h"
#include "geometry/point.h"
#include "geometry/polygon.h"

namespace IO {
class Location;
}

namespace Archi_frame {

class Archi_object;

namespace pd = api::rec::drafting::placed_drawing;
namespace dl = api::rec::drafting::drawing_link;
namespace ws = api::rec::drafting::worksheet;

namespace element_type_drawings {
constexpr std::uint32_t placed_drawing = 30, worksheet = 35;
}

// One answer of the host's drawing link ('GDLN'). What the host allocated in it (the
// location object and the pointer block) goes with the answer unless taken.
class Archi_drawing_link {
public:
    using link_record = api::Record<dl::Size>;
    Archi_drawing_link() = default;
    Archi_drawing_link(const Archi_drawing_link&) = delete;
    Archi_drawing_link& operator=(const Archi_drawing_link&) = delete;
    ~Archi_drawing_link() { release(); }

    // Asks for the link of the drawing; false when the host cannot answer. What an earlier
    // answer allocated is released and the record zeroed first: a host that refuses leaves
    // the record as it was, and nothing in it may then be taken for its allocations.
    bool fetch(const API_Guid& drawing);
    const link_record& record() const { return record_; }
    // The location object, now the caller's; null when there is none.
    std::unique_ptr<IO::Location> take_location();
    // A text of the link (at most 255 characters, however the field ends).
    std::string text(std::size_t offset) const;

private:
    void release();
    link_record record_;
};

class Archi_placed_drawing : public Archi_polygon_element<pd::Part, pd::PolygonCounts> {
public:
    // The type alone: a placed drawing takes no host defaults.
    Archi_placed_drawing() : Archi_polygon_element(element_type_drawings::placed_drawing, type_only{}) {}
    Archi_placed_drawing(const host_record& record, Archi_drawing* drawing, const host_pick* pick)
        : Archi_polygon_element(record, drawing, pick) {}
    // The copy's outline starts empty and not loaded.
    Archi_placed_drawing(const Archi_placed_drawing& other) : Archi_memo(), Archi_polygon_element(other) {}
    static Archi_element* create_from_element(const host_record& record, Archi_drawing* drawing,
                                              const host_pick* pick);

    // The record alone reaches the host, never a memo, also not one the caller gives: the
    // header then declares none, and the host keeps the outline it has.
    bool store(const host_record* template_record = nullptr, host_memo* memo = nullptr) override;
    bool uses_pen(const Archi_attribute& a) const override { return holds_attribute({pd::Pen}, a); }
    bool uses_line_type(const Archi_attribute& a) const override { return holds_attribute({pd::LineType}, a); }
    void set_pen(const Archi_attribute& a) override { set_attribute_fields({pd::Pen}, a); }
    void set_line_type(const Archi_attribute& a) override { set_attribute_fields({pd::LineType}, a); }
    virtual void set_line_type_1(const Archi_attribute& a) { set_attribute_fields({pd::LineType}, a); }
    virtual void set_pen_1(const Archi_attribute& a) { set_attribute_fields({pd::Pen}, a); }

    // Changes the placed drawing in place with its record and its outline (or the memo the
    // project holds); false when neither memo can be had.
    bool change_with_memo(Archi_drawing* drawing = nullptr);

    // The drawing link, asked anew each time; the failure values when it cannot be read.
    API_Guid link_guid() const;
    std::unique_ptr<IO::Location> link_location() const;
    // The link's location as a path; empty without a location or when it does not convert
    // to the host's 256-character path.
    std::string source_path() const;
    std::int32_t link_value_1() const;
    std::int32_t link_value_2() const;
    bool link_flag() const;
    // The drawing's own text when its mode says so or the link cannot be read, else the link's.
    std::string text_1() const;
    std::string text_2() const;
    void stored_guid(API_Guid& out) const { out = field<API_Guid>(pd::StoredGuid); }
    Archi_point reference_point() const;
    double angle() const { return field<double>(pd::Angle); }
    double scale_1() const { return field<double>(pd::Scale1); }
    double scale_2() const { return field<double>(pd::Scale2); }
    std::int32_t linked_object_index() const { return field<std::int32_t>(pd::LinkedObject); }
    // The object the drawing names by its database index, from the plan view; null for an
    // index below 1 or one that names no object.
    std::unique_ptr<Archi_object> linked_object() const;
    // The outline in the source's coordinates: moved by the reference point, turned by
    // the placement angle and divided by both scales; empty without an outline.
    Archi_polygon source_polygon() const;

protected:
    // Only `change_with_memo` makes a memo; the family's writes send none.
    bool write_own_memo(host_memo& memo) override { return write_memo_to_host(memo); }

private:
    std::string own_or_link_text(std::size_t mode_at, std::size_t own_at, std::size_t link_at) const;
};

class Archi_worksheet : public Archi_drawing_owner {
public:
    Archi_worksheet() : Archi_drawing_owner(element_type_drawings::worksheet, ws::DrawingDatabase) {}
    Archi_worksheet(const host_record& record, Archi_drawing* drawing, const host_pick* pick)
        : Archi_drawing_owner(ws::DrawingDatabase, record, drawing, pick) {}
    Archi_worksheet(const Archi_worksheet& other) : Archi_memo(), Archi_drawing_owner(other) {}
    static Archi_element* create_from_element(const host_record& record, Archi_drawing* drawing,
                                              const host_pick* pick);

    virtual void set_line_type_1(const Archi_attribute& a) { set_attribute_fields({ws::LineType}, a); }
    virtual void set_pen_1(const Archi_attribute& a) { set_attribute_fields({ws::Pen}, a); }

    // Placed with a marker object by the drawing owner's create_with_marker.
};

}  // namespace Archi_frame
