// The master script's choice of a free user global variable and its loaded mark.
#include "host/parts/master_script.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace host::master_script {

namespace {
bool is_separator(char c) { return c == ',' || c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
}  // namespace

std::optional<Value> first_value(std::string_view t) {
    std::size_t i = 0;
    // A UTF-8 byte-order mark is not part of the first value.
    if (t.substr(0, 3) == "\xEF\xBB\xBF") i = 3;
    while (i < t.size() && is_separator(t[i])) ++i;
    // A text that is empty or holds only separators has no value, unlike a pair of quotes, which
    // gives an empty text.
    if (i >= t.size()) return std::nullopt;
    if (t[i] == '"' || t[i] == '\'') {
        const char quote = t[i++];
        std::size_t end = t.find(quote, i);
        // Separators inside the quotes belong to the value. Without a closing quote the value runs
        // to the end of the text.
        return Value(std::string(t.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i)));
    }
    std::size_t end = i;
    while (end < t.size() && !is_separator(t[end])) ++end;
    std::string token(t.substr(i, end - i));
    char* stop = nullptr;
    double v = std::strtod(token.c_str(), &stop);
    // The number must use up the whole token and be finite, so "12a" and "1e999" both stay texts.
    if (stop && *stop == '\0' && std::isfinite(v)) return Value(v);
    return Value(token);
}

int variable_number(const std::optional<Value>& value) {
    if (!value || !std::holds_alternative<double>(*value)) return kDefaultVariable;
    // The 0.1 lifts a value just below a whole number: 12.95 gives 13, while 12.5 still gives 12.
    const double n = std::floor(std::get<double>(*value) + 0.1);
    if (n < kFirstVariable || n > kLastVariable) return kDefaultVariable;
    return int(n);
}

std::string marked_text(const std::string& current) {
    std::string t = current.rfind(kPrefix, 0) == 0 ? current : std::string(kPrefix) + std::string(20, '0');
    // Counted from 0 this is 11 + 3 - 1 = 13. A fresh text becomes "QX:", ten zeros, "1" and nine
    // zeros.
    const std::size_t at = std::size_t(kPosition) + 3 - 1;  // character 14, counted from 1
    std::string head = t.substr(0, std::min(t.size(), at));
    std::string tail = t.size() > at + 1 ? t.substr(at + 1) : std::string();
    return head + "1" + tail;
}

Result run(std::optional<std::string_view> file_text, std::map<int, std::string>& globals) {
    Result r;
    r.variable = variable_number(file_text ? first_value(*file_text) : std::nullopt);
    // Indexing creates a missing variable as an empty text, which marked_text then replaces with a
    // fresh marker.
    r.text = marked_text(globals[r.variable]);
    globals[r.variable] = r.text;
    return r;
}

}  // namespace host::master_script
