#include "host/parts/part_scripts.h"

#include "host/parts/standard_scripts.h"

#include <map>

namespace host {

namespace {
std::map<std::u16string, PartScript>& scripts() {
    static std::map<std::u16string, PartScript> s = standard_part_scripts();
    return s;
}
}  // namespace

void register_part_script(const std::u16string& name, PartScript script) {
    if (script) scripts()[name] = std::move(script);
    else scripts().erase(name);
}

bool run_part_script(ScriptRun& run) {
    auto it = scripts().find(run.part.name);
    if (it == scripts().end()) return false;
    it->second(run);
    return true;
}

}  // namespace host
