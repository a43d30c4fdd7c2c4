// Project files: a text is loaded or refused with its position; a loaded project that is
// saved and loaded again is the same project.
#include "fuzz/json_support.h"
#include "host/model/project_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto model = fuzz::read_or_refuse(data, size, [](const std::string& text) {
        return host::project_from_json(host::json_read::parse_text(text));
    });
    if (!model) return 0;
    const std::string saved = host::project_to_json(*model).dump(2);
    const auto again = fuzz::read_or_refuse(reinterpret_cast<const std::uint8_t*>(saved.data()), saved.size(),
                                            [](const std::string& text) {
                                                return host::project_from_json(host::json_read::parse_text(text));
                                            });
    fuzz::check(again.has_value(), "a saved project loads again", saved);
    fuzz::check(*again == *model, "a saved project loads as it was saved", saved);
    return 0;
}
