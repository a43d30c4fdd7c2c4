// Answers files reach every item of a dialog with embedded pages: an action names the page
// by its resource id, and the mouse can be moved over an item (malformed ones are refused
// with the other malformed answers, tests/host/runner_test.cpp).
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
}

}  // namespace
