// The composite's framing data and its stored block: blocks built here byte by byte from the
// block's layout are read, written back and read again; damaged blocks are refused with a
// message and change nothing; the skin preset list and the lookups by name.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/exceptions.h"
#include "framing/members/composite_data.h"
#include "tests/dialogs/composite_blocks.h"
#include "platform/gsroot/GSMemory.hpp"

namespace {

using namespace library_test;
using namespace composite_test;

// The bytes carry no version, so the version passed here has to match the header that block()
// built: 8 bytes for version 1, 136 for version 2. Exceptions pass through to the caller, which
// the refusal tests rely on.
void read_block(composite_data& d, const std::string& s, std::int16_t version = 2,
                std::uint32_t sign = composite_data::own_platform_sign) {
    d.read(s.data(), s.size(), sign, version);
}

// Collects the texts row by row. A missing parameter gives an empty list, and an element that
// string_value refuses is left out, so a wrong type or size shows up as a shorter list instead of
// an error here.
std::vector<std::u16string> texts_of(const composite_data& d, const std::string& name) {
    std::vector<std::u16string> out;
    const Archi_parameter* p = nullptr;
    if (!d.find_parameter(name, p)) return out;
    for (std::int32_t i = 0; i < p->first_dimension(); ++i)
        for (std::int32_t j = 0; j < p->second_dimension(); ++j) {
            std::u16string v;
            if (d.string_value(name, v, i, j)) out.push_back(v);
        }
    return out;
}

// The part name checked here is also the one a version 1 block falls back on, since its header
// stores no name.
TEST(CompositeData, ConstructedNotFramedWithTheFramePartAndNothingElse) {
    composite_data d;
    EXPECT_FALSE(d.enabled());
    EXPECT_TRUE(d.parameters().empty());
    EXPECT_EQ(d.library_part_name(), "Tarnwick Wall Frame");
    EXPECT_EQ(d.skin_preset_list(), "");
}

TEST(CompositeData, Version2BlockReadsEveryParameterWithItsTypeSizeAndValues) {
    composite_data d;
    // The stored name differs from the default one, so the name check below passes only when the
    // name came from the block.
    read_block(d, block(1, "Tarnwick Wall Frame 90", sample_entries()));
    EXPECT_TRUE(d.enabled());
    EXPECT_EQ(d.library_part_name(), "Tarnwick Wall Frame 90");
    // The indexing below needs all five parameters, so the test stops here when the count is
    // wrong.
    ASSERT_EQ(d.parameters().size(), 5u);
    const auto& p = d.parameters();
    EXPECT_EQ(p[0]->name(), "studSpacing");
    EXPECT_EQ(p[0]->type_code(), 2u);
    double spacing = 0;
    // A dynamic_cast to a reference throws when the object is of another class, so the cast also
    // checks which class was made for type code 2.
    ASSERT_TRUE(dynamic_cast<const Archi_length_parameter&>(*p[0]).get(spacing, 0, 0));
    EXPECT_EQ(spacing, 0.6);
    // The empty text in the middle is stored as a lone terminator and has to keep its row;
    // dropping it would move the third text to row 1.
    EXPECT_EQ(texts_of(d, "skinPreset"), (std::vector<std::u16string>{u"Tarnwick Frame Skin 90", u"", u"Tarnwick Sheet Skin"}));
    EXPECT_EQ(p[2]->first_dimension(), 2);
    EXPECT_EQ(p[2]->second_dimension(), 2);
    // The block stores these as doubles, 4 x 8 = 32 bytes for 2 x 2 values, while the parameter
    // holds them as 32-bit integers in the same order.
    EXPECT_EQ(dynamic_cast<const Archi_int_parameter&>(*p[2]).values(), (std::vector<std::int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(p[3]->type_code(), 15u);
    EXPECT_EQ(texts_of(d, "wf_frame_prefix"), std::vector<std::u16string>{u"W"});
}

// Write gives the block the layout describes; reading it gives the same data again.
TEST(CompositeData, WriteThenReadReproducesTheDataForBothVersions) {
    for (bool version1 : {false, true}) {
        SCOPED_TRACE(version1 ? "version 1" : "version 2");
        composite_data d;
        const std::string source = block(1, version1 ? "" : "Custom Frame", sample_entries(), version1);
        read_block(d, source, version1 ? 1 : 2);
        EXPECT_EQ(d.library_part_name(), version1 ? "Tarnwick Wall Frame" : "Custom Frame");
        GSHandle h = nullptr;
        std::uint32_t size = 0;
        // The handle that write fills in is the caller's to free, so its bytes are copied out
        // before BMKillHandle.
        ASSERT_TRUE(d.write(h, size));
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(std::int64_t(size), BMGetHandleSize(h));
        std::string written(*h, size);
        BMKillHandle(&h);
        // The written block is a version 2 block: the version 1 header grows by the name.
        std::string expected = version1 ? block(1, "Tarnwick Wall Frame", sample_entries()) : source;
        // The sample gives 136 + 5 x 1088 + 88 bytes of texts + 32 bytes of numbers = 5696. Past
        // the header only the size is compared byte for byte, because block() fills the reserved
        // bytes and the handle slot of array records with filler values; the parameters are
        // compared after reading the block again.
        ASSERT_EQ(written.size(), expected.size());
        EXPECT_EQ(written.substr(0, 136), expected.substr(0, 136));
        composite_data again;
        // Read with the default version 2 in both rounds, also when the source was a version 1
        // block.
        read_block(again, written);
        EXPECT_TRUE(again.enabled());
        EXPECT_EQ(again.library_part_name(), d.library_part_name());
        ASSERT_EQ(again.parameters().size(), d.parameters().size());
        for (std::size_t k = 0; k < d.parameters().size(); ++k) {
            SCOPED_TRACE(d.parameters()[k]->name());
            EXPECT_EQ(again.parameters()[k]->name(), d.parameters()[k]->name());
            EXPECT_EQ(again.parameters()[k]->type_code(), d.parameters()[k]->type_code());
            EXPECT_EQ(again.parameters()[k]->first_dimension(), d.parameters()[k]->first_dimension());
            EXPECT_EQ(again.parameters()[k]->second_dimension(), d.parameters()[k]->second_dimension());
            EXPECT_TRUE(again.parameters()[k]->equals(*d.parameters()[k]));
        }
    }
}

// An array without elements has no array data, and reads as an empty array.
TEST(CompositeData, AnEmptyArrayReadsWithoutItsStoredHandle) {
    composite_data d;
    // Both records still carry the 0xDEADBEEF handle value that block() puts into every array
    // record, here with no data to take its place. Following it would read memory that does not
    // exist.
    read_block(d, block(1, "F", {numbers_entry(2, "lengths", 0, 3, {}), texts_entry("names", 0, 1, {})}));
    ASSERT_EQ(d.parameters().size(), 2u);
    EXPECT_EQ(d.rows("lengths"), 0);
    EXPECT_EQ(d.rows("names"), 0);
    EXPECT_TRUE(dynamic_cast<const Archi_length_parameter&>(*d.parameters()[0]).values().empty());
    GSHandle h = nullptr;
    std::uint32_t size = 0;
    ASSERT_TRUE(d.write(h, size));
    BMKillHandle(&h);
    // Each empty array still takes its full 1088 bytes of record, size field and reserved bytes:
    // 136 + 2176 = 2312.
    EXPECT_EQ(size, 136u + 2 * 1088u);
}

TEST(CompositeData, NoParametersWriteExactlyTheHeader) {
    composite_data d;
    // The flag is written as it was set, even with no parameters, though reading such a block back
    // gives a composite that is not framed.
    d.set_enabled(true);
    GSHandle h = nullptr;
    std::uint32_t size = 0;
    ASSERT_TRUE(d.write(h, size));
    ASSERT_EQ(size, 136u);
    std::string written(*h, size);
    BMKillHandle(&h);
    // With no entries the whole block can be compared, which also requires the rest of the
    // 128-byte name field to be zero.
    EXPECT_EQ(written, block(1, "Tarnwick Wall Frame", {}));
}

// What the header's flag and count make of the framed state and the name.
TEST(CompositeData, HeaderFlagAndCountDecideFramedAndName) {
    struct header_case {
        const char* what;
        std::uint32_t enabled;
        std::size_t entries;
        bool framed;
        const char* name_after;
    };
    // The stored name is taken when the flag is nonzero and the count is above zero; otherwise the
    // name read before stays. The parameters are read in either case, so the third row ends with
    // three parameters on a composite that is not framed.
    const header_case cases[] = {
        {"framed with parameters", 1, 3, true, "Stored Frame"},
        {"framed flag but no parameters", 1, 0, false, "Previous Frame"},
        {"not framed with three parameters", 0, 3, false, "Previous Frame"},
        {"any nonzero flag counts", 7, 1, true, "Stored Frame"},
    };
    const std::vector<entry> all = sample_entries();
    for (const header_case& c : cases) {
        SCOPED_TRACE(c.what);
        composite_data d;
        // Gives the object a name that is neither the default nor the one stored next, so a kept
        // name can be told from a reset one.
        read_block(d, block(1, "Previous Frame", {all[0]}));
        std::vector<entry> entries(all.begin(), all.begin() + std::ptrdiff_t(c.entries));
        read_block(d, block(c.enabled, "Stored Frame", entries));
        EXPECT_EQ(d.enabled(), c.framed);
        EXPECT_EQ(d.parameters().size(), c.entries);
        EXPECT_EQ(d.library_part_name(), c.name_after);
    }
}

TEST(CompositeData, Version1EnabledTakesTheDefaultName) {
    composite_data d;
    // Without this first read the default name would already be in place, and the check after the
    // version 1 read would prove nothing.
    read_block(d, block(1, "Previous Frame", {length_entry("A", 1)}));
    ASSERT_EQ(d.library_part_name(), "Previous Frame");
    read_block(d, block(1, "", sample_entries(), true), 1);
    EXPECT_TRUE(d.enabled());
    EXPECT_EQ(d.library_part_name(), "Tarnwick Wall Frame");
    EXPECT_EQ(d.parameters().size(), 5u);
}

// A damaged block: the error names what is wrong, and the data read before stays whole.
TEST(CompositeData, DamagedBlocksAreRefusedAndChangeNothing) {
    const std::string good = block(1, "Good Frame", sample_entries());
    // Takes the block by value and overwrites one 32-bit field, so the good block stays intact for
    // the other cases.
    auto with = [](std::string s, std::size_t at, std::uint32_t v) {
        put<std::uint32_t>(s, at, v);
        return s;
    };
    // The second entry starts at 1224, which puts its array size field at 1224 + 1080 = 2304.
    const std::size_t second_entry = 136 + 1088;  // the first entry has no array data
    std::string unterminated = good;
    // Fills all 128 bytes of the name field, so no zero byte is left to end it.
    std::memset(unterminated.data() + 8, 'x', 128);
    struct damaged_case {
        const char* what;
        std::string bytes;
        std::int16_t version;
        const char* says;
    };
    // Each case breaks one rule of the layout, and its last field is a piece of the expected
    // details. 65536 x 65536 is 2^32, which wraps to 0 in 32 bits and would then agree with the
    // empty data; 2147483647 squared times 8 needs more than 64 bits. The text u"ab" takes 6 bytes
    // with its terminator, so cutting it to 4 leaves the letters alone. A count of 4 leaves the
    // fifth entry's 1088 bytes over.
    const damaged_case cases[] = {
        {"shorter than its header", good.substr(0, 100), 2, "less than its 136-byte header"},
        {"version 1 shorter than 8 bytes", good.substr(0, 6), 1, "less than its 8-byte header"},
        {"name without terminator", unterminated, 2, "no terminator within its 128 bytes"},
        {"count past the block", with(good, 4, 6), 2, "counts 6 parameters"},
        {"huge count", with(good, 4, 0xFFFFFFFFu), 2, "counts 4294967295 parameters"},
        {"count short of the entries", with(good, 4, 4), 2, "bytes after its 4 parameters"},
        {"cut inside an entry", good.substr(0, good.size() - 3), 2, "past the end of the block"},
        {"array size past the end", with(good, second_entry + 1080, 0x7FFFFFF0u), 2, "past the end of the block"},
        {"single value with array data", block(1, "F", {{real_record(2, "A", 1), "12345678"}}), 2,
         "is a single value yet carries 8 bytes"},
        {"numbers fewer than rows x columns", block(1, "F", {numbers_entry(4, "r", 3, 1, {1, 2})}), 2,
         "3 x 1 values of 8 bytes, but 16 bytes"},
        {"an array without its data", block(1, "F", {numbers_entry(4, "r", 2, 1, {})}), 2,
         "2 x 1 values of 8 bytes, but 0 bytes"},
        {"texts without their data", block(1, "F", {texts_entry("s", 2, 1, {})}), 2, "do not hold exactly 2 x 1 texts"},
        {"numbers more than rows x columns", block(1, "F", {numbers_entry(4, "r", 1, 1, {1, 2})}), 2,
         "1 x 1 values of 8 bytes, but 16 bytes"},
        {"negative dimension", block(1, "F", {numbers_entry(4, "r", -1, 2, {})}), 2, "-1 x 2 elements"},
        {"dimensions whose product overflows 32 bits", block(1, "F", {numbers_entry(4, "r", 65536, 65536, {})}), 2,
         "65536 x 65536 values"},
        {"dimensions whose product times 8 overflows 64 bits",
         block(1, "F", {numbers_entry(4, "r", 2147483647, 2147483647, {})}), 2, "2147483647 x 2147483647 values"},
        {"numbers of a size no whole number of values", block(1, "F", {{record_of(4, "r", pr::Array, 1, 1), "1234567"}}),
         2, "1 x 1 values of 8 bytes, but 7 bytes"},
        {"texts fewer than rows x columns", block(1, "F", {texts_entry("s", 3, 1, {u"a", u"b"})}), 2,
         "do not hold exactly 3 x 1 texts"},
        {"last text unterminated", block(1, "F", {{record_of(12, "s", pr::Array, 1, 1), u16_bytes({u"ab"}).substr(0, 4)}}),
         2, "do not hold exactly 1 x 1 texts"},
        {"texts of an odd size", block(1, "F", {{record_of(12, "s", pr::Array, 1, 1), std::string("\0\0\0", 3)}}), 2,
         "do not hold exactly 1 x 1 texts"},
        {"title marked as an array", block(1, "F", {{record_of(15, "t", pr::Array, 0, 0), {}}}), 2,
         "holds no values, yet is marked as an array"},
    };
    for (const damaged_case& c : cases) {
        SCOPED_TRACE(c.what);
        composite_data d;
        // The state that must survive. Some blocks fail late, such as the one cut inside its fifth
        // entry, so the reader may replace its data only after the whole block has passed.
        read_block(d, block(1, "Before", {length_entry("kept", 2.5)}));
        try {
            read_block(d, c.bytes, c.version);
            ADD_FAILURE() << "the block was read";
        } catch (const Archi_exception& e) {
            EXPECT_EQ(e.message(), "Damaged composite data");
            // The message is the same for every case, so the details have to tell which rule was
            // broken.
            EXPECT_NE(e.details().find(c.says), std::string::npos) << e.details();
        }
        EXPECT_TRUE(d.enabled());
        EXPECT_EQ(d.library_part_name(), "Before");
        ASSERT_EQ(d.parameters().size(), 1u);
        EXPECT_EQ(d.parameters()[0]->name(), "kept");
    }
}

// A block of the big-endian platform is refused as it stands, whatever its content: its
// records hold that platform's byte order.
TEST(CompositeData, AForeignPlatformSignIsRefused) {
    // The block itself is well formed, so a refusal can come from the sign alone.
    const std::string good = block(1, "Good Frame", sample_entries());
    // 0x5758 is one above 22359 (0x5757), the sign the page tests store their readable data with,
    // so a near match is refused as well.
    for (std::uint32_t sign : {composite_data::foreign_platform_sign, 0u, 0x5758u}) {
        SCOPED_TRACE(sign);
        composite_data d;
        read_block(d, block(1, "Before", {length_entry("kept", 2.5)}));
        try {
            read_block(d, good, 2, sign);
            ADD_FAILURE() << "the block was read";
        } catch (const Archi_exception& e) {
            EXPECT_EQ(e.message(), "Change of platform");
            // The text is compared whole, unlike the partial match for damaged blocks, so a change
            // of wording in the reader has to be made here too.
            EXPECT_EQ(e.details(), "Wall Framing does not allow for miltiple platforms");
        }
        EXPECT_EQ(d.library_part_name(), "Before");
        EXPECT_EQ(d.parameters().size(), 1u);
    }
}

TEST(CompositeData, SkinPresetListKeepsEmptyValuesAsLineFeedsOnlyBetweenTexts) {
    struct list_case {
        std::vector<std::u16string> presets;
        std::uint32_t enabled;
        const char* list;
    };
    // An empty value after a text still adds its line feed, which gives two in a row before
    // "Sheet", while an empty first value adds none. A composite that is not framed gives an empty
    // list even though its presets were read.
    const list_case cases[] = {
        {{u"Frame 90", u"", u"Sheet"}, 1, "Frame 90\n\nSheet"},
        {{u"", u"Sheet"}, 1, "Sheet"},
        {{u"One"}, 1, "One"},
        {{u"Frame 90", u"Sheet"}, 0, ""},
    };
    for (const list_case& c : cases) {
        composite_data d;
        // The length parameter comes first and the preset name is in capitals, so the list has to
        // find its parameter by name, ignoring case, and not by position.
        read_block(d, block(c.enabled, "F",
                            {length_entry("A", 1), texts_entry("SKINPRESET", std::int32_t(c.presets.size()), 1, c.presets)}));
        EXPECT_EQ(d.skin_preset_list(), c.list);
    }
}

TEST(CompositeData, LookupsByNameIgnoreCaseAndStayInsideTheParameter) {
    composite_data d;
    read_block(d, block(1, "F", sample_entries()));
    EXPECT_EQ(d.rows("SkinPreset"), 3);
    // A single value counts as one row. A missing name gives 0, the same as an array without
    // elements, so the row count cannot tell those two apart.
    EXPECT_EQ(d.rows("studspacing"), 1);
    EXPECT_EQ(d.rows("missing"), 0);
    std::u16string v = u"untouched";
    EXPECT_TRUE(d.string_value("SKINpreset", v, 2, 0));
    EXPECT_EQ(v, u"Tarnwick Sheet Skin");
    v = u"untouched";
    // Row 3 is one past the last of three rows, and column 1 in the next check is one past the
    // only column.
    EXPECT_FALSE(d.string_value("skinPreset", v, 3, 0));
    EXPECT_FALSE(d.string_value("skinPreset", v, 0, 1));
    EXPECT_FALSE(d.string_value("studSpacing", v, 0, 0));  // not a string parameter
    EXPECT_FALSE(d.string_value("missing", v, 0, 0));
    // One check covers all four failed lookups: a refused lookup must leave the caller's string as
    // it was.
    EXPECT_EQ(v, u"untouched");
}

TEST(CompositeData, ResetKeepsTheNameAndClearsTheRest) {
    composite_data d;
    // The name differs from the default, so the last check shows that reset leaves it alone, where
    // reading a framed version 1 block puts the default back.
    read_block(d, block(1, "Stored Frame", sample_entries()));
    d.reset();
    EXPECT_FALSE(d.enabled());
    EXPECT_TRUE(d.parameters().empty());
    EXPECT_EQ(d.library_part_name(), "Stored Frame");
}

}  // namespace
