// A started simulated host with the add-on linked in and a small project of attributes:
// pens, layers with gaps, composites framed and not, a layer combination, materials and
// fonts. The attribute memo service can be watched (calls counted) and made to hand back
// shorter lists than the records count, as a damaged project would.
#pragma once
#include <gtest/gtest.h>

#include "api/host_records.h"
#include "api/record.h"
#include "api/required_names.h"
#include "core/core_fixture.h"
#include "core/host_call.h"
#include "host/model/model.h"
#include "platform/gsroot/GSMemory.hpp"

namespace attributes_test {

// What the memo service does on the way back to the add-on.
struct memo_watch {
    int calls = 0;
    std::size_t drop_entries = 0;  // entries cut off the end of the list handle
    api::HostFunction host_slot = nullptr;
};
inline memo_watch& watch() {
    static memo_watch w;
    return w;
}

inline api::GSErrCode watched_memo_get(api::ModuleHandle handle, std::int32_t type, std::int16_t index, void* memo) {
    memo_watch& w = watch();
    ++w.calls;
    const api::GSErrCode err = reinterpret_cast<api::fn::AttributeMemoGet>(w.host_slot)(handle, type, index, memo);
    if (err != api::err::NoError || w.drop_entries == 0) return err;
    namespace am = api::rec::attribute_memo;
    const bool skins = type == api::rec::attribute::CompositeType;
    const std::size_t offset = skins ? am::Skins : am::LayerStates;
    const std::size_t entry = skins ? api::rec::skin::Size : api::rec::layer_state::Size;
    GSHandle list = api::get<GSHandle>(memo, offset);
    if (!list) return err;
    const Int64 size = BMGetHandleSize(list);
    const Int64 cut = Int64(w.drop_entries * entry);
    BMReallocHandle(list, size > cut ? size - cut : 0, 0, 0);
    return err;
}

class Attribute_host : public core_test::Host_test {
protected:
    void SetUp() override {
        Host_test::SetUp();
        if (HasFatalFailure()) return;
        start();
        if (HasFatalFailure()) return;
        host::Model& m = host().model();
        m.pens = {{1, "Black", 0}, {2, "Red", 0}, {5, "Blue", 0}};
        m.layers = {{1, api::required_names::default_layer, false, false, false},
                    {2, "Walls", false, false, false},
                    {3, "Frame Layer", false, true, false},  // hidden
                    {5, "Dimensions", true, false, false}};  // locked
        m.line_types = {{1, "Solid Line", 0}};
        m.fills = {{1, "Solid", 0, {}}, {2, "Empty", 3, {}}};
        m.composites = {{1, "Timber Frame 90", 0, {{10, false, 2, 1}, {100, true, 1, 1}, {15, false, 2, 1}}},
                        {3, "Concrete Block", 0, {{190, false, 1, 1}}}};
        m.materials = {{1, "Pine", 1, 0.5, 1.0, 0.0, ""}, {2, "Brick", 1, 0.6, 0.25, 0.15, "brick.jpg"}};
        m.layer_combinations = {{2, "Framing", 0, {{2, false, false}, {3, false, false}, {5, true, true}}}};
        m.fonts = {{1, api::required_names::default_font, 0}, {2, "Brenlow Baltic", 0}};
        m.profiles = {{1, "Plate", 0}};
        watch() = memo_watch{};
        watch().host_slot = Archi_frame::host::boundary().table.slot[api::AttributeMemoGet];
        Archi_frame::host::boundary().table.slot[api::AttributeMemoGet] =
            reinterpret_cast<api::HostFunction>(&watched_memo_get);
        host().clear_log();
    }
    void TearDown() override {
        if (watch().host_slot) Archi_frame::host::boundary().table.slot[api::AttributeMemoGet] = watch().host_slot;
        Host_test::TearDown();
    }
};

}  // namespace attributes_test
