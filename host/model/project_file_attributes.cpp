// The attribute tables of a project file: each type is an array of attributes with an
// index (from 1, once each) and a name (once each within the type, short enough for the
// host's records); composites carry their skins and layer combinations their layer
// states. References between them (a skin's fill, a state's layer, a material's fill
// is not checked, as a host keeps such a reference after the fill is gone) are checked
// where a host would refuse them.
#include <cmath>
#include <set>

#include "api/host_records.h"
#include "host/model/attributes.h"
#include "host/model/json_read.h"
#include "host/model/model.h"
#include "host/model/project_file_elements.h"
#include "host/model/text.h"

namespace host {

namespace jr = json_read;
using nlohmann::json;

namespace {

// Indices and names seen so far in one type's array.
class Seen {
public:
    // `what` is the noun used in the messages. Each table makes its own Seen, so a pen and a fill
    // may share an index or a name.
    explicit Seen(const char* what) : what_(what) {}

    // Checks and records in one step, so it must be called once per attribute. The range starts at
    // 1 because 0 means none where attributes are referred to, as in a skin's fill or the current
    // layer combination.
    std::int32_t index(const json& obj, const std::string& ptr) {
        const std::string p = jr::child(ptr, "index");
        auto index = std::int32_t(jr::as_integer(jr::required(obj, ptr, "index"), p, 1, INT16_MAX));
        if (!indices_.insert(index).second) jr::fail(p, what_ + " index " + std::to_string(index) + " given twice");
        return index;
    }

    // A name the host's records can hold whole: at most 255 bytes in the host's code page.
    std::string name(const json& obj, const std::string& ptr) {
        const std::string p = jr::child(ptr, "name");
        std::string name = jr::as_string(jr::required(obj, ptr, "name"), p);
        // Measured after conversion to the code page, not in UTF-8: 200 letters "é" are 400 bytes
        // in UTF-8 but 200 in a single-byte code page that has the letter, and so they fit.
        if (text::ansi_from_utf8(name).size() >= api::rec::attribute::NameSize)
            jr::fail(p, "a name has at most " + std::to_string(api::rec::attribute::NameSize - 1) + " characters");
        // Names are compared byte by byte, so "Walls" and "walls" are two different names.
        if (!names_.insert(name).second) jr::fail(p, what_ + " name \"" + name + "\" given twice");
        return name;
    }

private:
    std::string what_;
    std::set<std::int32_t> indices_;
    std::set<std::string> names_;
};

// Calls read(element, pointer) for each element of an optional array member.
template <typename T, typename Read>
std::vector<T> read_list(const json& project, const char* key, Read read) {
    // The result keeps the file's order, and indices need not ascend. A missing key gives an empty
    // table.
    std::vector<T> out;
    const json* list = jr::optional(project, key);
    if (!list) return out;
    const std::string pointer = jr::child("", key);
    jr::expect_array(*list, pointer);
    for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string ptr = jr::child(pointer, i);
        // Done before the callback runs, so the callbacks can look up keys without testing for an
        // object themselves.
        jr::expect_object((*list)[i], ptr);
        out.push_back(read((*list)[i], ptr));
    }
    return out;
}

// The flags word of the attribute header, which the host keeps as the add-on wrote it.
std::int16_t flags_from(const json& e, const std::string& ptr) {
    // Checked as an unsigned 16-bit number and then stored with the same bits as a signed one:
    // 40000 becomes -25536.
    return std::int16_t(std::uint16_t(jr::integer_or(e, ptr, "flags", 0, 0, UINT16_MAX)));
}
void put_flags(json& e, std::int16_t flags) {
    // Goes back through the unsigned type, so -25536 is written as 40000; the negative number
    // would be refused on reading. A word of 0 is left out, as a missing key reads as 0.
    if (flags != 0) e["flags"] = std::uint16_t(flags);
}

// Shared by the tables that hold nothing beyond index, name and flags, such as pens and fonts.
// `seen` lives in this call and is captured by reference, so repeats are found across the whole
// array.
std::vector<NamedAttribute> named_from_json(const json& project, const char* key, const char* what) {
    Seen seen(what);
    return read_list<NamedAttribute>(project, key, [&](const json& e, const std::string& ptr) {
        jr::only_keys(e, ptr, {"index", "name", "flags"});
        NamedAttribute a;
        a.index = seen.index(e, ptr);
        a.name = seen.name(e, ptr);
        a.flags = flags_from(e, ptr);
        return a;
    });
}

json named_to_json(const std::vector<NamedAttribute>& list) {
    // An explicit array, so that an empty table is written as [] and not as null, the default of a
    // json value.
    json out = json::array();
    for (const NamedAttribute& a : list) {
        json e = {{"index", a.index}, {"name", a.name}};
        put_flags(e, a.flags);
        out.push_back(std::move(e));
    }
    return out;
}

// Layers have three switches of their own in place of the flags word, and a "flags" key is not
// among those allowed here.
std::vector<Layer> layers_from_json(const json& project) {
    Seen seen("layer");
    return read_list<Layer>(project, "layers", [&](const json& e, const std::string& ptr) {
        jr::only_keys(e, ptr, {"index", "name", "locked", "hidden", "outside_workspace"});
        Layer l;
        l.index = seen.index(e, ptr);
        l.name = seen.name(e, ptr);
        l.locked = jr::bool_or(e, ptr, "locked", false);
        l.hidden = jr::bool_or(e, ptr, "hidden", false);
        l.outside_workspace = jr::bool_or(e, ptr, "outside_workspace", false);
        return l;
    });
}

std::vector<Fill> fills_from_json(const json& project) {
    Seen seen("fill");
    return read_list<Fill>(project, "fills", [&](const json& e, const std::string& ptr) {
        jr::only_keys(e, ptr, {"index", "name", "kind", "pattern"});
        Fill f;
        f.index = seen.index(e, ptr);
        f.name = seen.name(e, ptr);
        f.kind = std::int32_t(jr::integer_or(e, ptr, "kind", 0, 0, 1000));
        if (const json* pattern = jr::optional(e, "pattern")) {
            const std::string pp = jr::child(ptr, "pattern");
            jr::expect_array(*pattern, pp);
            // The size is settled before the rows are read by position. Each row is one byte,
            // hence the range 0 to 255. Without a "pattern" key the fill keeps the pattern a new
            // Fill starts with.
            if (pattern->size() != f.pattern.size()) jr::fail(pp, "a pattern has 8 rows");
            for (std::size_t r = 0; r < f.pattern.size(); ++r)
                f.pattern[r] = std::uint8_t(jr::as_integer((*pattern)[r], jr::child(pp, r), 0, 255));
        }
        return f;
    });
}

double unit_number(const json& j, const std::string& ptr) {
    double v = jr::as_number(j, ptr);
    // Both ends are allowed. The negated form also refuses NaN, which fails every comparison.
    if (!(v >= 0 && v <= 1)) jr::fail(ptr, "a colour component lies between 0 and 1");
    return v;
}

std::vector<Material> materials_from_json(const json& project) {
    Seen seen("material");
    return read_list<Material>(project, "materials", [&](const json& e, const std::string& ptr) {
        jr::only_keys(e, ptr, {"index", "name", "fill", "surface", "texture"});
        Material m;
        m.index = seen.index(e, ptr);
        m.name = seen.name(e, ptr);
        m.fill = std::int32_t(jr::integer_or(e, ptr, "fill", 0, 0, INT16_MAX));
        if (const json* surface = jr::optional(e, "surface")) {
            const std::string sp = jr::child(ptr, "surface");
            jr::expect_array(*surface, sp);
            // Exactly three, because the components are then read by position; a surface that is
            // left out keeps the colour of a new Material.
            if (surface->size() != 3) jr::fail(sp, "a surface colour has three components: red, green, blue");
            // child takes keys as well as positions, and a bare 0 could also be read as a null
            // pointer; the cast makes it plainly a position.
            m.red = unit_number((*surface)[0], jr::child(sp, std::size_t(0)));
            m.green = unit_number((*surface)[1], jr::child(sp, std::size_t(1)));
            m.blue = unit_number((*surface)[2], jr::child(sp, std::size_t(2)));
        }
        m.texture = jr::string_or(e, ptr, "texture", "");
        // Counted in UTF-16 units, not in bytes as for names: an accented letter is one unit, a
        // character beyond the basic plane two.
        if (text::utf16(m.texture).size() >= api::rec::attribute::TextureFileUnits)
            jr::fail(jr::child(ptr, "texture"), "a texture file name has at most " +
                                                    std::to_string(api::rec::attribute::TextureFileUnits - 1) +
                                                    " characters");
        return m;
    });
}

// "skinPreset" is allowed here but not read: the presets are kept in the composite, so
// composites_from_json picks them up from the same object.
Skin skin_from_json(const json& e, const std::string& ptr, const std::vector<Fill>& fills) {
    jr::expect_object(e, ptr);
    jr::only_keys(e, ptr, {"thickness", "core", "fill", "pen", "skinPreset"});
    Skin s;
    const std::string tp = jr::child(ptr, "thickness");
    s.thickness = jr::as_number(jr::required(e, ptr, "thickness"), tp);
    // Refuses NaN as well as zero and negatives, as NaN > 0 is false; infinity needs the second
    // test.
    if (!(s.thickness > 0) || !std::isfinite(s.thickness)) jr::fail(tp, "a skin is thicker than 0");
    s.core = jr::bool_or(e, ptr, "core", false);
    s.fill = std::int16_t(jr::integer_or(e, ptr, "fill", 0, 0, INT16_MAX));
    // A fill of 0 means none and is not looked up. Any other index must be in `fills`, so that
    // table has to be complete before composites are read.
    if (s.fill != 0 && !find_fill(fills, s.fill))
        jr::fail(jr::child(ptr, "fill"), "no fill has the index " + std::to_string(s.fill));
    s.pen = std::int16_t(jr::integer_or(e, ptr, "pen", 0, 0, 255));
    return s;
}

std::vector<Composite> composites_from_json(const json& project, const std::vector<Fill>& fills) {
    Seen seen("composite");
    return read_list<Composite>(project, "composites", [&](const json& e, const std::string& ptr) {
        jr::only_keys(e, ptr, {"index", "name", "flags", "skins", "user_data"});
        Composite c;
        c.index = seen.index(e, ptr);
        c.name = seen.name(e, ptr);
        c.flags = flags_from(e, ptr);
        const std::string sp = jr::child(ptr, "skins");
        const json& skins = jr::required(e, ptr, "skins");
        jr::expect_array(skins, sp);
        if (skins.empty()) jr::fail(sp, "a composite has at least one skin");
        // Keeps the number of skins within a signed 16-bit count.
        if (skins.size() > std::size_t(INT16_MAX)) jr::fail(sp, "too many skins");
        for (std::size_t i = 0; i < skins.size(); ++i) {
            c.skins.push_back(skin_from_json(skins[i], jr::child(sp, i), fills));
            if (const json* preset = jr::optional(skins[i], "skinPreset")) {
                // Grown only as far as the last skin that has a preset: with three skins and a
                // preset on the second alone, the list has two entries, the first of them empty.
                // It may thus be shorter than c.skins, or empty, and has to be tested for length
                // before use.
                c.skin_presets.resize(i + 1);
                c.skin_presets[i] = jr::as_string(*preset, jr::child(jr::child(sp, i), "skinPreset"));
            }
        }
        if (const json* u = jr::optional(e, "user_data")) c.user_data = user_data_from(*u, jr::child(ptr, "user_data"));
        return c;
    });
}

std::vector<LayerCombination> combinations_from_json(const json& project, const std::vector<Layer>& layers) {
    Seen seen("layer combination");
    return read_list<LayerCombination>(project, "layer_combinations", [&](const json& e, const std::string& ptr) {
        jr::only_keys(e, ptr, {"index", "name", "flags", "states"});
        LayerCombination c;
        c.index = seen.index(e, ptr);
        c.name = seen.name(e, ptr);
        c.flags = flags_from(e, ptr);
        const json* states = jr::optional(e, "states");
        // A combination without states is allowed and simply has an empty list.
        if (!states) return c;
        const std::string sp = jr::child(ptr, "states");
        jr::expect_array(*states, sp);
        // Made anew for each combination, so a layer may appear in many combinations but only once
        // in each.
        std::set<std::int32_t> covered;
        for (std::size_t i = 0; i < states->size(); ++i) {
            const json& s = (*states)[i];
            const std::string ip = jr::child(sp, i);
            jr::expect_object(s, ip);
            jr::only_keys(s, ip, {"layer", "hidden", "locked"});
            LayerState state;
            const std::string lp = jr::child(ip, "layer");
            state.layer = std::int32_t(jr::as_integer(jr::required(s, ip, "layer"), lp, 1, INT16_MAX));
            // Only layers of the same file count, so the layer table must have been read before.
            if (!find_attribute(layers, state.layer)) jr::fail(lp, "no layer has the index " + std::to_string(state.layer));
            if (!covered.insert(state.layer).second) jr::fail(lp, "layer " + std::to_string(state.layer) + " given twice");
            state.hidden = jr::bool_or(s, ip, "hidden", false);
            state.locked = jr::bool_or(s, ip, "locked", false);
            c.states.push_back(state);
        }
        return c;
    });
}

}  // namespace

// Order matters in three places: fills come before composites, layers before layer combinations,
// and the combinations before the current one is looked up. The tables are assigned whole, so a
// missing key leaves an empty table.
void attributes_from_json(const json& project, Model& m) {
    m.pens = named_from_json(project, "pens", "pen");
    m.layers = layers_from_json(project);
    m.line_types = named_from_json(project, "line_types", "line type");
    m.fills = fills_from_json(project);
    m.composites = composites_from_json(project, m.fills);
    m.materials = materials_from_json(project);
    m.cities = named_from_json(project, "cities", "city");
    m.layer_combinations = combinations_from_json(project, m.layers);
    m.current_layer_combination = 0;
    if (const json* current = jr::optional(project, "current_layer_combination")) {
        m.current_layer_combination = std::int16_t(jr::as_integer(*current, "/current_layer_combination", 0, INT16_MAX));
        // 0 stands for no current combination and needs no entry; any other value must be an index
        // read just above.
        if (m.current_layer_combination != 0 && !find_attribute(m.layer_combinations, m.current_layer_combination))
            jr::fail("/current_layer_combination",
                     "no layer combination has the index " + std::to_string(m.current_layer_combination));
    }
    m.zone_categories = named_from_json(project, "zone_categories", "zone category");
    m.fonts = named_from_json(project, "fonts", "font");
    m.profiles = named_from_json(project, "profiles", "profile");
}

// Adds its keys straight to the root object that project_to_json is building. The keys must match
// those read by attributes_from_json, as save_project reads the result back before it writes.
void attributes_to_json(const Model& m, json& j) {
    j["pens"] = named_to_json(m.pens);
    json layers = json::array();
    for (const Layer& l : m.layers) {
        json e = {{"index", l.index}, {"name", l.name}, {"locked", l.locked}, {"hidden", l.hidden}};
        // Written only when set, because a missing key reads as false.
        if (l.outside_workspace) e["outside_workspace"] = true;
        layers.push_back(std::move(e));
    }
    j["layers"] = layers;
    j["line_types"] = named_to_json(m.line_types);
    json fills = json::array();
    for (const Fill& f : m.fills)
        fills.push_back({{"index", f.index}, {"name", f.name}, {"kind", f.kind}, {"pattern", f.pattern}});
    j["fills"] = fills;
    json composites = json::array();
    for (const Composite& c : m.composites) {
        json skins = json::array();
        for (std::size_t i = 0; i < c.skins.size(); ++i) {
            const Skin& s = c.skins[i];
            json skin = {{"thickness", s.thickness}, {"core", s.core}, {"fill", s.fill}, {"pen", s.pen}};
            // The length is tested first, since the preset list may end before the skins do. Empty
            // entries are mere fillers for skins without a preset and are left out.
            if (i < c.skin_presets.size() && !c.skin_presets[i].empty()) skin["skinPreset"] = c.skin_presets[i];
            skins.push_back(std::move(skin));
        }
        json e = {{"index", c.index}, {"name", c.name}, {"skins", skins}};
        put_flags(e, c.flags);
        if (c.user_data) e["user_data"] = user_data_json(*c.user_data);
        composites.push_back(std::move(e));
    }
    j["composites"] = composites;
    json materials = json::array();
    for (const Material& mt : m.materials) {
        // The three bare numbers in the inner braces become a JSON array in the order red, green,
        // blue, which is how materials_from_json reads them.
        json e = {{"index", mt.index}, {"name", mt.name}, {"fill", mt.fill}, {"surface", {mt.red, mt.green, mt.blue}}};
        if (!mt.texture.empty()) e["texture"] = mt.texture;
        materials.push_back(std::move(e));
    }
    j["materials"] = materials;
    j["cities"] = named_to_json(m.cities);
    json combinations = json::array();
    for (const LayerCombination& c : m.layer_combinations) {
        json states = json::array();
        for (const LayerState& s : c.states) states.push_back({{"layer", s.layer}, {"hidden", s.hidden}, {"locked", s.locked}});
        json e = {{"index", c.index}, {"name", c.name}, {"states", states}};
        put_flags(e, c.flags);
        combinations.push_back(std::move(e));
    }
    j["layer_combinations"] = combinations;
    // Written even when it is 0, which the reader accepts as no current combination.
    j["current_layer_combination"] = m.current_layer_combination;
    j["zone_categories"] = named_to_json(m.zone_categories);
    j["fonts"] = named_to_json(m.fonts);
    j["profiles"] = named_to_json(m.profiles);
}

}  // namespace host
