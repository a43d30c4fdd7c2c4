// Answers and scenario files: one text read both ways, each read or refused with its position.
#include "fuzz/json_support.h"
#include "host/app/runner.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::read_or_refuse(data, size, [](const std::string& text) {
        return host::answers_from_json(host::json_read::parse_text(text), "");
    });
    fuzz::read_or_refuse(data, size, [](const std::string& text) {
        return host::scenario_from_json(host::json_read::parse_text(text));
    });
    return 0;
}
