// Dimension points, the dimension memo and the linear dimension's record and memo exchange.
#include "drafting/dimension.h"

#include <cstring>

#include "platform/gsroot/GSMemory.hpp"

namespace Archi_frame {

namespace dp = api::rec::drafting::dimension_point;
namespace mm = api::rec::memo;

// ---- memo ----

bool Archi_dimension_memo::add(const Archi_dimension_point& point) {
    // Points already stored are loaded first, so the new one is appended after them and not to an
    // empty list.
    if (!is_loaded()) load_memo();
    points_.push_back(point);
    // The list counts as loaded even if the load above failed, as it can for a dimension with no
    // stored points yet.
    set_loaded(true);
    return true;
}

const Archi_dimension_point& Archi_dimension_memo::point(std::int32_t i) {
    // A failed load or a bad index yields this shared empty point, so the caller always gets a
    // valid reference. A reference to a real point is good only until the list is next changed,
    // because the vector may move its elements.
    static const Archi_dimension_point none;
    if (!load_memo() || i < 0 || std::size_t(i) >= points_.size()) return none;
    return points_[std::size_t(i)];
}

bool Archi_dimension_memo::remove(std::int32_t i) {
    if (!load_memo() || i < 0 || std::size_t(i) >= points_.size()) return false;
    // Later points move down by one, so a loop that removes by index should run from the end. The
    // record's PointCount is not touched until the memo is written.
    points_.erase(points_.begin() + i);
    return true;
}

bool Archi_dimension_memo::read_memo(const host_memo& memo, std::int32_t count) {
    // The old points go before anything is read, so a memo without points leaves an empty list and
    // still counts as a successful read.
    points_.clear();
    const char* p = memo_part(memo, mm::DimensionPoints);
    const std::size_t held = memo_part_size(memo, mm::DimensionPoints) / dp::Size;
    // A count of zero or less means as many points as the handle holds. With 3 points held, a
    // count of 0 reads 3, a count of 2 reads 2 and a count of 5 is cut to 3.
    std::size_t n = count > 0 ? std::size_t(count) : held;
    if (n > held) n = held;  // a count the handle cannot hold is not read past its end
    for (std::size_t i = 0; i < n; ++i) points_.emplace_back(p + i * dp::Size);
    return true;
}

bool Archi_dimension_memo::write_memo(host_memo& memo, std::int32_t& count) {
    if (!load_memo()) return false;
    count = std::int32_t(points_.size());
    // No points is a valid result here, with a count of 0 and no handle allocated; the cut plane's
    // memo, by contrast, refuses to write an empty path.
    if (points_.empty()) return true;
    if (!allocate_memo_part(memo, mm::DimensionPoints, points_.size() * dp::Size)) return false;
    char* p = memo_part(memo, mm::DimensionPoints);
    // Each point is copied as its raw record of dp::Size bytes, the same layout read_memo builds
    // points from.
    for (std::size_t i = 0; i < points_.size(); ++i) std::memcpy(p + i * dp::Size, points_[i].record().data(), dp::Size);
    return true;
}

// ---- linear dimension ----

Archi_dimension::Archi_dimension() : Archi_dimension_base(element_type_drafting::dimension) {}

Archi_dimension::Archi_dimension(const host_record& record, Archi_drawing* drawing, const host_pick* pick)
    : Archi_dimension_base(record, drawing, pick) {}

Archi_dimension::Archi_dimension(const Archi_dimension& other)
    : Archi_memo(), Archi_dimension_base(other), Archi_dimension_memo(other) {
    // The points were copied along with the memo, but the copy is marked as not loaded, so its
    // next load_memo goes through its own rules.
    set_loaded(false);
}

Archi_element* Archi_dimension::create_from_element(const host_record& record, Archi_drawing* drawing,
                                                    const host_pick* pick) {
    return new Archi_dimension(record, drawing, pick);
}

bool Archi_dimension::uses_pen(const Archi_attribute& a) const {
    return holds_attribute({dim_rec::LinePen, dim_rec::MarkerPen, dim_rec::TextPen}, a);
}
bool Archi_dimension::uses_font(const Archi_attribute& a) const { return holds_attribute({dim_rec::TextFont}, a); }
// The three pens change together here; set_line_pen, set_marker_pen and set_text_pen reach them
// one at a time.
void Archi_dimension::set_pen(const Archi_attribute& a) { set_attribute_fields({dim_rec::LinePen, dim_rec::MarkerPen, dim_rec::TextPen}, a); }
void Archi_dimension::set_font(const Archi_attribute& a) { set_attribute_fields({dim_rec::TextFont}, a); }
void Archi_dimension::set_text_font(const Archi_attribute& a) { set_attribute_fields({dim_rec::TextFont}, a); }
void Archi_dimension::set_line_pen(const Archi_attribute& a) { set_attribute_fields({dim_rec::LinePen}, a); }
void Archi_dimension::set_marker_pen(const Archi_attribute& a) { set_attribute_fields({dim_rec::MarkerPen}, a); }
void Archi_dimension::set_text_pen(const Archi_attribute& a) { set_attribute_fields({dim_rec::TextPen}, a); }

memo_rules Archi_dimension::rules() {
    // The reader passes on the record's point count as it stands when it runs. The captured this
    // ties the returned rules to the lifetime of the element.
    return {*this, *this, [this] { return has_points(); }, [this](host_memo& m) { return Archi_dimension_memo::read_memo(m, stored_point_count()); }};
}

bool Archi_dimension::load_memo() { return rules().load(); }
bool Archi_dimension::reload_memo() { return rules().reload(); }
bool Archi_dimension::read_memo_from_host() { return rules().read_from_host(); }

bool Archi_dimension::write_memo_to_host(host_memo& memo) {
    // The memo is zeroed without disposing of any handles, so the caller must not pass one that
    // still owns some.
    memo = host_memo{};
    std::int32_t count = 0;
    if (!Archi_dimension_memo::write_memo(memo, count)) return false;
    // The record's count is updated only when the memo was written, so a failure leaves the old
    // number in place. It must match the memo, as the next read takes it as its limit.
    set_field(dim_rec::PointCount, count);
    return true;
}

Archi_dimension_point Archi_dimension::new_point(const Archi_point& coordinate, const Archi_point& position) const {
    Archi_dimension_point p;
    p.set_coordinate(coordinate);
    p.set_position(position);
    // Flag, mode and value come from the dimension's defaults and not from a caller, so points
    // added in different ways start out alike.
    p.set_flag(0);
    p.set_mode(default_point_mode());
    p.set_value(default_point_value());
    return p;
}

// The measured coordinate and the position of the point are the same here; add_point can keep them
// apart.
bool Archi_dimension::add_coordinate(const Archi_point& p) { return add(new_point(p, p)); }

bool Archi_dimension::add_point(const Archi_dimension_point& source) {
    Archi_dimension_point p = new_point(source.coordinate_value(), source.position_value());
    // Only the coordinate, position and base are carried over from the source. Its flag, mode and
    // value are replaced by the defaults of new_point.
    p.set_base(source.base());
    return add(p);
}

bool Archi_dimension::add_points(const std::vector<Archi_dimension_point>& points) {
    // Adding stops at the first failure, and the points added before it stay in the list;
    // add_coordinates works the same way.
    for (const auto& p : points)
        if (!add_point(p)) return false;
    return true;
}

bool Archi_dimension::add_coordinates(const std::vector<Archi_point>& points) {
    for (const auto& p : points)
        if (!add_coordinate(p)) return false;
    return true;
}

bool Archi_dimension::set_points(const std::vector<Archi_dimension_point>& points) {
    clear();
    return add_points(points);
}

bool Archi_dimension::set_coordinates(const std::vector<Archi_point>& points) {
    clear();
    return add_coordinates(points);
}

bool Archi_dimension::make_default(Archi_drawing* drawing) {
    host_memo memo;
    // When no memo can be had, the host's default is not touched.
    if (!obtain_memo(memo)) return false;
    host_record record;
    // Writing the memo stores the point count in record_, so the record is copied only after the
    // memo is obtained; copied earlier, it could carry an old count.
    put_part(record, record_);
    const bool ok = Archi_element::make_default(record, &memo, drawing);
    // The memo is disposed of whether or not the call succeeds, so the result is held until that
    // is done.
    dispose_memo(memo);
    return ok;
}

void Archi_dimension::set_text_style(std::int16_t pen, std::int16_t font, double size) {
    // Pen and font are given as plain indices here, while set_text_pen and set_text_font take
    // attribute objects.
    set_field(dim_rec::TextPen, pen);
    set_field(dim_rec::TextFont, font);
    set_field(dim_rec::TextSize, size);
}

void Archi_dimension::set_marker(std::int32_t type, std::int16_t pen, double size) {
    set_field(dim_rec::MarkerType, type);
    set_field(dim_rec::MarkerPen, pen);
    set_field(dim_rec::MarkerLength, size);
}

Archi_point Archi_dimension::reference_coordinate() const {
    // x and y are neighbouring doubles, 8 bytes apart; the record has no z, so it is returned as
    // 0.
    return Archi_point(field<double>(dim_rec::Reference), field<double>(dim_rec::Reference + 8), 0.0);
}
void Archi_dimension::set_reference_coordinate(const Archi_point& p) {
    set_field(dim_rec::Reference, p.x());
    set_field(dim_rec::Reference + 8, p.y());
}
Archi_point Archi_dimension::direction() const {
    return Archi_point(field<double>(dim_rec::Direction), field<double>(dim_rec::Direction + 8), 0.0);
}
void Archi_dimension::set_direction(const Archi_point& d) {
    // The vector is stored with the length it was given and is not normalised.
    set_field(dim_rec::Direction, d.x());
    set_field(dim_rec::Direction + 8, d.y());
}

void Archi_dimension::set_arc_reference(const Archi_element& arc, const Archi_point& p) {
    unsigned char* block = api::at(record_.data(), dim_rec::ArcReference);
    // The block is zeroed first, so nothing of an earlier reference remains in bytes that are not
    // set below. The offsets that follow count from the start of this block, not of the record.
    std::memset(block, 0, dim_rec::ArcReferenceSize);
    api::set<std::uint32_t>(block, dim_rec::ArcRefType, arc.type_id());
    api::set<std::uint8_t>(block, dim_rec::ArcRefFlag, 1);
    // The arc is recorded by type, index and guid, not by pointer, so the wrapper passed in may be
    // destroyed after the call.
    api::set<std::int32_t>(block, dim_rec::ArcRefIndex, arc.index());
    api::set<API_Guid>(block, dim_rec::ArcRefGuid, arc.guid());
    api::set<double>(block, dim_rec::ArcRefPoint, p.x());
    api::set<double>(block, dim_rec::ArcRefPoint + 8, p.y());
}

}  // namespace Archi_frame
