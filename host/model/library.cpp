// Library part definitions read from JSON and written back, and parameter types by name.
#include "host/model/library.h"

#include <cmath>
#include <cstring>
#include <filesystem>

#include "api/host_records.h"
#include "api/record.h"
#include "host/model/placed_parameters.h"
#include "host/model/text.h"
#include "platform/gsroot/GSMemory.hpp"

namespace host {

using nlohmann::json;
namespace jr = json_read;
namespace prec = api::rec::parameter;

namespace {

struct TypeName {
    ParamType type;
    const char* name;
};
// Serves both directions, param_type_from_name and param_type_name, so a name changed here is a
// change of the file format: files that hold the old name are refused. A type without an entry is
// written as "unknown", which cannot be read back.
constexpr TypeName kTypeNames[] = {
    {ParamType::Integer, "integer"},    {ParamType::Length, "length"},
    {ParamType::Angle, "angle"},        {ParamType::Real, "real"},
    {ParamType::LightSwitch, "switch"}, {ParamType::Colour, "colour"},
    {ParamType::Intensity, "intensity"}, {ParamType::LineType, "line_type"},
    {ParamType::Material, "material"},  {ParamType::FillPattern, "fill"},
    {ParamType::Pen, "pen"},            {ParamType::String, "string"},
    {ParamType::Boolean, "boolean"},    {ParamType::Separator, "separator"},
    {ParamType::Title, "title"},
};

struct PartTypeName {
    std::int32_t type;
    const char* name;
};
// The names that a part's "type" may have in JSON. A number without a name here can still be read
// and written, as a plain number.
constexpr PartTypeName kPartTypes[] = {
    {1, "folder"}, {2, "window"}, {3, "door"},   {4, "object"}, {5, "lamp"},     {6, "zone"},
    {7, "property"}, {8, "plan_sign"}, {9, "label"}, {10, "macro"}, {11, "picture"}, {12, "list_scheme"},
};

// These types keep their values in `numbers` as doubles, like the real ones, but are read and
// written as whole numbers. The 32-bit range that read_value enforces fits a double exactly, so
// nothing is lost on the way.
bool is_integer_kind(ParamType t) {
    switch (t) {
    case ParamType::Integer:
    case ParamType::Colour:
    case ParamType::LineType:
    case ParamType::Material:
    case ParamType::FillPattern:
    case ParamType::Pen: return true;
    default: return false;
    }
}

bool is_boolean_kind(ParamType t) { return t == ParamType::Boolean || t == ParamType::LightSwitch; }

// One value of a parameter from JSON, checked against its type.
void read_value(const json& v, const std::string& ptr, ParamType type, Parameter& p) {
    // Appends one value to `texts` or `numbers`, according to the type. Array values must
    // therefore be handed in row by row, since their place in the vector is their only index.
    if (type == ParamType::String) {
        p.texts.push_back(text::utf16(jr::as_string(v, ptr)));
    } else if (is_boolean_kind(type)) {
        // Accepts true and false as well as numbers, and reduces any nonzero number to 1. A 5 is
        // thus stored as 1.0 and written back by value_json as true.
        if (v.is_boolean()) p.numbers.push_back(v.get<bool>() ? 1.0 : 0.0);
        else p.numbers.push_back(jr::as_number(v, ptr) != 0 ? 1.0 : 0.0);
    } else if (is_integer_kind(type)) {
        p.numbers.push_back(double(jr::as_integer(v, ptr, INT32_MIN, INT32_MAX)));
    } else {
        p.numbers.push_back(jr::as_number(v, ptr));
    }
}

// The reverse of read_value for the value at flat index `i`. Whole-number types are cast first so
// that the JSON shows 5 and not 5.0.
json value_json(const ParameterView& p, std::size_t i) {
    if (p.type == ParamType::String) return text::utf8(p.texts[i]);
    if (is_boolean_kind(p.type)) return p.numbers[i] != 0;
    if (is_integer_kind(p.type)) return std::int64_t(p.numbers[i]);
    return p.numbers[i];
}

// Reads one parameter and leaves it with as many values as its shape asks for: none for a
// separator or title, one for a single value, value_count() for an array. The code that writes
// JSON and records indexes the values without further checks and relies on this. `filled_left` is
// the caller's running allowance and is lowered here.
Parameter parameter_from_json(const json& j, const std::string& ptr, std::size_t& filled_left) {
    jr::only_keys(j, ptr, {"name", "type", "description", "dim1", "dim2", "default"});
    Parameter p;
    p.name = jr::as_string(jr::required(j, ptr, "name"), jr::child(ptr, "name"));
    // The length must stay below NameSize because the record's name field also holds a terminator.
    // The character ranges are spelled out, which limits names to ASCII whatever the locale.
    bool plain = !p.name.empty() && p.name.size() < prec::NameSize;
    for (char c : p.name)
        plain = plain && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_');
    if (!plain)
        jr::fail(jr::child(ptr, "name"), "a parameter name has 1 to " + std::to_string(prec::NameSize - 1) +
                                             " letters, digits or underscores");
    std::string type_name = jr::as_string(jr::required(j, ptr, "type"), jr::child(ptr, "type"));
    auto type = param_type_from_name(type_name);
    if (!type) jr::fail(jr::child(ptr, "type"), "unknown parameter type \"" + type_name + "\"");
    p.type = *type;
    p.description = jr::string_or(j, ptr, "description", "");
    const bool has_value = param_type_has_value(p.type);
    const json* dim1 = jr::optional(j, "dim1");
    if (dim1) {
        if (!has_value) jr::fail(jr::child(ptr, "dim1"), "a " + type_name + " has no values");
        p.dim1 = int(jr::as_integer(*dim1, jr::child(ptr, "dim1"), 1, 100000));
        p.dim2 = int(jr::integer_or(j, ptr, "dim2", 1, 1, 100000));
        // Each dimension may reach 100000, so the product can be 10,000,000,000, beyond 32 bits;
        // it is computed in 64. A 1000 by 1000 array just passes. read_parameter_values applies
        // the same limit to records.
        if (std::int64_t(p.dim1) * p.dim2 > 1000000) jr::fail(ptr, "array too large");
    } else if (jr::optional(j, "dim2")) {
        jr::fail(jr::child(ptr, "dim2"), "dim2 without dim1");
    }
    const json* def = jr::optional(j, "default");
    const std::string dptr = jr::child(ptr, "default");
    if (!has_value) {
        if (def) jr::fail(dptr, "a " + type_name + " has no value");
        return p;
    }
    if (!p.is_array()) {
        // Without a default, a single parameter still gets one value, an empty text or 0, because
        // later code reads element 0 unconditionally.
        if (def) {
            read_value(*def, dptr, p.type, p);
        } else if (p.type == ParamType::String) {
            p.texts.emplace_back();
        } else {
            p.numbers.push_back(0);
        }
        return p;
    }
    const std::size_t n = p.value_count();
    if (!def) {
        // An array without a default costs a few bytes of JSON but may ask for a million values,
        // so these arrays draw on one allowance shared by the file. Arrays with a default need
        // none, as each of their values is spelled out in the text. The test comes before the
        // subtraction, which would otherwise wrap around.
        if (n > filled_left)
            jr::fail(ptr, "the file's array parameters without defaults hold more than " +
                              std::to_string(max_filled_values_per_file) + " values in all");
        filled_left -= n;
        if (p.type == ParamType::String) p.texts.assign(n, {});
        else p.numbers.assign(n, 0);
        return p;
    }
    jr::expect_array(*def, dptr);
    // Either dim1 rows of dim2 values, or all values in row order.
    bool nested = !def->empty() && (*def)[0].is_array();
    if (nested) {
        if (def->size() != std::size_t(p.dim1))
            jr::fail(dptr, "expected " + std::to_string(p.dim1) + " rows, got " + std::to_string(def->size()));
        for (std::size_t r = 0; r < def->size(); ++r) {
            const json& row = (*def)[r];
            std::string rptr = jr::child(dptr, r);
            jr::expect_array(row, rptr);
            if (row.size() != std::size_t(p.dim2))
                jr::fail(rptr, "expected " + std::to_string(p.dim2) + " values, got " + std::to_string(row.size()));
            for (std::size_t c = 0; c < row.size(); ++c) read_value(row[c], jr::child(rptr, c), p.type, p);
        }
    } else {
        if (def->size() != n)
            jr::fail(dptr, "expected " + std::to_string(n) + " values, got " + std::to_string(def->size()));
        for (std::size_t i = 0; i < n; ++i) read_value((*def)[i], jr::child(dptr, i), p.type, p);
    }
    return p;
}

}  // namespace

// The match is exact, including case, and an unknown name gives nullopt so that the caller can
// report it with its own pointer.
std::optional<ParamType> param_type_from_name(const std::string& name) {
    for (const auto& t : kTypeNames)
        if (name == t.name) return t.type;
    return std::nullopt;
}

const char* param_type_name(ParamType type) {
    for (const auto& t : kTypeNames)
        if (t.type == type) return t.name;
    return "unknown";
}

bool param_type_is_text(ParamType type) { return type == ParamType::String; }
bool param_type_has_value(ParamType type) { return type != ParamType::Separator && type != ParamType::Title; }

// A linear search that ignores ASCII case and returns the index of the first match, or -1.
int LibraryPart::find_parameter(const std::string& wanted) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (text::equal_ignoring_ascii_case(parameters[i].name, wanted)) return int(i);
    return -1;
}

std::optional<std::int32_t> libpart_type_from_name(const std::string& name) {
    for (const auto& t : kPartTypes)
        if (name == t.name) return t.type;
    return std::nullopt;
}

std::string libpart_type_name(std::int32_t type) {
    for (const auto& t : kPartTypes)
        if (t.type == type) return t.name;
    return std::to_string(type);
}

// For a part read alone: it starts with a full allowance for filled arrays. A caller reading
// several parts from one file uses the overload with `filled_left`, so that the limit covers them
// together.
LibraryPart part_from_json(const json& j, const std::string& ptr) {
    std::size_t filled_left = max_filled_values_per_file;
    return part_from_json(j, ptr, filled_left);
}

std::vector<Parameter> parameters_from_json(const json& j, const std::string& ptr, std::size_t& filled_left) {
    jr::expect_array(j, ptr);
    std::vector<Parameter> out;
    for (std::size_t i = 0; i < j.size(); ++i) {
        std::string iptr = jr::child(ptr, i);
        Parameter p = parameter_from_json(j[i], iptr, filled_left);
        // Names are compared without regard to case because find_parameter looks them up that way:
        // of "Width" and "WIDTH" the second could never be found.
        for (const Parameter& q : out)
            if (text::equal_ignoring_ascii_case(q.name, p.name)) jr::fail(iptr, "parameter \"" + p.name + "\" given twice");
        out.push_back(std::move(p));
    }
    return out;
}

namespace {

// Shared by both kinds of parameter list; each element is seen through a ParameterView, so the two
// give the same JSON for the same content.
template <typename List>
json list_to_json(const List& parameters) {
    json params = json::array();
    for (const ParameterView p : parameters) {
        json pj;
        pj["name"] = p.name;
        pj["type"] = param_type_name(p.type);
        if (!p.description.empty()) pj["description"] = p.description;
        if (param_type_has_value(p.type)) {
            if (p.is_array()) {
                pj["dim1"] = p.dim1;
                pj["dim2"] = p.dim2;
                // Arrays are written flat in row order, never as nested rows; parameter_from_json
                // accepts that form and takes the shape from dim1 and dim2.
                json values = json::array();
                for (std::size_t i = 0; i < p.value_count(); ++i) values.push_back(value_json(p, i));
                pj["default"] = std::move(values);
            } else {
                pj["default"] = value_json(p, 0);
            }
        }
        params.push_back(std::move(pj));
    }
    return params;
}

}  // namespace

json parameters_to_json(const std::vector<Parameter>& parameters) { return list_to_json(parameters); }
json parameters_to_json(const PlacedParameters& parameters) { return list_to_json(parameters); }

LibraryPart part_from_json(const json& j, const std::string& ptr, std::size_t& filled_left) {
    jr::only_keys(j, ptr, {"name", "file", "type", "unique_id", "parent_id", "a", "b", "fixed_size", "script", "parameters",
                           "sections", "deleted"});
    LibraryPart part;
    std::string name = jr::as_string(jr::required(j, ptr, "name"), jr::child(ptr, "name"));
    if (name.empty()) jr::fail(jr::child(ptr, "name"), "empty part name");
    part.name = text::utf16(name);
    // Lengths are counted in UTF-16 units after conversion, so a character outside the basic plane
    // counts as two. The default file name is four units longer than the part name, so a name of
    // more than 123 units needs a "file" of its own.
    if (part.name.size() > 127) jr::fail(jr::child(ptr, "name"), "a part name has at most 127 characters");
    part.file_name = text::utf16(jr::string_or(j, ptr, "file", name + ".gsm"));
    if (part.file_name.empty() || part.file_name.size() > 127)
        jr::fail(jr::child(ptr, "file"), "a file name has 1 to 127 characters");
    if (const json* t = jr::optional(j, "type")) {
        std::string tptr = jr::child(ptr, "type");
        if (t->is_string()) {
            auto type = libpart_type_from_name(t->get<std::string>());
            if (!type) jr::fail(tptr, "unknown library-part type \"" + t->get<std::string>() + "\"");
            part.type = *type;
        } else {
            // A number needs no entry in kPartTypes. This lets a type without a name, such as 13,
            // survive a round trip, because part_to_json writes it as a number again.
            part.type = std::int32_t(jr::as_integer(*t, tptr, 1, 1000));
        }
    }
    part.unique_id = jr::string_or(j, ptr, "unique_id", "");
    part.parent_id = jr::string_or(j, ptr, "parent_id", "");
    if (part.unique_id.size() > 127) jr::fail(jr::child(ptr, "unique_id"), "too long");
    if (part.parent_id.size() > 127) jr::fail(jr::child(ptr, "parent_id"), "too long");
    part.a = jr::number_or(j, ptr, "a", 1.0);
    part.b = jr::number_or(j, ptr, "b", 1.0);
    // When the member is absent the field keeps the value that LibraryPart starts with; the same
    // holds for "deleted" below.
    if (const json* fixed = jr::optional(j, "fixed_size")) {
        if (!fixed->is_boolean()) jr::fail(jr::child(ptr, "fixed_size"), "expected true or false");
        part.fixed_size = fixed->get<bool>();
    }
    part.script = text::utf16(jr::string_or(j, ptr, "script", ""));
    if (const json* deleted = jr::optional(j, "deleted")) {
        if (!deleted->is_boolean()) jr::fail(jr::child(ptr, "deleted"), "expected true or false");
        part.deleted = deleted->get<bool>();
    }
    if (const json* params = jr::optional(j, "parameters"))
        part.parameters = parameters_from_json(*params, jr::child(ptr, "parameters"), filled_left);
    if (const json* sections = jr::optional(j, "sections")) {
        std::string sptr = jr::child(ptr, "sections");
        jr::expect_array(*sections, sptr);
        for (std::size_t i = 0; i < sections->size(); ++i) {
            const json& s = (*sections)[i];
            std::string iptr = jr::child(sptr, i);
            jr::only_keys(s, iptr, {"type", "sub_id", "hex", "text"});
            Section sec;
            std::string type = jr::as_string(jr::required(s, iptr, "type"), jr::child(iptr, "type"));
            // The size is in bytes, so a type has to be four single-byte characters to fill the
            // 32-bit code built below.
            if (type.size() != 4) jr::fail(jr::child(iptr, "type"), "a section type has four characters");
            if (type == "PARD") jr::fail(jr::child(iptr, "type"), "the parameter section is made from \"parameters\"");
            // Packs the first character into the highest byte: "ABCD" becomes 0x41424344. The cast
            // to an unsigned byte comes first because a negative char would otherwise spread its
            // sign bits over the other characters.
            sec.type = (std::uint32_t(std::uint8_t(type[0])) << 24) | (std::uint32_t(std::uint8_t(type[1])) << 16) |
                       (std::uint32_t(std::uint8_t(type[2])) << 8) | std::uint32_t(std::uint8_t(type[3]));
            sec.sub_id = std::uint16_t(jr::integer_or(s, iptr, "sub_id", 0, 0, 65535));
            const json* hex = jr::optional(s, "hex");
            const json* txt = jr::optional(s, "text");
            // Giving both is refused since either could be meant; giving neither makes a section
            // with empty data.
            if (hex && txt) jr::fail(iptr, "a section has either \"hex\" or \"text\"");
            if (hex) sec.data = jr::hex_bytes(jr::as_string(*hex, jr::child(iptr, "hex")), jr::child(iptr, "hex"));
            if (txt) {
                std::string t = jr::as_string(*txt, jr::child(iptr, "text"));
                // The text goes in as its UTF-8 bytes, without a terminator. The section does not
                // remember that it came from text, so part_to_json writes it as hex.
                sec.data.assign(t.begin(), t.end());
            }
            part.sections.push_back(std::move(sec));
        }
    }
    return part;
}

json part_to_json(const LibraryPart& part) {
    json j;
    j["name"] = text::utf8(part.name);
    j["file"] = text::utf8(part.file_name);
    j["type"] = libpart_type_name(part.type);
    // libpart_type_name turns a number without a name into its digits, and the reader would refuse
    // such a string. When the name does not lead back to the type, the number itself is written:
    // 13 first gives "13", then 13.
    if (libpart_type_from_name(j["type"].get<std::string>()) != part.type) j["type"] = part.type;
    j["unique_id"] = part.unique_id;
    j["parent_id"] = part.parent_id;
    j["a"] = part.a;
    j["b"] = part.b;
    // Written only when true, as are "deleted" further down and, when not empty, the script and
    // the sections.
    if (part.fixed_size) j["fixed_size"] = true;
    if (!part.script.empty()) j["script"] = text::utf8(part.script);
    if (part.deleted) j["deleted"] = true;
    j["parameters"] = parameters_to_json(part.parameters);
    if (!part.sections.empty()) {
        json sections = json::array();
        for (const Section& s : part.sections) {
            // Unpacks the code from the highest byte down, the reverse of the packing in
            // part_from_json. The explicit length 4 keeps a zero byte in the type from cutting the
            // string short.
            char t[5] = {char(s.type >> 24), char(s.type >> 16), char(s.type >> 8), char(s.type), 0};
            sections.push_back({{"type", std::string(t, 4)}, {"sub_id", s.sub_id}, {"hex", jr::to_hex(s.data)}});
        }
        j["sections"] = std::move(sections);
    }
    return j;
}

std::vector<std::uint8_t> parameter_section(const LibraryPart& part) {
    json j = part_to_json(part);
    // The section carries the part's own description but not its other sections. The bytes are the
    // JSON text without a terminator, in the form that read_parameter_section takes.
    j.erase("sections");
    const std::string text = j.dump();
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

namespace {
// Goes through the same checks as a part file, so unknown members or a missing name are refused
// too. Failures are thrown as JsonFormatError.
LibraryPart read_parameter_section(const std::vector<std::uint8_t>& content) {
    const json j = json::parse(content.begin(), content.end(), nullptr, false);
    if (j.is_discarded()) jr::fail("", "a parameter section is not JSON");
    return part_from_json(j, "");
}
}  // namespace

void apply_parameter_section(LibraryPart& part, const std::vector<std::uint8_t>& content) {
    // The content is read in full before the part is touched, so content that is refused leaves it
    // as it was. Only a, b and the parameters are taken over; name, type, script and the other
    // sections stay.
    const LibraryPart read = read_parameter_section(content);
    part.a = read.a;
    part.b = read.b;
    part.parameters = read.parameters;
}

// Takes over the script, the parent and the fixed size in addition to what apply_parameter_section
// copies. The part still keeps its own name, file name, type, unique_id, deleted flag and
// sections.
void give_parameter_section(LibraryPart& part, const std::vector<std::uint8_t>& content) {
    const LibraryPart read = read_parameter_section(content);
    apply_parameter_section(part, content);
    part.script = read.script;
    part.parent_id = read.parent_id;
    part.fixed_size = read.fixed_size;
}

LibraryPart load_part_file(const std::string& path) {
    json j = jr::parse_file(path);
    try {
        // parse_file already names the file in its errors, so only the errors of part_from_json,
        // which know just a JSON pointer, are caught here and given the path.
        return part_from_json(j, "");
    } catch (const JsonFormatError& e) {
        throw e.in_file(path);
    }
}

std::string default_parts_dir() {
    // The build puts the part definitions in "parts" beside each program that uses them.
    std::error_code ec;
    // On Linux this link leads to the running program, so the folder is found whatever the current
    // directory is. If the link cannot be read, the relative path "parts" is used, which does
    // depend on that directory.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("parts") : (program.parent_path() / "parts").string();
}

// ---- parameter records ----

namespace {

// A parameter's description as its record carries it.
std::u16string description_units(const std::vector<Parameter>& parameters, std::size_t i) {
    return text::utf16(parameters[i].description);
}
// Returns a reference to the units the schema already holds, which saves a conversion for each
// record; the overload for plain parameters converts on each call.
const std::u16string& description_units(const PlacedParameters& parameters, std::size_t i) {
    return (*parameters.schema())[i].description_units;
}

// Builds one zeroed record for each parameter. A single value lies in the record itself, while an
// array's values get a handle of their own whose pointer is put in the Value field. The caller
// owns the whole and releases it with free_parameter_handle; null means that an allocation failed.
template <typename List>
char** make_handle(const List& parameters) {
    GSHandle h = BMAllocateHandle(Int64(parameters.size() * prec::Size), ALLOCATE_CLEAR, 0);
    if (!h) return nullptr;
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const ParameterView p = parameters[i];
        unsigned char* r = reinterpret_cast<unsigned char*>(*h) + i * prec::Size;
        api::set<std::uint32_t>(r, prec::Type, std::uint32_t(p.type));
        api::set<std::int16_t>(r, prec::Index, std::int16_t(i + 1));
        text::write_c_field(r + prec::Name, prec::NameSize, p.name);
        text::write_u16_field(r + prec::Description, prec::DescriptionUnits, description_units(parameters, i));
        if (!param_type_has_value(p.type)) continue;
        if (!p.is_array()) {
            api::set<std::int16_t>(r, prec::ArrayFlag, prec::Single);
            if (p.type == ParamType::String) text::write_u16_field(r + prec::Value, prec::ValueUnits, p.texts[0]);
            else api::set<double>(r, prec::Value, p.numbers[0]);
            continue;
        }
        api::set<std::int16_t>(r, prec::ArrayFlag, prec::Array);
        api::set<std::int32_t>(r, prec::Dim1, p.dim1);
        api::set<std::int32_t>(r, prec::Dim2, p.dim2);
        GSHandle values = nullptr;
        if (p.type == ParamType::String) {
            // Array texts lie one after another, each followed by a zero unit: "ab" and "" need 3
            // + 1 = 4 units, or 8 bytes. The terminators are not written, because the block is
            // allocated zeroed and `out` steps over them.
            std::size_t units = 0;
            for (const auto& t : p.texts) units += t.size() + 1;
            values = BMAllocateHandle(Int64(units * 2), ALLOCATE_CLEAR, 0);
            if (values) {
                char* out = *values;
                for (const auto& t : p.texts) {
                    std::memcpy(out, t.data(), t.size() * 2);
                    out += (t.size() + 1) * 2;
                }
            }
        } else {
            values = BMAllocateHandle(Int64(p.numbers.size() * sizeof(double)), ALLOCATE_CLEAR, 0);
            if (values) std::memcpy(*values, p.numbers.data(), p.numbers.size() * sizeof(double));
        }
        if (!values) {
            // Releases the value handles of the earlier records along with the record block. This
            // record already carries the array flag, but its Value field is still zero from the
            // cleared allocation.
            free_parameter_handle(h);
            return nullptr;
        }
        api::set<GSHandle>(r, prec::Value, values);
    }
    return h;
}

}  // namespace

char** make_parameter_handle(const std::vector<Parameter>& parameters) { return make_handle(parameters); }
char** make_parameter_handle(const PlacedParameters& parameters) { return make_handle(parameters); }

void free_parameter_handle(char** handle) {
    if (!handle) return;
    // The number of records follows from the handle's size, so the caller need not pass it. The
    // value handles are released first, since their pointers are stored in the block that goes
    // last.
    Int64 size = BMGetHandleSize(handle);
    std::size_t n = size > 0 ? std::size_t(size) / prec::Size : 0;
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char* r = reinterpret_cast<const unsigned char*>(*handle) + i * prec::Size;
        auto type = ParamType(api::get<std::uint32_t>(r, prec::Type));
        // The same condition under which make_handle stores a handle. In other records the Value
        // field holds a number, a text or nothing, and its bytes must not be taken for a pointer.
        if (api::get<std::int16_t>(r, prec::ArrayFlag) == prec::Array && param_type_has_value(type)) {
            GSHandle values = api::get<GSHandle>(r, prec::Value);
            BMKillHandle(&values);
        }
    }
    // Only the local copy of the pointer is passed on, so the caller must not use its own pointer
    // afterwards.
    BMKillHandle(&handle);
}

namespace {

// A text field of a record holds its terminator: without one, the text read would be one
// the record cannot carry back.
bool has_terminator(const unsigned char* field, std::size_t units, std::size_t unit_size) {
    for (std::size_t i = 0; i < units; ++i) {
        // A unit is a terminator only when all its bytes are zero. In UTF-16 an ordinary "A" has
        // one zero byte, which must not end the text.
        bool zero = true;
        for (std::size_t b = 0; b < unit_size; ++b) zero = zero && field[i * unit_size + b] == 0;
        if (zero) return true;
    }
    return false;
}

}  // namespace

bool read_parameter_values(const unsigned char* r, ParamType type, std::string_view name, ParameterValues into,
                           std::string* error) {
    auto failed = [&](const char* why) {
        if (error) *error = "parameter \"" + std::string(name) + "\": " + why;
        return false;
    };
    // Separators and titles succeed without their flag or value being looked at. For other types
    // the values are appended, so `into` should start out empty; after a failure it may be partly
    // filled, and read_parameter_handle then drops it.
    if (!param_type_has_value(type)) return true;
    std::int16_t flag = api::get<std::int16_t>(r, prec::ArrayFlag);
    if (flag == prec::Single) {
        if (type == ParamType::String && !has_terminator(r + prec::Value, prec::ValueUnits, 2))
            return failed("the text has no terminator");
        if (type == ParamType::String) into.texts.push_back(text::read_u16_field(r + prec::Value, prec::ValueUnits));
        else into.numbers.push_back(api::get<double>(r, prec::Value));
        return true;
    }
    if (flag != prec::Array) {
        if (error) *error = "parameter \"" + std::string(name) + "\": unknown array flag " + std::to_string(flag);
        return false;
    }
    into.dim1 = api::get<std::int32_t>(r, prec::Dim1);
    into.dim2 = api::get<std::int32_t>(r, prec::Dim2);
    // The sizes come from the record and are checked, with the product in 64 bits, before anything
    // is reserved or multiplied as a count.
    if (into.dim1 < 1 || into.dim2 < 1 || std::int64_t(into.dim1) * into.dim2 > 1000000) return failed("bad array size");
    GSHandle values = api::get<GSHandle>(r, prec::Value);
    if (!values) return failed("array without values");
    Int64 vsize = BMGetHandleSize(values);
    const std::size_t count = std::size_t(into.dim1) * std::size_t(into.dim2);
    if (type == ParamType::String) {
        const char16_t* units = reinterpret_cast<const char16_t*>(*values);
        std::size_t total = std::size_t(vsize) / 2, at = 0;
        into.texts.reserve(count);
        for (std::size_t k = 0; k < count; ++k) {
            std::u16string t;
            while (at < total && units[at] != 0) t += units[at++];
            // Reaching the end of the handle means that the text had no terminator. With the units
            // a, b, 0, 0 and a count of 2, the texts are "ab" and ""; without the last zero the
            // second text starts at the end and is refused. Units left over after the last text
            // are ignored.
            if (at >= total) return failed("array texts overrun their handle");
            ++at;
            into.texts.push_back(std::move(t));
        }
    } else {
        // A handle larger than needed is accepted and only the first `count` doubles are copied.
        if (std::size_t(vsize) < count * sizeof(double)) return failed("array handle too small");
        into.numbers.resize(count);
        std::memcpy(into.numbers.data(), *values, count * sizeof(double));
    }
    return true;
}

// Returns npos_records on failure because 0 is a valid count, that of an empty handle. A size that
// is not a multiple of the record size is refused instead of rounded down.
std::size_t parameter_records(char* const* handle, std::string* error) {
    if (!handle) {
        if (error) *error = "no parameter handle";
        return npos_records;
    }
    Int64 size = BMGetHandleSize(handle);
    if (size < 0 || std::size_t(size) % prec::Size != 0) {
        if (error) *error = "parameter handle of " + std::to_string(size) + " bytes is not a whole number of records";
        return npos_records;
    }
    return std::size_t(size) / prec::Size;
}

bool read_parameter_handle(char* const* handle, std::vector<Parameter>& out, std::string* error) {
    auto failed = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    // `out` is emptied first and receives the records only when all of them have been read, so
    // after a failure it is empty, never partly filled.
    out.clear();
    const std::size_t n = parameter_records(handle, error);
    if (n == npos_records) return false;
    std::vector<Parameter> result;
    result.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char* r = reinterpret_cast<const unsigned char*>(*handle) + i * prec::Size;
        Parameter p;
        std::uint32_t type = api::get<std::uint32_t>(r, prec::Type);
        // Checked before the cast, so that no undefined type gets into a Parameter. kTypeNames
        // also has fifteen entries; a new type needs both places changed. Records are counted from
        // 1 in the messages, as in their Index field.
        if (type < 1 || type > 15) return failed("record " + std::to_string(i + 1) + ": unknown type " + std::to_string(type));
        p.type = ParamType(type);
        // The terminators are checked before the fields are read, so a text that fills its field
        // completely is an error and is not cut.
        if (!has_terminator(r + prec::Name, prec::NameSize, 1))
            return failed("record " + std::to_string(i + 1) + ": the name has no terminator");
        if (!has_terminator(r + prec::Description, prec::DescriptionUnits, 2))
            return failed("record " + std::to_string(i + 1) + ": the description has no terminator");
        p.name = text::read_c_field(r + prec::Name, prec::NameSize);
        p.description = text::utf8(text::read_u16_field(r + prec::Description, prec::DescriptionUnits));
        if (!read_parameter_values(r, p.type, p.name, {p.dim1, p.dim2, p.numbers, p.texts}, error)) return false;
        result.push_back(std::move(p));
    }
    out = std::move(result);
    return true;
}

// Tells whether a record has this type, name and description, in the usual case without building a
// string.
bool record_names_parameter(const unsigned char* r, ParamType type, std::string_view name,
                            std::string_view description) {
    if (api::get<std::uint32_t>(r, prec::Type) != std::uint32_t(type)) return false;
    // The length test comes first, as it keeps the comparison and the terminator byte after it
    // inside the name field. A name with a zero inside could match a record whose name reads
    // shorter, so it is refused.
    if (name.size() >= prec::NameSize || name.find('\0') != std::string_view::npos ||
        std::memcmp(r + prec::Name, name.data(), name.size()) != 0 ||
        r[prec::Name + name.size()] != 0)
        return false;
    // Descriptions are mostly ASCII, compared unit by unit; any other text through its UTF-8.
    const unsigned char* field = r + prec::Description;
    for (std::size_t i = 0; i < prec::DescriptionUnits; ++i) {
        char16_t c;
        // Copied as bytes because the field is addressed as bytes and need not be aligned for a
        // char16_t.
        std::memcpy(&c, field + 2 * i, 2);
        // The record's text ends here, so the two match only if the description ends here too. A
        // record with "Hi" reaches its zero at i = 2: it matches "Hi", but not "High", whose size
        // is 4.
        if (c == 0) return i == description.size();
        // From here on units and UTF-8 bytes no longer run in step: "é" is one unit but two bytes.
        // The loop gives up and the whole text is converted and compared below.
        if (c >= 0x80) break;
        if (i >= description.size() || description[i] != char(c)) return false;
        if (i + 1 == prec::DescriptionUnits) return false;  // no terminator
    }
    // The loop may have stopped before it saw a terminator, so that is checked before the field is
    // read.
    return has_terminator(field, prec::DescriptionUnits, 2) &&
           text::utf8(text::read_u16_field(field, prec::DescriptionUnits)) == description;
}

}  // namespace host
