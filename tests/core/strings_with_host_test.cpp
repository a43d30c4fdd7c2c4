// The user-input, shared-project and add-on file services against the simulated host:
// the records and arguments as the host reads and answers them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <numbers>
#include <unistd.h>

#include "core/addon_file.h"
#include "core/application.h"
#include "core/exceptions.h"
#include "core/shared_project.h"
#include "services/user_input.h"
#include "core_fixture.h"
#include "geometry/line.h"
#include "geometry/point.h"
#include "host/model/model.h"

using namespace Archi_frame;
namespace fs = std::filesystem;

namespace {
// Runs the input, access right and add-on file services against a simulated host instead of a
// hand-written call table. A test starts the host, scripts clicks or changes the host's model,
// calls the service, and compares the result with the model. The add-on's own location is the
// exception to that order: it is set before start().
class Strings_with_host : public core_test::Host_test {};
}  // namespace

TEST_F(Strings_with_host, PointInputTakesTheScriptedClick) {
    start();
    host().user().allow_defaults(false);
    host().user().click(3.5, -1.25);
    const Archi_point p = get_point_input("Click to position the truck ");
    EXPECT_DOUBLE_EQ(p.x(), 3.5);
    EXPECT_DOUBLE_EQ(p.y(), -1.25);
    ASSERT_FALSE(host().user().prompts().empty());
    EXPECT_EQ(host().user().prompts().back(), "Click to position the truck ");

    host().user().cancel_input();
    EXPECT_THROW(get_point_input("Again"), User_abort_err);
}

TEST_F(Strings_with_host, LineAndArcInputs) {
    start();
    host().user().allow_defaults(false);
    // Centre (0, 0), radius point (2, 0) and arc end (0, 2): a quarter turn counter-clockwise,
    // hence pi/2.
    host().user().click(0, 0);
    host().user().click(2, 0);
    host().user().click(0, 2);
    const double sweep = get_arc_input("Centre", "Radius", "Arc");
    EXPECT_NEAR(sweep, std::numbers::pi / 2, 1e-12);
}

TEST_F(Strings_with_host, ReservationsAgainstTheHostsSharedProject) {
    start();
    host::Sharing& s = host().model().sharing;
    s.shared = true;
    s.online = true;
    // 1003 is the one right granted, so 1004 and 1025 are refused while the project is shared.
    s.first_rights = {access_right_guid(1003)};
    EXPECT_TRUE(has_access_right(1003));
    EXPECT_FALSE(has_access_right(1004));
    EXPECT_FALSE(has_access_right(1025));
    EXPECT_TRUE(reserve_access_right(1003));
    EXPECT_EQ(s.reservations[access_right_guid(1003)], 2);
    EXPECT_TRUE(release_access_right(1003));
    EXPECT_EQ(reservation_status(1003), reservation_free);

    s.reservations[access_right_guid(1003)] = 3;  // another user holds it
    EXPECT_FALSE(reserve_access_right(1003));

    // Offline, even the granted right 1003 is refused. Once the project is no longer shared, the
    // list stops mattering and 1025 is allowed.
    s.online = false;
    EXPECT_FALSE(has_access_right(1003));
    s.shared = false;
    EXPECT_TRUE(has_access_right(1025));
}

TEST_F(Strings_with_host, AddonFileFromTheHostsOwnLocation) {
    // The process id keeps test runs at the same time out of each other's folder.
    const fs::path root = fs::temp_directory_path() / ("strings_with_host_" + std::to_string(::getpid()));
    fs::create_directories(root / "TarnwickTools");
    const fs::path file = root / "TarnwickTools" / "Tarnwick Stavework.apx";
    // The temporary stream is destroyed at the end of the statement, so the file is written and
    // closed before the host starts.
    std::ofstream(file) << "module";
    host().set_own_location(file.string());
    start();
    // The services answer with backslashes, so the expected path is converted. The add-on folder
    // is the one above the file's own directory.
    std::string folder = root.string();
    for (char& c : folder)
        if (c == '/') c = '\\';
    EXPECT_EQ(addon_folder_path(), folder);
    EXPECT_EQ(addon_file_path(), folder + "\\TarnwickTools\\Tarnwick Stavework.apx");
    EXPECT_EQ(addon_file_version(), "14.0.104.0");
    fs::remove_all(root);
}
