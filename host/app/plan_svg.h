// The floor plan as an SVG picture: every wall as its plan outline with the openings cut
// through it, every wall frame as the outline of its object with the junction kind at each
// end, and a legend of the kinds. The same project always gives the same text.
#pragma once
#include <string>

#include "host/model/model.h"

namespace host {

std::string plan_svg(const Model& model);
// Writes the picture as a project is saved (project_file.h: replace_file); throws
// std::runtime_error with the path and the reason.
void save_plan_svg(const Model& model, const std::string& path);

}  // namespace host
