// The floor plan as an SVG picture: every wall as its plan outline with the openings cut
// through it, its name, and a mark when no frame is placed on it; every wall frame where it
// lies (a band on its line, arcs for a curved frame) with both junction kinds at each end
// and its middle junctions; a scale bar and a legend of the kinds. The same project always
// gives the same text.
#pragma once
#include <string>

#include "host/model/model.h"

namespace host {

std::string plan_svg(const Model& model);
// Writes the picture as a project is saved (project_file.h: replace_file); throws
// std::runtime_error with the path and the reason.
void save_plan_svg(const Model& model, const std::string& path);

}  // namespace host
