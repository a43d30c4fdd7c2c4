// The sample project's walls as the add-on reads them through its element model (the plan
// cursor, the wall classes, memos and opening records) are the walls the host prints.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "api/host_records.h"
#include "core/application.h"
#include "core/project.h"
#include "elements/memo.h"
#include "elements/plan.h"
#include "elements/select.h"
#include "elements/wall.h"
#include "host/model/element_layout.h"
#include "host/model/model.h"
#include "host/model/text.h"
#include "host/model/wall_report.h"
#include "platform/gsroot/GSMemory.hpp"
#include "tests/core/core_fixture.h"

namespace {

using namespace Archi_frame;
namespace el = api::rec::element;
using host::report_number;

// Writes the same report twice from one open project and compares the two texts: first by the
// host's own printer, then by walking the plan through the add-on's classes. The test collects the
// walls into a selection and writes a line for each, and print_openings adds that wall's windows
// and then its doors beneath it. Since the comparison is of exact text, the order, spacing and
// number format used here have to stay in step with host::print_walls.
class WallsReadBack : public core_test::Host_test {};

// The class is asked before the arc angle, so a trapezoid or polygon wall is named by its class
// even if it has an angle. A plain wall is straight only when the angle is exactly 0.
std::string kind_of(const Archi_wall& w) {
    if (dynamic_cast<const Archi_trapezoid_wall*>(&w)) return "trapezoid";
    if (dynamic_cast<const Archi_polygon_wall*>(&w)) return "polygon";
    return w.arc_angle() == 0 ? "straight" : "curved arc " + report_number(w.arc_angle());
}

// The openings of one kind, each read through the plan by the GUID the wall's memo lists.
void print_openings(Archi_plan& plan, const Archi_wall& wall, std::size_t memo_part, std::uint32_t type,
                    const char* name, std::ostream& out) {
    host_memo memo;
    ASSERT_TRUE(static_cast<const Archi_element&>(wall).read_memo(memo));
    GSHandle list = memo.get<GSHandle>(memo_part);
    // The memo part is a packed array of 16-byte GUIDs, so a handle of 48 bytes means three
    // openings; a null handle means the wall has none of this kind.
    const std::size_t n = list ? std::size_t(BMGetHandleSize(list)) / 16 : 0;
    for (std::size_t i = 0; i < n; ++i) {
        const API_Guid g = api::get<API_Guid>(*list, i * 16);
        // A successful read makes the opening the plan's current record, which is why the record
        // is fetched after it, anew for each GUID.
        ASSERT_TRUE(plan.read_guid(g, type));
        const host_record& r = plan.current_record();
        const host::LibraryPart* part =
            host::Host::current()->model().part(std::int32_t(r.get<std::uint32_t>(host::layout::opening::LibraryIndex)));
        out << "    " << name << ' ' << r.get<std::int32_t>(api::rec::header::Index) << ' ' << g.ConvertToString()
            << " \"" << (part ? host::text::utf8(part->name) : "") << "\" distance "
            << report_number(r.get<double>(el::OpeningDistance)) << " width "
            << report_number(r.get<double>(host::layout::opening::Width)) << " height "
            << report_number(r.get<double>(host::layout::opening::Height)) << " sill "
            << report_number(r.get<double>(el::OpeningSill)) << "\n";
    }
    dispose_memo(memo);
}

TEST_F(WallsReadBack, TheAddOnReadsTheWallsTheHostPrints) {
    start();
    std::string error;
    ASSERT_TRUE(host().open_project(std::string(STAVEWORK_SOURCE_DIR) + "/examples/house.json", &error)) << error;
    std::ostringstream held;
    // The host's text is taken before the add-on reads anything, so it shows the model as it was
    // loaded.
    host::print_walls(host().model(), held);

    Archi_plan& plan = application().project(0).plan();
    ASSERT_TRUE(plan.set_filter(0, element_type::wall, nullptr, 0));
    Archi_select walls(&plan, 0);
    ASSERT_TRUE(plan.collect(&walls));
    std::ostringstream read;
    read << "walls: " << walls.count() << "\n";
    for (std::int32_t i = 0; i < walls.count(); ++i) {
        const Archi_wall* w = as_wall(walls.pick_at(i)->element());
        ASSERT_NE(w, nullptr);
        double length = 0, thickness = 0, height = 0;
        ASSERT_TRUE(w->size_a(length));
        ASSERT_TRUE(w->height(height));
        thickness = w->thickness();
        read << "  wall " << w->index() << ' ' << w->guid().ConvertToString() << ' ' << kind_of(*w) << " length "
             << report_number(length) << " height " << report_number(height) << " thickness "
             << report_number(thickness);
        // Only a trapezoid wall has a second thickness, written as "thickness X to Y".
        if (auto* t = dynamic_cast<const Archi_trapezoid_wall*>(w)) read << " to " << report_number(t->end_thickness());
        read << " story " << w->floor_index() << " layer " << w->layer() << "\n";
        print_openings(plan, *w, api::rec::memo::WallWindows, 4, "window", read);
        print_openings(plan, *w, api::rec::memo::WallDoors, 5, "door", read);
    }
    EXPECT_EQ(read.str(), held.str());
    // Equal texts alone would also pass if both sides left out the same walls or openings, so
    // these checks require the sample project to hold each of the harder kinds.
    EXPECT_NE(held.str().find("curved"), std::string::npos);
    EXPECT_NE(held.str().find("trapezoid"), std::string::npos);
    EXPECT_NE(held.str().find("window"), std::string::npos);
    EXPECT_NE(held.str().find("door"), std::string::npos);
}

}  // namespace
