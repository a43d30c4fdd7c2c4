// Answers files reach every item of a dialog with embedded pages: an action names the page
// by its resource id, and the mouse can be moved over an item; malformed ones are refused
// with the place of the fault.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "host/app/runner.h"

namespace {

using nlohmann::json;

TEST(Settings_answers, page_items_and_hovers_are_read) {
    const host::Answers a = host::answers_from_json(json::parse(R"({"dialogs": [{"dialog": "Wall Framing Settings",
        "actions": [{"page": 32406, "item": 4, "value": 25}, {"hover": 14}, {"hover": 0},
                    {"page": 32404, "item": 12, "select": 2}, {"click": 1}]}]})"),
                                                    "");
    ASSERT_EQ(a.dialogs.size(), 5u);
    struct expected {
        DG::DialogAction::Kind kind;
        short page, item;
    };
    const expected want[] = {{DG::DialogAction::Kind::SetValue, 32406, 4},
                             {DG::DialogAction::Kind::Hover, 0, 14},
                             {DG::DialogAction::Kind::Hover, 0, 0},
                             {DG::DialogAction::Kind::Select, 32404, 12},
                             {DG::DialogAction::Kind::Click, 0, 1}};
    for (std::size_t i = 0; i < a.dialogs.size(); ++i) {
        EXPECT_EQ(a.dialogs[i].action.kind, want[i].kind) << i;
        EXPECT_EQ(a.dialogs[i].action.page, want[i].page) << i;
        EXPECT_EQ(a.dialogs[i].action.item, want[i].item) << i;
    }
    EXPECT_EQ(a.dialogs[0].action.value, 25);

    struct bad_case {
        const char* text;
        const char* where;
    };
    const bad_case bad[] = {
        {R"({"dialogs": [{"dialog": "D", "actions": [{"page": 0, "item": 2, "value": 1}]}]})", "/dialogs/0/actions/0/page"},
        {R"({"dialogs": [{"dialog": "D", "actions": [{"hover": -1}]}]})", "/dialogs/0/actions/0/hover"},
        {R"({"dialogs": [{"dialog": "D", "actions": [{"hover": 3, "click": 3}]}]})", "/dialogs/0/actions/0"},
        {R"({"dialogs": [{"dialog": "D", "actions": [{"page": 32404}]}]})", "/dialogs/0/actions/0"},
    };
    for (const bad_case& b : bad) {
        try {
            host::answers_from_json(json::parse(b.text), "");
            ADD_FAILURE() << b.text << " was accepted";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(b.where), std::string::npos) << b.text << ": " << e.what();
        }
    }
}

}  // namespace
