// The attribute services (fills and materials by index), how project files hold those
// attributes, and the set-up of host user controls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>

#include "api/host_records.h"
#include "api/record.h"
#include "host/app/host.h"
#include "host/model/json_read.h"
#include "host/model/model.h"
#include "host/model/project_file.h"
#include "tests/host/fake_addon.h"
#include "tests/host/started_host.h"
#include "tests/temp_folder.h"

namespace {

namespace ar = api::rec::attribute;
namespace fs = std::filesystem;
using Attribute = api::Record<ar::Size>;

// Tests how attributes are read through the host's service calls, how user controls are set up,
// and how project files store attributes. AttributeServices fills the model of a started host, and
// its helpers send requests through the fake add-on, so the tests see the record fields an add-on
// would see. AttributeFiles works without a started host: it writes JSON to a temporary folder,
// loads it into a model and, for good files, saves and loads it again. Bad files are checked by
// the position and the message of the error.
class AttributeServices : public Started_host {
protected:
    void SetUp() override {
        Started_host::SetUp();
        // A fatal failure in the base set-up returns only from that function, so without this
        // check the model would be filled on a host that did not start.
        if (HasFatalFailure()) return;
        host::Model& m = host.model();
        // The fills cover a solid pattern, a kind 3 fill given no pattern, and a pattern whose
        // eight rows all differ, so that rows in the wrong order would show.
        m.fills = {{1, "Solid", 0, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
                   {2, "Empty", 3, {}},
                   {3, "Brick", 0, {1, 2, 3, 4, 5, 6, 7, 8}}};
        // Index 3 was deleted: the count still runs to 4.
        m.materials = {{1, "Pine", 3, 1.0, 0.5, 0.0, ""},
                       {2, "Plaster", 2, 0.9, 0.9, 0.9, ""},
                       {4, "Cedar \xC3\xA9", 1, 0.25, 0.2, 0.1, "cedar_grain.jpg"}};
    }

    std::int32_t count(std::int32_t type) {
        // Starts at -1, so a call that returns 0 without writing a count cannot pass for an empty
        // table.
        std::int32_t n = -1;
        EXPECT_EQ(fake::call<api::fn::AttributeCount>(api::AttributeCount, type, &n), 0);
        return n;
    }
    api::GSErrCode get(std::int32_t type, std::int32_t index, Attribute& rec) {
        std::memset(rec.data(), 0xAB, rec.size);  // whatever the caller's record held
        // The two request fields go in after the fill, which would otherwise overwrite them.
        rec.set<std::int32_t>(ar::Type, type);
        rec.set<std::int16_t>(ar::Index, std::int16_t(index));
        return fake::call<api::fn::AttributeGet>(api::AttributeGet, rec.data());
    }
    static std::string name(const Attribute& rec) {
        const char* p = reinterpret_cast<const char*>(api::at(rec.data(), ar::Name));
        // The length is limited to the field, so a name with no terminator is read to the end of
        // the field and no further.
        return std::string(p, strnlen(p, ar::NameSize));
    }
};

TEST_F(AttributeServices, TheCountIsTheHighestIndexAndADeletedIndexIsRefused) {
    // Three materials are in the table, but the highest index is 4, so the count is 4. A caller
    // walking from 1 to the count must expect gaps.
    EXPECT_EQ(count(ar::MaterialType), 4);
    EXPECT_EQ(count(ar::FillType), 3);
    Attribute rec;
    // Index 3 is the gap, 0 lies below the first index and 5 lies past the count; all three give
    // the same error.
    EXPECT_EQ(get(ar::MaterialType, 3, rec), api::err::BadIndex);
    EXPECT_EQ(get(ar::MaterialType, 0, rec), api::err::BadIndex);
    EXPECT_EQ(get(ar::MaterialType, 5, rec), api::err::BadIndex);
    // The count follows the table as it stands now, so emptying the table brings it down to 0.
    host.model().materials.clear();
    EXPECT_EQ(count(ar::MaterialType), 0);
}

TEST_F(AttributeServices, AMaterialRecordCarriesItsColourFillAndTexture) {
    Attribute rec;
    ASSERT_EQ(get(ar::MaterialType, 4, rec), 0);
    EXPECT_EQ(rec.get<std::int32_t>(ar::Type), ar::MaterialType);
    EXPECT_EQ(rec.get<std::int16_t>(ar::Index), 4);
    // The model keeps the last letter as the two UTF-8 bytes C3 A9, and the record gives it as the
    // single byte E9.
    EXPECT_EQ(name(rec), "Cedar \xE9");  // the host's code page
    EXPECT_EQ(rec.get<std::int32_t>(ar::MaterialFill), 1);
    // The comparisons are exact, so the colours must arrive as full doubles; going through float
    // would change 0.2 and 0.1, though not 0.25.
    EXPECT_EQ(rec.get<double>(ar::SurfaceRed), 0.25);
    EXPECT_EQ(rec.get<double>(ar::SurfaceGreen), 0.2);
    EXPECT_EQ(rec.get<double>(ar::SurfaceBlue), 0.1);
    EXPECT_EQ(rec.get<std::uint32_t>(ar::TextureFlags), ar::TextureFlagPresent);
    // The file name field holds 16-bit units, two bytes each. The whole field is copied, then cut
    // at the first zero unit before it is compared.
    std::u16string texture(ar::TextureFileUnits, u'\0');
    std::memcpy(texture.data(), api::at(rec.data(), ar::TextureFile), ar::TextureFileUnits * 2);
    EXPECT_EQ(texture.substr(0, texture.find(u'\0')), u"cedar_grain.jpg");

    // Without a texture, neither the flag nor a name is left from what the record held.
    ASSERT_EQ(get(ar::MaterialType, 1, rec), 0);
    EXPECT_EQ(name(rec), "Pine");
    EXPECT_EQ(rec.get<std::uint32_t>(ar::TextureFlags), 0u);
    // The first unit is enough: a zero there ends the name at once, whatever follows it.
    EXPECT_EQ(rec.get<std::uint16_t>(ar::TextureFile), 0u);
}

TEST_F(AttributeServices, AFillRecordCarriesItsKindAndPattern) {
    Attribute rec;
    ASSERT_EQ(get(ar::FillType, 3, rec), 0);
    EXPECT_EQ(name(rec), "Brick");
    EXPECT_EQ(rec.get<std::int32_t>(ar::FillKind), 0);
    // The escapes are octal, so the last one is the byte 8, and the eight bytes are the rows 1 to
    // 8 of the Brick fill.
    EXPECT_EQ(std::memcmp(api::at(rec.data(), ar::FillPattern), "\1\2\3\4\5\6\7\10", 8), 0);
    ASSERT_EQ(get(ar::FillType, 2, rec), 0);
    // Fill 2 has the kind 3 in the model, and that must reach the record as the kind without a
    // pattern.
    EXPECT_EQ(rec.get<std::int32_t>(ar::FillKind), ar::FillKindWithoutPattern);
}

TEST_F(AttributeServices, MalformedRequestsAreRefused) {
    Attribute rec;
    EXPECT_EQ(get(99, 1, rec), api::err::BadParameter);
    // The cast makes the argument a void pointer instead of a nullptr_t.
    EXPECT_EQ(fake::call<api::fn::AttributeGet>(api::AttributeGet, static_cast<void*>(nullptr)),
              api::err::BadParameter);
    EXPECT_EQ(fake::call<api::fn::AttributeCount>(api::AttributeCount, ar::MaterialType,
                                                  static_cast<std::int32_t*>(nullptr)),
              api::err::BadParameter);
    std::int32_t n = 0;
    EXPECT_EQ(fake::call<api::fn::AttributeCount>(api::AttributeCount, std::int32_t(99), &n), api::err::BadParameter);
    // The log is searched and not compared as a whole, because the other refusals above may add
    // lines of their own.
    EXPECT_NE(std::find(host.log().begin(), host.log().end(), "attribute get refused: unsupported attribute type 99"),
              host.log().end());
}

// ---- user controls ----

struct SetupCase {
    std::uint32_t kind;
    std::uint16_t dialog, item;
    // True when the call returns 0. A refused case may give any other code, since the test
    // compares only with 0.
    bool accepted;
    // The test compares the whole log with this one line, so the set-up must write it and nothing
    // else.
    const char* log;
};

// The base fixture starts a host for each case, so lines logged by one case cannot turn up in the
// next.
class UserControlSetup : public AttributeServices, public ::testing::WithParamInterface<SetupCase> {};

TEST_P(UserControlSetup, TheHostTakesKnownKindsOnAnItemOfADialog) {
    const SetupCase& s = GetParam();
    api::Record<api::rec::user_control::Size> rec;
    rec.set<std::uint32_t>(api::rec::user_control::Kind, s.kind);
    rec.set<std::uint16_t>(api::rec::user_control::DialogId, s.dialog);
    rec.set<std::uint16_t>(api::rec::user_control::Item, s.item);
    EXPECT_EQ(fake::dispatch(api::InterfaceCall, api::code::SUCC, rec.data()) == 0, s.accepted);
    EXPECT_EQ(host.log(), std::vector<std::string>{std::string(s.log)});
}

// Kind 16 is refused although 12 and 20 are taken, so an upper limit alone would not pass these
// cases. The last two set either the dialog or the item to 0 and leave the other one valid.
INSTANTIATE_TEST_SUITE_P(
    Kinds, UserControlSetup,
    ::testing::Values(SetupCase{12, 7, 3, true, "user control kind 12 on dialog 7 item 3"},
                      SetupCase{0, 7, 4, true, "user control kind 0 on dialog 7 item 4"},
                      SetupCase{20, 7, 5, true, "user control kind 20 on dialog 7 item 5"},
                      SetupCase{16, 7, 5, false, "user control refused: kind 16 on dialog 7 item 5"},
                      SetupCase{21, 7, 5, false, "user control refused: kind 21 on dialog 7 item 5"},
                      SetupCase{1, 0, 5, false, "user control refused: kind 1 on dialog 0 item 5"},
                      SetupCase{1, 7, 0, false, "user control refused: kind 1 on dialog 7 item 0"}),
    [](const auto& info) {
        // GoogleTest needs unique names of letters, digits and underscores. Kind 1 comes twice,
        // and so do item 5 and dialog 7, so it takes all three numbers to tell the cases apart.
        return "kind_" + std::to_string(info.param.kind) + "_dialog_" + std::to_string(info.param.dialog) + "_item_" +
               std::to_string(info.param.item);
    });

TEST_F(AttributeServices, AUserControlSetUpWithoutARecordIsRefused) {
    EXPECT_EQ(fake::dispatch(api::InterfaceCall, api::code::SUCC), api::err::BadParameter);
}

// ---- project files ----

class AttributeFiles : public ::testing::Test {
protected:
    test_support::Temp_folder folder{"stavework-attributes"};
    // Initialised from folder, so it must stay declared after it: members are initialised in the
    // order of their declaration.
    const fs::path dir = folder.path();
    std::string write(const std::string& text) {
        // The name is the same for every call, so a second write in one test replaces the first
        // file.
        std::string path = (dir / "p.json").string();
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a caller loads it. Binary mode keeps the bytes as given.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
};

TEST_F(AttributeFiles, FillsAndMaterialsReadBackAsSaved) {
    host::Model m = host::load_project(write(R"({"stavework_project": 1,
        "fills": [{"index": 2, "name": "Brick", "kind": 3, "pattern": [1, 2, 3, 4, 5, 6, 7, 255]}],
        "materials": [{"index": 5, "name": "Pine", "fill": 2, "surface": [1, 0.5, 0], "texture": "pine.jpg"},
                      {"index": 1, "name": "Glass"}]})"));
    ASSERT_EQ(m.materials.size(), 2u);
    // Index 5 comes before index 1 in the file and stays first in the table: entries keep the
    // order of the file and are not sorted by index.
    EXPECT_EQ(m.materials[0], (host::Material{5, "Pine", 2, 1.0, 0.5, 0.0, "pine.jpg"}));
    // The file gives only an index and a name here, which shows the defaults: fill and colours 0,
    // no texture.
    EXPECT_EQ(m.materials[1], (host::Material{1, "Glass", 0, 0, 0, 0, ""}));
    ASSERT_EQ(m.fills.size(), 1u);
    // 255 is the largest value a pattern row can have; the bad files below show 256 refused.
    EXPECT_EQ(m.fills[0].pattern[7], 255);
    const std::string out = (dir / "saved.json").string();
    host::save_project(m, out);
    // The whole model is compared, so a value that the saver drops shows up here unless it equals
    // the default the loader puts in its place.
    EXPECT_TRUE(host::load_project(out) == m);
}

// The tables refer to one another, and the references have to resolve: a skin uses fill 1, the
// combination names layer 3, and the wall's fill of -2 means composite 2, with the sign marking a
// composite instead of a fill.
constexpr const char* kAllTypes = R"({"stavework_project": 1,
    "pens": [{"index": 1, "name": "Black"}, {"index": 4, "name": "Blue", "flags": 8}],
    "layers": [{"index": 1, "name": "ArchiCAD Layer"}, {"index": 3, "name": "Frame Layer", "locked": true,
                "outside_workspace": true}],
    "line_types": [{"index": 1, "name": "Solid Line"}],
    "fills": [{"index": 1, "name": "Solid"}],
    "composites": [{"index": 2, "name": "Stud Wall", "skins": [{"thickness": 10, "fill": 1},
                   {"thickness": 90, "core": true, "pen": 3}]}],
    "materials": [{"index": 1, "name": "Pine"}],
    "cities": [{"index": 1, "name": "Wellington"}],
    "layer_combinations": [{"index": 1, "name": "All", "states": [{"layer": 3, "hidden": true}]}],
    "current_layer_combination": 1,
    "zone_categories": [{"index": 1, "name": "Living"}],
    "fonts": [{"index": 1, "name": "Arial Western"}],
    "profiles": [{"index": 2, "name": "Plate"}],
    "walls": [{"guid": "{3A1E6F20-5B7C-4D11-9E0A-0000000000A1}", "start": [0, 0], "end": [4, 0], "thickness": 0.3,
               "height": 2.7, "fill": -2}]})";

TEST_F(AttributeFiles, EveryTableReadsBackAsSaved) {
    host::Model m = host::load_project(write(kAllTypes));
    // Tables are read by position and not by attribute index: position 1 is the second pen, whose
    // index is 4.
    EXPECT_EQ(m.pens[1], (host::NamedAttribute{4, "Blue", 8}));
    EXPECT_EQ(m.layers[1], (host::Layer{3, "Frame Layer", true, false, true}));
    ASSERT_EQ(m.composites.size(), 1u);
    // The second skin names no fill in the file, so its fill reads as 0, while its pen 3 is kept.
    EXPECT_EQ(m.composites[0].skins[1], (host::Skin{90, true, 0, 3}));
    // Here hidden comes right after the layer's index, whereas in Layer locked comes before
    // hidden. Mixing up the two orders would still compile.
    EXPECT_EQ(m.layer_combinations[0].states, (std::vector<host::LayerState>{{3, true, false}}));
    EXPECT_EQ(m.current_layer_combination, 1);
    EXPECT_EQ(m.profiles[0].name, "Plate");
    EXPECT_EQ(m.elements.size(), 1u) << "a wall of a composite the project has";
    const std::string out = (dir / "saved.json").string();
    host::save_project(m, out);
    EXPECT_TRUE(host::load_project(out) == m);
}

struct BadAttribute {
    const char* name;
    // Text set inside the outer object after the version member; the test adds the closing brace.
    const char* members;
    // A path of member names and positions counted from 0, so /materials/1/index is the index of
    // the second material.
    const char* position;
    // A part of the message is enough, as the test looks for it anywhere in the text.
    const char* message;
};

// GoogleTest finds this through the type's namespace and prints the short name for a failing case
// instead of the raw bytes of the struct.
void PrintTo(const BadAttribute& b, std::ostream* out) { *out << b.name; }

class BadAttributeFiles : public AttributeFiles, public ::testing::WithParamInterface<BadAttribute> {};

TEST_P(BadAttributeFiles, AreRefusedAtTheMember) {
    const BadAttribute& b = GetParam();
    // Caught by hand because the position and message are read from the error. Reaching FAIL means
    // the file loaded, and an exception of another type is left for GoogleTest to report.
    try {
        host::load_project(write(std::string(R"({"stavework_project": 1, )") + b.members + "}"));
        FAIL() << "loaded";
    } catch (const host::JsonFormatError& e) {
        EXPECT_EQ(e.position(), b.position);
        EXPECT_NE(e.message().find(b.message), std::string::npos) << e.message();
    }
}

// A reference to something absent is reported where it is made: a skin with fill 2 fails at its
// own fill member. The wall writes -2, but the message names composite 2. Index 40000 does not fit
// the signed 16-bit index of an attribute record, which ends at 32767. The first field also names
// the test, so it must stay unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Files, BadAttributeFiles,
    ::testing::Values(
        BadAttribute{"index_twice", R"("materials": [{"index": 1, "name": "a"}, {"index": 1, "name": "b"}])",
                     "/materials/1/index", "given twice"},
        BadAttribute{"index_zero", R"("fills": [{"index": 0, "name": "a"}])", "/fills/0/index", ""},
        BadAttribute{"colour_range", R"("materials": [{"index": 1, "name": "a", "surface": [0, 1.5, 0]}])",
                     "/materials/0/surface/1", "between 0 and 1"},
        BadAttribute{"colour_count", R"("materials": [{"index": 1, "name": "a", "surface": [0, 1]}])",
                     "/materials/0/surface", "three components"},
        BadAttribute{"pattern_rows", R"("fills": [{"index": 1, "name": "a", "pattern": [1, 2]}])",
                     "/fills/0/pattern", "8 rows"},
        BadAttribute{"pattern_byte", R"("fills": [{"index": 1, "name": "a", "pattern": [1, 2, 3, 4, 5, 6, 7, 256]}])",
                     "/fills/0/pattern/7", ""},
        BadAttribute{"unknown_key", R"("materials": [{"index": 1, "name": "a", "colour": [0, 0, 0]}])",
                     "/materials/0/colour", "unknown member"},
        BadAttribute{"name_twice", R"("fonts": [{"index": 1, "name": "Brenlow"}, {"index": 2, "name": "Brenlow"}])",
                 "/fonts/1/name", "given twice"},
        BadAttribute{"layer_index_twice", R"("layers": [{"index": 1, "name": "a"}, {"index": 1, "name": "b"}])",
                 "/layers/1/index", "given twice"},
        BadAttribute{"skin_thickness", R"("composites": [{"index": 1, "name": "c", "skins": [{"thickness": 0}]}])",
                 "/composites/0/skins/0/thickness", "thicker than 0"},
        BadAttribute{"skin_fill", R"("composites": [{"index": 1, "name": "c", "skins": [{"thickness": 5, "fill": 2}]}])",
                 "/composites/0/skins/0/fill", "no fill has the index 2"},
        BadAttribute{"no_skins", R"("composites": [{"index": 1, "name": "c", "skins": []}])", "/composites/0/skins",
                 "at least one skin"},
        BadAttribute{"state_layer", R"("layer_combinations": [{"index": 1, "name": "c", "states": [{"layer": 9}]}])",
                 "/layer_combinations/0/states/0/layer", "no layer has the index 9"},
        BadAttribute{"current_combination", R"("current_layer_combination": 2)", "/current_layer_combination",
                 "no layer combination"},
        BadAttribute{"unknown_pen_key", R"("pens": [{"index": 1, "name": "p", "colour": 3}])", "/pens/0/colour",
                 "unknown member"},
        BadAttribute{"index_beyond_the_record", R"("profiles": [{"index": 40000, "name": "p"}])", "/profiles/0/index", ""},
        BadAttribute{"wall_composite", R"("composites": [{"index": 1, "name": "c", "skins": [{"thickness": 5}]}],
                     "walls": [{"guid": "{3A1E6F20-5B7C-4D11-9E0A-0000000000A1}", "start": [0, 0], "end": [4, 0],
                                "thickness": 0.3, "height": 2.7,
                                "fill": -2}])",
                     "/walls/0/fill", "no composite has the index 2"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AttributeFiles, ANameLongerThanTheHostsRecordHoldsIsRefused) {
    // One character over the limit of 255. The last check drops one character, which gives exactly
    // 255, and that file must load.
    const std::string name(256, 'x');
    try {
        host::load_project(write(R"({"stavework_project": 1, "materials": [{"index": 1, "name": ")" + name + R"("}]})"));
        FAIL() << "loaded";
    } catch (const host::JsonFormatError& e) {
        EXPECT_EQ(e.position(), "/materials/0/name");
        EXPECT_NE(e.message().find("at most 255"), std::string::npos) << e.message();
    }
    EXPECT_NO_THROW(host::load_project(
        write(R"({"stavework_project": 1, "materials": [{"index": 1, "name": ")" + name.substr(1) + R"("}]})")));
}

}  // namespace
