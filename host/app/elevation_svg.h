// The pictures of a project: the plan (plan_svg.h) and one picture per elevation, the
// drawing of a frame marker (a detail) that holds elements. An elevation picture shows the
// framing members (objects of the member part) by their outlines, coloured by kind ("Stud",
// "Plate", ... from "memberPurpose", else the member's name) with a legend of the kinds and
// their counts; the panels (fills) hatched along their pattern orientation; the frame copy's
// outline and its openings; the marker's identifier as the title with the drawing scale;
// and a scale bar. The same project always gives the same text.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "host/model/model.h"

namespace host {

// The picture of the detail drawing whose database has this number; an empty database
// gives a picture with the title and the legend, without a scale bar.
std::string elevation_svg(const Model& model, std::uint32_t database);

struct Picture_file {
    std::string name;  // "plan.svg", "elevation-<marker id>.svg"
    std::string text;
};
// The plan, then every detail drawing that holds elements in the project's database order,
// each named after its marker's identifier (characters other than letters, digits, '-'
// and '_' become '_'; the database's number is added when the identifier is empty or
// another picture has the name already).
std::vector<Picture_file> project_pictures(const Model& model);
// Writes the pictures into the folder, which is made when missing; throws
// std::runtime_error with the path and the reason.
void save_project_pictures(const Model& model, const std::string& folder);

}  // namespace host
