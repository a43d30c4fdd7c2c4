// Shared helpers of the input-output layer.
#include "platform/io/IOBase.hpp"

namespace IO {

bool IsPlainLocalName(const std::u16string& name) {
    if (name.empty() || name == u"." || name == u"..") return false;
    for (char16_t c : name)
        if (c < 0x20 || c == 0x7F || c == u'\\' || c == u'/' || c == u':') return false;
    return true;
}

}  // namespace IO
