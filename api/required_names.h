// The texts of this system, shared by the add-on and the host, that must carry names of
// other makers' products: the host's folder names under which the add-on keeps its files,
// the host's own name in the messages that blame a missing host attribute, the default font
// and the names of the host's first layer. Every other name of a product, maker or font in
// the code, its tests and its examples is invented; these are the only real ones.
#pragma once

namespace api::required_names {

// Folders of the add-on's files: the host maker's and the host version's.
inline constexpr const char* host_maker_folder = "Graphisoft";
inline constexpr const char* host_version_folder = "ArchiCAD 14";

// The name that stands for layer 1 in a frame's "skinLayer" entries.
inline constexpr const char* first_layer_skin = "ArchiCAD";
// The layer framing falls back to when the settings name none, as the host names its first.
inline constexpr const char* default_layer = "ArchiCAD Layer";

// The default font of the framing settings: the family "Arial" with the script "Western".
inline constexpr const char* default_font = "Arial Western";

// What a wall's centre plan reports when the project lacks the attributes it is built with.
inline constexpr const char* no_fill_message =
    "This process requires ArchiCAD to contain at least one fill attribute.  Error reported by Archi_wall::centre_plan.";
inline constexpr const char* no_materials_message =
    "This process requires ArchiCAD to contain at least two material attributes.  Error reported by "
    "Archi_wall::centre_plan.";

}  // namespace api::required_names
