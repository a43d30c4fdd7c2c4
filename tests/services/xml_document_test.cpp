// The XML document tree: building and searching nodes, the indented writer, the expat
// reader (kinds, order, entities, encodings, layout white space), refused and broken
// documents, and files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>

#include "platform/gsroot/GSCharCode.hpp"
#include "platform/gsroot/GSMemory.hpp"
#include "services/xml_document.h"

namespace {

using namespace Archi_frame;
using ::testing::HasSubstr;

std::string u8(const std::u16string& s) { return GS::UTF16ToUTF8(s); }

// The parser lives only for this call, while the returned tree is used after it is gone. The
// result is null for a document that cannot be read, so callers assert it before use.
std::unique_ptr<Archi_xml_node> parse(const std::string& bytes) {
    Archi_xml_parser p;
    return xml_parse_bytes(p, bytes.data(), bytes.size());
}

// The string starts out filled, so every use also checks that xml_to_text replaces the old content
// instead of appending to it.
std::u16string document(const Archi_xml_node& root) {
    std::u16string text = u"junk that is replaced";
    EXPECT_TRUE(xml_to_text(root, text));
    return text;
}

// ---------------------------------------------------------------------------------------
// Writer

TEST(XmlWriter, EmptyRootIsDeclarationLineEndAndBothTags) {
    Archi_xml_node root("R");
    EXPECT_EQ(document(root), u"<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<R></R>");
}

TEST(XmlWriter, ChildOnItsOwnIndentedLineAndClosingTagAtRootIndentation) {
    Archi_xml_node root("R");
    root.set_child_text("C", "English", true);
    // A child moves the closing tag to a line of its own, unlike the empty root above. No line end
    // follows the last tag.
    EXPECT_EQ(document(root), u"<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<R>\r\n   <C>English</C>\r\n</R>");
}

TEST(XmlWriter, DeeperLevelsIndentThreeBlanksEachAndTextFollowsTheLastChild) {
    Archi_xml_node root("a");
    // The node is handed to the root by pointer and is not deleted here. Its parent link is set by
    // hand, beside add_child.
    auto* b = new Archi_xml_node("b");
    b->set_parent(&root);
    root.add_child(b);
    b->set_child_text("c", "x", false);
    root.set_text(std::string("tail"));
    // Without the declaration the output begins with a line end. "c" stands two levels below the
    // root and gets 2 x 3 = 6 blanks. The root's own text gets no indentation, and its closing tag
    // follows on the same line.
    EXPECT_EQ(root.to_xml(0), u"\r\n<a>\r\n   <b>\r\n      <c>x</c>\r\n   </b>\r\ntail</a>");
}

TEST(XmlWriter, TextAndAttributeValuesAreEncodedAndBlankTextIsLeftOut) {
    Archi_xml_node root("r");
    root.set_attribute("q", "a\"b<\xE9");  // narrow Windows-1252: e acute
    root.set_child_text("t", "Fish & Chips \xE9", false);
    root.set_child_text("blank", " \t\r\n ", false);
    // Characters outside ASCII become decimal references, E9 giving &#233;, so the output is plain
    // ASCII. The blank child keeps both tags with nothing between them.
    EXPECT_EQ(root.to_xml(0),
              u"\r\n<r q=\"a&quot;b&lt;&#233;\">\r\n   <t>Fish &amp; Chips &#233;</t>\r\n   <blank></blank>\r\n</r>");
}

TEST(XmlWriter, Helpers) {
    EXPECT_TRUE(wide_is_blank(u""));
    EXPECT_TRUE(wide_is_blank(u" \t\r\n"));
    EXPECT_FALSE(wide_is_blank(u" x "));
    // Only the XML blanks count; a NUL is a character like any other, and the string's length
    // decides where it ends.
    EXPECT_FALSE(wide_is_blank(std::u16string(1, u'\0')));
    EXPECT_EQ(indentation(4), u"    ");
    // The last dot counts, so the one in the folder name is passed over, and the dot itself is not
    // returned.
    EXPECT_EQ(wide_text_after_last(u"C:\\a.b\\file.xml", u'.'), u"xml");
    // Without a separator the whole text comes back, so a caller cannot take the result as proof
    // that there was an extension.
    EXPECT_EQ(wide_text_after_last(u"noextension", u'.'), u"noextension");
    EXPECT_EQ(wide_text_after_last(u".hidden", u'.'), u".hidden");  // the first unit is not searched
    EXPECT_EQ(wide_text_after_last(u"name.", u'.'), u"");
}

// ---------------------------------------------------------------------------------------
// Nodes

TEST(XmlNode, LookupsByNameIgnoreCaseButGetValueDoesNot) {
    // The two children differ only in case, which separates the two rules: child_named takes the
    // first that matches in any case, get_value wants the exact spelling.
    auto root = parse("<r Id=\"7\"><Name>first</Name><name>second</name><Empty a=\"1\"/></r>");
    ASSERT_TRUE(root);
    ASSERT_TRUE(root->attribute_named(u"ID"));
    EXPECT_EQ(root->attribute_named(u"id")->value(), u"7");
    EXPECT_EQ(root->attribute_named(u"nope"), nullptr);
    ASSERT_TRUE(root->child_named(u"NAME"));
    EXPECT_EQ(root->child_named(u"NAME")->text(), u"first");  // the first in document order

    std::u16string value = u"unchanged";
    // The attribute is spelled "Id", so "id" finds nothing and the output string stays as it was.
    EXPECT_FALSE(root->get_value(u"id", value));
    EXPECT_EQ(value, u"unchanged");
    EXPECT_TRUE(root->get_value(u"Id", value));
    EXPECT_EQ(value, u"7");
    EXPECT_TRUE(root->get_value(u"name", value));
    // "Name" comes first but does not match exactly, so the search goes on to the second child.
    EXPECT_EQ(value, u"second");
    EXPECT_FALSE(root->get_value(u"Empty", value));  // a child without text has no value
}

TEST(XmlNode, GetValuePrefersAnAttributeOverAChild) {
    auto root = parse("<r><k>child</k></r>");
    ASSERT_TRUE(root);
    // The attribute is added after the child already exists, so its precedence does not come from
    // being there first.
    root->set_attribute("k", "attr");
    std::u16string value;
    ASSERT_TRUE(root->get_value(u"k", value));
    EXPECT_EQ(value, u"attr");
}

TEST(XmlNode, IndexesBeyondTheCountGiveNull) {
    Archi_xml_node n("n");
    n.set_attribute("a", "1");
    n.set_child_text("c", "t", true);
    EXPECT_NE(n.attribute(0), nullptr);
    EXPECT_EQ(n.attribute(1), nullptr);
    EXPECT_NE(n.child(0), nullptr);
    EXPECT_EQ(n.child(1), nullptr);
    // The largest 32-bit index, which is also what -1 becomes. A bounds check that added one to it
    // would wrap round to 0 and let it through.
    EXPECT_EQ(n.child(0xFFFFFFFFu), nullptr);
}

TEST(XmlNode, SetAttributeReplacesAnyCaseAndAppendsNewNames) {
    Archi_xml_node n("n");
    n.set_attribute("Size", "1");
    n.set_attribute("SIZE", "2");
    n.set_attribute("other", "3");
    ASSERT_EQ(n.attribute_count(), 2u);
    // The second call finds "Size" by ignoring case and changes only the value; the name keeps its
    // first spelling, and the attribute its place.
    EXPECT_EQ(n.attribute(0)->name(), u"Size");
    EXPECT_EQ(n.attribute(0)->value(), u"2");
    // The text of an attribute is its whole written form, name, equals sign and quoted value, not
    // the value alone.
    EXPECT_EQ(n.attribute(1)->text(), u"other=\"3\"");
}

TEST(XmlNode, SetChildTextUniqueReplacesOtherwiseAppends) {
    Archi_xml_node n("n");
    n.set_child_text("lang", "English", true);
    // With true, an existing child of that name in any case gets the new text, so the count stays
    // at one.
    n.set_child_text("LANG", "Deutsch", true);
    ASSERT_EQ(n.child_count(), 1u);
    EXPECT_EQ(n.child(0)->text(), u"Deutsch");
    // With false a child is added even though one of that name is there.
    n.set_child_text("lang", "Espa\xF1ol", false);
    ASSERT_EQ(n.child_count(), 2u);
    EXPECT_EQ(n.child(1)->text(), u"Espa\u00F1ol");
    EXPECT_EQ(n.child(1)->kind(), xml_kind_text);
    // set_child_text links the new child to its parent itself; a node passed to add_child has the
    // link set by hand in these tests.
    EXPECT_EQ(n.child(1)->parent(), &n);
}

TEST(XmlNode, CopyIsDeepAndIndependent) {
    auto root = parse("<r a=\"1\"><c>x<d/></c></r>");
    ASSERT_TRUE(root);
    Archi_xml_node copy(*root);
    // The original is changed after copying, so a copy that still shared a child or an attribute
    // with it would show the new values.
    root->child(0)->set_text(std::string("changed"));
    root->attribute(0)->set_value(std::string("2"));
    EXPECT_EQ(copy.child(0)->text(), u"x");
    EXPECT_EQ(copy.attribute(0)->value(), u"1");
    // Parent links are not copied as they are: at each level they must point into the new tree, or
    // they would lead back to the original and dangle once that is gone.
    EXPECT_EQ(copy.child(0)->parent(), &copy);
    EXPECT_EQ(copy.child(0)->child(0)->parent(), copy.child(0));

    Archi_xml_node assigned("other");
    // Assignment replaces everything the node had, the name "other" included.
    assigned = copy;
    EXPECT_EQ(assigned.to_xml(0), copy.to_xml(0));
    // Assigning a node from a copy of its own child keeps a valid tree.
    Archi_xml_node inner(*copy.child(0));
    // The assignment drops the children the copy had, among them the node that "inner" was made
    // from. This works because "inner" holds its own copy of that subtree.
    copy = inner;
    EXPECT_EQ(copy.name(), u"c");
    // The child is now "d", which hung below "c"; its link has to lead to the node assigned to,
    // not to "inner".
    EXPECT_EQ(copy.child(0)->parent(), &copy);
}

// ---------------------------------------------------------------------------------------
// Reader

TEST(XmlReader, KindsOrderAttributesAndParentLinks) {
    auto root = parse(
        "<?xml version=\"1.0\"?>\n<root>\n  <a x=\"1\" y=\"2\"/>\n  <b>text</b>\n  <c></c>\n  <d k=\"v\">t</d>\n</root>\n");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->name(), u"root");
    EXPECT_EQ(root->parent(), nullptr);
    EXPECT_EQ(root->kind(), xml_kind_element);  // only layout between its children
    EXPECT_EQ(root->text(), u"");
    ASSERT_EQ(root->child_count(), 4u);
    const char16_t* names[] = {u"a", u"b", u"c", u"d"};
    // Text decides the kind, not the way the tags are written: "<c></c>" is an element just like
    // "<a/>", while "d" is of the text kind although it also has an attribute.
    const std::uint32_t kinds[] = {xml_kind_element, xml_kind_text, xml_kind_element, xml_kind_text};
    for (std::uint32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(root->child(i)->name(), names[i]);
        EXPECT_EQ(root->child(i)->kind(), kinds[i]);
        // The link leads to the very node returned to the caller.
        EXPECT_EQ(root->child(i)->parent(), root.get());
    }
    ASSERT_EQ(root->child(0)->attribute_count(), 2u);
    EXPECT_EQ(root->child(0)->attribute(0)->name(), u"x");
    EXPECT_EQ(root->child(0)->attribute(1)->value(), u"2");
    EXPECT_EQ(root->child(1)->text(), u"text");
}

// The name also becomes the end of the generated test's name, so it may hold only letters, digits
// and underscores and must be different for each case.
struct Text_case {
    const char* name;
    std::string body;      // element content, as stored
    std::u16string text;   // the element's text after reading
};
// GoogleTest finds this function through the namespace of the type, so it has to stay beside it.
// Without it, a failing case would be shown as the raw bytes of the struct.
void PrintTo(const Text_case& c, std::ostream* os) { *os << c.name; }


class XmlReaderText : public ::testing::TestWithParam<Text_case> {};

TEST_P(XmlReaderText, ElementTextIsTheDocumentsCharacters) {
    const Text_case& c = GetParam();
    auto root = parse("<?xml version=\"1.0\" encoding=\"utf-8\"?><r><t>" + c.body + "</t></r>");
    ASSERT_TRUE(root);
    ASSERT_EQ(root->child_count(), 1u);
    // The message repeats the text in UTF-8, since a failed comparison of 16-bit strings is hard
    // to read.
    EXPECT_EQ(root->child(0)->text(), c.text) << u8(root->child(0)->text());
}

// The literal for "utf8_bytes" is split because the "a" after \xA7 would be read as another hex
// digit. A stored CR LF reaches the text as one line feed, as XML demands. In "only_blanks" the
// blanks are kept, since the element has no children and they cannot be layout. The four bytes of
// "astral" become a surrogate pair.
INSTANTIATE_TEST_SUITE_P(
    Cases, XmlReaderText,
    ::testing::Values(
        Text_case{"predefined", "&amp; &lt;b&gt; &quot;q&quot; &apos;a&apos;", u"& <b> \"q\" 'a'"},
        Text_case{"references", "caf&#233; &#xE9;&#8364;", u"caf\u00E9 \u00E9\u20AC"},
        // Entities are decoded once: an escaped reference stays a reference in the text.
        Text_case{"escaped_reference", "&amp;#65; and &amp;amp;", u"&#65; and &amp;"},
        Text_case{"utf8_bytes", "Fran\xC3\xA7" "ais", u"Fran\u00E7ais"},
        Text_case{"outside_the_code_page", "\xD0\xA0\xD1\x83\xD1\x81", u"\u0420\u0443\u0441"},
        Text_case{"astral", "\xF0\x9F\x99\x82", u"\U0001F642"},
        Text_case{"line_breaks_inside_text", "one\r\n  two\nthree", u"one\n  two\nthree"},
        Text_case{"leading_and_trailing_blanks", "  padded  ", u"  padded  "},
        Text_case{"only_blanks", "   ", u"   "},
        Text_case{"cdata", "<![CDATA[a<b & c]]>", u"a<b & c"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(XmlReader, TextAroundChildrenIsJoinedAndLayoutIsDropped) {
    // Blanks and line ends at the outer ends of the text are dropped, those next to a child inside
    // it are kept: "head " and " tail" join to "head  tail" with two blanks. The runs before "a"
    // and after "c" vanish altogether.
    auto root = parse("<r>\n  <a/>\n  head <b/> tail\n  <c/>\n</r>");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->text(), u"head  tail");
    EXPECT_EQ(root->kind(), xml_kind_text);
}

// 2048 levels are the most the reader takes; the case "nested_too_deeply" has one level more and
// is refused.
TEST(XmlReader, DeepButReasonableNestingIsRead) {
    std::string s;
    for (int i = 0; i < 2048; ++i) s += "<a>";
    s += "leaf";
    for (int i = 0; i < 2048; ++i) s += "</a>";
    auto root = parse(s);
    ASSERT_TRUE(root);
    const Archi_xml_node* node = root.get();
    // The root is counted as level one, so the loop adds 2047 steps to reach the innermost
    // element.
    int depth = 1;
    while (node->child_count() == 1) node = node->child(0), ++depth;
    EXPECT_EQ(depth, 2048);
    EXPECT_EQ(node->text(), u"leaf");
}

TEST(XmlReader, DeclaredSingleByteEncodingIsHonoured) {
    // Byte F1 followed by "o" is not valid UTF-8, so this document can be read only if the
    // declared encoding is followed.
    auto root = parse("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>Espa\xF1ol</r>");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->text(), u"Espa\u00F1ol");
}

TEST(XmlReader, WrittenDocumentReadsBackToTheSameTree) {
    Archi_xml_node root("Languages");
    root.set_attribute("note", "Fish & \"Chips\"");
    // The names are narrow text with accents, markup characters and an apostrophe, so each needs
    // either conversion or escaping on the way out. "Fran\xE7" is split from "ais" to end the hex
    // escape.
    for (const char* name : {"Fran\xE7" "ais", "Espa\xF1ol", "Deutsch", "A < B > C", "x ' y"})
        root.set_child_text("Language", name, false);
    auto* nested = new Archi_xml_node("Nested");
    nested->set_parent(&root);
    root.add_child(nested);
    nested->set_child_text("Leaf", "  kept blanks  ", false);
    nested->set_text(std::string("after the leaf"));
    const std::u16string first = document(root);

    Archi_xml_parser p;
    auto back = xml_parse_text(p, first);
    ASSERT_TRUE(back);
    // After a successful parse the parser still points at the root, but the returned pointer owns
    // the tree.
    EXPECT_EQ(p.current, back.get());
    // Writing the tree again and comparing the texts checks names, order, attributes and nesting
    // at once.
    EXPECT_EQ(document(*back), first);
    // Five "Language" children and "Nested".
    ASSERT_EQ(back->child_count(), 6u);
    EXPECT_EQ(back->child(0)->text(), u"Fran\u00E7ais");
    EXPECT_EQ(back->child(3)->text(), u"A < B > C");
    EXPECT_EQ(back->attribute(0)->value(), u"Fish & \"Chips\"");
    EXPECT_EQ(back->child(5)->child(0)->text(), u"  kept blanks  ");
    // "Nested" has a child, so its text stands among layout; the line end put before it by the
    // writer must not come back as part of it.
    EXPECT_EQ(back->child(5)->text(), u"after the leaf");
}

// A raw carriage return in a document is read as a line feed, and a raw tab or line end in an
// attribute value as a blank. To come back unchanged they must therefore be written as references.
// Characters that XML does not allow even as references come back as U+FFFD.
TEST(XmlReader, ControlCharactersInTextsAndValuesReadBackAsWritten) {
    const struct {
        const char* what;
        std::u16string written, read;
    } cases[] = {
        {"carriage return", u"a\rb", u"a\rb"},
        {"line feed", u"a\nb", u"a\nb"},
        {"tab", u"a\tb", u"a\tb"},
        {"a line end", u"a\r\nb", u"a\r\nb"},
        {"a control character XML cannot hold", u"a\x01" u"b", u"a\uFFFDb"},
        {"a non-character", u"a\uFFFFb", u"a\uFFFDb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Archi_xml_node root("r");
        // The wide constructor takes the string as it is, without the conversion from narrow text,
        // and the same string is tried both as value and as text.
        root.add_attribute(new Archi_xml_attribute(u"v", c.written));
        root.set_text(c.written);
        Archi_xml_parser p;
        auto back = xml_parse_text(p, document(root));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->text(), c.read);
        ASSERT_EQ(back->attribute_count(), 1u);
        EXPECT_EQ(back->attribute(0)->value(), c.read);
    }
}

// The reader drops outer blanks when an element has children, so the written form must make the
// text's own blanks distinguishable from the writer's layout. With "  two blanks" both leading
// blanks have to survive, but not the line end written before them.
TEST(XmlReader, TextBesideChildrenReadsBackWithTheBlanksAndLineEndsAtItsEnds) {
    // After the children, blanks of the document's layout are not text; blanks of the text are.
    for (const std::u16string text : {u"  two blanks", u"\n   a line end", u"\tand a tab", u"\r\n  both", u"trailing  ", u"ends\n"}) {
        SCOPED_TRACE(u8(text));
        Archi_xml_node root("r");
        root.set_child_text("c", "child", false);
        root.set_text(text);
        const std::u16string first = document(root);
        Archi_xml_parser p;
        auto back = xml_parse_text(p, first);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->text(), text);
        // A second writing gives the same document, so repeated loading and saving neither adds
        // nor loses blanks.
        EXPECT_EQ(document(*back), first);
    }
}

// U+0420 does not exist in ISO-8859-1. The text is already decoded when it gets here, so following
// its declaration would garble both characters.
TEST(XmlReader, WideTextIsParsedByItsCharactersWhateverItsDeclarationSays) {
    Archi_xml_parser p;
    auto root = xml_parse_text(p, u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>\u0420\u00E9</r>");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->text(), u"\u0420\u00E9");
}

// ---------------------------------------------------------------------------------------
// Broken and refused documents

struct Bad_case {
    const char* name;
    std::string bytes;
    int line;
    const char* reason;  // a part of the reason expat or the reader gives
};
// Printing the name alone keeps the bytes, thousands of tags in one case, out of the test output.
void PrintTo(const Bad_case& c, std::ostream* os) { *os << c.name; }


class XmlReaderBroken : public ::testing::TestWithParam<Bad_case> {};

TEST_P(XmlReaderBroken, NullAndExactlyOneErrorLine) {
    const Bad_case& c = GetParam();
    std::unique_ptr<Archi_xml_node> root;
    Archi_xml_parser p;
    ::testing::internal::CaptureStderr();
    // Only this call runs while stderr is captured. The expectations come after the capture has
    // ended, so their own messages are not swallowed by it.
    root = xml_parse_bytes(p, c.bytes.data(), c.bytes.size());
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(root, nullptr);
    EXPECT_EQ(p.current, nullptr);  // nothing of the tree is left behind
    EXPECT_EQ(p.parent, nullptr);
    EXPECT_THAT(err, HasSubstr(c.reason));
    // The expected ending includes the line feed; together with the count of one below, this means
    // that the whole report is a single line.
    EXPECT_THAT(err, ::testing::EndsWith(" at line " + std::to_string(c.line) + "\n"));
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, XmlReaderBroken,
    ::testing::Values(
        Bad_case{"mismatched_tag", "<a><b>text</a>", 1, "mismatched tag"},
        Bad_case{"unclosed_on_line_three", "<a>\n<b>\n", 3, "no element found"},
        Bad_case{"empty", "", 1, "no element found"},
        Bad_case{"junk_after_root", "<a/><b/>", 1, "junk after document element"},
        Bad_case{"undefined_entity", "<a>&nbsp;</a>", 1, "undefined entity"},
        Bad_case{"doctype", "<?xml version=\"1.0\"?>\n<!DOCTYPE a>\n<a/>", 2, "document type declarations are not accepted"},
        Bad_case{"entity_expansion",
                 "<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [\n<!ENTITY lol \"lol\">\n"
                 "<!ENTITY lol2 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">\n]>\n<lolz>&lol2;</lolz>",
                 2, "document type declarations are not accepted"},
        Bad_case{"deep_partial_tree", "<a><b><c><d>x</d><e>", 1, "no element found"},
        Bad_case{"nested_too_deeply", [] {
                     std::string s;
                     for (int i = 0; i < 2049; ++i) s += "<a>";
                     for (int i = 0; i < 2049; ++i) s += "</a>";
                     return s;
                 }(),
                 1, "elements nested too deeply"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------
// Files

class XmlFiles : public ::testing::Test {
protected:
    // The folder carries the name of the running test, so tests of this fixture do not touch each
    // other's files. It is removed first as well, in case an earlier run stopped before its
    // TearDown.
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("xml_files_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // The functions under test take UTF-16 paths, while the standard streams here use the folder's
    // own path type.
    std::u16string path(const char* name) const { return GS::UTF8ToUTF16((folder_ / name).string()); }
    // Binary mode keeps each CR LF as stored, so the comparison is byte for byte. A missing file
    // gives an empty string.
    std::string bytes(const char* name) const {
        std::ifstream in(folder_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The stream is a temporary, closed at the end of the statement, so the content is in the file
    // before the test goes on to read it.
    void put(const char* name, const std::string& content) const {
        std::ofstream(folder_ / name, std::ios::binary) << content;
    }

    std::filesystem::path folder_;
};

TEST_F(XmlFiles, SaveWritesTheDocumentAndParseFileReadsItBack) {
    Archi_xml_node root("Settings");
    root.set_child_text("Name", "Fran\xE7" "ais & co", true);
    ASSERT_TRUE(xml_save_file(root, path("out.xml")));
    std::u16string text;
    xml_to_text(root, text);
    EXPECT_EQ(bytes("out.xml"), u8(text));  // plain ASCII: references for the accent

    Archi_xml_parser p;
    auto back = xml_parse_file(p, path("out.xml"));
    ASSERT_TRUE(back);
    // The lookup ignores case, so "name" finds the child written as "Name".
    EXPECT_EQ(back->child_named(u"name")->text(), u"Fran\u00E7ais & co");
}

TEST_F(XmlFiles, SavingOverALongerFileLeavesNothingOfIt) {
    // The new document is far shorter than 4000 bytes; if the file were not cut on opening, the
    // rest of the x's would follow the closing tag.
    put("out.xml", std::string(4000, 'x'));
    Archi_xml_node root("R");
    ASSERT_TRUE(xml_save_file(root, path("out.xml")));
    EXPECT_EQ(bytes("out.xml"), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<R></R>");
}

TEST_F(XmlFiles, ParseFileReadsStoredBytesUnchanged) {
    // The accent is stored as two UTF-8 bytes, and the line end after the root must not count as
    // junk.
    put("in.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<r>Espa\xC3\xB1ol</r>\r\n");
    Archi_xml_parser p;
    auto root = xml_parse_file(p, path("in.xml"));
    ASSERT_TRUE(root);
    EXPECT_EQ(root->text(), u"Espa\u00F1ol");
}

// A file that cannot be had is told apart from a broken document only by the silence: both give
// null, but a broken one writes a line to stderr.
TEST_F(XmlFiles, MissingFileOrEmptyPathGivesNullWithoutReport) {
    Archi_xml_parser p;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(xml_parse_file(p, path("missing.xml")), nullptr);
    EXPECT_EQ(xml_parse_file(p, u""), nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(XmlFiles, SaveIntoAMissingFolderFails) {
    Archi_xml_node root("R");
    // Saving does not create the folders on the way to the file.
    EXPECT_FALSE(xml_save_file(root, GS::UTF8ToUTF16((folder_ / "no" / "such" / "out.xml").string())));
}

TEST_F(XmlFiles, ReadRootTakesTheFirstStartTagAndItsAttributes) {
    put("big.xml", "<?xml version=\"1.0\"?>\n<!-- note -->\n<Frame id=\"F1\" kind=\"wall\">" + std::string(1000, 'x') +
                       "</Frame>");
    auto root = xml_read_root(path("big.xml"));
    ASSERT_TRUE(root);
    EXPECT_EQ(root->name(), u"Frame");
    // The kind stays at its first value, since the content that would make it an element or a text
    // is not taken in.
    EXPECT_EQ(root->kind(), xml_kind_new);
    ASSERT_EQ(root->attribute_count(), 2u);
    EXPECT_EQ(root->attribute(0)->name(), u"id");
    EXPECT_EQ(root->attribute(0)->value(), u"F1");
    EXPECT_EQ(root->attribute(1)->value(), u"wall");

    // The end tag is missing, which a full parse refuses, but here a complete start tag is enough.
    put("short.xml", "<a>");
    auto small = xml_read_root(path("short.xml"));
    ASSERT_TRUE(small);
    EXPECT_EQ(small->name(), u"a");
    EXPECT_EQ(small->attribute_count(), 0u);

    // A document without any start tag gives null, the same as a missing file.
    put("none.xml", "<?xml version=\"1.0\"?>");
    EXPECT_EQ(xml_read_root(path("none.xml")), nullptr);
    EXPECT_EQ(xml_read_root(path("missing.xml")), nullptr);
}

TEST_F(XmlFiles, ReadFileBytesFillsTheHandle) {
    put("raw.xml", "<r>0123456789</r>");
    GSHandle handle = BMAllocateHandle(8, 0, 0);
    ASSERT_TRUE(handle);
    // The size asked for equals the size of the handle. The file has 17 bytes, so only its
    // beginning is read.
    ASSERT_TRUE(xml_read_file_bytes(path("raw.xml"), handle, 8));
    // The length is given because the eight bytes fill the handle and leave no room for a NUL.
    EXPECT_EQ(std::string(*handle, 8), "<r>01234");
    EXPECT_FALSE(xml_read_file_bytes(u"", handle, 8));
    EXPECT_FALSE(xml_read_file_bytes(path("missing.xml"), handle, 8));
    // The handle belongs to the caller throughout, also after a failed read, so it is released
    // here once.
    BMKillHandle(&handle);
}

}  // namespace
