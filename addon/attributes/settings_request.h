// A query for one field of one setting: a path, the field asked for (empty for the value)
// and how many values the caller takes (0: a list gives all its entries). The answer is a
// list of values: one code per value (k > 0: the k-th number, counted from 1; -(k + 1): the
// text that starts at byte k of the texts), the numbers, and the texts, each written with
// its terminating 0 and one further 0 byte.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "services/byte_stream.h"

namespace Archi_frame {

class Archi_property;
class Archi_project_settings;

class Archi_settings_request {
public:
    Archi_settings_request(std::string path, std::string field, std::uint32_t values_wanted);
    Archi_settings_request(const Archi_settings_request&) = delete;
    Archi_settings_request& operator=(const Archi_settings_request&) = delete;

    const std::string& path() const { return path_; }
    const std::string& field() const { return field_; }
    std::uint32_t values_wanted() const { return values_wanted_; }
    std::uint32_t values_given() const { return values_given_; }

    // Answers the field of `node`; control lists, complex values and products are looked up
    // in `store`.
    void answer(const Archi_property& node, const Archi_project_settings& store);

    // Room for n values; values beyond it are counted but not kept.
    void reserve(std::uint32_t n);
    void push_number(double value);
    void push_text(const std::string& text);

    const std::vector<std::int32_t>& value_codes() const { return codes_; }
    const std::vector<double>& numbers() const { return numbers_; }
    const unsigned char* texts() const { return texts_.data(); }
    std::uint32_t texts_size() const { return texts_.written_size(); }

private:
    void answer_value(const Archi_property& node, const Archi_project_settings& store, bool top);
    // Room for one more kept value (reserving one when nothing was reserved).
    bool room();

    std::string path_;
    std::string field_;
    std::uint32_t values_wanted_ = 0;
    std::uint32_t values_given_ = 0;
    std::uint32_t reserved_ = 0;
    bool arrays_ready_ = false;
    std::vector<std::int32_t> codes_;
    std::vector<double> numbers_;
    Archi_byte_stream texts_;
};

}  // namespace Archi_frame
