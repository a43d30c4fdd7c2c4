// Reading the host's pictures in tests as an XML parser reads them: the text parsed with
// expat, the handlers called with the caller's data.
#pragma once
#include <expat.h>

#include <string>

namespace test_support {

// True when the text is well-formed; otherwise *error (when given) says what is wrong.
inline bool parse_xml(const std::string& text, void* data, XML_StartElementHandler start, XML_EndElementHandler end,
                      XML_CharacterDataHandler characters, std::string* error = nullptr) {
    XML_Parser parser = XML_ParserCreate("UTF-8");
    XML_SetUserData(parser, data);
    XML_SetElementHandler(parser, start, end);
    XML_SetCharacterDataHandler(parser, characters);
    const bool well_formed = XML_Parse(parser, text.data(), int(text.size()), 1) == XML_STATUS_OK;
    if (!well_formed && error) *error = XML_ErrorString(XML_GetErrorCode(parser));
    XML_ParserFree(parser);
    return well_formed;
}

}  // namespace test_support
