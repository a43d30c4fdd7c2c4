// Dimensions: the linear dimension (type 11) with its list of dimension points in the
// memo, and the radial (12), level (13) and angle (14) dimensions, which the add-on only
// reads, re-pens and writes back. A dimension point is the host's 344-byte record: the
// element it is tied to (a hatch vertex, an object hotspot) or none, its coordinate and
// its position on the dimension line.
#pragma once
#include <cstdint>
#include <vector>

#include "api/drafting_records.h"
#include "drafting/record_element.h"
#include "elements/dimension_point.h"
#include "geometry/point.h"

namespace Archi_frame {

namespace dim_rec = api::rec::drafting::dimension;

class Archi_dimension_memo : public virtual Archi_memo {
public:
    // Loads first (through the wrapper) when not loaded, appends, and counts as loaded.
    bool add(const Archi_dimension_point& point);
    void clear() { points_.clear(); }
    bool has_points() const { return !points_.empty(); }
    std::size_t point_count() const { return points_.size(); }
    // Point i after loading; an all-zero point when it cannot be loaded or i is outside.
    const Archi_dimension_point& point(std::int32_t i);
    bool remove(std::int32_t i);
    // The points of the memo's handle: `count` of them, none beyond what the handle holds
    // (a count from the project is not trusted over the handle); 0 means the handle's all.
    bool read_memo(const host_memo& memo, std::int32_t count);
    // A handle of exactly n points; `count` := n. False when the memo does not load or no
    // handle can be had.
    bool write_memo(host_memo& memo, std::int32_t& count);

protected:
    const std::vector<Archi_dimension_point>& held_points() const { return points_; }

private:
    std::vector<Archi_dimension_point> points_;
};

// The base of the four dimension classes.
template <std::size_t N>
class Archi_dimension_base : public Archi_record_element<N> {
public:
    using Archi_record_element<N>::Archi_record_element;
};

class Archi_dimension : public Archi_dimension_base<api::rec::drafting::DimensionPart>, public Archi_dimension_memo {
public:
    Archi_dimension();
    Archi_dimension(const host_record& record, Archi_drawing* drawing, const host_pick* pick);
    // The copy keeps the points but starts not loaded: a placed copy reads the project's.
    Archi_dimension(const Archi_dimension& other);
    static Archi_element* create_from_element(const host_record& record, Archi_drawing* drawing,
                                              const host_pick* pick);

    bool uses_pen(const Archi_attribute& a) const override;
    bool uses_font(const Archi_attribute& a) const override;
    void set_pen(const Archi_attribute& a) override;
    void set_font(const Archi_attribute& a) override;
    virtual void set_text_font(const Archi_attribute& a);
    virtual void set_line_pen(const Archi_attribute& a);
    virtual void set_marker_pen(const Archi_attribute& a);
    virtual void set_text_pen(const Archi_attribute& a);

    bool load_memo() override;
    bool reload_memo() override;
    bool read_memo_from_host() override;
    bool write_memo_to_host(host_memo& memo) override;
    memo_rules rules();

    bool add_coordinate(const Archi_point& p);
    bool add_point(const Archi_dimension_point& source);
    bool add_points(const std::vector<Archi_dimension_point>& points);
    bool add_coordinates(const std::vector<Archi_point>& points);
    bool set_points(const std::vector<Archi_dimension_point>& points);
    bool set_coordinates(const std::vector<Archi_point>& points);
    // The host's default dimension settings become this dimension's record and points.
    bool make_default(Archi_drawing* drawing);

    // Record fields (writes mark nothing changed).
    std::int16_t line_pen() const { return field<std::int16_t>(dim_rec::LinePen); }
    void set_line_pen_index(std::int16_t pen) { set_field(dim_rec::LinePen, pen); }
    std::int32_t kind() const { return field<std::int32_t>(dim_rec::Kind); }
    void set_kind(std::int32_t kind) { set_field(dim_rec::Kind, kind); }
    std::int32_t style() const { return field<std::int32_t>(dim_rec::Style); }
    void set_style(std::int32_t style) { set_field(dim_rec::Style, style); }
    std::int32_t default_point_mode() const { return field<std::int32_t>(dim_rec::PointMode); }
    void set_default_point_mode(std::int32_t mode) { set_field(dim_rec::PointMode, mode); }
    double default_point_value() const { return field<double>(dim_rec::PointValue); }
    void set_default_point_value(double value) { set_field(dim_rec::PointValue, value); }
    void set_text_style(std::int16_t pen, std::int16_t font, double size);
    std::int16_t text_pen() const { return field<std::int16_t>(dim_rec::TextPen); }
    std::int16_t text_font() const { return field<std::int16_t>(dim_rec::TextFont); }
    double text_size() const { return field<double>(dim_rec::TextSize); }
    void set_marker(std::int32_t type, std::int16_t pen, double size);
    std::int32_t marker_type() const { return field<std::int32_t>(dim_rec::MarkerType); }
    std::int16_t marker_pen() const { return field<std::int16_t>(dim_rec::MarkerPen); }
    double marker_size() const { return field<double>(dim_rec::MarkerLength); }
    std::uint8_t option_flag() const { return field<std::uint8_t>(dim_rec::OptionFlag); }
    void set_option_flag(std::uint8_t flag) { set_field(dim_rec::OptionFlag, flag); }
    Archi_point reference_coordinate() const;
    void set_reference_coordinate(const Archi_point& p);
    Archi_point direction() const;
    void set_direction(const Archi_point& d);
    // Names the arc the dimension measures (a dimension of kind 5) and its dimensioned point.
    void set_arc_reference(const Archi_element& arc, const Archi_point& p);
    std::int32_t stored_point_count() const { return field<std::int32_t>(dim_rec::PointCount); }

protected:
    bool has_memo_parts() const override { return true; }
    bool write_own_memo(host_memo& memo) override { return write_memo_to_host(memo); }
    void after_refresh() override { set_loaded(false); }

private:
    // A point with the flag, mode and value every new point of this dimension takes.
    Archi_dimension_point new_point(const Archi_point& coordinate, const Archi_point& position) const;
};

// Radial, level and angle dimensions: a record of N bytes with pens at the given fields,
// written without a memo.
template <std::size_t N, std::uint32_t Type, std::size_t... Pens>
class Archi_pen_dimension : public Archi_dimension_base<N> {
public:
    Archi_pen_dimension() : Archi_dimension_base<N>(Type, typename Archi_dimension_base<N>::type_only{}) {}
    Archi_pen_dimension(const host_record& record, Archi_drawing* drawing, const host_pick* pick)
        : Archi_dimension_base<N>(record, drawing, pick) {}
    static Archi_element* create_from_element(const host_record& record, Archi_drawing* drawing,
                                              const host_pick* pick) {
        return new Archi_pen_dimension(record, drawing, pick);
    }
    bool uses_pen(const Archi_attribute& a) const override { return this->holds_attribute({Pens...}, a); }
    void set_pen(const Archi_attribute& a) override { this->set_attribute_fields({Pens...}, a); }
    // One setter per pen field, in field order (1-based).
    void set_pen_n(int n, const Archi_attribute& a) {
        constexpr std::size_t fields[] = {Pens...};
        if (n < 1 || std::size_t(n) > sizeof...(Pens)) return;
        api::set<std::int16_t>(this->record_.data(), fields[n - 1], stored_attribute_value(a));
        this->mark_changed();
    }
    std::int16_t pen(int n) const {
        constexpr std::size_t fields[] = {Pens...};
        return n >= 1 && std::size_t(n) <= sizeof...(Pens) ? this->template field<std::int16_t>(fields[n - 1]) : 0;
    }
};

using Archi_dimension_radial = Archi_pen_dimension<api::rec::drafting::RadialPart, element_type_drafting::radial_dimension, dim_rec::Pen1, dim_rec::Pen2, dim_rec::Pen3>;
using Archi_dimension_level = Archi_pen_dimension<api::rec::drafting::LevelPart, element_type_drafting::level_dimension, dim_rec::Pen1, dim_rec::LevelPen2>;
using Archi_dimension_angle = Archi_pen_dimension<api::rec::drafting::AnglePart, element_type_drafting::angle_dimension, dim_rec::Pen1, dim_rec::Pen2, dim_rec::Pen3>;

}  // namespace Archi_frame
