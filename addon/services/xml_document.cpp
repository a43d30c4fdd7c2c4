// The XML tree's nodes and attributes, its reading through expat and its indented writing.
#include "services/xml_document.h"

#include <expat.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <new>

#include "core/text_helpers.h"
#include "platform/gsroot/GSCharCode.hpp"
#include "platform/gsroot/GSMemory.hpp"
#include "core/archi_file.h"
#include "core/string_utils.h"

namespace Archi_frame {

// ---------------------------------------------------------------------------------------
// Attributes

Archi_xml_attribute::Archi_xml_attribute(const char* name, const char* value)
    : name_(to_unicode(name)), value_(to_unicode(value)) {}

Archi_xml_attribute::Archi_xml_attribute(std::u16string name, std::u16string value)
    : name_(std::move(name)), value_(std::move(value)) {}

void Archi_xml_attribute::set_value(const std::string& value) { value_ = to_unicode(value); }

std::u16string Archi_xml_attribute::text() const {
    std::u16string out = name_;
    out += u"=\"";
    out += xml_encode_text(value_);
    out += u'"';
    return out;
}

// ---------------------------------------------------------------------------------------
// Nodes

Archi_xml_node::Archi_xml_node(const char* name) : name_(to_unicode(name)) {}

Archi_xml_node::Archi_xml_node(std::u16string name) : name_(std::move(name)) {}

Archi_xml_node::Archi_xml_node(const Archi_xml_node& other) { copy_from(other); }

Archi_xml_node& Archi_xml_node::operator=(const Archi_xml_node& other) {
    if (this != &other) {
        // Build the copy first, so that assigning a node from its own subtree is safe.
        Archi_xml_node copy(other);
        kind_ = copy.kind_;
        name_ = std::move(copy.name_);
        text_ = std::move(copy.text_);
        parent_ = copy.parent_;
        attributes_ = std::move(copy.attributes_);
        children_ = std::move(copy.children_);
        for (auto& c : children_) c->parent_ = this;
    }
    return *this;
}

void Archi_xml_node::copy_from(const Archi_xml_node& other) {
    kind_ = other.kind_;
    name_ = other.name_;
    text_ = other.text_;
    parent_ = other.parent_;
    attributes_.reserve(other.attributes_.size());
    for (const auto& a : other.attributes_) attributes_.push_back(std::make_unique<Archi_xml_attribute>(*a));
    children_.reserve(other.children_.size());
    for (const auto& c : other.children_) {
        auto copy = std::make_unique<Archi_xml_node>(*c);
        copy->parent_ = this;
        children_.push_back(std::move(copy));
    }
}

Archi_xml_node::~Archi_xml_node() {
    // Attributes first, then the children (each deleting its own subtree).
    attributes_.clear();
    children_.clear();
}

void Archi_xml_node::set_text(const std::string& text) { set_text(to_unicode(text)); }

void Archi_xml_node::set_text(std::u16string text) {
    text_ = std::move(text);
    kind_ = xml_kind_text;
}

void Archi_xml_node::append_text(std::u16string_view more) {
    text_ += more;
    kind_ = xml_kind_text;
}

void Archi_xml_node::add_attribute(Archi_xml_attribute* attribute) {
    if (attribute) attributes_.emplace_back(attribute);
}

void Archi_xml_node::add_child(Archi_xml_node* child) {
    if (child) children_.emplace_back(child);
}

Archi_xml_attribute* Archi_xml_node::attribute(std::uint32_t index) const {
    return index < attributes_.size() ? attributes_[index].get() : nullptr;
}

Archi_xml_node* Archi_xml_node::child(std::uint32_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

Archi_xml_attribute* Archi_xml_node::attribute_named(const std::u16string& name) const {
    const std::u16string wanted = wide_to_lower(name);
    for (const auto& a : attributes_)
        if (a->name_.size() == wanted.size() && wide_to_lower(a->name_) == wanted) return a.get();
    return nullptr;
}

Archi_xml_node* Archi_xml_node::child_named(const std::u16string& name) const {
    const std::u16string wanted = wide_to_lower(name);
    for (const auto& c : children_)
        if (c->name_.size() == wanted.size() && wide_to_lower(c->name_) == wanted) return c.get();
    return nullptr;
}

bool Archi_xml_node::get_value(const std::u16string& name, std::u16string& value) const {
    for (const auto& a : attributes_)
        if (a->name_ == name) {
            value = a->value_;
            return true;
        }
    for (const auto& c : children_)
        if (c->name_ == name && c->kind_ == xml_kind_text) {
            value = c->text_;
            return true;
        }
    return false;
}

void Archi_xml_node::set_attribute(const std::string& name, const std::string& value) {
    if (Archi_xml_attribute* found = attribute_named(to_unicode(name))) {
        found->set_value(value);
        return;
    }
    add_attribute(new Archi_xml_attribute(name.c_str(), value.c_str()));
}

void Archi_xml_node::set_child_text(const std::string& name, const std::string& text, bool unique) {
    if (unique)
        if (Archi_xml_node* found = child_named(to_unicode(name))) {
            found->set_text(text);
            return;
        }
    auto child = std::make_unique<Archi_xml_node>(name.c_str());
    child->set_parent(this);
    child->set_text(text);
    children_.push_back(std::move(child));
}

void Archi_xml_node::to_xml(std::u16string& out, std::uint32_t level) const {
    const std::u16string pad = u"\r\n" + indentation(3 * level);
    out += pad;
    out += u'<';
    out += name_;
    for (const auto& a : attributes_) {
        out += u' ';
        out += a->text();
    }
    out += u'>';
    for (const auto& c : children_) c->to_xml(out, level + 1);
    if (!children_.empty()) out += pad;
    if (!wide_is_blank(text_)) {
        // Beside children the reader takes literal blanks at the ends of a text for layout: those
        // go as references (line ends and tabs always do), so that they read back.
        std::size_t first = 0, end = text_.size();
        if (!children_.empty()) {
            while (text_[first] == u' ') ++first;
            while (text_[end - 1] == u' ') --end;
        }
        for (std::size_t i = 0; i < first; ++i) out += u"&#32;";
        out += xml_encode_text(std::u16string_view(text_).substr(first, end - first));
        for (std::size_t i = end; i < text_.size(); ++i) out += u"&#32;";
    }
    out += u"</";
    out += name_;
    out += u'>';
}

std::u16string Archi_xml_node::to_xml(std::uint32_t level) const {
    std::u16string out;
    to_xml(out, level);
    return out;
}

// ---------------------------------------------------------------------------------------
// Writer helpers

bool wide_is_blank(std::u16string_view text) {
    for (char16_t c : text)
        if (c != u' ' && c != u'\t' && c != u'\r' && c != u'\n') return false;
    return true;
}

std::u16string indentation(std::uint32_t count) { return std::u16string(count, u' '); }

std::u16string wide_text_after_last(std::u16string_view text, char16_t c) {
    for (std::size_t i = text.size(); i > 1; --i)
        if (text[i - 1] == c) return std::u16string(text.substr(i));
    return std::u16string(text);
}

// ---------------------------------------------------------------------------------------
// Parsing

namespace {

// What the handlers share during one parse.
struct Parse_state {
    Archi_xml_parser* record = nullptr;
    XML_Parser expat = nullptr;
    // Character data made only of white space is held back until it is known to be part
    // of an element's text: white space next to a child's tags is the document's layout.
    std::u16string pending_blank;
    bool after_child = false;
    bool line_after_child = false;  // a line end followed the last child's end tag
    const char* refusal = nullptr;  // why the parse was stopped by a handler
    std::size_t depth = 0;          // elements open
};

// The tree is walked recursively (writing, copying, deleting, the language reader), so a
// document nested deeper than any real one is refused rather than risk the stack.
constexpr std::size_t max_depth = 2048;

bool is_blank_bytes(const char* s, int n) {
    for (int i = 0; i < n; ++i)
        if (s[i] != ' ' && s[i] != '\t' && s[i] != '\r' && s[i] != '\n') return false;
    return true;
}

std::u16string from_utf8(const char* s) { return s ? GS::UTF8ToUTF16(s) : std::u16string(); }

void stop(Parse_state& st, const char* why) {
    if (!st.refusal) st.refusal = why;
    XML_StopParser(st.expat, XML_FALSE);
}

void XMLCALL on_start(void* data, const XML_Char* name, const XML_Char** attributes) {
    auto& st = *static_cast<Parse_state*>(data);
    Archi_xml_parser& p = *st.record;
    if (++st.depth > max_depth) {
        stop(st, "elements nested too deeply");
        return;
    }
    try {
        auto node = std::make_unique<Archi_xml_node>(from_utf8(name));
        node->set_parent(p.current);
        for (const XML_Char** a = attributes; a && a[0]; a += 2)
            node->add_attribute(new Archi_xml_attribute(from_utf8(a[0]), from_utf8(a[1])));
        if (node->attribute_count() > 0) node->set_kind(xml_kind_element);
        p.parent = p.current;
        p.current = node.release();
        st.pending_blank.clear();
        st.after_child = false;
        st.line_after_child = false;
    } catch (const std::bad_alloc&) {
        stop(st, "out of memory");
    }
}

void XMLCALL on_end(void* data, const XML_Char*) {
    auto& st = *static_cast<Parse_state*>(data);
    Archi_xml_parser& p = *st.record;
    Archi_xml_node* node = p.current;
    if (!node) return;
    --st.depth;
    try {
        // Blank text of a leaf is its text; beside children it is layout.
        if (!st.pending_blank.empty() && node->child_count() == 0) node->append_text(st.pending_blank);
    } catch (const std::bad_alloc&) {
        stop(st, "out of memory");
    }
    st.pending_blank.clear();
    if (node->kind() == xml_kind_new) node->set_kind(xml_kind_element);
    if (!p.parent) return;  // the root has ended: it stays current
    p.parent->add_child(node);
    p.current = p.parent;
    p.parent = p.current->parent();
    st.after_child = true;
    st.line_after_child = false;
}

void XMLCALL on_text(void* data, const XML_Char* s, int length) {
    auto& st = *static_cast<Parse_state*>(data);
    Archi_xml_node* node = st.record->current;
    if (!node || length <= 0) return;
    try {
        // A character reference is text that the document spelt out, never layout.
        int offset = 0, size = 0;
        const char* context = XML_GetInputContext(st.expat, &offset, &size);
        const bool reference = context != nullptr && offset + 1 < size && context[offset] == '&' && context[offset + 1] == '#';
        if (!reference && is_blank_bytes(s, length)) {
            if (!st.after_child)
                st.pending_blank += GS::UTF8ToUTF16(std::string_view(s, std::size_t(length)));
            else if (std::memchr(s, '\n', std::size_t(length)))
                st.line_after_child = true;
            return;
        }
        if (!st.pending_blank.empty()) {
            node->append_text(st.pending_blank);
            st.pending_blank.clear();
        }
        // Text on a new line after a child starts after its indentation (the writer puts
        // an element's text there, after its last child).
        if (st.line_after_child && !reference)
            while (length > 0 && (*s == ' ' || *s == '\t')) ++s, --length;
        st.after_child = false;
        st.line_after_child = false;
        // expat has decoded every reference already; the chunk is the text as it stands.
        node->append_text(GS::UTF8ToUTF16(std::string_view(s, std::size_t(length))));
    } catch (const std::bad_alloc&) {
        stop(st, "out of memory");
    }
}

// A document type declaration can declare entities whose expansion the document then
// multiplies; no document of this add-on has one, so any is refused.
void XMLCALL on_doctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    stop(*static_cast<Parse_state*>(data), "document type declarations are not accepted");
}

void XMLCALL on_entity(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*, const XML_Char*,
                       const XML_Char*, const XML_Char*) {
    stop(*static_cast<Parse_state*>(data), "entity declarations are not accepted");
}

// Deletes the elements still open (each owns its finished children).
void release_open(Archi_xml_parser& p) {
    Archi_xml_node* node = p.current;
    while (node) {
        Archi_xml_node* up = node->parent();
        delete node;
        node = up;
    }
    p.current = nullptr;
    p.parent = nullptr;
}

std::unique_ptr<Archi_xml_node> parse(Archi_xml_parser& p, const char* bytes, std::size_t length,
                                      const XML_Char* encoding) {
    p.parent = nullptr;
    p.current = nullptr;
    if (length > std::size_t(INT_MAX)) {
        std::fprintf(stderr, "%s at line %d\n", "document too large", 0);
        return nullptr;
    }
    Parse_state st;
    st.record = &p;
    st.expat = XML_ParserCreate(encoding);
    if (!st.expat) {
        std::fprintf(stderr, "%s at line %d\n", "out of memory", 0);
        return nullptr;
    }
    XML_SetUserData(st.expat, &st);
    XML_SetElementHandler(st.expat, on_start, on_end);
    XML_SetCharacterDataHandler(st.expat, on_text);
    XML_SetStartDoctypeDeclHandler(st.expat, on_doctype);
    XML_SetEntityDeclHandler(st.expat, on_entity);
    static const char empty = 0;
    const XML_Status status =
        XML_Parse(st.expat, length ? bytes : &empty, static_cast<int>(length), XML_TRUE);
    const bool failed = status != XML_STATUS_OK || st.refusal || !p.current;
    if (failed) {
        const char* why = st.refusal ? st.refusal
                          : status != XML_STATUS_OK ? XML_ErrorString(XML_GetErrorCode(st.expat))
                                                    : "no element found";
        std::fprintf(stderr, "%s at line %d\n", why ? why : "error",
                     static_cast<int>(XML_GetCurrentLineNumber(st.expat)));
        XML_ParserFree(st.expat);
        release_open(p);
        return nullptr;
    }
    XML_ParserFree(st.expat);
    p.parent = nullptr;
    return std::unique_ptr<Archi_xml_node>(p.current);
}

}  // namespace

std::unique_ptr<Archi_xml_node> xml_parse_bytes(Archi_xml_parser& parser, const char* bytes, std::size_t length) {
    return parse(parser, bytes, length, nullptr);
}

std::unique_ptr<Archi_xml_node> xml_parse_text(Archi_xml_parser& parser, const std::u16string& text) {
    // The text's characters are decoded already; its UTF-8 form is what expat is told it
    // reads, whatever encoding the declaration inside it once named.
    const std::string bytes = GS::UTF16ToUTF8(text);
    return parse(parser, bytes.data(), bytes.size(), "UTF-8");
}

namespace {

// The whole content of a file opened for reading; false when it cannot be read.
bool read_whole(Archi_file& file, std::string& out) {
    std::uint32_t size = 0;
    if (!file.data_length(size)) return false;
    out.clear();
    if (size == 0) return true;
    GSHandle handle = allocate_handle(size);
    if (!handle) return false;
    const bool read = file.read(handle, size);
    if (read) out = string_from_buffer(*handle, size);
    BMKillHandle(&handle);
    return read;
}

}  // namespace

std::unique_ptr<Archi_xml_node> xml_parse_file(Archi_xml_parser& parser, const std::u16string& path) {
    if (path.empty()) return nullptr;
    Archi_file file(path);
    if (!file.open(Archi_file::mode_read)) return nullptr;
    std::string bytes;
    const bool read = read_whole(file, bytes);
    file.close();
    if (!read) return nullptr;
    return xml_parse_bytes(parser, bytes.data(), bytes.size());
}

// ---------------------------------------------------------------------------------------
// Writing

bool xml_to_text(const Archi_xml_node& root, std::u16string& out) {
    out = u"<?xml version=\"1.0\" encoding=\"utf-8\"?>";
    root.to_xml(out, 0);
    return true;
}

bool xml_save_file(const Archi_xml_node& root, const std::u16string& path) {
    const std::u16string extension = wide_text_after_last(path, u'.');
    std::u16string text;
    xml_to_text(root, text);
    Archi_file file(path);
    if (!file.create(0, to_ansi_string(extension), Archi_file::mode_read_write)) return false;
    // The declaration says UTF-8; the encoder leaves only ASCII in texts and values, so
    // this differs from the narrow form only where a name holds other characters.
    const bool written = file.write(GS::UTF16ToUTF8(text));
    file.close();
    return written;
}

bool xml_read_file_bytes(const std::u16string& path, GSHandle handle, std::uint32_t count) {
    if (path.empty()) return false;
    Archi_file file(path);
    if (!file.open(Archi_file::mode_read_write)) return false;
    const bool read = file.read(handle, count);
    file.close();
    return read;
}

std::unique_ptr<Archi_xml_node> xml_read_root(const std::u16string& path) {
    constexpr std::uint32_t head_size = 256;
    if (path.empty()) return nullptr;
    Archi_file file(path);
    if (!file.open(Archi_file::mode_read_write)) return nullptr;
    // A file shorter than the head is read as far as it goes.
    std::uint32_t size = 0;
    if (!file.data_length(size)) {
        file.close();
        return nullptr;
    }
    const std::uint32_t wanted = size < head_size ? size : head_size;
    GSHandle handle = allocate_handle(head_size);
    if (!handle) {
        file.close();
        return nullptr;
    }
    const bool read = wanted > 0 && file.read(handle, wanted);
    std::string head = read ? string_from_buffer(*handle, wanted) : std::string();
    BMKillHandle(&handle);
    file.close();
    if (!read) return nullptr;

    std::size_t start = std::string::npos, end = std::string::npos;
    for (std::size_t i = 1; i < head.size() && end == std::string::npos; ++i) {
        if (start == std::string::npos) {
            if (head[i - 1] == '<' && head[i] != '!' && head[i] != '?') start = i;
        } else if (head[i] == '>') {
            end = i;
        }
    }
    if (start == std::string::npos || end == std::string::npos) return nullptr;
    const std::string tag = head.substr(start, end - start);
    const std::size_t blank = tag.find(' ');
    auto node = std::make_unique<Archi_xml_node>(tag.substr(0, blank).c_str());
    if (blank == std::string::npos) return node;

    // Pairs key="value", separated by blanks; the first empty key ends them.
    std::string rest = tag.substr(blank + 1);
    while (true) {
        const std::size_t equals = rest.find('=');
        if (equals == std::string::npos || equals == 0) break;
        const std::string key = rest.substr(0, equals);
        const std::size_t open = rest.find('"', equals + 1);
        if (open == std::string::npos) break;
        const std::size_t close = rest.find('"', open + 1);
        if (close == std::string::npos) break;
        node->add_attribute(new Archi_xml_attribute(key.c_str(), rest.substr(open + 1, close - open - 1).c_str()));
        const std::size_t next = rest.find(' ', close + 1);
        if (next == std::string::npos) break;
        rest = rest.substr(next + 1);
    }
    return node;
}

}  // namespace Archi_frame
