// The script of the wall frame part. From the composite that "compositeGUID" (or, failing
// that, "compositeName") names it says whether the composite is framed ("doNotFrame") and
// lists its skins, one row each, with the rules of the framing macro each names; on a placed
// frame it lays out the members and panels (frame_layout.h) into the frame-element, panel,
// type-table and envelope arrays unless the frame is custom, raises "ElevationOutOfDate"
// when its inputs or its layout changed, and raises "WF_UpdateAll" from 1 to 2 when the
// placement or the wall parameters it builds its members from have changed.
#pragma once
#include <vector>

#include "host/model/attributes.h"
#include "host/parts/frame_layout.h"
#include "host/parts/part_scripts.h"

namespace host {

inline constexpr const char16_t* kFramePartName = u"Tarnwick Wall Frame";
inline constexpr const char16_t* kMemberPartName = u"Tarnwick Framing Member";

// Skin types and faces as the frame part gives them.
inline constexpr int kSkinFraming = kSkinTypeFraming;  // a core skin without a macro: the stud zone
inline constexpr int kSkinPanel = kSkinTypePanels;      // any other skin without a macro
inline constexpr int kFaceCore = 0;        // within the core zone
inline constexpr int kFaceReference = 1;   // between the reference side and the core
inline constexpr int kFaceOpposite = 2;    // between the core and the opposite side

struct FrameSkin {
    int type = kSkinFraming;
    double z = 0;          // of its face nearer the reference side, from that side
    double thickness = 0;
    int face = kFaceCore;
    int end_penetration = 0;  // 1: runs past the frame's ends to the wall's; 0: stops there
    std::u16string preset;    // the skin's macro
    std::u16string layer;     // the layer of its members, its own among the skins
    SkinRules rules;          // what its macros lay out
};

// A composite is framed when it has a core skin.
bool composite_is_framed_by_part(const Composite& composite);
// The skins of a composite, each with the rules of the macro it names: its type is the
// macro's kind (framing, battens, panels); without a macro a core skin is a framing skin and
// any other a panel skin, and neither has members.
std::vector<FrameSkin> frame_skins(const Model& model, const Composite& composite);

// The composite the values name: by "compositeGUID" (the host's attribute GUID text), else
// by "compositeName"; null when neither names one of the project.
const Composite* frame_composite(const Model& model, const std::vector<Parameter>& values);

// Registers the script under the frame part's name.
void register_frame_part_script();
// The framing member part's script: its outline in its own axes, a side code per vertex,
// its thickness, its comparison polygon, and its hotspots at the outline's corners.
void register_member_part_script();

}  // namespace host
