// A small XML document tree: element nodes with attributes and text, built by the expat
// parser from bytes, a text or a file, searched and changed by name, and written back as
// indented text or to a file. Names, values and texts are held as UTF-16 wide strings; the
// narrow (Windows-1252) forms of the interface pass the conversions of string_utils.
//
// Reading: the bytes go to expat unchanged (the document's own declaration, UTF-8 by
// default, decides their encoding), and what expat reports is decoded as UTF-8, so every
// character of the document reaches the tree as it stands. Documents with a document type
// declaration (and so with entity declarations) are refused: the language file is outside
// input that a user can write.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gsroot/GSTypes.hpp"

namespace Archi_frame {

// Node kinds.
constexpr std::uint32_t xml_kind_new = 0;      // being read: no attributes and no text yet
constexpr std::uint32_t xml_kind_element = 1;  // an element without text
constexpr std::uint32_t xml_kind_text = 2;     // an element with text

class Archi_xml_attribute {
public:
    // Narrow (Windows-1252) texts; null gives the empty text.
    Archi_xml_attribute(const char* name, const char* value);
    Archi_xml_attribute(std::u16string name, std::u16string value);

    std::u16string name() const { return name_; }
    std::u16string value() const { return value_; }
    void set_value(const std::string& value);
    void set_value(std::u16string value) { value_ = std::move(value); }
    // name="value", the value encoded as XML text: the attribute as a start tag holds it.
    std::u16string text() const;

private:
    friend class Archi_xml_node;
    std::u16string name_;
    std::u16string value_;
};

class Archi_xml_node {
public:
    explicit Archi_xml_node(const char* name);  // narrow; null gives the empty name
    explicit Archi_xml_node(std::u16string name);
    // Copies name, text, kind and parent link, and the attributes and children as new
    // owned copies (the copied children's parent links point at the copy).
    Archi_xml_node(const Archi_xml_node& other);
    Archi_xml_node& operator=(const Archi_xml_node& other);
    ~Archi_xml_node();  // deletes the attributes and the whole subtree

    std::u16string name() const { return name_; }
    std::u16string text() const { return text_; }
    const std::u16string& name_ref() const { return name_; }
    const std::u16string& text_ref() const { return text_; }
    std::uint32_t kind() const { return kind_; }
    void set_kind(std::uint32_t kind) { kind_ = kind; }
    Archi_xml_node* parent() const { return parent_; }
    void set_parent(Archi_xml_node* parent) { parent_ = parent; }

    // text := the given text; kind := 2.
    void set_text(const std::string& text);
    void set_text(std::u16string text);
    // text := text + more; kind := 2.
    void append_text(std::u16string_view more);

    // Ownership passes to the node; null is ignored. add_child does not set the parent link.
    void add_attribute(Archi_xml_attribute* attribute);
    void add_child(Archi_xml_node* child);

    std::uint32_t attribute_count() const { return static_cast<std::uint32_t>(attributes_.size()); }
    std::uint32_t child_count() const { return static_cast<std::uint32_t>(children_.size()); }
    // Null when the index is not below the count.
    Archi_xml_attribute* attribute(std::uint32_t index) const;
    Archi_xml_node* child(std::uint32_t index) const;
    // The first attribute or child whose name equals `name` with case ignored; null when none.
    Archi_xml_attribute* attribute_named(const std::u16string& name) const;
    Archi_xml_node* child_named(const std::u16string& name) const;
    // The value of the first attribute named exactly `name`, else the text of the first
    // child named exactly `name` that has text (kind 2); false when neither exists.
    bool get_value(const std::u16string& name, std::u16string& value) const;
    // Sets the attribute found by attribute_named, or appends a new one.
    void set_attribute(const std::string& name, const std::string& value);
    // With `unique` set and a child found by child_named, sets that child's text; otherwise
    // appends a new child of that name with the text (parent link set, kind 2).
    void set_child_text(const std::string& name, const std::string& text, bool unique);

    // The element written at indentation `level` (3 blanks per level), each start tag on
    // its own line (CR LF before it); appended to `out`.
    void to_xml(std::u16string& out, std::uint32_t level) const;
    std::u16string to_xml(std::uint32_t level) const;

private:
    void copy_from(const Archi_xml_node& other);

    std::uint32_t kind_ = xml_kind_new;
    std::u16string name_;
    std::u16string text_;
    Archi_xml_node* parent_ = nullptr;  // not owned
    std::vector<std::unique_ptr<Archi_xml_attribute>> attributes_;
    std::vector<std::unique_ptr<Archi_xml_node>> children_;
};

// The state of one parse, handed to the handlers: the parent of the element being read
// and the element being read (after a successful parse, the root). Releases nothing.
struct Archi_xml_parser {
    Archi_xml_node* parent = nullptr;
    Archi_xml_node* current = nullptr;
};

// Parsing. Each answers the root, owned by the caller, or null. A document that is not
// well-formed, that holds a document type declaration or that nests elements more than
// 2048 deep gives null, leaves no tree behind, and writes one line
// "<reason> at line <n>\n" to the standard error stream.
// From bytes as they are stored (encoding by the document's declaration, UTF-8 default).
std::unique_ptr<Archi_xml_node> xml_parse_bytes(Archi_xml_parser& parser, const char* bytes, std::size_t length);
// From a text: parsed as its UTF-8 form.
std::unique_ptr<Archi_xml_node> xml_parse_text(Archi_xml_parser& parser, const std::u16string& text);
// From a file (a path in add-on form); null for an empty path or a file that cannot be
// opened or read, without any report.
std::unique_ptr<Archi_xml_node> xml_parse_file(Archi_xml_parser& parser, const std::u16string& path);

// Writing. The out text := the declaration <?xml version="1.0" encoding="utf-8"?> and the
// root written at level 0, without a final line end. Always true.
bool xml_to_text(const Archi_xml_node& root, std::u16string& out);
// The document text, as UTF-8 (ASCII unless names hold other characters), into the file
// at `path`, created when missing (its type text is the path's extension); true when
// written.
bool xml_save_file(const Archi_xml_node& root, const std::u16string& path);

// `count` bytes of a file into a host handle; false for an empty path, a file that cannot
// be opened, a handle smaller than `count` or a file shorter than that.
bool xml_read_file_bytes(const std::u16string& path, GSHandle handle, std::uint32_t count);
// The root element's name and attributes from its start tag within the first 256 bytes
// of a file, without parsing the rest; null when there is none. Kind 0, no parent.
std::unique_ptr<Archi_xml_node> xml_read_root(const std::u16string& path);

// Writer helpers. True when the text holds only U+0020, U+0009, U+000D and U+000A (the
// empty text too); n blanks; the part after the last `c`, searched from the end down to
// the second unit (the whole text when there is none).
bool wide_is_blank(std::u16string_view text);
std::u16string indentation(std::uint32_t count);
std::u16string wide_text_after_last(std::u16string_view text, char16_t c);

}  // namespace Archi_frame
