// The records a host refuses: each element record with a fault is refused with
// the host's code, the project stays as it was and the host logs why; and the
// host's answers where it used to be kinder (markers, layer combinations,
// parameter sections, the workspace filter, part scripts of copies).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <string>

#include "api/core_records.h"
#include "api/host_records.h"
#include "api/record.h"
#include "host/app/host.h"
#include "host/model/element_layout.h"
#include "host/model/model.h"
#include "host/parts/part_scripts.h"
#include "tests/part_script_guard.h"
#include "platform/gsroot/GSMemory.hpp"
#include "tests/host/fake_addon.h"
#include "tests/host/started_host.h"
#include "tests/temp_folder.h"

namespace {

using fake::call;
namespace el = api::rec::element;
namespace lh = api::rec::header;
namespace lo = host::layout::opening;
using Record = api::Record<api::rec::element::Size>;

constexpr std::int32_t kObjectPart = 1, kWindowPart = 2;

class HostRefusals : public Started_host {
public:
    void SetUp() override {
        Started_host::SetUp();
        host::Model& m = host.model();
        m.stories = {host::Story{0, 0.0, "Ground"}, host::Story{1, 3.0, "First"}};
        m.layers = {host::Layer{1, "Walls", false, false}, host::Layer{2, "Elsewhere", false, false, true}};
        host::LibraryPart object;
        object.name = u"Box";
        object.type = api::rec::libpart::TypeObject;
        host::LibraryPart window;
        window.name = u"Window";
        window.type = 2;
        m.library = {object, window};
        in_step([&] {
            Record w = wall(0, 5);
            ASSERT_EQ(create(w), 0);
            wall_guid = w.get<GS::Guid>(lh::Guid);
        });
        host.clear_log();
    }
    // Runs the body as the add-on's menu command, as services are called; its
    // notifications are delivered after it.
    void in_command(const std::function<void()>& body) {
        bool ran = false;
        fake::state().inside = [&] {
            if (ran || fake::state().calls.back().rfind("menu ", 0) != 0) return;
            ran = true;
            body();
        };
        EXPECT_EQ(host.menu_command(32401, 1), 0);
        fake::state().inside = nullptr;
        EXPECT_TRUE(ran);
    }
    // The body inside an undo step of the command.
    void in_step(const std::function<void()>& body) {
        in_command([&] {
            ASSERT_EQ(call<api::fn::UndoStepOpen>(api::UndoStepOpen, "Test"), 0);
            body();
            EXPECT_EQ(call<api::fn::UndoStepClose>(api::UndoStepClose), 0);
        });
    }
    static Record wall(double x0, double x1) {
        Record r;
        r.set<std::uint32_t>(lh::Type, host::kWallType);
        r.set<std::int16_t>(lh::Layer, 1);
        r.set<double>(el::WallStart, x0);
        r.set<double>(el::WallEnd, x1);
        r.set<double>(el::WallHeight, 2.7);
        r.set<double>(el::WallThickness, 0.3);
        return r;
    }
    Record window() const {
        Record r;
        r.set<std::uint32_t>(lh::Type, host::kWindowType);
        r.set<std::int16_t>(lh::Layer, 1);
        r.set<std::uint32_t>(lo::LibraryIndex, kWindowPart);
        r.set<double>(lo::Width, 0.9);
        r.set<double>(lo::Height, 1.2);
        r.set<double>(el::OpeningSill, 0.9);
        r.set<double>(el::OpeningDistance, 2.0);
        r.set<GS::Guid>(el::OpeningOwner, wall_guid);
        return r;
    }
    static Record object() {
        Record r;
        r.set<std::uint32_t>(lh::Type, host::kObjectType);
        r.set<std::int16_t>(lh::Layer, 1);
        r.set<std::uint32_t>(el::ObjectLibraryIndex, kObjectPart);
        r.set<double>(el::ObjectXRatio, 1.0);
        r.set<double>(el::ObjectYRatio, 1.0);
        return r;
    }
    static api::GSErrCode create(Record& r) {
        return call<api::fn::ElementCreate>(api::ElementCreate, r.data(), static_cast<const void*>(nullptr));
    }
    // The wall's record as the host keeps it.
    static Record stored_wall(const GS::Guid& g) {
        Record r;
        r.set<std::uint32_t>(lh::Type, host::kWallType);
        r.set<GS::Guid>(lh::Guid, g);
        EXPECT_EQ(call<api::fn::ElementGet>(api::ElementGet, r.data(), std::uint32_t(0)), 0);
        return r;
    }
    // Changes the element the record names, the fields the mask covers, without a memo.
    static api::GSErrCode change(Record& r, const Record& mask) {
        return call<api::fn::ElementChange>(api::ElementChange, r.data(), static_cast<const void*>(mask.data()),
                                            static_cast<const void*>(nullptr), std::uint32_t(0), true);
    }
    bool logged(const std::string& part) const {
        for (const std::string& line : host.log())
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    std::string log_text() const {
        std::string all;
        for (const std::string& line : host.log()) all += line + "\n";
        return all;
    }
    GS::Guid wall_guid;
};

struct RefusedRecord {
    const char* what;
    std::function<Record(const HostRefusals&)> record;
    api::GSErrCode code;
    const char* reason;  // a part of the logged line
};

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

class RefusedRecords : public HostRefusals, public ::testing::WithParamInterface<RefusedRecord> {
public:
    static Record wall_with(std::size_t at, double v) {
        Record r = wall(0, 4);
        r.set<double>(at, v);
        return r;
    }
    static Record on_layer(Record r, std::int16_t layer) {
        r.set<std::int16_t>(lh::Layer, layer);
        return r;
    }
    static Record object_with(std::size_t at, double v) {
        Record r = object();
        r.set<double>(at, v);
        return r;
    }
};

const RefusedRecord kRefused[] = {
    {"zero-length wall", [](const HostRefusals&) { return RefusedRecords::wall_with(el::WallEnd, 0.0); },
     api::err::BadParameter, "end does not differ from its start"},
    {"wall starting at NaN", [](const HostRefusals&) { return RefusedRecords::wall_with(el::WallStart, kNaN); },
     api::err::BadParameter, "the start x NaN lies outside the model space"},
    {"wall ending at 1e308", [](const HostRefusals&) { return RefusedRecords::wall_with(el::WallEnd + 8, 1e308); },
     api::err::BadParameter, "the end y"},
    {"wall beyond the model range", [](const HostRefusals&) { return RefusedRecords::wall_with(el::WallEnd, 1.5e7); },
     api::err::BadParameter, "outside the model space"},
    {"wall of thickness -1", [](const HostRefusals&) { return RefusedRecords::wall_with(el::WallThickness, -1.0); },
     api::err::BadParameter, "the thickness -1"},
    {"wall of height 0", [](const HostRefusals&) { return RefusedRecords::wall_with(el::WallHeight, 0.0); },
     api::err::BadParameter, "the height 0"},
    {"wall with an infinite offset",
     [](const HostRefusals&) { return RefusedRecords::wall_with(el::WallOffset, kInfinity); }, api::err::BadParameter,
     "the offset infinity"},
    {"wall on a story that does not exist",
     [](const HostRefusals&) {
         Record r = HostRefusals::wall(0, 4);
         r.set<std::int16_t>(lh::Story, 7);
         return r;
     },
     api::err::BadIndex, "no story has the index 7"},
    {"wall on a layer that does not exist",
     [](const HostRefusals&) { return RefusedRecords::on_layer(HostRefusals::wall(0, 4), 9); }, api::err::BadIndex,
     "no layer has the index 9"},
    {"wall on layer 0 in a project that has layers",
     [](const HostRefusals&) { return RefusedRecords::on_layer(HostRefusals::wall(0, 4), 0); }, api::err::BadIndex,
     "layer 0 names no layer of a project that has layers"},
    {"object on layer 0 in a project that has layers",
     [](const HostRefusals&) { return RefusedRecords::on_layer(HostRefusals::object(), 0); }, api::err::BadIndex,
     "layer 0 names no layer of a project that has layers"},
    {"object of a library part that does not exist",
     [](const HostRefusals&) {
         Record r = HostRefusals::object();
         r.set<std::uint32_t>(el::ObjectLibraryIndex, 42);
         return r;
     },
     api::err::BadIndex, "no library part has the index 42"},
    {"object of no library part",
     [](const HostRefusals&) {
         Record r = HostRefusals::object();
         r.set<std::uint32_t>(el::ObjectLibraryIndex, 0);
         return r;
     },
     api::err::BadIndex, "no library part has the index 0"},
    {"object at infinity",
     [](const HostRefusals&) { return RefusedRecords::object_with(el::ObjectPosition, kInfinity); },
     api::err::BadParameter, "the position x infinity"},
    {"object of a negative size", [](const HostRefusals&) { return RefusedRecords::object_with(el::ObjectXRatio, -0.5); },
     api::err::BadParameter, "the size A -0.5"},
    {"object of size A 0", [](const HostRefusals&) { return RefusedRecords::object_with(el::ObjectXRatio, 0.0); },
     api::err::BadParameter, "the size A 0"},
    {"object of size B 0", [](const HostRefusals&) { return RefusedRecords::object_with(el::ObjectYRatio, 0.0); },
     api::err::BadParameter, "the size B 0"},
    {"window without its wall",
     [](const HostRefusals& f) {
         Record r = f.window();
         r.set<GS::Guid>(el::OpeningOwner, GS::NULLGuid);
         return r;
     },
     api::err::BadIndex, "an opening needs the GUID of its wall"},
    {"window past its wall's end",
     [](const HostRefusals& f) {
         Record r = f.window();
         r.set<double>(el::OpeningDistance, 4.8);
         return r;
     },
     api::err::BadParameter, "reaches beyond its wall's ends"},
    {"window before its wall's start",
     [](const HostRefusals& f) {
         Record r = f.window();
         r.set<double>(el::OpeningDistance, 0.3);
         return r;
     },
     api::err::BadParameter, "reaches beyond its wall's ends"},
    {"window above its wall",
     [](const HostRefusals& f) {
         Record r = f.window();
         r.set<double>(el::OpeningSill, 2.0);
         return r;
     },
     api::err::BadParameter, "lies above its wall's height"},
    {"window of width 0",
     [](const HostRefusals& f) {
         Record r = f.window();
         r.set<double>(lo::Width, 0.0);
         return r;
     },
     api::err::BadParameter, "the width 0"},
    {"window of a library part that does not exist",
     [](const HostRefusals& f) {
         Record r = f.window();
         r.set<std::uint32_t>(lo::LibraryIndex, 3);
         return r;
     },
     api::err::BadIndex, "no library part has the index 3"},
};

TEST_P(RefusedRecords, IsRefusedWithItsCodeLeavesTheProjectAndLogsTheReason) {
    const RefusedRecord& c = GetParam();
    fake::state().calls.clear();
    in_step([&] {
        Record r = c.record(*this);
        const host::Model before = host.model();
        EXPECT_EQ(create(r), c.code) << c.what;
        EXPECT_TRUE(host.model() == before) << c.what;
        EXPECT_TRUE(
            logged(std::string("element create refused: ") + host::element_type_name(r.get<std::int32_t>(lh::Type))))
            << log_text();
        EXPECT_TRUE(logged(c.reason)) << c.what << "\n" << log_text();
    });
    for (const std::string& call : fake::state().calls)
        EXPECT_NE(call.rfind("element ", 0), 0u) << "no notification of an element that was not made: " << call;
}

INSTANTIATE_TEST_SUITE_P(Host, RefusedRecords, ::testing::ValuesIn(kRefused));

TEST_F(HostRefusals, TheSoundRecordsOfTheTableAreMade) {
    in_step([&] {
        for (Record r : {wall(0, 4), window(), object()}) EXPECT_EQ(create(r), 0) << log_text();
    });
    EXPECT_EQ(host.model().elements.size(), 4u);
}

// The host's own default objects and lamps have sizes and a part of their kind: made as
// they are, they are accepted.
TEST_F(HostRefusals, TheDefaultObjectAndLampAreMadeAsTheHostGivesThem) {
    host::LibraryPart light;
    light.name = u"Lamp";
    light.type = api::rec::libpart::TypeLamp;
    host.model().library.push_back(light);
    for (const std::int32_t type : {host::kObjectType, host::kLampType}) {
        Record r;
        r.set<std::int32_t>(lh::Type, type);
        api::Record<api::rec::memo::Size> memo;
        ASSERT_EQ(call<api::fn::ElementDefaultsGet>(api::ElementDefaultsGet, r.data(), memo.data()), 0) << type;
        ASSERT_EQ(call<api::fn::MemoDispose>(api::MemoDispose, memo.data()), 0);
        EXPECT_GT(r.get<double>(el::ObjectXRatio), 0.0) << type;
        EXPECT_GT(r.get<double>(el::ObjectYRatio), 0.0) << type;
        EXPECT_EQ(r.get<std::uint32_t>(el::ObjectLibraryIndex), type == host::kLampType ? 3u : 1u) << type;
        in_step([&] { EXPECT_EQ(create(r), 0) << type << "\n" << log_text(); });
    }
}

TEST_F(HostRefusals, AChangeThatWouldMakeAWallOfNoThicknessIsRefusedAndTheWallStays) {
    in_step([&] {
        Record r = stored_wall(wall_guid);
        r.set<double>(el::WallThickness, 0.0);
        Record mask;
        mask.set<std::uint64_t>(el::WallThickness, ~std::uint64_t(0));  // every byte of the field
        const host::Model before = host.model();
        EXPECT_EQ(change(r, mask), api::err::BadParameter);
        EXPECT_TRUE(host.model() == before);
        EXPECT_TRUE(logged("element change refused: wall")) << log_text();
        EXPECT_TRUE(logged("the thickness 0")) << log_text();
    });
}

TEST_F(HostRefusals, AnUnknownLayerIsRefusedAlsoWhenTheProjectHasNoLayers) {
    host.model().layers.clear();
    in_step([&] {
        Record r = wall(0, 4);
        r.set<std::int16_t>(lh::Layer, 3);
        const host::Model before = host.model();
        EXPECT_EQ(create(r), api::err::BadIndex);
        EXPECT_TRUE(host.model() == before);
        EXPECT_TRUE(logged("no layer has the index 3")) << log_text();
        r.set<std::int16_t>(lh::Layer, 0);
        EXPECT_EQ(create(r), 0) << "layer 0 is none";
    });
}

// A saved project may hold an element on layer 0 beside layers, which no host gives a new
// element: it loads as it was saved, and the host takes a change of it only where the change
// puts it on a layer.
TEST_F(HostRefusals, ASavedElementOnLayer0LoadsAndIsChangedOnlyOntoALayer) {
    const test_support::Temp_folder folder;
    const std::string file = (folder.path() / "saved.json").string();
    std::ofstream(file) << R"({"stavework_project": 1, "layers": [{"index": 1, "name": "Walls"}],
      "walls": [{"guid": "{00000000-0000-4000-8000-0000000000C1}", "start": [0, 0], "end": [4, 0],
                 "thickness": 0.3, "height": 2.7}]})";
    std::string error;
    ASSERT_TRUE(host.open_project(file, &error)) << error;
    GS::Guid g;
    ASSERT_TRUE(g.ConvertFromString("{00000000-0000-4000-8000-0000000000C1}"));
    ASSERT_NE(host.model().element(g), nullptr);
    EXPECT_EQ(host.model().element(g)->layer, 0);

    in_step([&] {
        Record r = stored_wall(g);
        r.set<double>(el::WallHeight, 3.0);
        Record mask;
        mask.set<std::uint64_t>(el::WallHeight, ~std::uint64_t(0));
        const host::Model before = host.model();
        EXPECT_EQ(change(r, mask), api::err::BadIndex);
        EXPECT_TRUE(host.model() == before);
        EXPECT_TRUE(logged("layer 0 names no layer of a project that has layers")) << log_text();

        r.set<std::int16_t>(lh::Layer, 1);
        mask.set<std::int16_t>(lh::Layer, -1);
        EXPECT_EQ(change(r, mask), 0) << log_text();
    });
    EXPECT_EQ(host.model().element(g)->layer, 1);
    EXPECT_EQ(host.model().element(g)->field<double>(el::WallHeight), 3.0);
}

TEST_F(HostRefusals, AnElementWithARefusedMarkerIsNotMadeAndTheRefusalIsAnswered) {
    in_step([&] {
        std::vector<unsigned char> block(api::rec::marker_entry::Size, 0);
        Record marker = object();
        marker.set<std::uint32_t>(el::ObjectLibraryIndex, 42);  // no such part
        std::memcpy(block.data() + api::rec::marker_entry::Record, marker.data(), api::rec::element::Size);
        Record main = object();
        const host::Model before = host.model();
        EXPECT_EQ(call<api::fn::ElementCreateWithMarkers>(api::ElementCreateWithMarkers, main.data(),
                                                          static_cast<const void*>(nullptr), std::int32_t(1),
                                                          static_cast<void*>(block.data())),
                  api::err::BadIndex);
        EXPECT_TRUE(host.model() == before) << "neither the element nor its marker is made";
        EXPECT_TRUE(logged("marker 1 of 1; nothing made")) << log_text();
    });
}

TEST_F(HostRefusals, ALayerCombinationWithAStateOfAMissingLayerIsNotMadeCurrent) {
    host::Model& m = host.model();
    m.layers.front().hidden = true;
    m.layer_combinations = {host::LayerCombination{1, "Plan", 0, {{1, false, true}, {5, true, false}}}};
    in_step([&] {
        const host::Model before = m;
        std::int16_t index = 1;
        EXPECT_EQ(fake::dispatch(api::EnvironmentCall, api::code::CCLC, &index), api::err::BadIndex);
        EXPECT_TRUE(host.model() == before) << "no state of the combination is taken";
        EXPECT_TRUE(logged("has a state of layer 5, which does not exist")) << log_text();
    });
}

TEST_F(HostRefusals, AParameterSectionIsBuiltOnlyForARecordThatNamesItsPart) {
    std::vector<unsigned char> record(api::rec::libpart::Size, 0);
    GSHandle params = BMAllocateHandle(0, ALLOCATE_CLEAR, 0);
    GSHandle section = nullptr;
    EXPECT_EQ(
        call<api::fn::LibpartParamSectionBuild>(api::LibpartParamSectionBuild, static_cast<const void*>(record.data()),
                                                params, 1.0, 1.0, GSHandle(nullptr), &section),
        api::err::BadParameter);
    EXPECT_EQ(section, nullptr);
    EXPECT_TRUE(logged("the library-part record has no name")) << log_text();
    BMKillHandle(&params);
}

TEST_F(HostRefusals, TheWorkspaceFlagKeepsOutTheElementsOfLayersOutsideTheWorkspace) {
    Record outside = wall(0, 3);
    outside.set<std::int16_t>(lh::Layer, 2);
    in_step([&] { ASSERT_EQ(create(outside), 0); });
    const GS::Guid away = outside.get<GS::Guid>(lh::Guid);
    auto passes = [&](const GS::Guid& g, std::uint32_t flags) {
        return call<api::fn::ElementFilter>(api::ElementFilter, &g, flags, std::uint32_t(0));
    };
    EXPECT_FALSE(passes(away, api::element_filter::InWorkspace));
    EXPECT_FALSE(passes(away, api::element_filter::VisibleInWorkspace));
    EXPECT_TRUE(passes(away, api::element_filter::OnVisibleLayer)) << "only flag 4 asks for the workspace";
    EXPECT_TRUE(passes(wall_guid, api::element_filter::VisibleInWorkspace));
}

TEST_F(HostRefusals, ACopyOfAPartUnderAnotherNameRunsTheScriptItsDefinitionNames) {
    const test_support::Part_script_guard script(u"box script", [](host::ScriptRun& run) {
        for (host::Parameter& p : run.values)
            if (p.name == "runs") p.numbers = {p.numbers.at(0) + 1};
    });
    host::Model& m = host.model();
    m.library.front().script = u"box script";
    m.library.front().parameters = {{"runs", host::ParamType::Integer, "", 0, 0, {0.0}, {}}};
    host::LibraryPart copy = m.library.front();
    copy.name = u"Box (copy)";
    m.library.push_back(copy);
    host::LibraryPart renamed_only = copy;
    renamed_only.name = u"box script";  // a part named as the script, naming none itself
    renamed_only.script.clear();
    m.library.push_back(renamed_only);
    in_step([&] {
        auto runs_of_placed = [&](std::uint32_t part) {
            Record r = object();
            r.set<std::uint32_t>(el::ObjectLibraryIndex, part);
            EXPECT_EQ(create(r), 0) << log_text();
            return host.model().element(r.get<GS::Guid>(lh::Guid))->parameters.at(0).numbers.at(0);
        };
        EXPECT_EQ(runs_of_placed(1), 1.0);
        EXPECT_EQ(runs_of_placed(3), 1.0) << "the copy runs the original's script";
        EXPECT_EQ(runs_of_placed(4), 0.0) << "a part's name does not choose a script";
    });
}

}  // namespace
