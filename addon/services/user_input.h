// Clicks in the plan: the host runs the interaction; the add-on fills the host's input
// records (prompt, cursor shapes, known points) and turns the answer into its geometry
// values. A cancelled input throws User_abort_err and leaves no partial result.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace Archi_frame {

class Archi_point;
class Archi_segment;
class Archi_polygon;

// Prompts are cut to their first 255 characters.
constexpr std::size_t input_prompt_max = 255;

// The clicked point; with `neighbour`, the host's 32-byte record of what was clicked is
// copied there.
Archi_point get_point_input(std::string prompt, void* neighbour = nullptr);
// A point with the first prompt, then a line from it with the second.
Archi_segment get_line_input(std::string first_prompt, std::string second_prompt);
Archi_segment get_line_input_from(const Archi_point& start, std::string prompt);
// Centre, start point, end point: the arc's swept angle in radians, in [0, 2pi), negative
// when the host reports the other direction. Bad_line when a point lies on the centre.
double get_arc_input(std::string centre_prompt, std::string radius_prompt, std::string arc_prompt);
// A first point, then the polygon's outline (a repeated point is added once).
Archi_polygon get_polygon_input(std::string first_prompt, std::string polygon_prompt);

}  // namespace Archi_frame
