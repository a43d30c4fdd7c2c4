// The subtype graph: a part's parent is the part or standard subtype whose main GUID its
// parent id names; standard subtypes derive from the general object, which has no parent.
#include "host/model/library_kinds.h"

#include <cctype>
#include <cstddef>
#include <set>
#include <string_view>

namespace host {

namespace {

// "{8-4-4-4-12}" hex digits.
constexpr std::size_t kGuidText = 38;
// Two GUID texts and the hyphen between them.
constexpr std::size_t kIdText = 2 * kGuidText + 1;

constexpr const char* kGeneralObject = "{F938E33A-329D-4A36-BE3E-85E126820996}-{521978C3-D372-4DCF-B035-CECAF1886F27}";

struct StandardSubtype {
    const char* id;
    const char* parent;
};

// The host's own subtypes of doors, windows, lights, labels, zone stamps, plan signs,
// macros and properties.
const StandardSubtype kStandard[] = {
    {"{11E85B84-8DD1-491B-A2FE-337454A91545}-{B048F933-A411-48E6-A43C-51517599774E}", kGeneralObject},
    {"{4ABD0A6E-634B-4931-B3AA-9BEE01F35CDF}-{EA3EB7BB-732D-492B-A607-E7B4CE3A398A}", kGeneralObject},
    {"{51A838E5-0F40-4F6D-A658-CF2845581749}-{A8509390-DCF5-47B1-B3C5-DAE2C9C9F097}", kGeneralObject},
    {"{BDB8C3EE-4019-46C8-91D0-7A8DE0A5EC6D}-{F575507C-9ED1-47FE-970A-17BB5AB4FC40}", kGeneralObject},
    {"{A73622DE-E40A-4E63-ADB7-52D13422BD06}-{42E28523-A3B4-45F3-8AC1-FB73D1F1B911}", kGeneralObject},
    {"{4FD10D67-2F29-4844-A65A-6597589B0CB5}-{00000000-0000-0000-0000-000000000000}", kGeneralObject},
    {"{B2970E4C-8680-4061-8670-2F4B638F3953}-{2509D0DD-D71D-4936-9086-3936A27AD8B3}", kGeneralObject},
    {"{8F157ABA-E5C9-48B6-9DCE-68F0F02A808E}-{22A74F75-70F0-4AF8-8EFC-0E842A381B10}", kGeneralObject},
    {kGeneralObject, ""},
};

bool is_guid_text(const std::string& s, std::size_t at) {
    static const std::size_t hyphens[] = {9, 14, 19, 24};
    if (s.size() < at + kGuidText || s[at] != '{' || s[at + kGuidText - 1] != '}') return false;
    for (std::size_t k = 1; k + 1 < kGuidText; ++k) {
        const bool hyphen = k == hyphens[0] || k == hyphens[1] || k == hyphens[2] || k == hyphens[3];
        const char c = s[at + k];
        if (hyphen ? c != '-' : !std::isxdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

bool is_id(const std::string& s) {
    return s.size() == kIdText && is_guid_text(s, 0) && s[kGuidText] == '-' && is_guid_text(s, kGuidText + 1);
}

std::string folded(const std::string& s) {
    std::string out = s;
    for (char& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string main_guid(const std::string& id) { return folded(id.substr(0, kGuidText)); }

// Whether the id begins with the main GUID `main` (upper case), letters in any case. Parent
// walks test every part of the library this way, so it compares in place.
bool has_main_guid(std::string_view id, const std::string& main) {
    if (id.size() < kGuidText || main.size() != kGuidText) return false;
    for (std::size_t k = 0; k < kGuidText; ++k)
        if (std::toupper(static_cast<unsigned char>(id[k])) != static_cast<unsigned char>(main[k])) return false;
    return true;
}

// The parent id of the part or standard subtype with that main GUID; empty when none. A
// loaded part that stands for a standard subtype without naming a parent keeps the
// standard subtype's.
std::string parent_of(const std::vector<LibraryPart>& library, const std::string& main) {
    for (const LibraryPart& part : library)
        if (!part.parent_id.empty() && has_main_guid(part.unique_id, main) && is_id(part.unique_id))
            return part.parent_id;
    for (const StandardSubtype& s : kStandard)
        if (has_main_guid(s.id, main)) return s.parent;
    return {};
}

}  // namespace

IdComparison compare_ids(const std::string& a, const std::string& b) {
    if (!is_id(a) || !is_id(b)) return IdComparison::Different;
    if (folded(a) == folded(b)) return IdComparison::Same;
    return main_guid(a) == main_guid(b) ? IdComparison::SameMainGuid : IdComparison::Different;
}

bool derives_from(const std::vector<LibraryPart>& library, const std::string& own_id, const std::string& kind_id) {
    if (!is_id(own_id) || !is_id(kind_id)) return false;
    const std::string kind = main_guid(kind_id);
    std::set<std::string> seen{main_guid(own_id)};
    std::string parent = parent_of(library, main_guid(own_id));
    // Parent ids come from part files: a loop among them ends the walk.
    while (is_id(parent)) {
        const std::string main = main_guid(parent);
        if (main == kind) return true;
        if (!seen.insert(main).second) return false;
        parent = parent_of(library, main);
    }
    return false;
}

}  // namespace host
