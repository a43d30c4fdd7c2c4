// The XML reader: a document is read or refused; a document that is read, written and read
// again gives the same text when written again, and a copy of its tree writes the same.
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/gsroot/GSCharCode.hpp"
#include "services/xml_document.h"

using namespace Archi_frame;

namespace {

// expat's tables for single-byte encodings take some characters above 127 (U+00AA, ...) as
// name characters that its UTF-8 tables refuse, so a name read from a Latin-1 document may
// not read back from the written (UTF-8) one. The round trip is checked for ASCII names.
bool ascii_names(const Archi_xml_node& node) {
    const auto ascii = [](const std::u16string& s) {
        for (char16_t c : s)
            if (c > 127) return false;
        return true;
    };
    if (!ascii(node.name_ref())) return false;
    for (std::uint32_t i = 0; i < node.attribute_count(); ++i)
        if (!ascii(node.attribute(i)->name())) return false;
    for (std::uint32_t i = 0; i < node.child_count(); ++i)
        if (!ascii_names(*node.child(i))) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Archi_xml_parser parser;
    const std::unique_ptr<Archi_xml_node> root = xml_parse_bytes(parser, reinterpret_cast<const char*>(data), size);
    if (!root) return 0;
    fuzz::check(parser.current == root.get(), "the parser's current node is the root it answers");
    std::u16string first;
    fuzz::check(xml_to_text(*root, first), "a read document is written");
    if (!ascii_names(*root)) return 0;
    Archi_xml_parser again;
    const std::unique_ptr<Archi_xml_node> back = xml_parse_text(again, first);
    fuzz::check(back != nullptr, "a written document reads again", GS::UTF16ToUTF8(first));
    std::u16string second;
    xml_to_text(*back, second);
    fuzz::check(second == first, "a written document reads as it was written", GS::UTF16ToUTF8(first));
    const Archi_xml_node copy(*root);
    std::u16string copied;
    xml_to_text(copy, copied);
    fuzz::check(copied == first, "a copy of a tree writes as the tree does");
    return 0;
}
