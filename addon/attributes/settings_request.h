// A request for one value of the project settings store: a key path, the field asked for
// and a request code. Answering it fills one code per value (k > 0: the k-th number,
// -(k + 1): the text starting at byte k of the texts), the numbers, and the texts, each
// written with its terminating NUL and one further NUL.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Archi_frame {

class Archi_property;

class Archi_settings_request {
public:
    Archi_settings_request(std::string path, std::string field, std::uint32_t request_code);

    const std::string& path() const { return path_; }
    const std::string& field() const { return field_; }
    std::uint32_t request_code() const { return code_; }

    // Writes the node's field that the request asks for: "type" answers the type's name;
    // any other field, or none, answers the value (the entries of a Vector node in order).
    void answer(const Archi_property& node);

    void push_number(double value);
    void push_text(const std::string& text);

    const std::vector<std::int32_t>& numbers() const { return codes_; }
    const std::vector<double>& values() const { return values_; }
    const std::vector<char>& text() const { return text_; }

private:
    void answer_value(const Archi_property& node, bool top);

    std::string path_;
    std::string field_;
    std::uint32_t code_ = 0;
    std::vector<std::int32_t> codes_;
    std::vector<double> values_;
    std::vector<char> text_;
};

}  // namespace Archi_frame
