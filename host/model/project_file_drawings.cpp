// The drawing links of a project file: what each placed drawing of the floor plan shows.
#include <string>

#include "host/model/drawing_link.h"
#include "host/model/json_read.h"
#include "host/model/model.h"
#include "host/model/project_file_elements.h"

namespace host {

namespace {
namespace jr = json_read;
using nlohmann::json;

// A link may hang only on an element of this type: an element of another type is refused with the
// same message as an unknown GUID.
constexpr std::int32_t kPlacedDrawingType = 30;
constexpr std::size_t kMaxText = 255;  // the link's text fields hold 255 bytes and a NUL

// The limit counts the bytes of the parsed UTF-8 string, not its characters, so 128 two-byte
// letters make 256 bytes and are refused. A missing text reads as empty.
std::string link_text(const json& obj, const std::string& ptr, const char* key) {
    std::string text = jr::string_or(obj, ptr, key, "");
    if (text.size() > kMaxText) jr::fail(jr::child(ptr, key), "a link text has at most 255 bytes");
    return text;
}
}  // namespace

// The placed drawings are looked up in m.elements, so the floor plan's elements must be read
// first; elements_from_json therefore calls this last.
void drawing_links_from_json(const json& project, Model& m) {
    const json* links = jr::optional(project, "drawing_links");
    if (!links) return;
    const std::string root = "/drawing_links";
    jr::expect_array(*links, root);
    for (std::size_t i = 0; i < links->size(); ++i) {
        const json& obj = (*links)[i];
        const std::string ptr = jr::child(root, i);
        jr::expect_object(obj, ptr);
        jr::only_keys(obj, ptr, {"drawing", "source", "kind", "location", "text1", "text2", "value2", "flag", "hex"});
        const std::string dp = jr::child(ptr, "drawing");
        const GS::Guid drawing = guid_from(jr::required(obj, ptr, "drawing"), dp);
        const Element* e = m.elements.find(drawing);
        if (!e || e->type != kPlacedDrawingType) jr::fail(dp, "no placed drawing has the GUID " + drawing.ConvertToString());
        DrawingLink link;
        if (const json* source = jr::optional(obj, "source")) link.source = guid_from(*source, jr::child(ptr, "source"));
        // The accepted range is the whole of int32, so the narrowing cast loses nothing.
        link.value1 = std::int32_t(jr::integer_or(obj, ptr, "kind", 0, INT32_MIN, INT32_MAX));
        link.location = jr::string_or(obj, ptr, "location", "");
        link.text1 = link_text(obj, ptr, "text1");
        link.text2 = link_text(obj, ptr, "text2");
        link.value2 = std::int32_t(jr::integer_or(obj, ptr, "value2", 0, INT32_MIN, INT32_MAX));
        link.flag = jr::bool_or(obj, ptr, "flag", false);
        link.block = jr::hex_bytes(jr::string_or(obj, ptr, "hex", ""), jr::child(ptr, "hex"));
        // The map is keyed by the drawing, and emplace leaves an existing entry as it was and
        // returns false, which is how a second link for the same drawing is noticed.
        if (!m.drawing_links.emplace(drawing, std::move(link)).second) jr::fail(dp, "a drawing's link given twice");
    }
}

// "drawing" and "kind" are written for each link. A member that holds the value the reader falls
// back to (null source, empty text, 0, false) is left out, so changing a default on one side means
// changing it on the other.
void drawing_links_to_json(const Model& m, json& project) {
    if (m.drawing_links.empty()) return;
    json links = json::array();
    for (const auto& [drawing, link] : m.drawing_links) {
        json j = {{"drawing", drawing.ConvertToString()}, {"kind", link.value1}};
        if (!link.source.IsNull()) j["source"] = link.source.ConvertToString();
        if (!link.location.empty()) j["location"] = link.location;
        if (!link.text1.empty()) j["text1"] = link.text1;
        if (!link.text2.empty()) j["text2"] = link.text2;
        if (link.value2 != 0) j["value2"] = link.value2;
        if (link.flag) j["flag"] = true;
        if (!link.block.empty()) j["hex"] = jr::to_hex(link.block);
        links.push_back(j);
    }
    project["drawing_links"] = links;
}

}  // namespace host
