// Host parameter records as the tests build them: single values, arrays with value
// handles of their own, and lists of records in one handle. Every handle a test makes
// here is freed when its owner goes.
#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "api/host_records.h"
#include "library/parameter.h"
#include "platform/gsroot/GSMemory.hpp"

namespace library_test {

using namespace Archi_frame;
namespace pr = api::rec::parameter;

inline parameter_record record_of(std::uint32_t type, const std::string& name, std::int16_t flag = pr::Single,
                                  std::int32_t d1 = 0, std::int32_t d2 = 0) {
    parameter_record r;
    r.set<std::uint32_t>(pr::Type, type);
    r.set<std::int16_t>(pr::ArrayFlag, flag);
    std::memcpy(api::at(r.data(), pr::Name), name.data(), name.size());
    r.set<std::int32_t>(pr::Dim1, d1);
    r.set<std::int32_t>(pr::Dim2, d2);
    return r;
}

// Value handles and lists that a test hands to the code under test and frees afterwards.
struct handles {
    std::vector<GSHandle> owned;
    handles() = default;
    handles(const handles&) = delete;
    handles& operator=(const handles&) = delete;
    ~handles() {
        for (GSHandle& h : owned) BMKillHandle(&h);
    }
    GSHandle keep(GSHandle h) {
        owned.push_back(h);
        return h;
    }
    GSHandle numbers(const std::vector<double>& values) {
        GSHandle h = BMAllocateHandle(Int64(values.size() * sizeof(double)), ALLOCATE_CLEAR, 0);
        if (!values.empty()) std::memcpy(*h, values.data(), values.size() * sizeof(double));
        return keep(h);
    }
    GSHandle texts(const std::vector<std::u16string>& values) {
        std::u16string all;
        for (const auto& v : values) all += v + u'\0';
        GSHandle h = BMAllocateHandle(Int64(all.size() * sizeof(char16_t)), ALLOCATE_CLEAR, 0);
        if (!all.empty()) std::memcpy(*h, all.data(), all.size() * sizeof(char16_t));
        return keep(h);
    }
    // A rows x columns array record of numbers.
    parameter_record array(std::uint32_t type, const std::string& name, std::int32_t rows, std::int32_t columns,
                           const std::vector<double>& values) {
        parameter_record r = record_of(type, name, pr::Array, rows, columns);
        r.set<GSHandle>(pr::Value, numbers(values));
        return r;
    }
    // Records back to back in one handle.
    GSHandle list(const std::vector<parameter_record>& records) {
        GSHandle h = BMAllocateHandle(Int64(records.size() * pr::Size), ALLOCATE_CLEAR, 0);
        for (std::size_t k = 0; k < records.size(); ++k) std::memcpy(*h + k * pr::Size, records[k].data(), pr::Size);
        return keep(h);
    }
    // A packed record whose new value handle this owner frees.
    parameter_record packed(Archi_parameter& p) {
        parameter_record r = p.record();
        if (p.is_array()) keep(r.get<GSHandle>(pr::Value));
        return r;
    }
};

inline parameter_record real_record(std::uint32_t type, const std::string& name, double value) {
    parameter_record r = record_of(type, name);
    r.set<double>(pr::Value, value);
    return r;
}

}  // namespace library_test
