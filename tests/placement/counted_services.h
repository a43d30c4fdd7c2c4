// Host services the add-on calls, counted on their way to the host: the library part's
// parameters, the parameter editing of the utility dispatcher ('OPAR', and the changes made
// while a placed element's parameters are open), the reads of a placed element's values
// from the project (its memo) and element changes.
// A test makes one after the host started; the services are the host's own again when it goes.
#pragma once
#include <map>

#include <cstring>

#include "api/core_records.h"
#include "api/host_codes.h"
#include "api/host_table.h"
#include "core/host_call.h"

namespace placement_test {

class counted_services {
public:
    counted_services() {
        api::FunctionTable& table = Archi_frame::host::boundary().table;
        for (int slot : {api::LibpartParamsGet, api::UtilityCall, api::ElementsChange, api::ElementMemoGet}) {
            originals()[slot] = table.slot[slot];
        }
        table.slot[api::LibpartParamsGet] = reinterpret_cast<api::HostFunction>(&params_get);
        table.slot[api::UtilityCall] = reinterpret_cast<api::HostFunction>(&utility);
        table.slot[api::ElementsChange] = reinterpret_cast<api::HostFunction>(&elements_change);
        table.slot[api::ElementMemoGet] = reinterpret_cast<api::HostFunction>(&element_memo_get);
        part_parameter_reads() = 0;
        parameter_openings() = 0;
        element_parameter_changes() = 0;
        element_memo_reads() = 0;
        element_open() = false;
        element_changes() = 0;
    }
    counted_services(const counted_services&) = delete;
    counted_services& operator=(const counted_services&) = delete;
    ~counted_services() {
        for (auto [slot, fn] : originals()) Archi_frame::host::boundary().table.slot[slot] = fn;
    }

    static int& part_parameter_reads() {
        static int n = 0;
        return n;
    }
    static int& parameter_openings() {
        static int n = 0;
        return n;
    }
    static int& element_parameter_changes() {
        static int n = 0;
        return n;
    }
    static int& element_memo_reads() {
        static int n = 0;
        return n;
    }
    static int& element_changes() {
        static int n = 0;
        return n;
    }

private:
    // Whether the parameters open in the dispatcher are a placed element's.
    static bool& element_open() {
        static bool open = false;
        return open;
    }
    static std::map<int, api::HostFunction>& originals() {
        static std::map<int, api::HostFunction> slots;
        return slots;
    }
    template <typename Fn>
    static Fn original(int slot) {
        return reinterpret_cast<Fn>(originals()[slot]);
    }
    static api::GSErrCode params_get(api::ModuleHandle m, std::int32_t index, double* a, double* b, std::int32_t* count,
                                     GSHandle* params) {
        ++part_parameter_reads();
        return original<api::fn::LibpartParamsGet>(api::LibpartParamsGet)(m, index, a, b, count, params);
    }
    static api::GSErrCode utility(api::ModuleHandle m, std::uint32_t code, void* p1, void* p2, void* p3) {
        if (code == api::code::OPAR) {
            ++parameter_openings();
            std::int32_t database_index = 0;
            std::memcpy(&database_index, static_cast<const char*>(p1) + api::rec::param_owner::DatabaseIndex,
                        sizeof database_index);
            element_open() = database_index != 0;
        }
        if (code == api::code::CHGP && element_open()) ++element_parameter_changes();
        if (code == api::code::CPAR) element_open() = false;
        return original<api::fn::Dispatcher>(api::UtilityCall)(m, code, p1, p2, p3);
    }
    static api::GSErrCode element_memo_get(api::ModuleHandle m, const GS::Guid* element, void* memo,
                                           std::uint32_t mask) {
        ++element_memo_reads();
        return original<api::fn::ElementMemoGet>(api::ElementMemoGet)(m, element, memo, mask);
    }
    static api::GSErrCode elements_change(api::ModuleHandle m, GSHandle headers, std::int32_t count, const void* source,
                                          const void* memo, const void* mask) {
        ++element_changes();
        return original<api::fn::ElementsChange>(api::ElementsChange)(m, headers, count, source, memo, mask);
    }
};

}  // namespace placement_test
