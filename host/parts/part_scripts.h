// What a library part's own parameter script computes, written in C++ and registered
// under the part's name. The host runs it where the real host runs a parameter script:
// after a parameter change ('CHGP') and before it hands parameters out ('GPAR'); later
// also on create, store and refresh. A part without a registered script keeps its values.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "host/model/library.h"

namespace host {

class Model;

enum class ScriptEvent { ParameterChanged, ParametersRead };

struct ScriptRun {
    ScriptEvent event = ScriptEvent::ParametersRead;
    const LibraryPart& part;          // the definition (its defaults)
    std::vector<Parameter>& values;   // the values being edited; the script may change them
    const std::string& changed;       // the parameter just changed (ParameterChanged only)
    const Model& model;
};

using PartScript = std::function<void(ScriptRun&)>;

// Registers (or, with an empty script, removes) the script of the part named `name`.
void register_part_script(const std::u16string& name, PartScript script);
// Runs the script of run.part, if it has one; answers whether one ran.
bool run_part_script(ScriptRun& run);

}  // namespace host
