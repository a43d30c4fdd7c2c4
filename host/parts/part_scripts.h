// What a library part's own parameter script computes, written in C++ and registered
// under a name that part definitions give as their "script" (LibraryPart::script), so that
// a copy of a part runs its original's script. The host runs it where the real host runs
// a parameter script: after a parameter change ('CHGP'), before it hands parameters out
// ('GPAR'), when a placed library part is created, and when it is stored with a memo
// (element change).
// A part without a registered script keeps its values.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "host/model/library.h"

namespace host {

class Model;

enum class ScriptEvent { ParameterChanged, ParametersRead, ElementCreated, ElementStored };

struct Element;

struct ScriptRun {
    ScriptEvent event = ScriptEvent::ParametersRead;
    const LibraryPart& part;          // the definition (its defaults)
    std::vector<Parameter>& values;   // the values being edited; the script may change them
    const std::string& changed;       // the parameter just changed (ParameterChanged only)
    const Model& model;
    const Element* element = nullptr;  // the placed element whose values these are, if any
};

using PartScript = std::function<void(ScriptRun&)>;

// Registers (or, with an empty script, removes) the script that definitions name `name`.
// A settling script, run on the values it left, with nothing else it reads changed, leaves
// them as they are: the host may answer a read of an element's parameters that it stored
// with such a script's result from what it stored, without running the script again.
void register_part_script(const std::u16string& name, PartScript script, bool settles = false);
// The script registered under `name`; empty when there is none.
PartScript registered_part_script(const std::u16string& name);
// Whether the script registered under `name` settles; false when there is none.
bool part_script_settles(const std::u16string& name);
// Runs the script of run.part, if it has one; answers whether one ran.
bool run_part_script(ScriptRun& run);
// Runs the script of the part a placed element places on the element's parameters;
// whether one ran.
bool run_element_script(ScriptEvent event, Element& element, const Model& model);
// Whether the part a placed element places has a settling script.
bool element_script_settles(const Element& element, const Model& model);

// A part's hotspots in its own axes, as its 2D script places them, from its values.
using HotspotScript = std::function<std::vector<std::array<double, 2>>(const std::vector<Parameter>& values)>;
// Registers (or, when empty, removes) the hotspots of definitions whose script is `name`.
void register_part_hotspots(const std::u16string& name, HotspotScript hotspots);
// The hotspots a placed element's part gives it; empty when its part has none of its own.
std::vector<std::array<double, 2>> element_hotspots(const Element& element, const Model& model);

// Registers the scripts of the host's own and the add-on's standard parts; the host calls
// it once at start-up. Each group of parts adds its registration function to it.
void register_builtin_part_scripts();

}  // namespace host
