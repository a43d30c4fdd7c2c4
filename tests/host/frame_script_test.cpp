// The frame part's script: "doNotFrame" and the skin rows for a composite, asked through
// the parameter editing of the library part as the add-on's composite test asks, and the
// update flag of placed frames, raised only when their inputs change.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "api/core_records.h"
#include "api/host_records.h"
#include "api/record.h"
#include "host/app/host.h"
#include "host/model/element_layout.h"
#include "host/model/model.h"
#include "host/parts/frame_script.h"
#include "platform/gsroot/GSMemory.hpp"
#include "tests/host/fake_addon.h"
#include "tests/host/started_host.h"

namespace {

using fake::call;
using fake::dispatch;
namespace code = api::code;
namespace el = api::rec::element;

// Only the index, name and skins are set; the other fields keep the defaults of `host::Composite`.
// The skins are taken by value and moved in, so a caller can pass a braced list.
host::Composite composite(std::int32_t index, const std::string& name, std::vector<host::Skin> skins) {
    host::Composite c;
    c.index = index;
    c.name = name;
    c.skins = std::move(skins);
    return c;
}

// Returns the first parameter with that name, and throws when there is none, so a misspelled name
// ends the test with the name in the message. The reference points into the vector and lasts only
// until the vector is destroyed or reallocated.
const host::Parameter& param(const std::vector<host::Parameter>& values, const std::string& name) {
    for (const host::Parameter& p : values)
        if (p.name == name) return p;
    throw std::runtime_error("no parameter " + name);
}
// The inner cast selects the const overload; without it this function would call itself without
// end. Casting the result back is allowed because the vector passed in was not const.
host::Parameter& param(std::vector<host::Parameter>& values, const std::string& name) {
    return const_cast<host::Parameter&>(param(const_cast<const std::vector<host::Parameter>&>(values), name));
}

class FrameScript : public Started_host {
protected:
    void SetUp() override {
        Started_host::SetUp();
        // The part must be the first library entry: the tests read it as `library[0]`, and `ask`
        // and the placed frame name it by library index 1.
        host.model().library.push_back(host::load_part_file(host::default_parts_dir() + "/Tarnwick Wall Frame.json"));
        // Cladding, a cavity, the stud zone and a lining; a block wall; a stud wall.
        host.model().composites = {
            composite(1, "Clad Frame", {{0.02, false}, {0.03, false}, {0.09, true}, {0.013, false}}),
            composite(2, "Block 190", {{0.19, false}}),
            composite(4, "Studs Only", {{0.09, true}})};
    }

    // The composite test's road: the part's own parameters opened, the composite named,
    // "getValues" set, and the parameters read as the script leaves them.
    std::vector<host::Parameter> ask(const std::u16string& name, const std::u16string& guid) {
        namespace po = api::rec::param_owner;
        namespace pc = api::rec::param_change;
        namespace pr = api::rec::param_result;
        api::Record<po::Size> owner;
        owner.set<std::int32_t>(po::LibraryIndex, 1);
        owner.set<std::int32_t>(po::ElementType, po::ObjectType);
        std::vector<host::Parameter> read;
        // On failure nothing was opened, so there is nothing to close. The caller gets an empty
        // vector, which the tests rule out before looking up a parameter.
        if (dispatch(api::UtilityCall, code::OPAR, owner.data()) != 0) return read;
        // The parameter's name goes at the very start of the record. Text and number are both
        // filled in on each change; the text is passed as a bare pointer, so it has to outlive the
        // call.
        auto change = [&](const char* p, const char16_t* text, double real) {
            api::Record<pc::Size> c;
            std::strcpy(static_cast<char*>(c.data()), p);
            c.set<const char16_t*>(pc::Text, text);
            c.set<double>(pc::Real, real);
            EXPECT_EQ(dispatch(api::UtilityCall, code::CHGP, c.data()), 0) << p;
        };
        change("compositeName", name.c_str(), 0);
        change("compositeGUID", guid.c_str(), 0);
        // Set last, because the script leaves the values alone without it, as
        // WithoutGetValuesThePartKeepsItsValues checks. By now both the name and the GUID are in
        // place.
        change("getValues", nullptr, 1.0);
        api::Record<pr::Size> result;
        if (dispatch(api::UtilityCall, code::GPAR, result.data()) == 0) {
            // The values are read into `read` before the handle is disposed of, so the returned
            // vector does not depend on it.
            GSHandle h = result.get<GSHandle>(pr::Params);
            EXPECT_TRUE(host::read_parameter_handle(h, read, nullptr));
            call<api::fn::ParamsDispose>(api::ParamsDispose, &h);
        }
        // Closes what OPAR opened, also when GPAR failed, so that the next ask can open the
        // parameters anew.
        EXPECT_EQ(dispatch(api::UtilityCall, code::CPAR), 0);
        return read;
    }
};

// Builds the GUID text in braces, as the part's "compositeGUID" gets it. Widening char by char is
// enough because GUID text is plain ASCII. No composite has to exist for the index, which is how a
// case gets an unknown GUID.
std::u16string guid_text(std::int32_t composite_index) {
    const std::string t = "{" + host::attribute_guid(5, composite_index).ConvertToString() + "}";
    return std::u16string(t.begin(), t.end());
}

struct CompositeCase {
    const char* label;
    std::u16string name;
    std::u16string guid;
    double do_not_frame;
    int skins;  // rows of the skin arrays; 1 with the part's defaults when none is named
};

// Takes `WithParamInterface` rather than `TestWithParam`, since the fixture already brings gtest's
// `Test` base and a second one would be ambiguous.
class FrameScriptComposite : public FrameScript, public ::testing::WithParamInterface<CompositeCase> {};

TEST_P(FrameScriptComposite, ANamedCompositeIsFramedExactlyWhenItHasACoreSkin) {
    const CompositeCase& k = GetParam();
    const auto values = ask(k.name, k.guid);
    ASSERT_FALSE(values.empty());
    // The flag is the reverse of "framed": 0 means the part frames the composite, 1 that it does
    // not.
    EXPECT_EQ(param(values, "doNotFrame").numbers[0], k.do_not_frame);
    // Row r of each skin array describes the same skin, so all six arrays must have the same
    // number of rows.
    EXPECT_EQ(param(values, "skinType").dim1, k.skins);
    EXPECT_EQ(param(values, "skinZ").dim1, k.skins);
    EXPECT_EQ(param(values, "skinThick").dim1, k.skins);
    EXPECT_EQ(param(values, "skinFace").dim1, k.skins);
    EXPECT_EQ(param(values, "skinEndPenetration").dim1, k.skins);
    EXPECT_EQ(param(values, "skinLayer").dim1, k.skins);
}

// In GuidWinsOverName the name alone would give 0, as FramedByName shows, but the GUID is that of
// composite 2, which has no core, so 1 is expected. Index 3 is missing from the fixture's
// composites, so its GUID matches nothing and the name "Clad Frame" decides, with its 4 skins.
INSTANTIATE_TEST_SUITE_P(
    Composites, FrameScriptComposite,
    ::testing::Values(CompositeCase{"FramedByGuid", u"", guid_text(1), 0, 4},
                      CompositeCase{"FramedByName", u"Studs Only", u"", 0, 1},
                      CompositeCase{"GuidWinsOverName", u"Studs Only", guid_text(2), 1, 1},
                      CompositeCase{"UnknownGuidFallsBackToName", u"Clad Frame", guid_text(3), 0, 4},
                      CompositeCase{"BlockWallIsNotFramed", u"Block 190", u"", 1, 1},
                      CompositeCase{"NoCompositeIsNotFramed", u"Nothing Such", u"", 1, 1}),
    [](const ::testing::TestParamInfo<CompositeCase>& info) { return std::string(info.param.label); });

TEST_F(FrameScript, SkinRowsRunFromTheReferenceSide) {
    const auto v = ask(u"Clad Frame", u"");
    ASSERT_FALSE(v.empty());
    const auto& type = param(v, "skinType").numbers;
    const auto& z = param(v, "skinZ").numbers;
    const auto& thick = param(v, "skinThick").numbers;
    const auto& face = param(v, "skinFace").numbers;
    const auto& pen = param(v, "skinEndPenetration");
    // Only the third skin, the 0.09 stud zone, is a core; it gets type 1 and the others 3.
    EXPECT_EQ(type, (std::vector<double>{3, 3, 1, 3}));
    ASSERT_EQ(z.size(), 4u);
    EXPECT_DOUBLE_EQ(z[0], 0.0);
    EXPECT_DOUBLE_EQ(z[1], 0.02);
    // Each z is the sum of the thicknesses before it: 0.02 + 0.03 = 0.05, then 0.05 + 0.09 = 0.14.
    // Sums can be off in the last bits, hence `EXPECT_DOUBLE_EQ` here and exact comparison for the
    // thicknesses.
    EXPECT_DOUBLE_EQ(z[2], 0.05);
    EXPECT_DOUBLE_EQ(z[3], 0.14);
    EXPECT_EQ(thick, (std::vector<double>{0.02, 0.03, 0.09, 0.013}));
    // Skins before the core have face 1, the core 0, and the skin behind it 2.
    EXPECT_EQ(face, (std::vector<double>{1, 1, 0, 2}));
    ASSERT_EQ(pen.dim2, 2);
    // Two values per skin, stored row after row: {1, 1}, {1, 1}, {0, 0} for the core, {1, 1}.
    EXPECT_EQ(pen.numbers, (std::vector<double>{1, 1, 1, 1, 0, 0, 1, 1}));
    // Skins that name no macro get layers of their own, by their row.
    EXPECT_EQ(param(v, "skinLayer").texts, (std::vector<std::u16string>{u"Skin 1", u"Skin 2", u"Skin 3", u"Skin 4"}));
}

TEST_F(FrameScript, WithoutGetValuesThePartKeepsItsValues) {
    std::vector<host::Parameter> values = host.model().library[0].parameters;
    // With "getValues" set this composite would turn "doNotFrame" to 1, as BlockWallIsNotFramed
    // shows, so the 0 below proves that the script did not answer.
    param(values, "compositeName").texts[0] = u"Block 190";
    const std::string none;
    host::ScriptRun run{host::ScriptEvent::ParameterChanged, host.model().library[0], values, none, host.model(), nullptr};
    ASSERT_TRUE(host::run_part_script(run));
    EXPECT_EQ(param(values, "doNotFrame").numbers[0], 0.0);
    EXPECT_EQ(param(values, "WF_UpdateAll").numbers[0], 1.0) << "the library part's own flag is never raised";
}

// A placed frame in the project, and the script run on a changed copy as the host runs it
// when the copy is stored.
class FrameFlag : public FrameScript {
protected:
    void SetUp() override {
        FrameScript::SetUp();
        host::Element e = host::Element::of(GS::Guid::Generate(), host::kObjectType);
        e.set_field<std::uint32_t>(el::ObjectLibraryIndex, 1);
        e.set_field<double>(el::ObjectXRatio, 4.0);
        e.set_field<double>(el::ObjectYRatio, 0.2);
        std::vector<host::Parameter> values = host.model().library[0].parameters;
        // With this set in the stored frame, each run of the script also answers for the
        // composite, so changing its name is a real change of inputs.
        param(values, "getValues").numbers[0] = 1;
        param(values, "compositeName").texts[0] = u"Clad Frame";
        e.parameters = values;
        stored = host.model().elements.add(e)->guid;
    }
    using Values = std::vector<host::Parameter>;
    // Edits a copy and runs the script on it while the stored element stays as it was for
    // comparison. Each call therefore starts from the same frame, and calls within one test do not
    // affect one another. The edit gets both the element, for its placement fields, and the
    // parameter list.
    double flag_after(const std::function<void(host::Element&, Values&)>& edit,
                      host::ScriptEvent event = host::ScriptEvent::ElementStored) {
        host::Element copy = *host.model().element(stored);
        copy.parameters.edit([&](Values& values) { edit(copy, values); });
        EXPECT_TRUE(host::run_element_script(event, copy, host.model()));
        return param(copy.parameters.list(), "WF_UpdateAll").numbers[0];
    }
    GS::Guid stored;
};

TEST_F(FrameFlag, IsRaisedWhenThePlacementOrAWallParameterChanged) {
    EXPECT_EQ(flag_after([](host::Element& e, Values&) { e.set_field<double>(el::ObjectXRatio, 4.5); }), 2.0);
    // Offsets are in bytes, so 8 further on is the second double of the position.
    EXPECT_EQ(flag_after([](host::Element& e, Values&) { e.set_field<double>(el::ObjectPosition + 8, 1.0); }), 2.0);
    EXPECT_EQ(flag_after([](host::Element& e, Values&) { e.set_field<double>(el::ObjectAngle, -1.5); }), 2.0);
    EXPECT_EQ(flag_after([](host::Element&, Values& v) { param(v, "junction_len").numbers[0] = 1.2; }), 2.0);
    EXPECT_EQ(flag_after([](host::Element&, Values& v) {
                  host::Parameter& p = param(v, "end_junc_int");
                  p.numbers[0] = 3;
              }),
              2.0);
    EXPECT_EQ(flag_after([](host::Element&, Values& v) { param(v, "wallPolygon").numbers[2] = 5.0; }), 2.0);
    EXPECT_EQ(flag_after([](host::Element&, Values& v) { param(v, "compositeName").texts[0] = u"Studs Only"; }), 2.0);
}

TEST_F(FrameFlag, StaysWhenNothingTheMembersDependOnChanged) {
    EXPECT_EQ(flag_after([](host::Element&, Values&) {}), 1.0);
    EXPECT_EQ(flag_after([](host::Element&, Values& v) { param(v, "frameOutOfDate").numbers[0] = 1; }), 1.0);
    EXPECT_EQ(flag_after([](host::Element&, Values& v) { param(v, "panelID").texts[0] = u"E7"; }), 1.0);
    // The update-flag handler setting 2 back to 1 is not a change of inputs.
    host.model().element(stored)->parameters.edit([](Values& p) { param(p, "WF_UpdateAll").numbers[0] = 2; });
    // The stored flag is now 2 and the copy's is 1. If the flag itself counted as an input, this
    // difference would raise it to 2 again and it could never be cleared.
    EXPECT_EQ(flag_after([](host::Element&, Values& v) { param(v, "WF_UpdateAll").numbers[0] = 1; }), 1.0);
}

TEST_F(FrameFlag, OnlyAFlagOfOneIsRaised) {
    auto moved_with_flag = [](double flag) {
        // Captures the flag by value because the returned lambda is called after the outer one has
        // ended. The ratio goes from 4.0 to 9.0, a change that would raise a flag of 1 to 2.
        return [flag](host::Element& e, Values& v) {
            e.set_field<double>(el::ObjectXRatio, 9.0);
            param(v, "WF_UpdateAll").numbers[0] = flag;
        };
    };
    EXPECT_EQ(flag_after(moved_with_flag(0)), 0.0);
    EXPECT_EQ(flag_after(moved_with_flag(3)), 3.0);
}

TEST_F(FrameFlag, ANewFrameIsRaisedAndGetsItsSkins) {
    host::Element fresh = *host.model().element(stored);
    fresh.guid = GS::Guid::Generate();  // not in the project yet
    // The new GUID has no stored element to compare with, so the frame counts as changed although
    // its inputs equal those of the frame it was copied from.
    ASSERT_TRUE(host::run_element_script(host::ScriptEvent::ElementCreated, fresh, host.model()));
    const std::vector<host::Parameter> values = fresh.parameters.list();
    EXPECT_EQ(param(values, "WF_UpdateAll").numbers[0], 2.0);
    // The stored frame names "Clad Frame", whose four skins give four rows.
    EXPECT_EQ(param(values, "skinType").dim1, 4);
    EXPECT_EQ(param(values, "doNotFrame").numbers[0], 0.0);
}

}  // namespace
