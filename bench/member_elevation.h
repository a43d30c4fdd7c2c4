// The benchmarks' frame elevation: a project whose current database is a detail drawing
// beside the floor plan, with the member part loaded, and framing-member objects placed
// in it 0.6 apart in one command.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/started_host.h"
#include "core/application.h"
#include "core/project.h"
#include "core/string_utils.h"
#include "elements/plan.h"
#include "framing/part_names.h"
#include "host/app/host.h"
#include "library/object.h"

namespace bench_host {

inline const char* member_elevation_project = R"({
  "stavework_project": 1,
  "layers": [{"index": 1, "name": "ArchiCAD Layer"}],
  "library": ["Tarnwick Framing Member"],
  "databases": [{"type": 1, "index": 0, "number": 1, "name": "Floor Plan"},
                {"type": 3, "index": 1, "number": 2, "name": "GE1"}],
  "database": {"type": 3, "index": 1}, "window": {"type": 3, "index": 1}
})";

// Opens the elevation and places `n` members, the i-th with the grade `grade(i)` and a
// length of 2.4; their GUIDs, fewer than `n` when one could not be placed.
inline std::vector<GS::Guid> open_elevation_with_members(host::Host& host, std::size_t n,
                                                         const std::function<const char*(std::size_t)>& grade) {
    namespace pm = part_names::member;
    std::vector<GS::Guid> placed;
    if (!open_project_text(host, member_elevation_project, "stavework-member-elevation-bench.json")) return placed;
    host.run_command([&] {
        Archi_frame::Archi_plan& plan = Archi_frame::application().project().plan();
        for (std::size_t i = 0; i < n; ++i) {
            std::unique_ptr<Archi_frame::Archi_lib_part> made = Archi_frame::Archi_lib_part::create_from_name(pm::part);
            Archi_frame::Archi_object* object = Archi_frame::Archi_object::as_object(made.get());
            if (!object) return;
            object->set_position(Archi_frame::Archi_point(0.6 * double(i), 0, 0));
            object->set_string(pm::member_grade, Archi_frame::to_unicode(grade(i)));
            object->set_length(pm::member_length, 2.4);
            if (!object->replace(&plan)) return;
            placed.push_back(object->guid());
        }
    });
    return placed;
}

}  // namespace bench_host
