// What the add-on's embedded master script does when the host's object language runs it,
// written in C++ as a reference (the simulated host has no interpreter of that language):
// it marks the add-on as loaded in one of the user global text variables glob_user_11 to
// glob_user_20, chosen by the first value of the text file "tarn_globVar.txt".
#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace host::master_script {

constexpr const char* kVariableFile = "tarn_globVar.txt";
constexpr int kPosition = 11;          // the add-on's position in the marker text
constexpr int kDefaultVariable = 18;   // glob_user_18
constexpr int kFirstVariable = 11;
constexpr int kLastVariable = 20;
constexpr const char* kPrefix = "QX:";

// A value as the object language's INPUT reads it: a number, or a text.
using Value = std::variant<double, std::string>;

// The first value of a text file: values are separated by commas, blanks, tabs and line
// breaks; a quoted value, or one that does not read whole as a number, is a text.
// Nothing when the file holds no value.
std::optional<Value> first_value(std::string_view file_text);

// The variable number: the integer part of the value + 0.1 when exactly one number was
// read and it lies in 11..20; otherwise 18.
int variable_number(const std::optional<Value>& value);

// The variable's new text: a text that does not begin with "QX:" becomes "QX:" and twenty
// zeros; then character kPosition + 3 (14) becomes "1", characters 1 to 13 and those
// after 14 kept.
std::string marked_text(const std::string& current);

struct Result {
    int variable = kDefaultVariable;
    std::string text;
};

// The whole script: `file_text` is the file's content, or nothing when it cannot be
// opened; `globals` holds glob_user_N by N and receives the new text.
Result run(std::optional<std::string_view> file_text, std::map<int, std::string>& globals);

}  // namespace host::master_script
