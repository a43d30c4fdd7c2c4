// Groups of like pieces for "Label and Schedule": the members (or the panels) of one
// elevation that the workshop cuts alike share one group, one label text ("S12") and one
// cutting-list row. Two pieces are alike when their purpose, macro, preset, type GUID,
// length in thousandths and shape agree. The shape is compared through a canonical key made
// once per group: the piece's first comparison polygon (or, for a piece without one, its
// outline moved to the origin), each contour in thousandths, turned one way round and
// started at its least vertex, so that outlines that start at another corner or run the
// other way compare equal. The keys are ordered field by field, which is a strict weak
// ordering whatever the pieces, and each comparison costs at most the vertex count.
#pragma once
#include <array>
#include <compare>
#include <cstdint>
#include <string>
#include <vector>

class framing_member;

namespace Archi_frame {
class Archi_drawing;
class Archi_label;
class Archi_object;
class Archi_polygon;
}  // namespace Archi_frame

// The text style of a new member label, from the project's "Elevation Label Font ..."
// settings: the font when the project has one of that name, the size, bold and italic
// faces, the pen; the label's text and record switches on.
void set_elevation_label_style(Archi_frame::Archi_label& label);

// A length or coordinate in thousandths, rounded to the nearest.
std::int64_t thousandths(double value);

// The shape of a piece as the grouping compares it.
struct shape_key {
    // Vertex x, y and the sweep of the edge leaving it, each in thousandths.
    using vertex = std::array<std::int64_t, 3>;
    std::int32_t vertex_count = 0;  // outline and holes together: fewer orders first
    std::vector<vertex> outline;
    std::vector<std::vector<vertex>> holes;  // each canonical, in ascending order

    auto operator<=>(const shape_key&) const = default;
    bool operator==(const shape_key&) const = default;

    // The key of a polygon as it stands.
    static shape_key of_polygon(const Archi_frame::Archi_polygon& polygon);
    // The key of a piece: its first comparison polygon, else its outline moved so that its
    // bounding box starts at the origin.
    static shape_key of_member(const framing_member& member);
};

// What decides whether two pieces fall into one group, in the order it is compared.
struct group_key {
    std::string purpose;
    std::string macro;
    std::string preset;
    std::string guid;
    std::int64_t length = 0;  // thousandths
    shape_key shape;

    auto operator<=>(const group_key&) const = default;
    bool operator==(const group_key&) const = default;

    static group_key of_member(const framing_member& member);
};

class member_group {
public:
    // A group made by its first member, which stands for it.
    explicit member_group(framing_member& first);

    void add_member(framing_member& member) { members_.push_back(&member); }
    const std::vector<framing_member*>& members() const { return members_; }
    framing_member& first() const { return *members_.front(); }

    const std::string& purpose() const { return purpose_; }
    const std::string& label() const { return label_; }
    // Empty until the group is numbered.
    const std::string& label_text() const { return label_text_; }

    // Numbers the group: its label text becomes the label prefix and the number. Every
    // member whose element is named otherwise is renamed with it; a member that has no
    // label yet gets one, made from the host's label defaults for `label_part` (the
    // library index of the label part; 0 places no labels and renames nothing), placed in
    // `drawing`.
    void label_members(std::int32_t number, std::int32_t label_part, Archi_frame::Archi_drawing& drawing);

    // The rows the first member takes in a cutting list; raises `max_vertices` to its
    // vertex count when that is larger.
    std::int32_t row_count(std::int32_t& max_vertices) const;
    // The group's row of the cutting list, written by its first member at `row`, which
    // then advances.
    void add_to_schedule(Archi_frame::Archi_object& cutting_list, std::uint32_t& row) const;

private:
    std::vector<framing_member*> members_;  // borrowed from the member list
    std::string purpose_;
    std::string label_;
    std::string label_text_;
};
