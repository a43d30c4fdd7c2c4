// The XML reader: a document is read or refused; a document that is read, written and read
// again gives the same text when written again, and a copy of its tree writes the same.
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/gsroot/GSCharCode.hpp"
#include "services/xml_document.h"

using namespace Archi_frame;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Archi_xml_parser parser;
    const std::unique_ptr<Archi_xml_node> root = xml_parse_bytes(parser, reinterpret_cast<const char*>(data), size);
    if (!root) return 0;
    fuzz::check(parser.current == root.get(), "the parser's current node is the root it answers");
    std::u16string first;
    fuzz::check(xml_to_text(*root, first), "a read document is written");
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
