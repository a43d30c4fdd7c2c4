// The sections of "Wall Framing Settings": what the first run closes, what a header click
// opens and closes, what the next run keeps, how the dialog stays on a small monitor, the
// hover highlight with its icon, fixed and disabled sections, and the headers' drawing.
#include "tests/dialogs/settings_fixture.h"

#include <map>

#include "framing/dialogs/twirldown_dialog.h"
#include "platform/win/Gdi.hpp"

namespace settings_test {
namespace {

constexpr short full_height = 748;
// Section heights: page area plus 16.
constexpr short referencing_height = 191, schedule_height = 161, elevations_height = 111, dimensions_height = 161;
// The section bodies (the item below each header) and hover icons (the item above).
constexpr short body(short header) { return short(header - 1); }
constexpr short icon(short header) { return short(header + 1); }

struct state {
    short height;
    std::map<short, bool> open;  // header -> body shown
};

state state_of(const DG::DialogView& v) {
    state s{v.height, {}};
    for (short h : {referencing, schedule, elevations, dimensions}) s.open[h] = item_of(v, body(h)).visible;
    return s;
}

TEST_F(Settings_dialog, the_first_run_closes_elevations_and_dimensions) {
    open_in("m");
    click(cancel);
    const auto views = run();
    ASSERT_EQ(views.size(), 1u);
    const state s = state_of(views.front());
    EXPECT_EQ(s.height, full_height - elevations_height - dimensions_height);
    EXPECT_EQ(s.open, (std::map<short, bool>{{referencing, true}, {schedule, true}, {elevations, false}, {dimensions, false}}));
    for (short h : {referencing, schedule, elevations, dimensions})
        EXPECT_FALSE(item_of(views.front(), icon(h)).visible) << "the hover icon of header " << h;
    const std::map<short, short> icon_ids = {{referencing, 32569}, {schedule, 32588}, {elevations, 32587}, {dimensions, 32589}};
    for (const auto& [header, id] : icon_ids) EXPECT_EQ(item_of(views.front(), icon(header)).imageId, id) << "header " << header;
    // The buttons moved up with the closed sections, the headers above them did not.
    EXPECT_EQ(item_of(views.front(), ok).top, 718 - elevations_height - dimensions_height);
    EXPECT_EQ(item_of(views.front(), referencing).top, 8);
    EXPECT_EQ(item_of(views.front(), elevations).height, 16) << "a closed header is 16 high";
}

TEST_F(Settings_dialog, a_header_click_opens_or_closes_its_section_and_the_next_run_keeps_it) {
    open_in("m");
    click(elevations);
    click(referencing);
    click(elevations);
    click(elevations);
    click(cancel);
    const auto views = run();
    ASSERT_EQ(views.size(), 5u);
    const short first = full_height - elevations_height - dimensions_height;
    const std::vector<short> heights = {first, short(first + elevations_height),
                                        short(first + elevations_height - referencing_height),
                                        short(first - referencing_height), short(first + elevations_height - referencing_height)};
    for (std::size_t i = 0; i < views.size(); ++i) EXPECT_EQ(views[i].height, heights[i]) << "before action " << i;
    EXPECT_EQ(item_of(views[1], elevations).height, 28) << "an opened header is 28 high";
    EXPECT_TRUE(item_of(views[1], body(schedule)).visible) << "a click changes only its own section";

    // The next run starts from the resource and closes again the sections left closed.
    click(cancel);
    const auto next = run();
    ASSERT_EQ(next.size(), 1u);
    const state s = state_of(next.front());
    EXPECT_EQ(s.open, (std::map<short, bool>{{referencing, false}, {schedule, true}, {elevations, true}, {dimensions, false}}));
    EXPECT_EQ(s.height, full_height - referencing_height - dimensions_height);
}

// Opening "Elevations" on monitors of three heights: it fits; it fits once the dialog moves
// up (without moving it would not: its top is 76 pixels down); it does not fit even then,
// and the lowest other open section, "Frame Schedule", closes.
struct monitor_case {
    short monitor_height;
    bool schedule_open_after;
};

class Settings_small_screen : public Settings_dialog, public ::testing::WithParamInterface<monitor_case> {
protected:
    void TearDown() override {
        DG::SetMonitors({});
        Settings_dialog::TearDown();
    }
};

TEST_P(Settings_small_screen, opening_a_section_moves_the_dialog_up_then_closes_the_lowest_other) {
    const monitor_case c = GetParam();
    DG::SetMonitors({DGRect{0, 0, 1920, c.monitor_height}});
    open_in("m");
    click(elevations);
    click(cancel);
    const auto views = run();
    ASSERT_EQ(views.size(), 2u);
    const state s = state_of(views.back());
    EXPECT_TRUE(s.open.at(elevations)) << "the clicked section is never closed";
    EXPECT_TRUE(s.open.at(referencing));
    EXPECT_EQ(s.open.at(schedule), c.schedule_open_after);
    EXPECT_EQ(s.height, full_height - dimensions_height - (c.schedule_open_after ? 0 : schedule_height));
}

INSTANTIATE_TEST_SUITE_P(Monitors, Settings_small_screen,
                         ::testing::Values(monitor_case{1080, true}, monitor_case{700, true}, monitor_case{600, false}),
                         [](const auto& info) { return "height_" + std::to_string(info.param.monitor_height); });

TEST_F(Settings_dialog, the_hover_shows_the_headers_icon_and_follows_the_mouse) {
    open_in("m");
    hover(schedule);
    hover(icon(schedule));  // onto its own icon: still the same header
    hover(elevations);      // a closed section's header is hovered too
    hover(0);               // off the dialog
    click(cancel);
    const auto views = run();
    ASSERT_EQ(views.size(), 5u);
    const auto icons = [&](std::size_t i) {
        std::map<short, bool> shown;
        for (short h : {referencing, schedule, elevations, dimensions}) shown[h] = item_of(views[i], icon(h)).visible;
        return shown;
    };
    const std::map<short, bool> none = {{referencing, false}, {schedule, false}, {elevations, false}, {dimensions, false}};
    auto only = [&](short h) {
        auto m = none;
        m[h] = true;
        return m;
    };
    EXPECT_EQ(icons(0), none);
    EXPECT_EQ(icons(1), only(schedule));
    EXPECT_EQ(icons(2), only(schedule));
    EXPECT_EQ(icons(3), only(elevations));
    EXPECT_EQ(icons(4), none);
}

// The headers' drawing, recorded: the bar's colour (lighter when hovered), the triangle
// (down when open, to the right when closed).
class Settings_drawing : public Settings_dialog {
protected:
    void SetUp() override {
        Settings_dialog::SetUp();
        DG::SetDrawContextProvider([this](short, short item) -> void* {
            auto& dc = contexts_[item];
            if (dc == nullptr) dc = GetDC(nullptr);
            return dc;
        });
    }
    void TearDown() override {
        DG::SetDrawContextProvider(nullptr);
        for (auto& [item, dc] : contexts_) ReleaseDC(nullptr, dc);
        Settings_dialog::TearDown();
    }
    std::vector<Gdi::Record> calls(short item, const std::string& name) {
        std::vector<Gdi::Record> out;
        if (contexts_.count(item) == 0) return out;
        for (const Gdi::Record& r : Gdi::Records(contexts_[item]))
            if (r.call == name) out.push_back(r);
        return out;
    }
    std::map<short, HDC> contexts_;
};

TEST_F(Settings_drawing, headers_are_drawn_open_closed_and_hovered) {
    open_in("m");
    hover(schedule);
    click(cancel);
    run();
    const std::vector<long> down = {16, 4, 25, 4, 21, 9}, right = {18, 2, 23, 7, 18, 12};
    // "Elevations" was closed at set-up and drawn then: its triangle points right.
    const auto closed = calls(elevations, "Polygon");
    ASSERT_FALSE(closed.empty());
    EXPECT_EQ(closed.back().args, right);
    // "Frame Schedule" is drawn when the mouse comes over it: open, and lighter.
    const auto bars = calls(schedule, "RoundRect");
    const auto triangles = calls(schedule, "Polygon");
    ASSERT_FALSE(bars.empty());
    ASSERT_FALSE(triangles.empty());
    EXPECT_EQ(triangles.back().args, down);
    const auto plain = calls(elevations, "RoundRect");
    ASSERT_FALSE(plain.empty());
    EXPECT_NE(bars.back().brush, plain.back().brush) << "a hovered header is lighter";
    EXPECT_EQ(bars.back().args, (std::vector<long>{0, 0, 460, 24, 24, 24}));
    for (const Gdi::Record& t : calls(schedule, "DrawTextExA")) EXPECT_EQ(t.text, "Frame Schedule");
}

// A dialog of the same resource with a fixed section and one whose header is disabled.
class Fixed_sections : public twirldown_dialog {
public:
    Fixed_sections() : twirldown_dialog(32400) {
        add_section(18, false, referencing_height, 32569, "Referencing", true);  // fixed: open whatever is asked
        add_section(14, true, schedule_height, 32588, "Frame Schedule", false);
        add_section(10, true, elevations_height, 32587, "Elevations", false);
        add_section(6, true, dimensions_height, 32589, "Dimensions", false);
    }
    std::string name() const override { return "Fixed sections"; }
    void init(std::int64_t data) override {
        disable_item(10);
        twirldown_dialog::init(data);
    }
};

TEST_F(Settings_dialog, a_fixed_section_never_closes_and_a_disabled_header_starts_closed) {
    open_in("m");
    hover(referencing);
    click(referencing);
    act(action(DG::DialogAction::Kind::Close, 0, 0));
    Recording_user recorder(DG::GetUserDriver());
    Fixed_sections sections;
    const short result = as_command([&] { return sections.run_modal(); });
    EXPECT_EQ(result, 2) << "the close box closes a plain dialog";
    ASSERT_EQ(recorder.views.size(), 3u);
    for (const DG::DialogView& v : recorder.views) {
        const state s = state_of(v);
        EXPECT_EQ(s.height, full_height - elevations_height);
        EXPECT_EQ(s.open, (std::map<short, bool>{{referencing, true}, {schedule, true}, {elevations, false}, {dimensions, true}}));
        EXPECT_FALSE(item_of(v, icon(referencing)).visible) << "a fixed header shows no hover icon";
    }
    EXPECT_TRUE(sections.sections().front().open);
    EXPECT_TRUE(sections.sections()[2].open) << "the disabled header's flag stays as it was";
}

}  // namespace
}  // namespace settings_test
