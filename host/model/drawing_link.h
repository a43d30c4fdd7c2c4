// The link of a placed drawing to what it shows: the view or database of this project
// (its owner's GUID) or a file, with the texts and values the host keeps for the link.
// The host answers it through 'GDLN'.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/gsroot/Guid.hpp"

namespace host {

struct DrawingLink {
    std::int32_t value1 = 0;  // the kind of source
    GS::Guid source;          // the element whose view or database the drawing shows
    std::string location;     // native path of a source file; empty for a view of this project
    std::string text1, text2; // at most 255 bytes each
    std::int32_t value2 = 0;
    bool flag = false;
    std::vector<std::uint8_t> block;  // handed out as a pointer block; none when empty
    bool operator==(const DrawingLink&) const = default;
};

class Model;

// The project file's "drawing_links": one object per placed drawing of the floor plan,
// {"drawing", "source", "kind", "location", "text1", "text2", "value2", "flag", "hex"}.
// Read after the elements; throws JsonFormatError at the offending value.
void drawing_links_from_json(const nlohmann::json& project, Model& m);
void drawing_links_to_json(const Model& m, nlohmann::json& project);

}  // namespace host
