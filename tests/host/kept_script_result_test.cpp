// The host's answer to a read of a placed element's parameters after a store that ran the
// part's settling script: kept from the store while nothing the script reads has changed,
// and always the same as a fresh run of the script on the element as it is now.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "api/core_records.h"
#include "api/host_records.h"
#include "api/record.h"
#include "host/app/host.h"
#include "host/model/element_exchange.h"
#include "host/model/element_layout.h"
#include "host/model/model.h"
#include "host/parts/frame_script.h"
#include "host/parts/part_scripts.h"
#include "platform/gsroot/GSMemory.hpp"
#include "tests/host/fake_addon.h"
#include "tests/host/started_host.h"
#include "tests/part_script_guard.h"

namespace {

using fake::call;
using fake::dispatch;
namespace code = api::code;
namespace el = api::rec::element;
namespace lh = api::rec::header;
using Values = std::vector<host::Parameter>;
using Record = api::Record<api::rec::element::Size>;

host::Parameter& param(Values& values, const std::string& name) {
    for (host::Parameter& p : values)
        if (p.name == name) return p;
    throw std::runtime_error("no parameter " + name);
}

double number(const Values& values, const std::string& name) { return param(const_cast<Values&>(values), name).numbers[0]; }

// A settling script that reads every kind of thing a part script may read: its own input,
// the element's record, story and layer, the project's composites and another part's
// defaults. Each run is counted.
int runs = 0;
void settling_script(host::ScriptRun& run) {
    ++runs;
    const double input = number(run.values, "Input");
    double seen = 2 * input;
    if (run.element) {
        seen += 10 * run.element->field<double>(el::ObjectXRatio) + 100 * run.element->story + 1000 * run.element->layer;
    }
    for (const host::Composite& c : run.model.composites)
        for (const host::Skin& s : c.skins) seen += 10000 * s.thickness;
    if (run.model.library.size() > 1 && !run.model.library[1].parameters.empty())
        seen += 100000 * run.model.library[1].parameters[0].numbers[0];
    param(run.values, "Seen").numbers[0] = seen;
}

class KeptScriptResult : public Started_host {
protected:
    void SetUp() override {
        Started_host::SetUp();
        host::LibraryPart part;
        part.name = u"settling";
        part.script = u"settling";
        part.type = 4;
        part.parameters = {{"Input", host::ParamType::Real, "", 0, 0, {1.0}, {}},
                           {"Seen", host::ParamType::Real, "", 0, 0, {0.0}, {}}};
        host::LibraryPart other;
        other.name = u"other";
        other.type = 4;
        other.parameters = {{"Factor", host::ParamType::Real, "", 0, 0, {0.5}, {}}};
        host.model().library = {part, other};
        host.model().layers = {host::Layer{1, "One", false, false}, host::Layer{2, "Two", false, false}};
        host::Composite c;
        c.index = 1;
        c.name = "Studs";
        c.skins = {{0.09, true}};
        host.model().composites = {c};
        runs = 0;
        placed = place();
    }

    // An object of the settling part placed through the element services, as the add-on
    // places one; its GUID.
    GS::Guid place() {
        Record r;
        r.set<std::int32_t>(lh::Type, host::kObjectType);
        r.set<std::int16_t>(lh::Layer, 1);
        r.set<std::uint8_t>(lh::HasMemo, 1);
        r.set<std::uint32_t>(el::ObjectLibraryIndex, 1);
        r.set<double>(el::ObjectXRatio, 2.0);
        r.set<double>(el::ObjectYRatio, 0.1);
        store(r, host.model().library[0].parameters, true);
        return r.get<GS::Guid>(lh::Guid);
    }

    // Creates or changes an element with a memo that carries `values`.
    void store(Record& r, const Values& values, bool create) {
        api::Record<api::rec::memo::Size> memo;
        char** params = host::make_parameter_handle(values);
        memo.set<char**>(api::rec::memo::Params, params);
        const api::GSErrCode err = as_command([&] {
            return create ? call<api::fn::ElementCreate>(api::ElementCreate, r.data(), static_cast<const void*>(memo.data()))
                          : call<api::fn::ElementChange>(api::ElementChange, r.data(), static_cast<const void*>(nullptr),
                                                         static_cast<const void*>(memo.data()), api::rec::memo::MaskAll,
                                                         true);
        });
        host::free_parameter_handle(params);
        ASSERT_EQ(err, 0) << (host.log().empty() ? std::string() : host.log().back());
    }

    // The element's record as the host hands it ou
    Record record_of(const GS::Guid& guid) {
        Record r;
        r.set<GS::Guid>(lh::Guid, guid);
        EXPECT_EQ(call<api::fn::ElementGet>(api::ElementGet, r.data(), std::uint32_t(0)), 0);
        return r;
    }

    // The element's values, stored again as they are read back.
    void store_again(const GS::Guid& guid) {
        Record r = record_of(guid);
        const Values values = host.model().element(guid)->parameters.list();
        store(r, values, false);
    }

    // The element's parameters read through the host's parameter editing, with `edit` run
    // on the open session firs
    Values read(const GS::Guid& guid, const std::function<void()>& edit = {}) {
        namespace po = api::rec::param_owner;
        namespace pr = api::rec::param_result;
        api::Record<po::Size> owner;
        owner.set<std::int32_t>(po::ElementType, po::ObjectType);
        owner.set<GS::Guid>(po::Guid, guid);
        Values out;
        if (dispatch(api::UtilityCall, code::OPAR, owner.data()) != 0) return out;
        if (edit) edit();
        api::Record<pr::Size> result;
        if (dispatch(api::UtilityCall, code::GPAR, result.data()) == 0) {
            GSHandle h = result.get<GSHandle>(pr::Params);
            EXPECT_TRUE(host::read_parameter_handle(h, out, nullptr));
            call<api::fn::ParamsDispose>(api::ParamsDispose, &h);
        }
        EXPECT_EQ(dispatch(api::UtilityCall, code::CPAR), 0);
        return out;
    }

    // What the script of the element's part makes of `values` on the element as the project
    // holds it now, run afresh as before a read.
    Values run_on(const GS::Guid& guid, Values values) {
        const host::Element& e = *host.model().element(guid);
        const std::string none;
        host::ScriptRun run{host::ScriptEvent::ParametersRead, *host.model().part(host::placed_part(e)), values, none,
                            host.model(), &e};
        host::run_part_script(run);
        return values;
    }
    // As above, on the element's own values, edited by `edit` first.
    Values fresh_run(const GS::Guid& guid, const std::function<void(Values&)>& edit = {}) {
        Values values = host.model().element(guid)->parameters.list();
        if (edit) edit(values);
        return run_on(guid, std::move(values));
    }

    const test_support::Part_script_guard script_{u"settling", &settling_script, true};
    GS::Guid placed;
};

TEST_F(KeptScriptResult, AReadRightAfterTheStoreIsAnsweredFromItWithoutRunningTheScript) {
    for (bool changed_since : {false, true}) {
        if (changed_since) store_again(placed);
        const Values stored = host.model().element(placed)->parameters.list();
        const int before = runs;
        const Values answer = read(placed);
        EXPECT_EQ(runs, before) << "the script ran again on a store it had just run on";
        // A second read is answered the same way.
        EXPECT_EQ(read(placed), answer);
        EXPECT_EQ(runs, before);
        EXPECT_EQ(answer, stored);
        EXPECT_EQ(answer, fresh_run(placed));
    }
}

// Every change of what the script reads: the read that follows runs the script again and
// answers what a fresh run gives, which differs from what the store lef
TEST_F(KeptScriptResult, AfterEveryChangeOfWhatTheScriptReadsTheReadRunsItAgain) {
    struct Change {
        const char* what;
        std::function<void()> make;
    };
    const std::vector<Change> changes = {
        {"the element's record changed by a store without a memo",
         [this] {
             Record r = record_of(placed);
             r.set<double>(el::ObjectXRatio, 3.0);
             ASSERT_EQ(as_command([&] {
                 return call<api::fn::ElementChange>(api::ElementChange, r.data(), static_cast<const void*>(nullptr),
                                                     static_cast<const void*>(nullptr), std::uint32_t(0), true);
             }), 0);
         }},
        {"the element's story", [this] { host.model().element(placed)->story = 2; }},
        {"the element's layer", [this] { host.model().element(placed)->layer = 2; }},
        {"the element's parameters changed in place",
         [this] {
             host.model().element(placed)->parameters.edit([](Values& v) { param(v, "Input").numbers[0] = 7; });
         }},
        {"a composite's skin", [this] { host.model().composites[0].skins[0].thickness = 0.14; }},
        {"a composite added",
         [this] {
             host::Composite c = host.model().composites[0];
             c.index = 2;
             host.model().composites.push_back(c);
         }},
        {"another part's default", [this] { host.model().library[1].parameters[0].numbers[0] = 3; }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        placed = place();
        const Values stored = host.model().element(placed)->parameters.list();
        c.make();
        const Values fresh = fresh_run(placed);
        ASSERT_NE(number(fresh, "Seen"), number(stored, "Seen")) << "the change is one the script reads";
        const int before = runs;
        EXPECT_EQ(read(placed), fresh);
        EXPECT_EQ(runs, before + 1);
    }
}

// The session's own changes: the script runs on the changed values, as without a kept resul
TEST_F(KeptScriptResult, ASessionChangedBeforeTheReadRunsTheScriptOnItsValues) {
    namespace pc = api::rec::param_change;
    const Values answer = read(placed, [] {
        api::Record<pc::Size> c;
        std::strcpy(static_cast<char*>(c.data()), "Input");
        c.set<double>(pc::Real, 5.0);
        ASSERT_EQ(dispatch(api::UtilityCall, code::CHGP, c.data()), 0);
    });
    const Values fresh = fresh_run(placed, [](Values& v) { param(v, "Input").numbers[0] = 5.0; });
    EXPECT_EQ(answer, fresh);
    EXPECT_NE(number(answer, "Seen"), number(host.model().element(placed)->parameters.list(), "Seen"));
}

// A store made while the element's parameters are open: the session holds the values as
// they were opened, and the read runs the script on those, not the store's result.
TEST_F(KeptScriptResult, AStoreWhileTheParametersAreOpenLeavesTheSessionWithTheValuesOpened) {
    const Values opened = host.model().element(placed)->parameters.list();
    const Values answer = read(placed, [&] {
        Record r = record_of(placed);
        r.set<double>(el::ObjectXRatio, 3.0);
        Values changed = opened;
        param(changed, "Input").numbers[0] = 4.0;
        store(r, changed, false);
    });
    const Values expected = run_on(placed, opened);
    ASSERT_NE(number(expected, "Seen"), number(opened, "Seen")) << "the store changed what the script reads";
    EXPECT_EQ(answer, expected);
}

// What another element's store leaves: the first element's read is still the fresh run's,
// and the element stored last is answered from its store.
TEST_F(KeptScriptResult, AnotherElementsStoreLeavesEachReadAsAFreshRunGivesIt) {
    const GS::Guid second = place();
    EXPECT_EQ(read(placed), fresh_run(placed));
    const int before = runs;
    EXPECT_EQ(read(second), fresh_run(second));
    EXPECT_EQ(runs, before + 1) << "only the fresh run of the test ran the script";
}

// A script that does not settle runs on every read, kept result or no
TEST_F(KeptScriptResult, AScriptThatDoesNotSettleRunsOnEveryRead) {
    const test_support::Part_script_guard counting(u"settling", [](host::ScriptRun& run) {
        if (run.event == host::ScriptEvent::ParametersRead) param(run.values, "Seen").numbers[0] += 1;
    });
    store_again(placed);
    const double stored = number(host.model().element(placed)->parameters.list(), "Seen");
    EXPECT_EQ(number(read(placed), "Seen"), stored + 1);
    EXPECT_EQ(number(read(placed), "Seen"), stored + 1);
}

// The frame part's own script: after a store and a change of the composite it names, the read
// answers what a fresh run gives.
TEST_F(KeptScriptResult, TheFramePartsReadFollowsItsCompositeAfterAStore) {
    host.model().library.push_back(host::load_part_file(host::default_parts_dir() + "/Tarnwick Wall Frame.json"));
    const std::int32_t frame_part = std::int32_t(host.model().library.size());
    Record r;
    r.set<std::int32_t>(lh::Type, host::kObjectType);
    r.set<std::int16_t>(lh::Layer, 1);
    r.set<std::uint8_t>(lh::HasMemo, 1);
    r.set<std::uint32_t>(el::ObjectLibraryIndex, std::uint32_t(frame_part));
    r.set<double>(el::ObjectXRatio, 4.0);
    r.set<double>(el::ObjectYRatio, 0.09);
    Values values = host.model().part(frame_part)->parameters;
    param(values, "getValues").numbers[0] = 1;
    param(values, "compositeName").texts[0] = u"Studs";
    store(r, values, true);
    const GS::Guid frame = r.get<GS::Guid>(lh::Guid);
    const auto fresh = [&] { return fresh_run(frame); };
    EXPECT_EQ(read(frame), host.model().element(frame)->parameters.list());
    EXPECT_EQ(read(frame), fresh());
    host.model().composites[0].skins = {{0.012, false}, {0.09, true}};
    const Values after = read(frame);
    EXPECT_EQ(after, fresh());
    EXPECT_NE(after, host.model().element(frame)->parameters.list()) << "the skin rows follow the composite";
}

}  // namespace
