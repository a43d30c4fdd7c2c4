/*
 * Turns the fill and material arrays of a project file into tables and back, and finds entries of
 * such tables by index. Both readers walk their array in order and carry a JSON pointer to the
 * current member, so that an error can say where it lies. Every index read passes through a set
 * kept for that one array, which is how a repeat is noticed. A table is returned only after its
 * last entry has passed, so callers get a whole table or an error.
 */
#include "host/model/attributes.h"

#include <algorithm>
#include <set>

#include "api/host_records.h"
#include "host/model/json_read.h"
#include "host/model/text.h"

namespace host {

namespace jr = json_read;
using nlohmann::json;

namespace {

// Scans from the front, because indices may have gaps and an entry's position says nothing about
// its index. The pointer leads into the caller's list and dies when that list reallocates.
template <typename T>
const T* find_by_index(const std::vector<T>& list, std::int32_t index) {
    auto it = std::find_if(list.begin(), list.end(), [index](const T& a) { return a.index == index; });
    return it == list.end() ? nullptr : &*it;
}

template <typename T>
std::int32_t highest(const std::vector<T>& list) {
    // Starting from 0 makes an empty list answer 0; indices 2 and 7 give 7, although there are two
    // entries.
    std::int32_t h = 0;
    for (const T& a : list) h = std::max(h, a.index);
    return h;
}

// A name the host's records can hold whole: at most 255 bytes in the host's code page.
std::string record_name(const json& obj, const std::string& ptr) {
    const std::string p = jr::child(ptr, "name");
    std::string name = jr::as_string(jr::required(obj, ptr, "name"), p);
    // Measured after conversion to the code page, not in UTF-8: 200 letters é take 400 bytes in
    // UTF-8 but 200 in a Western code page, and pass. A result of exactly NameSize bytes is
    // refused.
    if (text::ansi_from_utf8(name).size() >= api::rec::attribute::NameSize)
        jr::fail(p, "a name has at most " + std::to_string(api::rec::attribute::NameSize - 1) + " characters");
    return name;
}

std::int32_t unique_index(const json& obj, const std::string& ptr, std::set<std::int32_t>& seen, const char* what) {
    const std::string p = jr::child(ptr, "index");
    auto index = std::int32_t(jr::as_integer(jr::required(obj, ptr, "index"), p, 1, INT16_MAX));
    // insert reports false when the index is already in the set, so of two equal indices the
    // second is refused and its place is reported.
    if (!seen.insert(index).second) jr::fail(p, std::string(what) + " index " + std::to_string(index) + " given twice");
    return index;
}

double unit_number(const json& j, const std::string& ptr) {
    double v = jr::as_number(j, ptr);
    // Written as a negated range so that NaN, for which both comparisons are false, is refused
    // too.
    if (!(v >= 0 && v <= 1)) jr::fail(ptr, "a colour component lies between 0 and 1");
    return v;
}

}  // namespace

const Fill* find_fill(const std::vector<Fill>& fills, std::int32_t index) { return find_by_index(fills, index); }
const Material* find_material(const std::vector<Material>& materials, std::int32_t index) {
    return find_by_index(materials, index);
}
std::int32_t highest_index(const std::vector<Fill>& fills) { return highest(fills); }
std::int32_t highest_index(const std::vector<Material>& materials) { return highest(materials); }

std::vector<Fill> fills_from_json(const json& j, const std::string& pointer) {
    jr::expect_array(j, pointer);
    std::vector<Fill> fills;
    std::set<std::int32_t> seen;
    for (std::size_t i = 0; i < j.size(); ++i) {
        const json& e = j[i];
        const std::string ptr = jr::child(pointer, i);
        jr::expect_object(e, ptr);
        // A new member of a fill needs its key in this list as well as in fills_to_json.
        jr::only_keys(e, ptr, {"index", "name", "kind", "pattern"});
        Fill f;
        f.index = unique_index(e, ptr, seen, "fill");
        f.name = record_name(e, ptr);
        f.kind = std::int32_t(jr::integer_or(e, ptr, "kind", 0, 0, 1000));
        if (const json* pattern = jr::optional(e, "pattern")) {
            const std::string pp = jr::child(ptr, "pattern");
            jr::expect_array(*pattern, pp);
            // Checked before the loop, which counts by f.pattern and would otherwise index past
            // the end of a shorter array.
            if (pattern->size() != f.pattern.size()) jr::fail(pp, "a pattern has 8 rows");
            for (std::size_t r = 0; r < f.pattern.size(); ++r)
                f.pattern[r] = std::uint8_t(jr::as_integer((*pattern)[r], jr::child(pp, r), 0, 255));
        }
        fills.push_back(std::move(f));
    }
    return fills;
}

std::vector<Material> materials_from_json(const json& j, const std::string& pointer) {
    jr::expect_array(j, pointer);
    std::vector<Material> materials;
    std::set<std::int32_t> seen;
    for (std::size_t i = 0; i < j.size(); ++i) {
        const json& e = j[i];
        const std::string ptr = jr::child(pointer, i);
        jr::expect_object(e, ptr);
        jr::only_keys(e, ptr, {"index", "name", "fill", "surface", "texture"});
        Material m;
        m.index = unique_index(e, ptr, seen, "material");
        m.name = record_name(e, ptr);
        m.fill = std::int32_t(jr::integer_or(e, ptr, "fill", 0, 0, INT16_MAX));
        if (const json* surface = jr::optional(e, "surface")) {
            const std::string sp = jr::child(ptr, "surface");
            jr::expect_array(*surface, sp);
            if (surface->size() != 3) jr::fail(sp, "a surface colour has three components: red, green, blue");
            m.red = unit_number((*surface)[0], jr::child(sp, std::size_t(0)));
            m.green = unit_number((*surface)[1], jr::child(sp, std::size_t(1)));
            m.blue = unit_number((*surface)[2], jr::child(sp, std::size_t(2)));
        }
        m.texture = jr::string_or(e, ptr, "texture", "");
        // Counted in UTF-16 units, so a character outside the basic plane counts as two.
        if (text::utf16(m.texture).size() >= api::rec::attribute::TextureFileUnits)
            jr::fail(jr::child(ptr, "texture"), "a texture file name has at most " +
                                                    std::to_string(api::rec::attribute::TextureFileUnits - 1) +
                                                    " characters");
        materials.push_back(std::move(m));
    }
    return materials;
}

json fills_to_json(const std::vector<Fill>& fills) {
    json out = json::array();
    for (const Fill& f : fills)
        out.push_back({{"index", f.index}, {"name", f.name}, {"kind", f.kind}, {"pattern", f.pattern}});
    return out;
}

json materials_to_json(const std::vector<Material>& materials) {
    json out = json::array();
    for (const Material& m : materials) {
        json e = {{"index", m.index}, {"name", m.name}, {"fill", m.fill}, {"surface", {m.red, m.green, m.blue}}};
        // Left out when empty; the reader's default for a missing key is the same empty string.
        if (!m.texture.empty()) e["texture"] = m.texture;
        out.push_back(std::move(e));
    }
    return out;
}

}  // namespace host
