// The add-on's resource module: registered at load under its file name, with the string
// lists the host and the commands read and the raw resources the host reads itself.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "api/host_codes.h"
#include "core/addon_file.h"
#include "core/localised_strings.h"
#include "core/resources.h"
#include "platform/gsroot/GSMemory.hpp"
#include "platform/gsroot/Resources.hpp"

namespace {

using namespace Archi_frame;

// Strings count from 1. A failed lookup comes back as "<missing>", so a test can tell an absent
// item from an empty one.
std::string item(GSResID list, Int32 index, bool fixed = false) {
    char buffer[1024];
    const bool found = fixed ? RSGetIndFixString(buffer, sizeof buffer, list, index, addon_resource_module())
                             : RSGetIndString(buffer, sizeof buffer, list, index, addon_resource_module());
    return found ? std::string(buffer) : std::string("<missing>");
}

// The array parameter takes a literal of four characters plus its terminator, so a type code of
// another length does not compile. An absent resource gives an empty vector, which the size
// assertions in the tests catch before a field is read.
std::vector<unsigned char> raw(const char (&type)[5], GSResID id) {
    USize size = 0;
    const unsigned char* bytes = RSSearchResource(api::fourcc(type), id, &size, addon_resource_module());
    return bytes ? std::vector<unsigned char>(bytes, bytes + size) : std::vector<unsigned char>();
}

// Copies the bytes out because a field's offset need not suit the alignment of T. There is no
// bounds check, so the caller asserts the size of the vector first.
template <typename T>
T at(const std::vector<unsigned char>& b, std::size_t offset) {
    T v;
    std::memcpy(&v, b.data() + offset, sizeof v);
    return v;
}

TEST(Resources, AreRegisteredUnderTheModulesNameAtLoad) {
    // Validity is asserted first, because the comparison below would also hold if both sides were
    // InvalidResModule.
    ASSERT_NE(addon_resource_module(), InvalidResModule);
    EXPECT_EQ(RSFindModule("Tarnwick Stavework.apx"), addon_resource_module());
}

TEST(Resources, ActivatingItsOwnModuleAnswersThePreviousOne) {
    const GSResModule before = RSGetActiveModule();
    // The answer is kept and handed back before the test ends, since the active module is shared
    // state that later tests in the process would otherwise find changed.
    const GSResModule previous = host_resources_activate_own();
    EXPECT_EQ(previous, before);
    EXPECT_EQ(RSGetActiveModule(), addon_resource_module());
    char buffer[64];
    EXPECT_TRUE(host_resource_string_get(buffer, sizeof buffer, 32000, 1));
    EXPECT_STREQ(buffer, "Tarnwick Wall Framing");
    // Index 2 is just past the end of the list, so the call answers false and gives no text.
    EXPECT_FALSE(host_resource_string_get(buffer, sizeof buffer, 32000, 2));
    EXPECT_TRUE(host_fixed_resource_string_get(buffer, sizeof buffer, 18000, 5));
    EXPECT_STREQ(buffer, "Tarnwick Stavework.apx");
    host_resources_set_active(previous);
    EXPECT_EQ(RSGetActiveModule(), before);
    EXPECT_EQ(resource_base(), 0);
}

TEST(Resources, HoldTheNameMenuDisplayNameAndVersionLists) {
    EXPECT_EQ(item(32400, 1), "Tarnwick Stavework");
    // Searching backwards from position 0 makes rfind a prefix test, so only the opening of this
    // long text is fixed here.
    EXPECT_EQ(item(32400, 2).rfind("Assistance tools for Wall Framing.\r\n\r\n", 0), 0u);
    EXPECT_EQ(RSGetIndStringCount(32400, addon_resource_module()), 2);
    EXPECT_EQ(RSGetIndStringCount(GSResID(32401), addon_resource_module()), 20);
    EXPECT_EQ(item(32401, 1), "Tarnwick");
    EXPECT_EQ(item(32401, 2), "Stavework");
    // Item 16 of the 20. The parts after the carets come back as stored; the lookup does not
    // interpret them.
    EXPECT_EQ(item(32401, 3 + 13), "Cut Selected Members^ED^D2^32529");
    EXPECT_EQ(addon_display_name(), "Tarnwick Wall Framing");
    // The null entry stands for item 3, whose text is not fixed by this test; below it only has to
    // exist. Array index 0 is item 1, and the failing lookup of item 7 shows that the list ends at
    // six.
    const char* const versions[] = {"INT", "FULL", nullptr, "14.0.104.0", "Tarnwick Stavework.apx", "104"};
    for (int i = 0; i < 6; ++i)
        if (versions[i]) {
            EXPECT_EQ(item(18000, i + 1, true), versions[i]) << "item " << i + 1;
        }
    EXPECT_NE(item(18000, 3, true), "<missing>");
    EXPECT_EQ(item(18000, 7, true), "<missing>");
}

TEST(Resources, HoldTheCommandTextsWithMatchingDirectives) {
    EXPECT_EQ(item(32420, 3), "Placing Frame %i of %i");
    // Same item as the line before, now with its two directives filled in order: 2 replaces the
    // first %i and 7 the second.
    EXPECT_EQ(load_localised_string(32420, 3, 2, 7), "Placing Frame 2 of 7");
    EXPECT_EQ(item(32420, 12), "Loaded Libraries");
    EXPECT_EQ(item(32420, 16), "Click to position the truck ");
    EXPECT_EQ(load_localised_string(32420, 10, "Tarnwick Wall Frame"),
              "This tool requires 'Tarnwick Wall Frame' to be in the loaded libraries.  Please add framing objects "
              "to the loaded libraries using the Library Manager... menu.");
    EXPECT_EQ(item(32420, 72), "No Walls Selected, please select the walls you want to frame and rerun the tool.");
    // Every text is a format: only %i, %s and %% may stand in it.
    const Int32 count = RSGetIndStringCount(GSResID(32420), addon_resource_module());
    EXPECT_EQ(count, 75);
    for (Int32 i = 1; i <= count; ++i) {
        const std::string text = item(32420, i);
        // Stepping by two consumes a directive whole. In "100%% done" the hit at 3 continues at 5,
        // so the second percent sign is not mistaken for the start of another directive.
        for (std::size_t p = text.find('%'); p != std::string::npos; p = text.find('%', p + 2)) {
            ASSERT_LT(p + 1, text.size()) << "item " << i;
            EXPECT_NE(std::string("is%").find(text[p + 1]), std::string::npos) << "item " << i << ": " << text;
        }
    }
}

TEST(Resources, HoldTheRawResourcesTheHostReads) {
    const std::vector<unsigned char> numbers = raw("NLST", 18000);
    // Two 32-bit words and the four bytes of "104" with its terminator make 12. The string
    // comparison below depends on that last zero byte lying inside the resource.
    ASSERT_EQ(numbers.size(), 12u);
    EXPECT_EQ(at<std::uint32_t>(numbers, 0), 16u);
    EXPECT_EQ(at<std::uint32_t>(numbers, 4), 0u);
    EXPECT_STREQ(reinterpret_cast<const char*>(numbers.data() + 8), "104");

    const std::vector<unsigned char> ids = raw("MDID", GSResID(32500));
    ASSERT_EQ(ids.size(), 12u);
    // The leading word counts the bytes that follow it: 8 + 4 = 12. The two identifiers after it
    // are only required to be nonzero.
    EXPECT_EQ(at<std::uint32_t>(ids, 0), 8u);
    EXPECT_NE(at<std::uint32_t>(ids, 4), 0u);
    EXPECT_NE(at<std::uint32_t>(ids, 8), 0u);

    const std::vector<unsigned char> folder = raw("FLDR", 128);
    // The layout is 4 bytes of length, a 2-byte field, 262 bytes for the name and a final 2-byte
    // field. The length word leaves itself out, hence 266.
    ASSERT_EQ(folder.size(), 270u);
    EXPECT_EQ(at<std::uint32_t>(folder, 0), 266u);
    EXPECT_EQ(at<std::uint16_t>(folder, 4), 1u);
    const std::string name = "Master_GDL_QXWF_APILoaded.gdl";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(folder.data() + 6)), name);
    // The string built above stops at the first zero byte, so it says nothing about the rest of
    // the field. The name has 29 characters, so the padding checked here runs from byte 35 to byte
    // 267.
    for (std::size_t i = 6 + name.size(); i < 268; ++i) EXPECT_EQ(folder[i], 0) << "byte " << i;
    // The same number is the id under which the FILE resource is read in the next test, so the two
    // have to change together.
    EXPECT_EQ(at<std::uint16_t>(folder, 268), 140u);

    const std::vector<unsigned char> version = raw("VERS", 1);
    ASSERT_EQ(version.size(), 24u);
    EXPECT_EQ(at<std::uint32_t>(version, 0), 0xFEEF04BDu);
    EXPECT_EQ(at<std::uint32_t>(version, 8), (14u << 16));
    EXPECT_EQ(at<std::uint32_t>(version, 12), (104u << 16));
}

TEST(Resources, HoldTheMasterScriptWithItsByteCountAndLineEnds) {
    const std::vector<unsigned char> file = raw("FILE", 140);
    // Guards both the read of the count and the iterator that skips those four bytes.
    ASSERT_GT(file.size(), 4u);
    EXPECT_EQ(at<std::uint32_t>(file, 0), 1784u);
    ASSERT_EQ(file.size(), 4u + 1784u);
    const std::string script(file.begin() + 4, file.end());
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Splits the script at line feeds and checks the pairing from both sides: a line feed needs a
    // carriage return before it, a carriage return a line feed after it. For "a\r\n" the feed is
    // at 2, the stored line is the one character before the return, and the next line starts at 3.
    for (std::size_t p = 0; p < script.size(); ++p) {
        if (script[p] == '\n') {
            // Without this a line feed in the very first byte would index before the start of the
            // string.
            ASSERT_GT(p, 0u);
            ASSERT_EQ(script[p - 1], '\r') << "a bare line feed at byte " << p;
            lines.push_back(script.substr(start, p - 1 - start));
            start = p + 1;
        } else if (script[p] == '\r') {
            ASSERT_LT(p + 1, script.size());
            ASSERT_EQ(script[p + 1], '\n') << "a bare carriage return at byte " << p;
        }
    }
    // The start moves past the end only when the last byte was a line feed; text after the final
    // line end would leave it short.
    EXPECT_EQ(start, script.size()) << "the last line ends with CR LF";
    ASSERT_GT(lines.size(), 3u);
    EXPECT_EQ(lines[2].rfind("\xEF\xBB\xBF", 0), 0u) << "the byte-order mark starts line 3";
    EXPECT_EQ(script.find("\xEF\xBB\xBF"), lines[0].size() + lines[1].size() + 4) << "and stands nowhere else";
    for (const char* part : {"\"tarn_globVar.txt\"", "\"mode = RO\"", "addonPosition = 11", "varNumber = 18",
                             "INT (firstValue + 0.1)", "varNumber < 11 OR varNumber > 20",
                             "\"QX:00000000000000000000\"", "flagPos = 3 + addonPosition", "GLOB_USER_11 = flags",
                             "GLOB_USER_20 = flags"})
        EXPECT_NE(script.find(part), std::string::npos) << part;
}

TEST(Resources, GiveTheFileVersionOfTheAddonFile) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "core_resources_version";
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "Tarnwick Stavework.apx";
    // The content is not a real module, so the version cannot come from the bytes of the file. The
    // temporary stream closes at the end of the statement, before the version is asked for.
    std::ofstream(file) << "module";
    EXPECT_EQ(file_version_text(file.string()), "14.0.104.0");
    std::filesystem::remove_all(folder);
}

}  // namespace
