// The framing engine of the wall frame part: from a frame's outline, openings and junctions
// in its own elevation coordinates (x along the frame from its start, y up from the wall's
// base) and the rules of each skin, the members (plates, studs, nogs, lintels, trimmers,
// battens) and panels (sheets) of the frame, with the member and panel type tables.
#pragma once
#include <string>
#include <vector>

namespace host {

struct FramePt {
    double x = 0, y = 0;
    bool operator==(const FramePt&) const = default;
};
using Ring = std::vector<FramePt>;

// A timber member preset: what the type table of a frame lists for it.
struct MemberType {
    std::u16string macro, preset, guid, description, treatment, grade;
    double width = 0;  // across the wall
    double thick = 0;  // as the elevation shows it: a stud's breadth, a plate's or lintel's depth
    int material = 0, section_fill = 0;
    bool composite = false;
    bool operator==(const MemberType&) const = default;
};

struct PanelType {
    std::u16string macro, preset, guid, description, treatment, grade, label;
    int material = 0, section_fill = 0, fill = 0, pen = 0, fill_pen = 0, bkgd_pen = 0;
    double thick = 0, sheet_length = 0, sheet_width = 0;
    bool operator==(const PanelType&) const = default;
};

struct EndRule {
    int end_studs = 1;      // studs side by side at the end
    int backing_studs = 0;  // studs at the partner's inner face
    bool operator==(const EndRule&) const = default;
};

struct OpeningRule {
    int kings = 1, jacks = 1;
    bool cripples_above = true, cripples_below = true, sill_trimmer = true, cut_bottom_plate = false;
    std::vector<double> lintel_spans, lintel_depths;  // rows by rising span
    std::u16string lintel_macro;
    bool operator==(const OpeningRule&) const = default;
};

// Where the end rules of a frame end are kept: one per junction kind.
enum class EndKind { Through = 0, Stop = 1, InLine = 2, Mitre = 3, Free = 4 };
inline constexpr int kEndKinds = 5;
// The end rule of a frame end's junction kind (2, 3, 7, 8; 4 and every other kind a free end).
EndKind end_kind_of(int junction_kind);

struct FramingRules {
    bool studs = false;  // without a stud setout the skin has no members
    MemberType stud, top_plate, bottom_plate, nog;
    int top_plates = 0, bottom_plates = 0;
    double centres = 0.6, datum = 0;
    bool corner_correction = true;
    bool nogs = false;
    double nog_spacing = 1.35;
    bool nog_staggered = false;
    EndRule ends[kEndKinds];
    int tee_backing = 0;
    bool windows = false, doors = false;
    OpeningRule window, door;
    bool operator==(const FramingRules&) const = default;
};

struct BattenRules {
    bool present = false;
    MemberType batten;
    double spacing = 0.45;
    bool vertical = false;
    bool operator==(const BattenRules&) const = default;
};

struct PanelRules {
    bool present = false;
    PanelType type;  // its sheet_width runs along the wall, sheet_length up it
    bool operator==(const PanelRules&) const = default;
};

inline constexpr int kSkinTypeFraming = 1, kSkinTypeBattens = 2, kSkinTypePanels = 3;

struct SkinRules {
    int type = kSkinTypeFraming;
    double z = 0;  // of the skin's face nearer the reference side
    FramingRules framing;
    BattenRules battens;
    PanelRules panels;
    bool operator==(const SkinRules&) const = default;
};

struct FrameOpening {
    double left = 0, bottom = 0, right = 0, top = 0;
    bool operator==(const FrameOpening&) const = default;
};
struct FrameEnd {
    int kind = 0;
    double partner_thickness = 0;
    bool operator==(const FrameEnd&) const = default;
};
struct FrameTee {
    double distance = 0, thickness = 0;
    bool operator==(const FrameTee&) const = default;
};

struct FrameInput {
    Ring outline;  // counter-clockwise
    std::vector<FrameOpening> openings;
    FrameEnd start, end;
    std::vector<FrameTee> tees;
    std::vector<SkinRules> skins;
    bool operator==(const FrameInput&) const = default;
};

struct LaidMember {
    std::u16string name, purpose, label;
    int type = 0;  // row of the member type table, from 0
    int skin = 0;  // from 1
    Ring outline;  // in the elevation
    Ring local;    // in the member's own axes: along its length from 0, across from 0
    FramePt position;   // insertion point in the elevation
    double direction = 0;
    double length = 0;
    double z = 0;
};

struct LaidPanel {
    int type = 0;  // row of the panel type table, from 0
    int skin = 0;  // from 1
    std::vector<Ring> contours;  // in the panel's own axes, the outline first, then its holes
    FramePt position;
    double direction = 0;
    double length = 0, width = 0;
};

struct FrameLayout {
    std::vector<LaidMember> members;
    std::vector<LaidPanel> panels;
    std::vector<MemberType> member_types;
    std::vector<PanelType> panel_types;
    std::vector<int> skin_panel_type;  // per skin: row of the panel type table from 1, 0 none
    Ring envelope;                     // every skin's: the frame's outline
};

FrameLayout lay_out_frame(const FrameInput& input);

// One side code per outline vertex of a member, for the edge that starts there, in the
// member's own axes: 2 its underside, 3 its far end, 4 its upper side, 1 its near end.
int side_code(const Ring& local, std::size_t k);
// A member's thickness as the elevation shows it: its outline's extent across its length.
double thickness_of(const Ring& local);

// Area of a ring (positive counter-clockwise) and the regions two polygons share or that
// one leaves of the other, each polygon an outline and its holes.
double ring_area(const Ring& ring);
std::vector<std::vector<Ring>> polygon_intersection(const std::vector<Ring>& a, const std::vector<Ring>& b);
std::vector<std::vector<Ring>> polygon_difference(const std::vector<Ring>& a, const std::vector<Ring>& b);

}  // namespace host
