// The project context's edit-mode writers for each value type: each fills the value and
// hands it to the context's writer.
#include "core/project.h"

#include <algorithm>
#include <cstring>

namespace Archi_frame {

api::GSErrCode Archi_project::edit_mode(const std::u16string& name, const std::string& value) {
    edit_mode_value v;
    v.name = name;
    v.type = edit_mode_value::text;
    const std::size_t n = std::min(value.size(), edit_mode_value::text_max);
    std::memcpy(v.value.data(), value.data(), n);
    v.value[n] = 0;
    return write_edit_mode(v);
}

api::GSErrCode Archi_project::edit_mode(const std::u16string& name, double value) {
    edit_mode_value v;
    v.name = name;
    v.type = edit_mode_value::real;
    std::memcpy(v.value.data(), &value, sizeof value);
    return write_edit_mode(v);
}

api::GSErrCode Archi_project::edit_mode(const std::u16string& name, std::int32_t value) {
    edit_mode_value v;
    v.name = name;
    v.type = edit_mode_value::integer;
    std::memcpy(v.value.data(), &value, sizeof value);
    return write_edit_mode(v);
}

}  // namespace Archi_frame
