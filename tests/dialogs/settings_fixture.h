// The fixture of the "Wall Framing Settings" tests: a started host with a project of three
// stories (-1, 0 and 1), three layers and fonts of two families, in the working units
// given; the dialog run from the menu under a dialog script; the settings read back from
// the project's store; and a recording of the dialog as the user saw it before each action.
#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "attributes/project_settings.h"
#include "core/application.h"
#include "core/project.h"
#include "host/user/scripted_user.h"
#include "platform/dg/DG.hpp"
#include "services/property_tree.h"
#include "tests/placement/fresh_placement.h"

namespace settings_test {

// Serves both as the menu command that run() calls and as the name under which act() queues its
// actions.
constexpr char dialog[] = "Wall Framing Settings";
constexpr short ok = 1, cancel = 2;
// Section headers and the areas below them.
constexpr short referencing = 18, schedule = 14, elevations = 10, dimensions = 6;
// Pages.
constexpr short frames_page = 32404, schedule_page = 32405, elevations_page = 32406, dimensions_page = 32407;

// The text of a project file in which only the length unit varies. Tests use its indices as stored
// values: layer 3 is what "Frame Layer" is set to, and the stories -1 to 1 are the ones
// page_keys() looks for.
inline std::string project(const std::string& length_unit) {
    // nlohmann::json turns a braced list into an object when each element is a pair that starts
    // with a string, and into an array otherwise: {{"index", 2}, {"name", "Walls"}} is an object,
    // a list of such objects an array. A brace too few or too many can change the shape without a
    // compile error.
    nlohmann::json j = {
        {"stavework_project", 1},
        {"stories",
         {{{"index", -1}, {"level", -3.0}, {"name", "Basement"}},
          {{"index", 0}, {"level", 0.0}, {"name", "Ground Floor"}},
          {{"index", 1}, {"level", 3.0}, {"name", "First Floor"}}}},
        {"current_story", 0},
        {"layers", {{{"index", 1}, {"name", "ArchiCAD Layer"}}, {{"index", 2}, {"name", "Walls"}}, {{"index", 3}, {"name", "Frames"}}}},
        {"fonts",
         {{{"index", 1}, {"name", "Arial Western"}},
          {{"index", 2}, {"name", "Arial Central European"}},
          {{"index", 3}, {"name", "Brenlow Western"}}}},
        {"preferences", {{"length_unit", length_unit}}}};
    return j.dump(1);
}

// Passes every question on to the host's scripted user, keeping the views it was shown.
class Recording_user : public DG::UserDriver {
public:
    // Wraps the driver passed in and takes its place; the destructor puts it back. The wrapped
    // driver is not owned and has to outlive the recorder.
    explicit Recording_user(DG::UserDriver* user) : user_(user) { DG::SetUserDriver(this); }
    ~Recording_user() override { DG::SetUserDriver(user_); }
    // A copy would reinstall the old driver when it is destroyed, even while the first recorder is
    // still in use.
    Recording_user(const Recording_user&) = delete;
    Recording_user& operator=(const Recording_user&) = delete;

    short AnswerAlert(const DG::Alert& alert) override { return user_->AnswerAlert(alert); }
    std::optional<DG::DialogAction> NextDialogAction(const DG::DialogView& view) override {
        // Recorded before the question is passed on, so views[n] shows the dialog after n actions:
        // views[0] is its opening state, and a script of four actions gives four views.
        views.push_back(view);
        return user_->NextDialogAction(view);
    }
    bool DialogDefaultsAllowed() const override { return user_->DialogDefaultsAllowed(); }
    void DialogClosed(const DG::DialogView& view) override { user_->DialogClosed(view); }
    void DialogUnanswered(const DG::DialogView& view, const std::string& what) override {
        user_->DialogUnanswered(view, what);
    }

    std::vector<DG::DialogView> views;  // before each action, the last one before the close

private:
    DG::UserDriver* user_;
};

// The result refers into the view passed in, so a view straight from closed_view() may be used
// within one expression but its page must not be kept by reference. A missing page is reported
// without ending the test and yields an empty view, on which item_of() then reports a failure of
// its own.
inline const DG::DialogView& page_of(const DG::DialogView& view, short page) {
    for (const DG::DialogView& p : view.pages)
        if (p.resId == page) return p;
    static const DG::DialogView none;
    ADD_FAILURE() << "no page " << page;
    return none;
}

// Items count from 1, so item 5 is items[4]. A number out of range becomes a test failure with an
// empty item, not a read past the end.
inline const DG::ItemView& item_of(const DG::DialogView& view, short item) {
    static const DG::ItemView none;
    if (item < 1 || item > short(view.items.size())) {
        ADD_FAILURE() << "no item " << item;
        return none;
    }
    return view.items[std::size_t(item - 1)];
}

class Settings_dialog : public placement_test::Project_host {
protected:
    Settings_dialog() : Project_host("stavework-settings") {}

    void open_in(const std::string& length_unit) { open(project(length_unit)); }

    // Queues an action on the dialog itself (page 0) or on one of its pages.
    void act(DG::DialogAction a) { host().user().queue_dialog_action(dialog, a); }
    void click(short item, short page = 0) { act(action(DG::DialogAction::Kind::Click, item, page)); }
    void set_value(short page, short item, double value) {
        DG::DialogAction a = action(DG::DialogAction::Kind::SetValue, item, page);
        a.value = value;
        act(a);
    }
    void set_text(short page, short item, const std::string& text) {
        DG::DialogAction a = action(DG::DialogAction::Kind::SetText, item, page);
        // Copies byte by byte, which suits ASCII; a letter that takes two bytes in UTF-8 would
        // turn into two characters.
        a.text = std::u16string(text.begin(), text.end());
        act(a);
    }
    void check(short page, short item, bool on) {
        DG::DialogAction a = action(DG::DialogAction::Kind::Check, item, page);
        a.value = on ? 1 : 0;
        act(a);
    }
    // Rows count from 1. A number picks a row, while a string literal selects the overload below,
    // which goes by the row's text.
    void select(short page, short item, std::int32_t row) {
        DG::DialogAction a = action(DG::DialogAction::Kind::Select, item, page);
        a.row = row;
        act(a);
    }
    void select(short page, short item, const std::string& text) {
        DG::DialogAction a = action(DG::DialogAction::Kind::Select, item, page);
        a.text = std::u16string(text.begin(), text.end());
        act(a);
    }
    void hover(short item) { act(action(DG::DialogAction::Kind::Hover, item, 0)); }
    static DG::DialogAction action(DG::DialogAction::Kind kind, short item, short page) {
        DG::DialogAction a;
        a.kind = kind;
        a.item = item;
        a.page = page;
        return a;
    }

    // Runs the dialog from the menu with what is queued; the views seen before each action.
    std::vector<DG::DialogView> run() {
        Recording_user recorder(DG::GetUserDriver());
        const auto result = host().menu_command(dialog);
        EXPECT_EQ(result, std::optional<api::GSErrCode>(0));
        // GoogleTest evaluates the streamed part only after a failure, so the exception is
        // dereferenced only if there is one; the same goes for front() on the next line.
        EXPECT_FALSE(host().escaped_exception()) << *host().escaped_exception();
        EXPECT_TRUE(host().user().unanswered().empty()) << host().user().unanswered().front();
        // Leftover actions mean the dialog closed before the script was through, for example when
        // something was queued after OK.
        EXPECT_EQ(host().user().pending_dialog_actions(), 0u);
        return recorder.views;
    }
    // The dialog as it was when it closed.
    DG::DialogView closed_view() const {
        const auto& shown = DG::ShownDialogs();
        // Searches from the newest entry back, so after two runs in one test this finds the
        // second.
        for (auto it = shown.rbegin(); it != shown.rend(); ++it)
            if (it->resId == 32400) return *it;
        ADD_FAILURE() << "the dialog was not shown";
        return {};
    }

    // Fetched anew by each reader, so a key read after open() comes from the project opened last.
    static Archi_frame::Archi_settings_handle settings() { return Archi_frame::application().project().settings(); }
    static std::optional<std::int32_t> number(const std::string& key) {
        auto s = settings();
        const Archi_frame::Archi_property* node = s->find(key);
        std::int32_t v = 0;
        if (node == nullptr || !node->get_integer(v)) return std::nullopt;
        return v;
    }
    static std::optional<double> decimal(const std::string& key) {
        auto s = settings();
        const Archi_frame::Archi_property* node = s->find(key);
        double v = 0;
        if (node == nullptr || !node->get_real(v)) return std::nullopt;
        return v;
    }
    static std::optional<std::string> text(const std::string& key) {
        auto s = settings();
        const Archi_frame::Archi_property* node = s->find(key);
        std::string v;
        // An empty text is a value and not nullopt; the story prefix tests depend on that
        // difference.
        if (node == nullptr || !node->get_text(v)) return std::nullopt;
        return v;
    }
    // Every key the four pages write, as text ("kind:value"), for before-and-after comparisons.
    static std::map<std::string, std::string> page_keys() {
        std::map<std::string, std::string> out;
        for (const char* key : all_keys()) {
            // The letter keeps the kinds apart, so an integer 3 and a real 3 differ as "n:3" and
            // "d:3.000000". Integer is tried first, which settles the letter if a node should
            // answer to more than one getter.
            if (auto n = number(key)) out[key] = "n:" + std::to_string(*n);
            else if (auto d = decimal(key)) out[key] = "d:" + std::to_string(*d);
            else if (auto t = text(key)) out[key] = "t:" + *t;
            else out[key] = "missing";
        }
        for (const char* story : {"-1", "0", "1"}) {
            const std::string key = std::string("Story Reference Prefix\\") + story;
            auto t = text(key);
            out[key] = t ? "t:" + *t : "missing";
        }
        return out;
    }
    // A key that a page writes but that is not listed here escapes the page_keys() comparisons, so
    // a new setting has to be added.
    static const std::vector<const char*>& all_keys() {
        static const std::vector<const char*> keys = {
            "Reference Circular", "Reference From Truck", "Frame Layer", "Schedule Font Family",
            "Schedule Header Size", "Schedule Header Bold", "Schedule Header Italics", "Schedule Header Pen",
            "Schedule Text Size", "Schedule Text Bold", "Schedule Text Italics", "Schedule Text Pen",
            "Schedule Frame Pen", "Schedule Layer", "Elevation Scale", "Elevation Label Font Family",
            "Elevation Label Font Size", "Elevation Label Font Bold", "Elevation Label Font Italics",
            "Elevation Label Font Pen", "Dimension Font Family", "Dimension Font Size", "Dimension Font Bold",
            "Dimension Font Italics", "Dimension Font Pen", "Dimension Spacing", "Dimension Arrowhead Type 1",
            "Dimension Arrowhead Size 1", "Dimension Arrowhead Type 2", "Dimension Arrowhead Size 2",
            "Dimension Arrowhead Pen", "Dimension Reference Line Pen"};
        return keys;
    }
    // Writes a key as the project would hold it (outside the dialog).
    void store_number(const std::string& key, std::int32_t value) {
        as_command([&] {
            auto s = settings();
            s->set_number(key, value, "", "", true, false, "", "", "", false);
        });
    }
};

}  // namespace settings_test
