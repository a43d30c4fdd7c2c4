// Library parts as the simulated host keeps them: definitions loaded from JSON (name, file
// name, type, unique and parent ids, typed parameters with defaults and array sizes,
// sections), and the parameter values the host hands to the add-on as 1080-byte records.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "host/model/json_read.h"

namespace host {

// Parameter types by the host's type codes (the first field of a parameter record).
enum class ParamType : std::uint32_t {
    Integer = 1,
    Length = 2,
    Angle = 3,
    Real = 4,
    LightSwitch = 5,
    Colour = 6,
    Intensity = 7,
    LineType = 8,
    Material = 9,
    FillPattern = 10,
    Pen = 11,
    String = 12,
    Boolean = 13,
    Separator = 14,
    Title = 15,
};

// The name used in part files ("integer", "length", ...); nullopt for an unknown name.
std::optional<ParamType> param_type_from_name(const std::string& name);
const char* param_type_name(ParamType type);
bool param_type_is_text(ParamType type);
bool param_type_has_value(ParamType type);  // false for separators and titles

// One GDL parameter: a single value (dim1 = dim2 = 0) or a dim1 x dim2 array, values in
// row-major order. Numbers are held as doubles, as the host records carry them.
struct Parameter {
    std::string name;  // GDL name, ASCII
    ParamType type = ParamType::Real;
    std::string description;  // UTF-8, shown in the host's settings dialog
    int dim1 = 0;  // 0 for a single value
    int dim2 = 0;
    std::vector<double> numbers;       // numeric types: one value or dim1 * dim2
    std::vector<std::u16string> texts; // string type: one value or dim1 * dim2

    bool is_array() const { return dim1 > 0; }
    std::size_t value_count() const { return is_array() ? std::size_t(dim1) * std::size_t(dim2) : 1; }
    bool operator==(const Parameter&) const = default;
};

// A parameter seen where it is kept: in a list of parameters or in a placed element's
// schema and values (placed_parameters.h). It lives as long as what it looks at.
struct ParameterView {
    const std::string& name;
    ParamType type;
    const std::string& description;
    int dim1;
    int dim2;
    const std::vector<double>& numbers;
    const std::vector<std::u16string>& texts;

    ParameterView(const Parameter& p)
        : name(p.name), type(p.type), description(p.description), dim1(p.dim1), dim2(p.dim2), numbers(p.numbers),
          texts(p.texts) {}
    ParameterView(const std::string& name, ParamType type, const std::string& description, int dim1, int dim2,
                  const std::vector<double>& numbers, const std::vector<std::u16string>& texts)
        : name(name), type(type), description(description), dim1(dim1), dim2(dim2), numbers(numbers), texts(texts) {}

    bool is_array() const { return dim1 > 0; }
    std::size_t value_count() const { return is_array() ? std::size_t(dim1) * std::size_t(dim2) : 1; }
    Parameter copy() const { return Parameter{name, type, description, dim1, dim2, numbers, texts}; }
};

// A binary section of a part (type as a four-character code, sub-identifier, bytes).
struct Section {
    std::uint32_t type = 0;
    std::uint16_t sub_id = 0;
    std::vector<std::uint8_t> data;
    bool operator==(const Section&) const = default;
};

struct LibraryPart {
    std::u16string name;       // document name
    std::u16string file_name;  // "tarn_edit_mode.gsm"
    std::int32_t type = 4;     // host library-part type (4 object, 11 picture file, ...)
    std::string unique_id;     // "{GUID}-{GUID}" text as the host shows it
    std::string parent_id;
    double a = 1.0, b = 1.0;   // default sizes
    std::vector<Parameter> parameters;
    std::vector<Section> sections;
    bool fixed_size = false;   // keeps its own size when placed (first byte of its details)
    // The parameter script the definition runs, by the name it is registered under
    // (part_scripts.h); empty for none. A copy of the definition runs the same script.
    std::u16string script;
    // Deleted from the library: it keeps its index for the elements that place it, but the
    // library's searches, reads and names pass over it.
    bool deleted = false;

    // Index of the parameter named `name` (GDL names compare without case), or -1.
    int find_parameter(const std::string& name) const;
    // A placed object's sizes from its record's x and y ratios: a fixed-size part takes the
    // ratios as its sizes, any other part scales its default A and B by them.
    double size_a(double x_ratio) const { return fixed_size ? x_ratio : x_ratio * a; }
    double size_b(double y_ratio) const { return fixed_size ? y_ratio : y_ratio * b; }
    // The ratios that give a placed object the part's default sizes.
    double ratio_a() const { return fixed_size ? a : 1.0; }
    double ratio_b() const { return fixed_size ? b : 1.0; }
    bool operator==(const LibraryPart&) const = default;
};

// Library-part type names used in part files ("object", "window", ...).
std::optional<std::int32_t> libpart_type_from_name(const std::string& name);
std::string libpart_type_name(std::int32_t type);

// The host fills the values of an array parameter that a file declares without a default.
// One file (a project or a part file) may have it fill this many values in all, so that a
// short file cannot make the host allocate without bound; the values a file gives itself are
// bounded by its length.
constexpr std::size_t max_filled_values_per_file = 1000000;

// Part definitions as JSON. Reading throws JsonFormatError with a JSON pointer to the
// offending value; writing gives the same form back. `filled_left` is what remains of the
// file's allowance of filled values (see above); the first form reads a part on its own.
LibraryPart part_from_json(const nlohmann::json& j, const std::string& pointer);
LibraryPart part_from_json(const nlohmann::json& j, const std::string& pointer, std::size_t& filled_left);
nlohmann::json part_to_json(const LibraryPart& part);

// A parameter list in the form part files give it (an array of parameters with their
// values as defaults); reading throws JsonFormatError as part_from_json does.
std::vector<Parameter> parameters_from_json(const nlohmann::json& j, const std::string& pointer,
                                            std::size_t& filled_left);
nlohmann::json parameters_to_json(const std::vector<Parameter>& parameters);

// The part's parameter section ('PARD', always the first of its sections): its sizes and
// parameters in the JSON form of a part file.
std::vector<std::uint8_t> parameter_section(const LibraryPart& part);
// Takes sizes and parameters from a parameter section; throws JsonFormatError when the
// content is not one.
void apply_parameter_section(LibraryPart& part, const std::vector<std::uint8_t>& content);
// A new part's parameter section: sizes and parameters as above, and the script, the parent
// id and the fixed size that the section's definition names, so that a part written section
// by section from another's sections runs its script and derives from its subtype.
void give_parameter_section(LibraryPart& part, const std::vector<std::uint8_t>& content);

// Reads a definition file; throws JsonFormatError naming the file and the position.
LibraryPart load_part_file(const std::string& path);
// Folder of the host's own part definitions: "parts" beside the running program, where the
// build copies host/parts.
std::string default_parts_dir();

// The 1080-byte parameter records, back to back in one host handle, as 'GPAR' and the
// library-part parameter services answer them. Array values and no others get handles of
// their own, freed with the list by free_parameter_handle.
char** make_parameter_handle(const std::vector<Parameter>& parameters);
void free_parameter_handle(char** handle);
// Reads records back (for services that take parameters from the add-on); false and
// *error set when a record is malformed.
bool read_parameter_handle(char* const* handle, std::vector<Parameter>& out, std::string* error);

// Where read_parameter_values puts one parameter's values (a Parameter's or a placed list's).
struct ParameterValues {
    int& dim1;
    int& dim2;
    std::vector<double>& numbers;
    std::vector<std::u16string>& texts;
};
// The number of records in a parameter handle; npos_records, *error set, for no handle or
// one that is not a whole number of records.
inline constexpr std::size_t npos_records = std::size_t(-1);
std::size_t parameter_records(char* const* handle, std::string* error);
// The values of one record, of a parameter of that type named `name` (single or array, none
// for a type without values), appended to empty lists; false and *error set when malformed.
bool read_parameter_values(const unsigned char* record, ParamType type, std::string_view name, ParameterValues into,
                           std::string* error);
// Whether the record is that parameter's: the same type, name and description, each field
// with its terminator.
bool record_names_parameter(const unsigned char* record, ParamType type, std::string_view name,
                            std::string_view description);

}  // namespace host
