// A list of the host's 1080-byte parameter records as 'GPAR' or the library-part parameter
// service hands it out: the handle is freed when the list goes, and records are read only
// within the handle's size.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "api/core_records.h"
#include "api/host_records.h"
#include "api/record.h"
#include "core/host_call.h"
#include "platform/gsroot/GSCharCode.hpp"
#include "platform/gsroot/GSMemory.hpp"

class host_parameter_list {
public:
    host_parameter_list() = default;
    host_parameter_list(const host_parameter_list&) = delete;
    host_parameter_list& operator=(const host_parameter_list&) = delete;
    ~host_parameter_list() { release(); }

    void release() {
        if (handle) Archi_frame::host::call<api::fn::ParamsDispose>(api::ParamsDispose, &handle);
        handle = nullptr;
        count = 0;
    }

    // The records the handle holds, at most the count the host gave.
    std::int32_t size() const {
        if (!handle || count <= 0) return 0;
        const auto held = std::int64_t(BMGetHandleSize(handle)) / std::int64_t(api::rec::parameter::Size);
        return std::int32_t(std::min<std::int64_t>(count, held));
    }
    // Whether the record at the position (from 0) has that name, without regard to case.
    bool named(std::int32_t position, const char* name) const {
        if (position < 0 || position >= size()) return false;
        char own[api::rec::parameter::NameSize + 1] = {};
        std::memcpy(own, record(position) + api::rec::parameter::Name, api::rec::parameter::NameSize);
        return CHCompareTexts(own, name, false) == 0;
    }
    // The number value of the record at a position within size().
    double number(std::int32_t position) const {
        double v = 0.0;
        std::memcpy(&v, record(position) + api::rec::parameter::Value, sizeof v);
        return v;
    }
    // The position of the first, or the last, record of that name; -1 when none has it.
    std::int32_t first_of(const char* name) const {
        for (std::int32_t i = 0, n = size(); i < n; ++i)
            if (named(i, name)) return i;
        return -1;
    }
    std::int32_t last_of(const char* name) const {
        for (std::int32_t i = size() - 1; i >= 0; --i)
            if (named(i, name)) return i;
        return -1;
    }

    // The parameters of the open editing ('GPAR'), the sizes into a and b when asked; false,
    // with the list empty, when the host gives none.
    bool read_edited(double* a = nullptr, double* b = nullptr) {
        namespace pr = api::rec::param_result;
        release();
        api::Record<pr::Size> result;
        if (Archi_frame::host::utility(api::code::GPAR, result.data()) != api::err::NoError) return false;
        handle = result.get<GSHandle>(pr::Params);
        count = result.get<std::int32_t>(pr::Count);
        if (a) *a = result.get<double>(pr::A);
        if (b) *b = result.get<double>(pr::B);
        return handle != nullptr;
    }
    // The library part's own parameters; false when the host cannot give them.
    bool read_part(std::int32_t library_index) {
        release();
        double a = 0.0, b = 0.0;
        return Archi_frame::host::call<api::fn::LibpartParamsGet>(api::LibpartParamsGet, library_index, &a, &b, &count,
                                                                  &handle) == api::err::NoError;
    }

    // The parameters a placed element holds, as its memo gives them: what was stored, with
    // no part script run on them (opening the parameters runs it). False, with the list
    // empty, when the host gives none.
    bool read_stored(const API_Guid& element) {
        namespace mm = api::rec::memo;
        release();
        api::Record<mm::Size> memo;
        if (Archi_frame::host::call<api::fn::ElementMemoGet>(api::ElementMemoGet, &element, memo.data(), mm::MaskParams) !=
            api::err::NoError)
            return false;
        // The list takes the records over; the memo, left with nothing, is disposed of.
        handle = memo.get<GSHandle>(mm::Params);
        memo.set<GSHandle>(mm::Params, nullptr);
        Archi_frame::host::call<api::fn::MemoDispose>(api::MemoDispose, memo.data());
        count = handle ? std::int32_t(std::int64_t(BMGetHandleSize(handle)) / std::int64_t(api::rec::parameter::Size)) : 0;
        return handle != nullptr;
    }

    GSHandle handle = nullptr;
    std::int32_t count = 0;

private:
    const char* record(std::int32_t position) const {
        return *handle + std::size_t(position) * api::rec::parameter::Size;
    }
};
