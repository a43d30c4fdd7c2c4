// The registry of part scripts and hotspot scripts by name, and running a part's script.
#include "host/parts/part_scripts.h"

#include <map>

#include "host/model/element_exchange.h"
#include "host/model/model.h"
#include "host/parts/frame_script.h"
#include "host/parts/standard_scripts.h"

namespace host {

namespace {
struct Registered_script {
    PartScript run;
    bool settles = false;
};
std::map<std::u16string, Registered_script>& scripts() {
    static std::map<std::u16string, Registered_script> s;
    return s;
}
std::map<std::u16string, HotspotScript>& hotspot_scripts() {
    static std::map<std::u16string, HotspotScript> s;
    return s;
}
}  // namespace

void register_part_hotspots(const std::u16string& name, HotspotScript hotspots) {
    if (hotspots) hotspot_scripts()[name] = std::move(hotspots);
    else hotspot_scripts().erase(name);
}

std::vector<std::array<double, 2>> element_hotspots(const Element& element, const Model& model) {
    const LibraryPart* part = model.part(placed_part(element));
    if (!part || part->script.empty()) return {};
    auto it = hotspot_scripts().find(part->script);
    if (it == hotspot_scripts().end()) return {};
    return it->second(element.parameters.empty() ? part->parameters : element.parameters.list());
}

void register_part_script(const std::u16string& name, PartScript script, bool settles) {
    if (script) scripts()[name] = {std::move(script), settles};
    else scripts().erase(name);
}

PartScript registered_part_script(const std::u16string& name) {
    auto it = scripts().find(name);
    return it == scripts().end() ? PartScript() : it->second.run;
}

bool part_script_settles(const std::u16string& name) {
    auto it = scripts().find(name);
    return it != scripts().end() && it->second.settles;
}

bool run_part_script(ScriptRun& run) {
    if (run.part.script.empty()) return false;
    auto it = scripts().find(run.part.script);
    if (it == scripts().end()) return false;
    it->second.run(run);
    return true;
}

bool element_script_settles(const Element& element, const Model& model) {
    const LibraryPart* part = model.part(placed_part(element));
    return part && !part->script.empty() && part_script_settles(part->script);
}

bool run_element_script(ScriptEvent event, Element& element, const Model& model) {
    const LibraryPart* part = model.part(placed_part(element));
    if (!part || part->script.empty()) return false;
    // The script edits the values as a whole list; the element takes them back, keeping
    // its schema while the script leaves the parameters as they were.
    std::vector<Parameter> values = element.parameters.list();
    const std::string none;
    ScriptRun run{event, *part, values, none, model, &element};
    if (!run_part_script(run)) return false;
    element.parameters = std::move(values);
    return true;
}

// Each group of parts that has scripts (the add-on's standard parts, the host's own) adds
// the call of its registration function here. Registering again replaces a script by the
// same one, so a second start-up in one process changes nothing.
void register_builtin_part_scripts() {
    register_standard_part_scripts();
    register_frame_part_script();
    register_member_part_script();
}

}  // namespace host
