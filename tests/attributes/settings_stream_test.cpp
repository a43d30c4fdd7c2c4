// The settings block: its exact bytes, trees written and read back, the other byte order,
// and blocks that must be refused without a byte read outside them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "services/byte_stream.h"
#include "services/property_tree.h"
#include "attributes/settings_stream.h"
#include "geometry/polygon.h"

namespace {

using Archi_frame::Archi_byte_stream;
using Archi_frame::Archi_property;
using Archi_frame::Archi_property_tree;
using bytes = std::vector<std::uint8_t>;

// Writes the tree and copies out just the bytes written. The stream's buffer starts at a fixed
// capacity and is usually larger than its content, so the capacity must not be used as the length
// here.
bytes written(const Archi_property_tree& tree) {
    Archi_byte_stream stream;
    Archi_frame::write_settings_block(tree, stream);
    return bytes(stream.data(), stream.data() + stream.written_size());
}

// Reads a block into `tree`; the stream's failure text, empty when it was read.
std::string read_into(const bytes& block, Archi_property_tree& tree, GSPlatformSign sign = GS_WIN_PLATFORM_SIGN) {
    Archi_byte_stream stream;
    // The sign names the platform the block came from and so its byte order; the stream converts
    // numbers when they are read, not here.
    stream.load_bytes(block.data(), block.size(), sign);
    const bool read = Archi_frame::read_settings_block(stream, tree);
    // The result of the read and the state of the stream must agree, so every test that comes
    // through this helper checks that too.
    EXPECT_EQ(read, !stream.failed());
    return stream.failure();
}

// Settings records written by hand, in either byte order.
class block_builder {
public:
    // Numbers are copied as the host holds them and reversed when the flag is set, so the flag
    // means big endian only on a little endian host.
    explicit block_builder(bool big_endian = false) : big_(big_endian) {}
    block_builder& text(const std::string& t) {
        out_.insert(out_.end(), t.begin(), t.end());
        out_.push_back(0);
        return *this;
    }
    block_builder& i32(std::int32_t v) { return put(&v, 4); }
    block_builder& f64(double v) { return put(&v, 8); }
    // Appends bytes as they are, without reversing them, so a finished record or a deliberately
    // broken piece can be put in at this place.
    block_builder& raw(const bytes& b) {
        out_.insert(out_.end(), b.begin(), b.end());
        return *this;
    }
    // Name, type and the metadata of a record with empty texts and the flags 1, 0, 0.
    block_builder& head(const std::string& name, std::int32_t type) {
        // The order is that of the format: name, type, two texts, three flags, three texts. The
        // value is not part of the head; the caller must add it next, as an i32, an f64, a text
        // or, for a Vector, a child count followed by the children.
        text(name).i32(type).text("").text("");
        out_.insert(out_.end(), {1, 0, 0});
        return text("").text("").text("");
    }
    bytes done() const { return out_; }

private:
    block_builder& put(const void* v, std::size_t n) {
        const auto* p = static_cast<const std::uint8_t*>(v);
        bytes b(p, p + n);
        // The bytes of one number are reversed as a unit. Texts and flags do not pass through
        // here, since single bytes have no order.
        if (big_) std::reverse(b.begin(), b.end());
        return raw(b);
    }
    bool big_;
    bytes out_;
};

void put(Archi_property_tree& tree, const std::string& path, std::int32_t type, const std::string& text,
         double number, const std::string& type_name = "", const std::string& list_name = "", bool flag = false) {
    // The two flags after the list name get opposite values, so a reader or writer that swapped
    // them would break the comparison of the trees. With the flag set, the three texts near the
    // end are filled as well, and otherwise they are empty.
    tree.set_value(path, type, type_name, list_name, flag, !flag, text, number, flag ? "mm" : "", flag ? "0" : "",
                   flag ? "10" : "", flag);
}

TEST(Settings_stream, ASingleNumberIsThe22BytesOfTheFormat) {
    Archi_property_tree root;
    root.set_value("N", Archi_property::Number, "", "", true, false, "", 1, "", "", "", false);
    // Read in order: the root count 1 in 4 bytes, "N" with its 0 in 2, the type in 4, two empty
    // texts in 2, the flags 1, 0, 0 in 3, three empty texts in 3 and the value 1 in 4, which makes
    // 22.
    const bytes expected = {0x01, 0x00, 0x00, 0x00, 0x4E, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00,
                            0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00};
    EXPECT_EQ(written(root), expected);
}

TEST(Settings_stream, ATreeOfEveryNodeTypeReadsBackEqual) {
    Archi_property_tree tree;
    put(tree, "String", Archi_property::String, "text", 0, "kind", "list", true);
    put(tree, "Product", Archi_property::Product, "stud", 0);
    put(tree, "Complex", Archi_property::Complex, "key", 0, "Grade");
    put(tree, "List", Archi_property::List, "MGP10", 0, "", "Grades");
    put(tree, "Number", Archi_property::Number, "", -42, "", "", true);
    // A whole number on purpose: it must come back as a Decimal and not turn into a Number.
    put(tree, "Decimal", Archi_property::Decimal, "", 2.0, "", "", true);
    // A Vector of two Strings, and one nested deeper; built the way a read rebuilds them.
    put(tree, "Prefix\\1", Archi_property::String, "G", 0, "story", "", true);
    put(tree, "Prefix\\2", Archi_property::String, "F1", 0);
    put(tree, "Lists\\Grades\\a", Archi_property::String, "MGP10", 0);
    ASSERT_EQ(tree.find("Prefix")->type(), Archi_property::Vector);

    Archi_property_tree back;
    ASSERT_EQ(read_into(written(tree), back), "");
    // Equality covers the nested levels, so the Vectors, which set_value made here from the
    // metadata of their first child, must be made the same way by the read.
    EXPECT_TRUE(back == tree);
    double decimal = 0;
    ASSERT_TRUE(back.find("Decimal")->get_real(decimal));
    EXPECT_EQ(decimal, 2.0);
    EXPECT_EQ(back.find("Prefix")->child_level()->at(1)->name(), "2") << "children keep their order";
}

TEST(Settings_stream, WhatTheFormatCannotCarryChangesOnTheWay) {
    Archi_property_tree tree;
    put(tree, "N", Archi_property::Number, "", 1);
    // Two calls are needed to get a fraction into a Number, because creating the node with 2.7
    // would already have cut it to 2.
    put(tree, "N", Archi_property::Number, "", 2.7);  // an update keeps the fraction
    const Archi_property split_name("A\\B", "x", "", "", false, false, Archi_property::String, false);
    // merge takes the name as it stands, so the root gets one node called "A\B". The read treats a
    // name as a path, which is why the node comes back as B inside a Vector A.
    tree.merge(&split_name);
    const Archi_property empty_vector("E", std::unique_ptr<Archi_property_tree>(), "", "", false, false, false);
    tree.merge(&empty_vector);

    Archi_property_tree back;
    ASSERT_EQ(read_into(written(tree), back), "");
    std::int32_t n = 0;
    double real = 0;
    ASSERT_TRUE(back.find("N")->get_integer(n));
    back.find("N")->get_real(real);
    EXPECT_EQ(real, 2.0) << "a Number is written as its truncated integer";
    EXPECT_EQ(back.find("E"), nullptr) << "a Vector without children does not come back";
    const Archi_property* a = back.find("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->type(), Archi_property::Vector) << "a name with a backslash comes back split";
    EXPECT_EQ(back.find("A\\B")->text_value(), "x");
}

TEST(Settings_stream, TheBufferGrowsByStepsAsLongAsAWriteNeeds) {
    Archi_byte_stream stream;
    EXPECT_EQ(stream.capacity(), Archi_byte_stream::initial_capacity);
    // With the 4 bytes of the number and the 0 that ends the text, the content is 5 bytes more
    // than two growth steps can hold, so a third step is needed. One write must therefore be able
    // to grow the buffer by several steps.
    const std::string text(Archi_byte_stream::initial_capacity + 2 * Archi_byte_stream::growth, 'x');
    stream.write_long(7).write_text(text);
    const std::uint32_t size = 4 + static_cast<std::uint32_t>(text.size()) + 1;
    EXPECT_EQ(stream.written_size(), size);
    EXPECT_EQ(stream.capacity(), Archi_byte_stream::initial_capacity + 3 * Archi_byte_stream::growth);
    EXPECT_EQ(stream.free_space(), stream.capacity() - size);
    std::int32_t seven = 0;
    std::string back;
    // Reading begins at the first byte without a rewind, since the stream keeps the reading
    // position apart from the end of the written data.
    stream.read_long(seven).read_text(back);
    EXPECT_EQ(seven, 7);
    EXPECT_EQ(back, text);
    EXPECT_FALSE(stream.failed());
}

TEST(Settings_stream, ABlockOfTheOtherByteOrderHasItsNumbersConverted) {
    for (bool big : {false, true}) {
        // The count, the types and both values are reversed in the second round. A number left
        // unconverted would show at once: -300 is D4 FE FF FF in little endian order and FF FF FE
        // D4 in big endian order.
        const bytes block = block_builder(big)
                                .i32(2)
                                .head("N", Archi_property::Number)
                                .i32(-300)
                                .head("D", Archi_property::Decimal)
                                .f64(2.5)
                                .done();
        Archi_property_tree tree;
        ASSERT_EQ(read_into(block, tree, big ? GS_MAC_PLATFORM_SIGN : GS_WIN_PLATFORM_SIGN), "") << big;
        double n = 0, d = 0;
        ASSERT_TRUE(tree.find("N")->get_real(n));
        ASSERT_TRUE(tree.find("D")->get_real(d));
        EXPECT_EQ(n, -300) << big;
        EXPECT_EQ(d, 2.5) << big;
    }
}

// One block that must be refused. The reason ties the case to a particular check, so a block
// refused on other grounds fails the test.
struct refused_block {
    const char* what;
    bytes block;
    const char* reason;  // part of the failure text
};

std::vector<refused_block> refused_blocks() {
    // A single record without a root count, 18 bytes long, used as the building piece for the
    // blocks below.
    const bytes number = block_builder().head("N", Archi_property::Number).i32(1).done();
    block_builder deep;  // 34 Vectors, one inside the other
    deep.i32(1);
    // The 1 after each head is that Vector's child count, and the next head is that child, so the
    // nesting is held by the counts alone.
    for (int i = 0; i < 34; ++i) deep.head("V", Archi_property::Vector).i32(1);
    deep.head("leaf", Archi_property::String).text("x");
    std::string long_path = "a";
    // Gives 41 components. The record itself is not nested, but a read would make a Vector for
    // each inner component, so the depth limit has to cover paths as well.
    for (int i = 0; i < 40; ++i) long_path += "\\a";
    const bytes good = block_builder().i32(1).raw(number).done();
    // The counts lie in both directions: a root count of 2 before one record asks for too much,
    // while two bytes after a complete block are too many. The value cut short keeps 20 of 22
    // bytes, half of its number, and the decimal has 4 of its 8 bytes.
    return {
        {"no data", {}, "runs past the end"},
        {"a short count", {1, 0}, "runs past the end"},
        {"a negative count", block_builder().i32(-1).done(), "root count -1"},
        {"a count larger than the data", block_builder().i32(2).raw(number).done(), "root count 2"},
        {"a huge count", block_builder().i32(0x7fffffff).raw(number).done(), "does not fit"},
        {"a name without its 0", block_builder().i32(1).raw(bytes(20, 'N')).done(), "terminating 0"},
        {"a value cut short", bytes(good.begin(), good.end() - 2), "runs past the end"},
        {"a decimal cut short", block_builder().i32(1).head("D", Archi_property::Decimal).i32(0).done(),
         "runs past the end"},
        {"a text value without its 0", block_builder().i32(1).head("S", 0).raw({'x', 'y'}).done(), "terminating 0"},
        {"a child count larger than the data",
         block_builder().i32(1).head("V", Archi_property::Vector).i32(5).raw(number).done(), "child count 5"},
        {"vectors nested without end", deep.done(), "nested deeper"},
        {"a path of too many levels", block_builder().i32(1).head(long_path, 0).text("x").done(), "nested deeper"},
        {"bytes after the last record", block_builder().raw(good).raw({0, 0}).done(), "2 bytes follow"},
    };
}

// GoogleTest finds this by the type of its argument, so it must stay in the namespace of
// refused_block. Without it a failing case would be printed as raw bytes.
void PrintTo(const refused_block& b, std::ostream* out) { *out << b.what; }

class Refused_settings_block : public ::testing::TestWithParam<refused_block> {};

TEST_P(Refused_settings_block, LeavesTheTreeAsItWasAndSaysWhere) {
    Archi_property_tree tree;
    // The tree starts with a node, so a read that cleared the tree before it failed would show, as
    // would one that had already added some records.
    put(tree, "Frame Layer", Archi_property::Number, "", 1);
    const Archi_property_tree before = tree;
    const std::string failure = read_into(GetParam().block, tree);
    // The text must give the position in the block as well as the reason.
    EXPECT_NE(failure.find("byte "), std::string::npos) << failure;
    EXPECT_NE(failure.find(GetParam().reason), std::string::npos) << failure;
    EXPECT_TRUE(tree == before);
}

INSTANTIATE_TEST_SUITE_P(Blocks, Refused_settings_block, ::testing::ValuesIn(refused_blocks()),
                         [](const ::testing::TestParamInfo<refused_block>& info) {
                             // A parameterized test name may hold only letters, digits and
                             // underscores and must be unique, so "a short count" becomes
                             // "a_short_count". Two descriptions that differ only in punctuation
                             // would clash.
                             std::string name = info.param.what;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

TEST(Settings_stream, AFailedStreamReadsNothingMore) {
    // Three bytes are one too few for a 32-bit number but enough for a char, so only the earlier
    // failure can stop the second read.
    const bytes data = {1, 2, 3};
    Archi_byte_stream stream;
    stream.load_bytes(data.data(), data.size(), GS_WIN_PLATFORM_SIGN);
    std::int32_t value = 99;
    char c = 'q';
    stream.read_long(value).read_char(c);
    EXPECT_EQ(value, 99);
    EXPECT_EQ(c, 'q') << "the byte that is there is not read after a failure";
    // The position is where the number starts, not where the data ends.
    EXPECT_EQ(stream.failure(), "byte 0: a 32-bit number runs past the end of the data");

    std::u16string text = u"kept";
    Archi_byte_stream unicode;
    unicode.write_unicode(u"ab");
    std::u16string back;
    unicode.read_unicode(back);
    EXPECT_EQ(back, u"ab");
    Archi_byte_stream cut;
    // Without its last byte the text is no longer complete. The read must fail and leave the
    // output alone instead of handing over the part that is there.
    cut.load_bytes(unicode.data(), unicode.written_size() - 1, GS_WIN_PLATFORM_SIGN);
    cut.read_unicode(text);
    EXPECT_TRUE(cut.failed());
    EXPECT_EQ(text, u"kept");
}

TEST(Settings_stream, PolygonsWithHolesReadBackAndBadCountsAreRefused) {
    Archi_frame::Archi_polygon square;
    for (const Archi_frame::Archi_point& p : {Archi_frame::Archi_point(0, 0, 0.5), Archi_frame::Archi_point(4, 0, 0.5),
                                              Archi_frame::Archi_point(4, 4, 0.5), Archi_frame::Archi_point(0, 4, 0.5)})
        square.add_vertex(p);
    // A single vertex gets an angle, so a read that dropped the angles or gave them to another
    // vertex would break the equality below.
    square.vertex(1).set_angle(0.25);
    Archi_frame::Archi_polygon hole;
    for (const Archi_frame::Archi_point& p :
         {Archi_frame::Archi_point(1, 1, 0), Archi_frame::Archi_point(2, 1, 0), Archi_frame::Archi_point(2, 2, 0)})
        hole.add_vertex(p);
    square.add_hole(hole);

    Archi_byte_stream stream;
    stream.write_polygon(square);
    Archi_frame::Archi_polygon back;
    stream.read_polygon(back);
    ASSERT_FALSE(stream.failed()) << stream.failure();
    EXPECT_TRUE(back == square);
    EXPECT_EQ(back.hole_count(), 1);
    EXPECT_DOUBLE_EQ(back.vertex(1).angle(), 0.25);

    // A vertex count beyond the data.
    bytes data(stream.data(), stream.data() + stream.written_size());
    // The block begins with the vertex count of the outer contour, low byte first. The other bytes
    // of the count are 0, so this turns it into 255, far more vertices than the data holds.
    data[0] = 0xff;
    Archi_byte_stream bad;
    bad.load_bytes(data.data(), data.size(), GS_WIN_PLATFORM_SIGN);
    Archi_frame::Archi_polygon refused;
    bad.read_polygon(refused);
    EXPECT_NE(bad.failure().find("vertex count 255"), std::string::npos) << bad.failure();
}

}  // namespace
