// Reading a project from JSON with every value checked, and writing it back whole.
#include "host/model/project_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

#include "api/core_records.h"
#include "host/model/model_range.h"
#include "host/model/project_file_elements.h"
#include "host/model/text.h"

namespace host {

using nlohmann::json;
namespace jr = json_read;

namespace {

// Both the number project_to_json writes and the highest one check_root accepts, so raising it
// changes what is written and what is read together.
constexpr int kFormatVersion = 1;

std::string guid_text(const GS::Guid& g) { return g.ConvertToString(); }

// Only "type" is required; index and number fall back to 0, the name to an empty one and the scale
// to 100. The limits handed to json_read keep each value within its field, so the casts lose
// nothing. Whether another view has the same type and index is for databases_from to check.
View view_from(const json& j, const std::string& ptr) {
    jr::only_keys(j, ptr, {"type", "index", "number", "name", "scale"});
    View v;
    v.type = std::int32_t(jr::as_integer(jr::required(j, ptr, "type"), jr::child(ptr, "type"), 1, 1000));
    v.index = std::int32_t(jr::integer_or(j, ptr, "index", 0, 0, INT32_MAX));
    v.number = std::uint32_t(jr::integer_or(j, ptr, "number", 0, 0, UINT32_MAX));
    v.name = jr::string_or(j, ptr, "name", "");
    v.scale = jr::number_or(j, ptr, "scale", 100.0);
    // Negated instead of tested as scale <= 0, because every comparison with NaN is false: this
    // way NaN is refused along with zero and negatives. Infinity is greater than 0, so it needs
    // the second test.
    if (!(v.scale > 0) || !std::isfinite(v.scale)) jr::fail(jr::child(ptr, "scale"), "a drawing scale is a positive number");
    return v;
}

// The keys here have to stay within the list view_from allows, since save_project reads its own
// output back before writing.
json view_json(const View& v) {
    return {{"type", v.type}, {"index", v.index}, {"number", v.number}, {"name", v.name}, {"scale", v.scale}};
}

// The database a reference names by type and index.
const View* find_view(const std::vector<View>& views, const View& ref) {
    // Name, number and scale take no part in the match. The pointer leads into the vector and goes
    // stale once the vector changes, so callers copy the view or test the pointer at once.
    for (const View& v : views)
        if (v.type == ref.type && v.index == ref.index) return &v;
    return nullptr;
}

// A missing key gives an empty set. A GUID listed twice is folded into one without an error,
// unlike in selection_from, where a repeat is refused.
std::set<GS::Guid> guid_set(const json& obj, const std::string& ptr, const char* key) {
    std::set<GS::Guid> out;
    const json* a = jr::optional(obj, key);
    if (!a) return out;
    std::string aptr = jr::child(ptr, key);
    jr::expect_array(*a, aptr);
    for (std::size_t i = 0; i < a->size(); ++i) out.insert(guid_from((*a)[i], jr::child(aptr, i)));
    return out;
}

// Runs only when the file has a "sharing" section; an empty section still reads as online and with
// mode set, but not shared. User numbers tie the section together, so they are checked for repeats
// first and current_user is matched against them afterwards.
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
            // Numbers start at 1 because 0 in current_user stands for no user at all.
            user.number = std::int16_t(jr::as_integer(jr::required(u, iptr, "number"), jr::child(iptr, "number"), 1, INT16_MAX));
            user.name1 = jr::string_or(u, iptr, "name1", "");
            user.name2 = jr::string_or(u, iptr, "name2", "");
            user.flag = jr::bool_or(u, iptr, "flag", false);
            if (!numbers.insert(user.number).second) jr::fail(jr::child(iptr, "number"), "user number given twice");
            s.users.push_back(std::move(user));
        }
    }
    // Looked up only after the whole user list is read. A current_user of 0 passes even when there
    // are no users; 3 passes only if some user has the number 3.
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
            // The pointer is made from the key before the key is parsed, so a bad GUID is reported
            // at its own entry and not at the whole object.
            std::string iptr = jr::child(rptr, it.key());
            GS::Guid g;
            if (!g.ConvertFromString(it.key())) jr::fail(iptr, "not a GUID: \"" + it.key() + "\"");
            // An element without a reservation is left out of the object; an explicit 0 is outside
            // the range and refused. The same holds on saving: a status outside 1 to 3 in the
            // model stops save_project.
            s.reservations[g] = std::int32_t(jr::as_integer(it.value(), iptr, 1, 3));
        }
    }
    return s;
}

// Mirrors sharing_from: rights become arrays of GUID texts, reservations an object keyed by GUID
// text. Users keep the order they have in the model.
json sharing_json(const Sharing& s) {
    json users = json::array();
    for (const ProjectUser& u : s.users)
        users.push_back({{"number", u.number}, {"name1", u.name1}, {"name2", u.name2}, {"flag", u.flag}});
    // Started as arrays explicitly, because a default json value is null and an empty set would
    // otherwise be written as null instead of [].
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

// The test for a leading dot also covers "." and "..", while a dot further in is allowed, as in
// "door.v2". The limit of 127 counts bytes, so a name with accented letters in UTF-8 reaches it
// with fewer characters.
bool is_plain_part_name(const std::string& name) {
    if (name.empty() || name.front() == '.' || name.size() > 127) return false;
    // The cast to unsigned char matters for UTF-8: where char is signed, the byte 0xC3 is -61,
    // which is below 32, and without the cast each accented letter would be refused as a control
    // character.
    for (char c : name)
        if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 32) return false;
    return true;
}

namespace {

// The keys a project file may hold at its root, and a format version this host reads.
void check_root(const json& j) {
    const std::string root;
    // The list covers the sections read by attributes_from_json and elements_from_json too. A new
    // section needs its key here as well as in its reader, or a file holding it is turned away
    // before the reader runs.
    jr::only_keys(j, root, {"stavework_project", "project", "stories", "current_story", "layers", "library_folders",
                            "library", "databases", "database", "window", "sharing", "elements", "selection",
                            "module_data", "view_options", "pens", "line_types", "fills", "composites", "materials",
                            "cities", "layer_combinations", "current_layer_combination", "zone_categories", "fonts",
                            "profiles", "walls", "objects", "database_elements", "element_sets", "element_links", "element_defaults", "element_counts",
                            "drawing_links", "preferences"});
    // Two steps for two messages: 0 or 1001 fails the range here, while 2 is a plausible version
    // and gets the message about a newer format below.
    int version = int(jr::as_integer(jr::required(j, root, "stavework_project"), "/stavework_project", 1, 1000));
    if (version > kFormatVersion)
        jr::fail("/stavework_project", "format version " + std::to_string(version) + " is newer than this host reads (" +
                                           std::to_string(kFormatVersion) + ")");
}

void project_info_from(const json& j, Model& m) {
    if (const json* p = jr::optional(j, "project")) {
        jr::only_keys(*p, "/project", {"untitled", "location"});
        m.info.location = jr::string_or(*p, "/project", "location", "");
        // The location is read first because it decides the default: a file with a location and no
        // "untitled" key counts as titled, one with neither counts as untitled. Only an explicit
        // false without a location is refused.
        m.info.untitled = jr::bool_or(*p, "/project", "untitled", m.info.location.empty());
        if (!m.info.untitled && m.info.location.empty()) jr::fail("/project", "a titled project needs a \"location\"");
    }
}

// The stories, their indices running on without gaps, and the current story.
void stories_from(const json& j, Model& m) {
    if (const json* stories = jr::optional(j, "stories")) {
        jr::expect_array(*stories, "/stories");
        for (std::size_t i = 0; i < stories->size(); ++i) {
            const json& s = (*stories)[i];
            std::string ptr = jr::child("/stories", i);
            jr::only_keys(s, ptr, {"index", "level", "name"});
            Story story;
            story.index = std::int16_t(jr::as_integer(jr::required(s, ptr, "index"), jr::child(ptr, "index"), INT16_MIN, INT16_MAX));
            story.level = jr::number_or(s, ptr, "level", 0);
            if (!within_model_range(story.level))
                jr::fail(jr::child(ptr, "level"), "outside the model's range of " + std::to_string(std::lround(kModelRange)) + " m");
            story.name = jr::string_or(s, ptr, "name", "");
            // Tested before the rule on gaps, so that a repeated index gets its own message
            // instead of the one about gaps.
            if (m.story(story.index)) jr::fail(jr::child(ptr, "index"), "story index " + std::to_string(story.index) + " given twice");
            // Each story must be exactly one above the one before: -1, 0, 1 passes, 0, 2 fails at
            // the 2 because 1 was due, and 1, 0 fails because the list has to ascend. The first
            // story may have any index.
            if (!m.stories.empty() && story.index != m.stories.back().index + 1)
                jr::fail(jr::child(ptr, "index"), "story indices run on from the first without gaps");
            m.stories.push_back(std::move(story));
        }
    }
    // An index given in the file must belong to a story read just above, so this has to follow the
    // loop.
    if (const json* cs = jr::optional(j, "current_story")) {
        m.current_story = std::int16_t(jr::as_integer(*cs, "/current_story", INT16_MIN, INT16_MAX));
        if (!m.story(m.current_story)) jr::fail("/current_story", "no story has the index " + std::to_string(m.current_story));
    } else if (!m.stories.empty()) {
        // Without the key, story 0 is taken if there is one. Otherwise the first is, which is the
        // lowest because the indices ascend: stories 2, 3, 4 give 2.
        m.current_story = m.story(0) ? 0 : m.stories.front().index;
    }
}

// Folders are appended in file order; repeats are kept and nothing here looks for them on disk.
void library_folders_from(const json& j, Model& m) {
    if (const json* folders = jr::optional(j, "library_folders")) {
        jr::expect_array(*folders, "/library_folders");
        for (std::size_t i = 0; i < folders->size(); ++i)
            m.library_folders.push_back(jr::as_string((*folders)[i], jr::child("/library_folders", i)));
    }
}

// The library: each part given in the file or named, and then read from the parts folder.
void library_from(const json& j, const std::string& parts_dir, Model& m) {
    if (const json* lib = jr::optional(j, "library")) {
        jr::expect_array(*lib, "/library");
        // Declared outside the loop so that it spans the entries. It is handed on only for parts
        // written out in the project; a part read by name goes through load_part_file, which is
        // given just the path.
        std::size_t filled_left = max_filled_values_per_file;  // the project's parts share one allowance
        for (std::size_t i = 0; i < lib->size(); ++i) {
            const json& e = (*lib)[i];
            std::string ptr = jr::child("/library", i);
            LibraryPart part;
            // A string names a part file; every other kind of value goes to part_from_json, which
            // also has to answer for entries that are no part at all.
            if (e.is_string()) {
                std::string name = e.get<std::string>();
                // Checked before the path is built: joining an absolute name to parts_dir would
                // drop parts_dir altogether, and a name with separators could lead out of the
                // folder. "tarn" becomes tarn.json inside it.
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
                part = part_from_json(e, ptr, filled_left);
            }
            // Compares the name inside the definition, not the file name, so two differently named
            // files that define the same part also collide. It has to come before the part is
            // moved into the library.
            if (m.find_part_by_name(part.name)) jr::fail(ptr, "library part \"" + text::utf8(part.name) + "\" loaded twice");
            m.library.push_back(std::move(part));
        }
    }
}

// The database of a root key ("database", "window") by type and index; the floor plan
// when the key is missing.
View view_named_by(const json& j, const char* key, const Model& m) {
    std::string ptr = jr::child("", key);
    const json* r = jr::optional(j, key);
    // Takes the first database in the list, so the order in the file matters. The list must not be
    // empty here, which is why databases_from refuses an empty array before calling this.
    if (!r) return m.databases.front();
    jr::only_keys(*r, ptr, {"type", "index"});
    View ref;
    ref.type = std::int32_t(jr::as_integer(jr::required(*r, ptr, "type"), jr::child(ptr, "type"), 1, 1000));
    ref.index = std::int32_t(jr::integer_or(*r, ptr, "index", 0, 0, INT32_MAX));
    const View* v = find_view(m.databases, ref);
    if (!v) jr::fail(ptr, "no database of type " + std::to_string(ref.type) + " and index " + std::to_string(ref.index));
    // The reference carries only type and index; the name, number and scale come from the list.
    // The caller gets a copy, which does not follow later changes to m.databases.
    return *v;
}

// The databases, each once and the floor plan among them, and the current database and window.
void databases_from(const json& j, Model& m) {
    if (const json* dbs = jr::optional(j, "databases")) {
        jr::expect_array(*dbs, "/databases");
        // The file's list replaces whatever databases a new Model starts with. Without this, a
        // listed database could be refused as a duplicate of an initial one.
        m.databases.clear();
        for (std::size_t i = 0; i < dbs->size(); ++i) {
            std::string ptr = jr::child("/databases", i);
            View v = view_from((*dbs)[i], ptr);
            // Type and index alone make a database; two entries that differ only in name or scale
            // still count as the same.
            if (find_view(m.databases, v)) jr::fail(ptr, "database given twice");
            m.databases.push_back(std::move(v));
        }
        if (m.databases.empty()) jr::fail("/databases", "a project has at least its floor plan");
    }
    // Both lookups need the finished list, so they come after it, whether it came from the file or
    // from the new Model.
    m.current_database = view_named_by(j, "database", m);
    m.current_window = view_named_by(j, "window", m);
}

// The selection: elements of the project, each once; of a drawing's database when the add-on
// selected them with the drawing current.
void selection_from(const json& j, Model& m) {
    if (const json* sel = jr::optional(j, "selection")) {
        jr::expect_array(*sel, "/selection");
        std::set<GS::Guid> seen;
        for (std::size_t i = 0; i < sel->size(); ++i) {
            std::string ptr = jr::child("/selection", i);
            GS::Guid g = guid_from((*sel)[i], ptr);
            // Needs the elements in place, so elements_from_json has to run before this function.
            if (!m.element_of_any_database(g)) jr::fail(ptr, "no element has the GUID " + g.ConvertToString());
            // The set serves only to find repeats; m.selection itself keeps the order of the file.
            if (!seen.insert(g).second) jr::fail(ptr, "element selected twice");
            m.selection.push_back(g);
        }
    }
}

void module_data_from(const json& j, Model& m) {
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
            // emplace leaves an existing entry alone and reports it through .second, so a repeated
            // name is caught instead of replacing the earlier data. Entries that leave out "name"
            // share one default name, so a second such entry is refused too.
            if (!m.module_data.emplace(name, std::move(d)).second) jr::fail(jr::child(ptr, "name"), "module data name given twice");
        }
    }
}

void view_options_from(const json& j, Model& m) {
    if (const json* vo = jr::optional(j, "view_options")) {
        auto bytes = jr::hex_bytes(jr::as_string(*vo, "/view_options"), "/view_options");
        // The length must match exactly: std::copy writes as many bytes as it is given without
        // looking at the room in m.view_options, and a shorter string would leave the rest at its
        // earlier values.
        if (bytes.size() != kViewOptionsSize)
            jr::fail("/view_options", "expected " + std::to_string(kViewOptionsSize) + " bytes, got " + std::to_string(bytes.size()));
        std::copy(bytes.begin(), bytes.end(), m.view_options.begin());
    }
}

}  // namespace

// Each section read in the order of its dependencies: stories before the elements placed
// on them, the library before the parts' elements, the elements before the selection.
// The host's preferences the add-on can read: the working units' length unit, by name.
const std::vector<std::pair<std::string, std::uint32_t>>& length_unit_names() {
    // One table for both directions: preferences_from goes from name to unit, preferences_to_json
    // from unit to name, each taking the first match. Names and units therefore both have to stay
    // unique. The order is also the order in which the error message lists the units.
    static const std::vector<std::pair<std::string, std::uint32_t>> names = {
        {"m", api::rec::length_unit::Metre},
        {"cm", api::rec::length_unit::Centimetre},
        {"mm", api::rec::length_unit::Millimetre},
        {"ft-in", api::rec::length_unit::FootFractionalInch},
        {"ft-decimal-in", api::rec::length_unit::FootDecimalInch},
        {"ft", api::rec::length_unit::DecimalFoot},
        {"in", api::rec::length_unit::FractionalInch},
        {"decimal-in", api::rec::length_unit::DecimalInch}};
    return names;
}

// Without the section the unit stays as the new Model has it; a section without "length_unit"
// reads as "m". An unknown name is refused with the full list of known ones.
void preferences_from(const json& j, Model& m) {
    const json* p = jr::optional(j, "preferences");
    if (!p) return;
    jr::only_keys(*p, "/preferences", {"length_unit"});
    const std::string name = jr::string_or(*p, "/preferences", "length_unit", "m");
    for (const auto& [text, unit] : length_unit_names())
        if (text == name) {
            m.length_unit = unit;
            return;
        }
    std::string known;
    for (const auto& [text, unit] : length_unit_names()) known += (known.empty() ? "\"" : ", \"") + text + "\"";
    jr::fail("/preferences/length_unit", "unknown length unit \"" + name + "\" (the units are " + known + ")");
}

json preferences_to_json(const Model& m) {
    for (const auto& [text, unit] : length_unit_names())
        if (unit == m.length_unit) return {{"length_unit", text}};
    return json::object();
}

// Fills a local Model that is returned only at the end, so an error in any section discards all
// that was read before it. The order carries meaning: selection_from looks its GUIDs up among the
// elements, and elements_from_json receives a model that already has stories, attributes, library
// and databases.
Model project_from_json(const json& j, const std::string& parts_dir) {
    check_root(j);
    Model m;
    project_info_from(j, m);
    stories_from(j, m);
    attributes_from_json(j, m);
    library_folders_from(j, m);
    library_from(j, parts_dir, m);
    databases_from(j, m);
    if (const json* s = jr::optional(j, "sharing")) m.sharing = sharing_from(*s, "/sharing");
    elements_from_json(j, m);
    selection_from(j, m);
    module_data_from(j, m);
    view_options_from(j, m);
    preferences_from(j, m);
    return m;
}

// The counterpart of project_from_json: every key set here, or by the attribute and element
// writers that add to the same root object, must be one that check_root allows.
json project_to_json(const Model& m) {
    json j;
    j["stavework_project"] = kFormatVersion;
    j["project"] = {{"untitled", m.info.untitled}, {"location", m.info.location}};
    json stories = json::array();
    for (const Story& s : m.stories) stories.push_back({{"index", s.index}, {"level", s.level}, {"name", s.name}});
    j["stories"] = stories;
    // Left out when there are no stories, because stories_from refuses a current story that is not
    // in the list.
    if (!m.stories.empty()) j["current_story"] = m.current_story;
    attributes_to_json(m, j);
    j["library_folders"] = m.library_folders;
    json lib = json::array();
    for (const LibraryPart& p : m.library) lib.push_back(part_to_json(p));
    j["library"] = lib;
    json dbs = json::array();
    for (const View& v : m.databases) dbs.push_back(view_json(v));
    j["databases"] = dbs;
    // Only type and index are written, as view_named_by accepts no other keys and takes the rest
    // from "databases".
    j["database"] = {{"type", m.current_database.type}, {"index", m.current_database.index}};
    j["window"] = {{"type", m.current_window.type}, {"index", m.current_window.index}};
    j["sharing"] = sharing_json(m.sharing);
    elements_to_json(m, j);
    json sel = json::array();
    for (const GS::Guid& g : m.selection) sel.push_back(guid_text(g));
    j["selection"] = sel;
    json md = json::array();
    for (const auto& [name, d] : m.module_data)
        md.push_back({{"name", text::utf8(name)}, {"version", d.version}, {"platform", d.platform}, {"hex", jr::to_hex(d.bytes)}});
    j["module_data"] = md;
    j["view_options"] = jr::to_hex(std::vector<std::uint8_t>(m.view_options.begin(), m.view_options.end()));
    // Left out at the default (metres), which is what a file without them reads as.
    if (m.length_unit != api::rec::length_unit::Metre) j["preferences"] = preferences_to_json(m);
    return j;
}

Model load_project(const std::string& path, const std::string& parts_dir) {
    // Outside the try because parse_file is given the path itself. Errors from project_from_json
    // know only a position within the JSON and get the path added below.
    json j = jr::parse_file(path);
    try {
        return project_from_json(j, parts_dir);
    } catch (const JsonFormatError& e) {
        throw e.in_file(path);
    }
}

void save_project(const Model& model, const std::string& path) {
    // The check below reads this value in memory, not its text. Here an infinity is still a number
    // that a range check can refuse by position; dump would already have turned it into null.
    const json j = project_to_json(model);
    // The host never writes a file that it would refuse to open: a value the model should
    // not hold (an infinite length, a coordinate out of range) stops the save, named.
    try {
        (void)project_from_json(j);
    } catch (const JsonFormatError& e) {
        throw std::runtime_error(path + ": not saved: the project holds what a project file cannot: " + e.position() + ": " +
                                 e.message());
    }
    replace_file(path, j.dump(2) + "\n");
}

// Works in a fixed order: follow links, inspect the target, create the temporary file, fill and
// flush it, rename. Up to mkstemp an error only needs fail; from then on the temporary file has to
// be removed as well.
void replace_file(const std::string& path, const std::string& text) {
    namespace fs = std::filesystem;
    // Throws and so does not return; the code after each call counts on that, for instance on fd
    // being valid past the mkstemp check.
    auto fail = [&](const std::string& why) -> void { throw std::runtime_error(path + ": cannot be written: " + why); };
    auto system_reason = [] { return std::string(std::strerror(errno)); };

    // A symbolic link is written through: the file it leads to is replaced, the link stays.
    fs::path target = path;
    // Follows up to 40 links and fails on the 41st with the system's "too many links" error, which
    // also ends a circle of links.
    for (int hops = 0;; ++hops) {
        std::error_code ec;
        // symlink_status looks at the link itself, not at what it leads to. An error here also
        // ends the loop, and stat below then reports it. A link to a file that does not exist ends
        // at the missing name, which is then created.
        if (!fs::is_symlink(fs::symlink_status(target, ec))) break;
        if (hops == 40) fail(std::strerror(ELOOP));
        fs::path next = fs::read_symlink(target, ec);
        if (ec) fail(ec.message());
        // A relative link counts from the folder of the link, not from the working directory:
        // out/a.json leading to ../b/a.json becomes out/../b/a.json.
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    // Only a regular file is replaced; the new file takes the old one's permissions.
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    // ENOENT just means a new file; any other failure, such as a folder that may not be searched,
    // is an error.
    if (!exists && errno != ENOENT) fail(system_reason());
    // The rename would otherwise put an ordinary file in the place of a device or a pipe.
    if (exists && !S_ISREG(old.st_mode)) fail("not a regular file");
    mode_t mode = 0;
    if (exists) {
        // Keeps the permission bits with setuid, setgid and sticky, and drops the bits for the
        // file type, which fchmod does not take.
        mode = old.st_mode & 07777;
    } else {
        // umask can only be read by setting it, so it is set to 0 and put back at once.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        // What a plainly created file would get: with a mask of 022, 0666 becomes 0644.
        mode = 0666 & ~mask;
    }

    // Written beside the target and renamed over it, so that a failed save leaves the old
    // file as it was.
    std::string temp = target.string() + ".saving-XXXXXX";
    // Fills in the X's within temp itself, so temp holds the real name for the later unlink and
    // rename. The file is created readable by its owner only, hence the fchmod below.
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) fail(system_reason());
    // The reason arrives as a finished string, so close and unlink cannot change errno before it
    // is read.
    auto give_up = [&](const std::string& why) {
        ::close(fd);
        ::unlink(temp.c_str());
        fail(why);
    };
    if (::fchmod(fd, mode) != 0) give_up(system_reason());
    // write may take less than it was offered: of 10000 bytes the first call may take 4096, and
    // the next then offers the remaining 5904 from there. An empty text skips the loop and leaves
    // an empty file.
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A result of 0 counts as a failure too, as the loop would otherwise repeat without
        // getting on.
        if (n <= 0) give_up(system_reason());
        done += std::size_t(n);
    }
    // The contents must reach the disk before the rename; otherwise a crash could leave the final
    // name on a file that is not fully written.
    if (::fsync(fd) != 0) give_up(system_reason());
    // close can still report a failed write. give_up is not used here because it would close the
    // descriptor a second time.
    if (::close(fd) != 0) {
        ::unlink(temp.c_str());
        fail(system_reason());
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        // Taken before unlink, which may set errno itself.
        const std::string why = system_reason();
        ::unlink(temp.c_str());
        fail(why);
    }
}

}  // namespace host
