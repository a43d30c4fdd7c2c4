// Checked JSON reads that name the pointer of a bad value, and the format error they raise.
#include "host/model/json_read.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace host {

namespace {
// Joins the known parts into the text that what() returns, leaving out an empty part together with
// its colon. File "a.json", position "/b" and message "too long" give "a.json: /b: too long";
// without the file the result is "/b: too long".
std::string compose(const std::string& file, const std::string& position, const std::string& message) {
    std::string s;
    if (!file.empty()) s += file + ": ";
    if (!position.empty()) s += position + ": ";
    return s + message;
}
}  // namespace

// The base class is initialised before the members, so compose reads the three strings before they
// are moved from. Keeping them apart as members lets in_file build the text again with a file
// name, instead of putting a prefix on a finished message.
JsonFormatError::JsonFormatError(std::string file, std::string position, std::string message)
    : std::runtime_error(compose(file, position, message)),
      file_(std::move(file)),
      position_(std::move(position)),
      message_(std::move(message)) {}

namespace json_read {

// An empty pointer stands for the whole document. It is shown as "/" because compose would drop an
// empty position and the message would then name no place.
void fail(const std::string& pointer, const std::string& message) {
    throw JsonFormatError("", pointer.empty() ? "/" : pointer, message);
}

// Each character is escaped once, in a single pass, so the '~' that an escape brings in is not
// escaped again: the key "a/b~c" under "/x" gives "/x/a~1b~0c".
std::string child(const std::string& pointer, std::string_view key) {
    std::string s = pointer + "/";
    for (char c : key) {
        if (c == '~') s += "~0";
        else if (c == '/') s += "~1";
        else s += c;
    }
    return s;
}

std::string child(const std::string& pointer, std::size_t index) { return pointer + "/" + std::to_string(index); }

const char* kind_name(const json& j) {
    switch (j.type()) {
    case json::value_t::null: return "null";
    case json::value_t::object: return "an object";
    case json::value_t::array: return "an array";
    case json::value_t::string: return "a string";
    case json::value_t::boolean: return "a boolean";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float: return "a number";
    default: return "an unknown value";
    }
}

void expect_object(const json& j, const std::string& pointer) {
    if (!j.is_object()) fail(pointer, std::string("expected an object, got ") + kind_name(j));
}

void expect_array(const json& j, const std::string& pointer) {
    if (!j.is_array()) fail(pointer, std::string("expected an array, got ") + kind_name(j));
}

void only_keys(const json& j, const std::string& pointer, std::initializer_list<std::string_view> allowed) {
    expect_object(j, pointer);
    // Stops at the first unknown member, and the error points at that member rather than at the
    // object holding it. The search through the allowed names is linear, which suits the short
    // lists given here.
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (std::find(allowed.begin(), allowed.end(), std::string_view(it.key())) == allowed.end())
            fail(child(pointer, it.key()), "unknown member \"" + it.key() + "\"");
    }
}

// Returns a reference into `obj`, so the result must not outlive it. A member that is present but
// null counts as present; the typed reader applied to it afterwards refuses the null.
const json& required(const json& obj, const std::string& pointer, const char* key) {
    expect_object(obj, pointer);
    auto it = obj.find(key);
    if (it == obj.end()) fail(pointer, std::string("missing member \"") + key + "\"");
    return *it;
}

// Null means that the member is absent. A member written as null still gives a pointer, so the
// *_or readers below report it as a value of the wrong kind and do not fall back to the default.
const json* optional(const json& obj, const char* key) {
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

std::string as_string(const json& j, const std::string& pointer) {
    if (!j.is_string()) fail(pointer, std::string("expected a string, got ") + kind_name(j));
    return j.get<std::string>();
}

double as_number(const json& j, const std::string& pointer) {
    if (!j.is_number()) fail(pointer, std::string("expected a number, got ") + kind_name(j));
    double v = j.get<double>();
    // JSON text cannot express infinity or NaN, but a json value built in memory can hold them.
    if (!std::isfinite(v)) fail(pointer, "expected a finite number");
    return v;
}

bool as_bool(const json& j, const std::string& pointer) {
    if (!j.is_boolean()) fail(pointer, std::string("expected true or false, got ") + kind_name(j));
    return j.get<bool>();
}

std::int64_t as_integer(const json& j, const std::string& pointer, std::int64_t min, std::int64_t max) {
    std::int64_t v = 0;
    if (j.is_number_integer()) {
        v = j.get<std::int64_t>();
    } else if (j.is_number_unsigned()) {
        std::uint64_t u = j.get<std::uint64_t>();
        if (u > std::uint64_t(max)) fail(pointer, "number out of range");
        v = std::int64_t(u);
    } else if (j.is_number_float()) {
        // A whole number written as a float is accepted: 3.0 gives 3, while 3.5 differs from its
        // floor 3 and is refused. The range is tested before the cast because converting a double
        // that does not fit the integer type is undefined.
        double d = j.get<double>();
        if (!std::isfinite(d) || d != std::floor(d)) fail(pointer, "expected a whole number");
        if (d < double(min) || d > double(max)) fail(pointer, "number out of range");
        v = std::int64_t(d);
    } else {
        fail(pointer, std::string("expected a whole number, got ") + kind_name(j));
    }
    if (v < min || v > max)
        fail(pointer, "number " + std::to_string(v) + " out of range " + std::to_string(min) + ".." + std::to_string(max));
    return v;
}

std::string string_or(const json& obj, const std::string& pointer, const char* key, const std::string& fallback) {
    const json* v = optional(obj, key);
    return v ? as_string(*v, child(pointer, key)) : fallback;
}

double number_or(const json& obj, const std::string& pointer, const char* key, double fallback) {
    const json* v = optional(obj, key);
    return v ? as_number(*v, child(pointer, key)) : fallback;
}

bool bool_or(const json& obj, const std::string& pointer, const char* key, bool fallback) {
    const json* v = optional(obj, key);
    return v ? as_bool(*v, child(pointer, key)) : fallback;
}

// The range applies only to a value found in the object; `fallback` is returned as given, even
// when it lies outside min..max.
std::int64_t integer_or(const json& obj, const std::string& pointer, const char* key, std::int64_t fallback,
                        std::int64_t min, std::int64_t max) {
    const json* v = optional(obj, key);
    return v ? as_integer(*v, child(pointer, key), min, max) : fallback;
}

namespace {

// A reader that builds nothing and keeps where the parser gave up and why. The parser reports
// every fault here with its offset, also those (a number beyond the range of a double) that it
// throws without one.
class FaultFinder {
public:
    // Returning true tells the parser to go on, so the events for well-formed input pass without
    // effect until parse_error records the fault and stops the parse with false.
    bool null() { return true; }
    bool boolean(bool) { return true; }
    bool number_integer(json::number_integer_t) { return true; }
    bool number_unsigned(json::number_unsigned_t) { return true; }
    bool number_float(json::number_float_t, const json::string_t&) { return true; }
    bool string(json::string_t&) { return true; }
    bool binary(json::binary_t&) { return true; }
    bool start_object(std::size_t) { return true; }
    bool key(json::string_t&) { return true; }
    bool end_object() { return true; }
    bool start_array(std::size_t) { return true; }
    bool end_array() { return true; }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
        offset = position;
        what = e.what();
        return false;
    }

    std::size_t offset = 0;  // 1-based: just after the failing character
    std::string what;
};

// "line L, column C" of the character before the 1-based offset `byte`.
std::string line_and_column(const std::string& text, std::size_t byte) {
    const std::size_t at = byte > 0 ? std::min<std::size_t>(byte - 1, text.size()) : 0;
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < at; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The library's message without its prefix: "syntax error: ..." for a syntax error
// ("[json.exception.parse_error.101] parse error at line 3, column 5: syntax error ..."),
// the text itself for a value out of range ("... number overflow parsing '1e400'").
std::string reason(const std::string& what) {
    if (what.empty()) return "not a JSON text";
    std::size_t from = what.find("] ");
    from = from == std::string::npos ? 0 : from + 2;
    // The position inside a syntax error's message is cut off, up to the first ": ", because
    // parse_text supplies its own from line_and_column. A message of another kind has no such part
    // and is kept whole after the bracket.
    if (what.compare(from, 11, "parse error") != 0) return what.substr(from);
    const std::size_t colon = what.find(": ", from);
    return "syntax error: " + (colon == std::string::npos ? what.substr(from) : what.substr(colon + 2));
}

}  // namespace

json parse_text(const std::string& text) {
    // With exceptions turned off, a bad text yields a discarded value. Only then is the text
    // parsed a second time, through FaultFinder, to learn where and why it failed; a good text is
    // parsed once.
    json j = json::parse(text, nullptr, false);
    if (!j.is_discarded()) return j;
    FaultFinder finder;
    json::sax_parse(text, &finder);
    throw JsonFormatError("", line_and_column(text, finder.offset), reason(finder.what));
}

json parse_file(const std::string& path) {
    // Binary mode keeps the bytes as they are in the file, with no line-end translation, so the
    // offsets behind the reported line and column match it.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw JsonFormatError(path, "", "cannot be read");
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) throw JsonFormatError(path, "", "cannot be read");
    try {
        return parse_text(buffer.str());
    } catch (const JsonFormatError& e) {
        // parse_text knows only the text, so its error has an empty file name; a new error with
        // the same position and message is thrown with the path added.
        throw e.in_file(path);
    }
}

std::vector<std::uint8_t> hex_bytes(const std::string& text, const std::string& pointer) {
    std::vector<std::uint8_t> out;
    // Holds the first digit of a pair until the second arrives; -1 means that no digit is waiting.
    // Blanks are skipped before this is looked at, so they may even stand between the two digits
    // of a byte: "4 f" gives 4 * 16 + 15 = 79.
    int high = -1;
    for (char c : text) {
        if (c == ' ' || c == '\n' || c == '\t' || c == '\r') continue;
        int v;
        if (c >= '0' && c <= '9') v = c - '0';
        else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
        else fail(pointer, std::string("not a hex digit: '") + c + "'");
        if (high < 0) {
            high = v;
        } else {
            out.push_back(std::uint8_t(high * 16 + v));
            high = -1;
        }
    }
    // A digit still waiting at the end has no partner, so the text is refused rather than padded.
    if (high >= 0) fail(pointer, "odd number of hex digits");
    return out;
}

// Writes two lower-case digits a byte, the high half first, without blanks; hex_bytes reads the
// result back to the same bytes. The byte 79 becomes "4f".
std::string to_hex(const std::vector<std::uint8_t>& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string s;
    s.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    return s;
}

}  // namespace json_read
}  // namespace host
