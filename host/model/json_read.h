// Checked reading of the host's JSON files (projects, part definitions, scenarios,
// answers). Every failure names where it happened: a JSON pointer to the value ("/stories/2/level")
// or, for a syntax error, the line and column; the file is added by whoever knows it.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace host {

class JsonFormatError : public std::runtime_error {
public:
    JsonFormatError(std::string file, std::string position, std::string message);
    const std::string& file() const { return file_; }
    const std::string& position() const { return position_; }  // JSON pointer or "line L, column C"
    const std::string& message() const { return message_; }
    // The same error with the file named.
    JsonFormatError in_file(const std::string& file) const { return JsonFormatError(file, position_, message_); }

private:
    std::string file_, position_, message_;
};

namespace json_read {

using nlohmann::json;

[[noreturn]] void fail(const std::string& pointer, const std::string& message);

// "/a/b" + key; keys are escaped as JSON pointers want ('~' and '/').
std::string child(const std::string& pointer, std::string_view key);
std::string child(const std::string& pointer, std::size_t index);
const char* kind_name(const json& j);  // "a string", "a number", ...

void expect_object(const json& j, const std::string& pointer);
void expect_array(const json& j, const std::string& pointer);
// Refuses members other than `allowed`, so that a misspelt key is not silently dropped.
void only_keys(const json& j, const std::string& pointer, std::initializer_list<std::string_view> allowed);

const json& required(const json& obj, const std::string& pointer, const char* key);
const json* optional(const json& obj, const char* key);

std::string as_string(const json& j, const std::string& pointer);
double as_number(const json& j, const std::string& pointer);
bool as_bool(const json& j, const std::string& pointer);
std::int64_t as_integer(const json& j, const std::string& pointer, std::int64_t min, std::int64_t max);

// Member access with defaults for optional members.
std::string string_or(const json& obj, const std::string& pointer, const char* key, const std::string& fallback);
double number_or(const json& obj, const std::string& pointer, const char* key, double fallback);
bool bool_or(const json& obj, const std::string& pointer, const char* key, bool fallback);
std::int64_t integer_or(const json& obj, const std::string& pointer, const char* key, std::int64_t fallback,
                        std::int64_t min, std::int64_t max);

// Parses a whole text; a syntax error becomes a JsonFormatError at "line L, column C".
json parse_text(const std::string& text);
// Reads and parses a file; errors name the file.
json parse_file(const std::string& path);

// Hex text ("0a1b...", blanks allowed) to bytes and back.
std::vector<std::uint8_t> hex_bytes(const std::string& text, const std::string& pointer);
std::string to_hex(const std::vector<std::uint8_t>& bytes);

}  // namespace json_read
}  // namespace host
