// The reference of the embedded master script's logic.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "host/parts/master_script.h"

namespace {

namespace ms = host::master_script;

struct FileCase {
    const char* file;  // content of "tarn_globVar.txt"
    int variable;
};

class VariableChoice : public ::testing::TestWithParam<FileCase> {};

// The globals start empty and at() throws for a missing key, so the last check also proves that
// the run wrote its text under the variable it reports.
TEST_P(VariableChoice, FollowsTheFilesFirstValue) {
    std::map<int, std::string> globals;
    ms::Result r = ms::run(std::string_view(GetParam().file), globals);
    EXPECT_EQ(r.variable, GetParam().variable);
    EXPECT_EQ(globals.at(r.variable), r.text);
}

// A number has 0.1 added and its fraction cut off, and is used if the result lies from 11 to 20;
// otherwise the variable is 18. So 12.85 becomes 12.95 and then 12. The last case starts with a
// UTF-8 byte order mark and a space, and the first of its two values counts.
INSTANTIATE_TEST_SUITE_P(Files, VariableChoice,
                         ::testing::Values(FileCase{"25", 18},          // above 20
                                           FileCase{"\"glob\"", 18},    // a text
                                           FileCase{"twelve", 18},      // not a number: a text
                                           FileCase{"12.95", 13},       // 12.95 + 0.1 -> 13
                                           FileCase{"12.85", 12},
                                           FileCase{"10.9", 11},        // 11.0 is in range
                                           FileCase{"10.8", 18},        // 10.9 -> 10, below 11
                                           FileCase{"20.95", 18},       // 21.05 -> 21
                                           FileCase{"20", 20},
                                           FileCase{"-15", 18},
                                           FileCase{"", 18},            // no value read
                                           FileCase{"\xEF\xBB\xBF 14, 19\r\n", 14}),
                         [](const ::testing::TestParamInfo<FileCase>& info) {
                             // "12.95" becomes "file_3_12_95": the case's place, then its text.
                             std::string name = "file_" + std::to_string(info.index) + "_";
                             // Test names may hold only letters, digits and underscores, so other
                             // characters are replaced or dropped. The index keeps names distinct
                             // even for the empty text, which gives "file_10_". The cast matters
                             // because isalnum is undefined for negative values, which the byte
                             // order mark's bytes can be as plain char.
                             for (char c : std::string(info.param.file))
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                                 else if (c == '.' || c == '-' || c == ' ') name += '_';
                             return name;
                         });

// No file at all is passed as nullopt, a different input from the empty file in the table above,
// yet with the same outcome.
TEST(MasterScript, WithoutItsFileTheScriptUsesVariable18) {
    std::map<int, std::string> globals;
    EXPECT_EQ(ms::run(std::nullopt, globals).variable, 18);
}

TEST(MasterScript, MarksCharacter14AndKeepsTheRest) {
    // A text without the prefix is replaced by the prefix and twenty zeros.
    EXPECT_EQ(ms::marked_text(""), "QX:00000000001000000000");
    // Characters are counted from 1 with the prefix included: "QX:" takes three, so character 14
    // is the eleventh digit.
    EXPECT_EQ(ms::marked_text("hello"), "QX:00000000001000000000");
    // Another add-on's marks stay; only character 14 changes.
    EXPECT_EQ(ms::marked_text("QX:01010101010101010101"), "QX:01010101011101010101");
    // Marking a text that is already marked changes nothing, so the script can run repeatedly on
    // the same globals.
    EXPECT_EQ(ms::marked_text("QX:00000000001000000000"), "QX:00000000001000000000");
    std::map<int, std::string> globals{{13, "QX:22222222222222222222"}, {18, "keep"}};
    ms::run(std::string_view("12.95"), globals);
    // 12.95 selects variable 13, where only the eleventh digit turns from 2 to 1. Variable 18, the
    // fallback, must not be touched when another is chosen.
    EXPECT_EQ(globals.at(13), "QX:22222222221222222222");
    EXPECT_EQ(globals.at(18), "keep");
}

}  // namespace
