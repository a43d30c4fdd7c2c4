// The host's framing macros: library parts of the framing subtypes whose parameters carry
// the rules of one aspect of a frame (skins, plates, stud set-out, nogs, end and middle
// junctions, openings, lintels, battens, sheets, timber members). A composite skin names its
// skin macro; the skin macro names the macros of its aspects, each by its part name.
#pragma once
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/parts/frame_layout.h"

namespace host {

class Model;
struct LibraryPart;

// The subtype parts of the macro kinds, by the names their library parts carry.
inline constexpr const char* kFramingSkinSubtype = "Tarnwick Wall Frame Frame Skin";
inline constexpr const char* kBattenSkinSubtype = "Tarnwick Wall Frame Battens Skin";
inline constexpr const char* kPanelSkinSubtype = "Tarnwick Wall Frame Panel Skin";
inline constexpr const char* kPanelSubtype = "Tarnwick Wall Frame Panel";
inline constexpr const char* kTimberMemberSubtype = "Tarnwick Wall Frame Timber Member";
inline constexpr const char* kTopPlatesSubtype = "Tarnwick Wall Frame Top Plates";
inline constexpr const char* kBottomPlatesSubtype = "Tarnwick Wall Frame Bottom Plates";
inline constexpr const char* kStudSetoutSubtype = "Tarnwick Wall Frame Stud Setout";
inline constexpr const char* kNogsSubtype = "Tarnwick Wall Frame Nogs and Blocks";
inline constexpr const char* kEndJunctionRulesSubtype = "Tarnwick Wall Frame End Junction Rules";
inline constexpr const char* kEndJunctionSubtype = "Tarnwick Wall Frame End Junction";
inline constexpr const char* kJunctionRulesSubtype = "Tarnwick Wall Frame Junction Rules";
inline constexpr const char* kJunctionSubtype = "Tarnwick Wall Frame Junction";
inline constexpr const char* kOpeningRulesSubtype = "Tarnwick Wall Frame Opening Rules";
inline constexpr const char* kOpeningSubtype = "Tarnwick Wall Frame Opening";
inline constexpr const char* kLintelSubtype = "Tarnwick Wall Frame Lintel";

// The loaded library's parts by name, so that a macro is found without a walk through the
// library. It holds the names and ids it was built from and is built again when the
// library's differ (a part added, removed, renamed or given other ids).
class MacroIndex {
public:
    // The loaded part named `name` that derives directly from the subtype part named
    // `subtype` (the last part of that name); null when there is none.
    const LibraryPart* find(const std::u16string& name, const char* subtype) const;

private:
    friend const MacroIndex& macro_index(const Model& model);
    struct Entry {
        std::u16string name;
        std::string unique_id, parent_id;
        bool deleted = false;
    };
    bool built_from(const std::vector<LibraryPart>& library) const;
    void build(const std::vector<LibraryPart>& library);

    const std::vector<LibraryPart>* library_ = nullptr;
    std::vector<Entry> entries_;  // the library's names and ids as the index was built
    std::unordered_map<std::u16string, std::vector<std::size_t>> by_name_;  // positions, in library order
    std::map<std::string, std::size_t, std::less<>> subtype_;  // by UTF-8 name: the last part's position
};

// The index of the model's library, built again only when the library's names or ids changed.
const MacroIndex& macro_index(const Model& model);

// The loaded part named `name` that derives directly from the subtype part named
// `subtype`; null when there is none.
const LibraryPart* find_macro(const Model& model, const std::u16string& name, const char* subtype);

// The rules of a skin from the skin macro `preset`: its type is that of the macro's kind
// (framing, battens, panels); a preset that names no skin macro gives `fallback_type` and
// no members. `layer` is the skin macro's "skinLayer" ("" without a macro).
SkinRules skin_rules(const MacroIndex& macros, const std::u16string& preset, int fallback_type, std::u16string& layer);

}  // namespace host
