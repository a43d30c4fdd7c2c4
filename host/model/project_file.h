// Project files: the whole model as JSON. Loading checks everything and answers a
// malformed file with a JsonFormatError naming the file, the position (a JSON pointer, or
// line and column for a syntax error) and what is wrong; nothing of a refused file is kept.
// Saving writes the whole state, so that a saved and reloaded project answers the add-on
// the same.
#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "host/model/json_read.h"
#include "host/model/model.h"

namespace host {

// Library entries given by name ("tarn_edit_mode") are read from `parts_dir`.
Model project_from_json(const nlohmann::json& j, const std::string& parts_dir = default_parts_dir());
nlohmann::json project_to_json(const Model& model);

Model load_project(const std::string& path, const std::string& parts_dir = default_parts_dir());
// Writes through a temporary file beside `path`, so that a failed save leaves the old
// file as it was. A symbolic link is written through to its target; the file keeps its
// permissions; anything but a regular file is refused. Throws std::runtime_error with the
// path and the reason ("out/house.json: cannot be written: No such file or directory").
void save_project(const Model& model, const std::string& path);
// Writes `text` to `path` as save_project writes a project: through a temporary file, the
// same links, permissions and refusals, the same errors.
void replace_file(const std::string& path, const std::string& text);

// True when `name` can name a part definition file in the parts folder: a plain file name
// without separators, "..", or a leading dot.
bool is_plain_part_name(const std::string& name);

}  // namespace host
