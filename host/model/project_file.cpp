#include "host/model/project_file.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

#include "host/model/project_file_elements.h"
#include "host/model/text.h"

namespace host {

using nlohmann::json;
namespace jr = json_read;

namespace {

constexpr int kFormatVersion = 1;

std::string guid_text(const GS::Guid& g) { return g.ConvertToString(); }

View view_from(const json& j, const std::string& ptr) {
    jr::only_keys(j, ptr, {"type", "index", "number", "name", "scale"});
    View v;
    v.type = std::int32_t(jr::as_integer(jr::required(j, ptr, "type"), jr::child(ptr, "type"), 1, 1000));
    v.index = std::int32_t(jr::integer_or(j, ptr, "index", 0, 0, INT32_MAX));
    v.number = std::uint32_t(jr::integer_or(j, ptr, "number", 0, 0, UINT32_MAX));
    v.name = jr::string_or(j, ptr, "name", "");
    v.scale = jr::number_or(j, ptr, "scale", 100.0);
    if (!(v.scale > 0) || !std::isfinite(v.scale)) jr::fail(jr::child(ptr, "scale"), "a drawing scale is a positive number");
    return v;
}

json view_json(const View& v) {
    return {{"type", v.type}, {"index", v.index}, {"number", v.number}, {"name", v.name}, {"scale", v.scale}};
}

// The database a reference names by type and index.
const View* find_view(const std::vector<View>& views, const View& ref) {
    for (const View& v : views)
        if (v.type == ref.type && v.index == ref.index) return &v;
    return nullptr;
}

std::set<GS::Guid> guid_set(const json& obj, const std::string& ptr, const char* key) {
    std::set<GS::Guid> out;
    const json* a = jr::optional(obj, key);
    if (!a) return out;
    std::string aptr = jr::child(ptr, key);
    jr::expect_array(*a, aptr);
    for (std::size_t i = 0; i < a->size(); ++i) out.insert(guid_from((*a)[i], jr::child(aptr, i)));
    return out;
}

Sharing sharing_from(const json& j, const std::string& ptr) {
    jr::only_keys(j, ptr, {"shared", "online", "mode", "current_user", "users", "first_rights", "second_rights",
                           "reservations"});
    Sharing s;
    s.shared = jr::bool_or(j, ptr, "shared", false);
    s.online = jr::bool_or(j, ptr, "online", true);
    s.mode = jr::bool_or(j, ptr, "mode", true);
    s.current_user = std::int16_t(jr::integer_or(j, ptr, "current_user", 0, 0, INT16_MAX));
    if (const json* users = jr::optional(j, "users")) {
        std::string uptr = jr::child(ptr, "users");
        jr::expect_array(*users, uptr);
        std::set<std::int16_t> numbers;
        for (std::size_t i = 0; i < users->size(); ++i) {
            const json& u = (*users)[i];
            std::string iptr = jr::child(uptr, i);
            jr::only_keys(u, iptr, {"number", "name1", "name2", "flag"});
            ProjectUser user;
            user.number = std::int16_t(jr::as_integer(jr::required(u, iptr, "number"), jr::child(iptr, "number"), 1, INT16_MAX));
            user.name1 = jr::string_or(u, iptr, "name1", "");
            user.name2 = jr::string_or(u, iptr, "name2", "");
            user.flag = jr::bool_or(u, iptr, "flag", false);
            if (!numbers.insert(user.number).second) jr::fail(jr::child(iptr, "number"), "user number given twice");
            s.users.push_back(std::move(user));
        }
    }
    if (s.current_user != 0) {
        bool known = false;
        for (const ProjectUser& u : s.users) known = known || u.number == s.current_user;
        if (!known) jr::fail(jr::child(ptr, "current_user"), "no user has the number " + std::to_string(s.current_user));
    }
    s.first_rights = guid_set(j, ptr, "first_rights");
    s.second_rights = guid_set(j, ptr, "second_rights");
    if (const json* r = jr::optional(j, "reservations")) {
        std::string rptr = jr::child(ptr, "reservations");
        jr::expect_object(*r, rptr);
        for (auto it = r->begin(); it != r->end(); ++it) {
            std::string iptr = jr::child(rptr, it.key());
            GS::Guid g;
            if (!g.ConvertFromString(it.key())) jr::fail(iptr, "not a GUID: \"" + it.key() + "\"");
            s.reservations[g] = std::int32_t(jr::as_integer(it.value(), iptr, 1, 3));
        }
    }
    return s;
}

json sharing_json(const Sharing& s) {
    json users = json::array();
    for (const ProjectUser& u : s.users)
        users.push_back({{"number", u.number}, {"name1", u.name1}, {"name2", u.name2}, {"flag", u.flag}});
    json first = json::array(), second = json::array();
    for (const GS::Guid& g : s.first_rights) first.push_back(guid_text(g));
    for (const GS::Guid& g : s.second_rights) second.push_back(guid_text(g));
    json reservations = json::object();
    for (const auto& [g, status] : s.reservations) reservations[guid_text(g)] = status;
    return {{"shared", s.shared},         {"online", s.online}, {"mode", s.mode},
            {"current_user", s.current_user}, {"users", users}, {"first_rights", first},
            {"second_rights", second},    {"reservations", reservations}};
}

}  // namespace

bool is_plain_part_name(const std::string& name) {
    if (name.empty() || name.front() == '.' || name.size() > 127) return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 32) return false;
    return true;
}

Model project_from_json(const json& j, const std::string& parts_dir) {
    const std::string root;
    jr::only_keys(j, root, {"stavework_project", "project", "stories", "current_story", "layers", "library_folders",
                            "library", "databases", "database", "window", "sharing", "elements", "selection",
                            "module_data", "view_options", "fills", "materials", "walls", "objects", "element_sets",
                            "element_links", "element_defaults", "element_counts"});
    int version = int(jr::as_integer(jr::required(j, root, "stavework_project"), "/stavework_project", 1, 1000));
    if (version > kFormatVersion)
        jr::fail("/stavework_project", "format version " + std::to_string(version) + " is newer than this host reads (" +
                                           std::to_string(kFormatVersion) + ")");
    Model m;

    if (const json* p = jr::optional(j, "project")) {
        jr::only_keys(*p, "/project", {"untitled", "location"});
        m.info.location = jr::string_or(*p, "/project", "location", "");
        m.info.untitled = jr::bool_or(*p, "/project", "untitled", m.info.location.empty());
        if (!m.info.untitled && m.info.location.empty()) jr::fail("/project", "a titled project needs a \"location\"");
    }

    if (const json* stories = jr::optional(j, "stories")) {
        jr::expect_array(*stories, "/stories");
        for (std::size_t i = 0; i < stories->size(); ++i) {
            const json& s = (*stories)[i];
            std::string ptr = jr::child("/stories", i);
            jr::only_keys(s, ptr, {"index", "level", "name"});
            Story story;
            story.index = std::int16_t(jr::as_integer(jr::required(s, ptr, "index"), jr::child(ptr, "index"), INT16_MIN, INT16_MAX));
            story.level = jr::number_or(s, ptr, "level", 0);
            story.name = jr::string_or(s, ptr, "name", "");
            if (m.story(story.index)) jr::fail(jr::child(ptr, "index"), "story index " + std::to_string(story.index) + " given twice");
            if (!m.stories.empty() && story.index != m.stories.back().index + 1)
                jr::fail(jr::child(ptr, "index"), "story indices run on from the first without gaps");
            m.stories.push_back(std::move(story));
        }
    }
    if (const json* cs = jr::optional(j, "current_story")) {
        m.current_story = std::int16_t(jr::as_integer(*cs, "/current_story", INT16_MIN, INT16_MAX));
        if (!m.story(m.current_story)) jr::fail("/current_story", "no story has the index " + std::to_string(m.current_story));
    } else if (!m.stories.empty()) {
        m.current_story = m.story(0) ? 0 : m.stories.front().index;
    }

    if (const json* layers = jr::optional(j, "layers")) {
        jr::expect_array(*layers, "/layers");
        std::set<std::int32_t> seen;
        for (std::size_t i = 0; i < layers->size(); ++i) {
            const json& l = (*layers)[i];
            std::string ptr = jr::child("/layers", i);
            jr::only_keys(l, ptr, {"index", "name", "locked", "hidden"});
            Layer layer;
            layer.index = std::int32_t(jr::as_integer(jr::required(l, ptr, "index"), jr::child(ptr, "index"), 1, INT32_MAX));
            layer.name = jr::as_string(jr::required(l, ptr, "name"), jr::child(ptr, "name"));
            layer.locked = jr::bool_or(l, ptr, "locked", false);
            layer.hidden = jr::bool_or(l, ptr, "hidden", false);
            if (!seen.insert(layer.index).second) jr::fail(jr::child(ptr, "index"), "layer index given twice");
            m.layers.push_back(std::move(layer));
        }
    }

    if (const json* folders = jr::optional(j, "library_folders")) {
        jr::expect_array(*folders, "/library_folders");
        for (std::size_t i = 0; i < folders->size(); ++i)
            m.library_folders.push_back(jr::as_string((*folders)[i], jr::child("/library_folders", i)));
    }

    if (const json* lib = jr::optional(j, "library")) {
        jr::expect_array(*lib, "/library");
        for (std::size_t i = 0; i < lib->size(); ++i) {
            const json& e = (*lib)[i];
            std::string ptr = jr::child("/library", i);
            LibraryPart part;
            if (e.is_string()) {
                std::string name = e.get<std::string>();
                if (!is_plain_part_name(name)) jr::fail(ptr, "\"" + name + "\" is not a plain part name");
                std::string file = (std::filesystem::path(parts_dir) / (name + ".json")).string();
                if (!std::filesystem::exists(file)) jr::fail(ptr, "no part definition \"" + name + "\" in " + parts_dir);
                try {
                    part = load_part_file(file);
                } catch (const JsonFormatError& err) {
                    // The part file's own error, told from here.
                    jr::fail(ptr, "part \"" + name + "\": " + err.what());
                }
            } else {
                part = part_from_json(e, ptr);
            }
            if (m.find_part_by_name(part.name)) jr::fail(ptr, "library part \"" + text::utf8(part.name) + "\" loaded twice");
            m.library.push_back(std::move(part));
        }
    }

    if (const json* dbs = jr::optional(j, "databases")) {
        jr::expect_array(*dbs, "/databases");
        m.databases.clear();
        for (std::size_t i = 0; i < dbs->size(); ++i) {
            std::string ptr = jr::child("/databases", i);
            View v = view_from((*dbs)[i], ptr);
            if (find_view(m.databases, v)) jr::fail(ptr, "database given twice");
            m.databases.push_back(std::move(v));
        }
        if (m.databases.empty()) jr::fail("/databases", "a project has at least its floor plan");
    }
    auto pick_view = [&](const char* key) {
        std::string ptr = jr::child("", key);
        const json* r = jr::optional(j, key);
        if (!r) return m.databases.front();
        jr::only_keys(*r, ptr, {"type", "index"});
        View ref;
        ref.type = std::int32_t(jr::as_integer(jr::required(*r, ptr, "type"), jr::child(ptr, "type"), 1, 1000));
        ref.index = std::int32_t(jr::integer_or(*r, ptr, "index", 0, 0, INT32_MAX));
        const View* v = find_view(m.databases, ref);
        if (!v) jr::fail(ptr, "no database of type " + std::to_string(ref.type) + " and index " + std::to_string(ref.index));
        return *v;
    };
    m.current_database = pick_view("database");
    m.current_window = pick_view("window");

    if (const json* s = jr::optional(j, "sharing")) m.sharing = sharing_from(*s, "/sharing");
    if (const json* f = jr::optional(j, "fills")) m.fills = fills_from_json(*f, "/fills");
    if (const json* mt = jr::optional(j, "materials")) m.materials = materials_from_json(*mt, "/materials");

    elements_from_json(j, m);

    if (const json* sel = jr::optional(j, "selection")) {
        jr::expect_array(*sel, "/selection");
        std::set<GS::Guid> seen;
        for (std::size_t i = 0; i < sel->size(); ++i) {
            std::string ptr = jr::child("/selection", i);
            GS::Guid g = guid_from((*sel)[i], ptr);
            if (!m.element(g)) jr::fail(ptr, "no element has the GUID " + g.ConvertToString());
            if (!seen.insert(g).second) jr::fail(ptr, "element selected twice");
            m.selection.push_back(g);
        }
    }

    if (const json* md = jr::optional(j, "module_data")) {
        jr::expect_array(*md, "/module_data");
        for (std::size_t i = 0; i < md->size(); ++i) {
            const json& e = (*md)[i];
            std::string ptr = jr::child("/module_data", i);
            jr::only_keys(e, ptr, {"name", "version", "platform", "hex"});
            std::u16string name = text::utf16(jr::string_or(e, ptr, "name", ""));
            ModuleData d;
            d.version = std::int32_t(jr::as_integer(jr::required(e, ptr, "version"), jr::child(ptr, "version"), INT32_MIN, INT32_MAX));
            d.platform = std::uint16_t(jr::integer_or(e, ptr, "platform", 22359, 0, 65535));
            d.bytes = jr::hex_bytes(jr::as_string(jr::required(e, ptr, "hex"), jr::child(ptr, "hex")), jr::child(ptr, "hex"));
            if (!m.module_data.emplace(name, std::move(d)).second) jr::fail(jr::child(ptr, "name"), "module data name given twice");
        }
    }

    if (const json* vo = jr::optional(j, "view_options")) {
        auto bytes = jr::hex_bytes(jr::as_string(*vo, "/view_options"), "/view_options");
        if (bytes.size() != kViewOptionsSize)
            jr::fail("/view_options", "expected " + std::to_string(kViewOptionsSize) + " bytes, got " + std::to_string(bytes.size()));
        std::copy(bytes.begin(), bytes.end(), m.view_options.begin());
    }
    return m;
}

json project_to_json(const Model& m) {
    json j;
    j["stavework_project"] = kFormatVersion;
    j["project"] = {{"untitled", m.info.untitled}, {"location", m.info.location}};
    json stories = json::array();
    for (const Story& s : m.stories) stories.push_back({{"index", s.index}, {"level", s.level}, {"name", s.name}});
    j["stories"] = stories;
    if (!m.stories.empty()) j["current_story"] = m.current_story;
    json layers = json::array();
    for (const Layer& l : m.layers)
        layers.push_back({{"index", l.index}, {"name", l.name}, {"locked", l.locked}, {"hidden", l.hidden}});
    j["layers"] = layers;
    j["library_folders"] = m.library_folders;
    json lib = json::array();
    for (const LibraryPart& p : m.library) lib.push_back(part_to_json(p));
    j["library"] = lib;
    json dbs = json::array();
    for (const View& v : m.databases) dbs.push_back(view_json(v));
    j["databases"] = dbs;
    j["database"] = {{"type", m.current_database.type}, {"index", m.current_database.index}};
    j["window"] = {{"type", m.current_window.type}, {"index", m.current_window.index}};
    j["sharing"] = sharing_json(m.sharing);
    if (!m.fills.empty()) j["fills"] = fills_to_json(m.fills);
    if (!m.materials.empty()) j["materials"] = materials_to_json(m.materials);
    elements_to_json(m, j);
    json sel = json::array();
    for (const GS::Guid& g : m.selection) sel.push_back(guid_text(g));
    j["selection"] = sel;
    json md = json::array();
    for (const auto& [name, d] : m.module_data)
        md.push_back({{"name", text::utf8(name)}, {"version", d.version}, {"platform", d.platform}, {"hex", jr::to_hex(d.bytes)}});
    j["module_data"] = md;
    j["view_options"] = jr::to_hex(std::vector<std::uint8_t>(m.view_options.begin(), m.view_options.end()));
    return j;
}

Model load_project(const std::string& path, const std::string& parts_dir) {
    json j = jr::parse_file(path);
    try {
        return project_from_json(j, parts_dir);
    } catch (const JsonFormatError& e) {
        throw e.in_file(path);
    }
}

void save_project(const Model& model, const std::string& path) {
    std::string text = project_to_json(model).dump(2) + "\n";
    std::filesystem::path target(path);
    std::filesystem::path temp = target;
    temp += ".saving";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) throw std::runtime_error(path + ": cannot be written");
        out.write(text.data(), std::streamsize(text.size()));
        out.flush();
        if (!out) {
            out.close();
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            throw std::runtime_error(path + ": cannot be written");
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        throw std::runtime_error(path + ": cannot be written (" + ec.message() + ")");
    }
}

}  // namespace host
