// The framing macro manager's tests: a started in-process host whose project loads the
// host's standard framing macros and the wall frame, and the steps of a user in the
// manager's dialogs, which the scripted user takes in order.
#pragma once
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/addon_menu.h"
#include "core/application.h"
#include "host/model/model.h"
#include "host/model/project_generator.h"
#include "host/model/text.h"
#include "platform/dg/DG.hpp"
#include "tests/core/core_fixture.h"
#include "tests/temp_folder.h"

namespace macro_test {

inline constexpr const char* manager = "macro_manager";
inline constexpr const char* name_dialog = "rename_macro";
namespace item {
inline constexpr short ok = 1, cancel = 2, tree = 3, list = 4, rename = 5, edit = 6, duplicate = 7, remove = 8;
inline constexpr short name = 4;
}  // namespace item
inline constexpr const char* name_refused = "A library part with this name already exists.\r\nPlease choose another name.";

// A stud set-out of the project's own, a macro part, with sections of its own beside its parameters: two
// of the copied types and one of a type that no copy takes.
inline const char* own_setout = R"({"name": "Site Studs", "type": "macro", "script": "Tarnwick Framing Member",
  "unique_id": "{7C0D5E11-0001-4A2B-9C3D-00000000AA01}-{00000000-0000-0000-0000-000000000001}",
  "parent_id": "{94A66725-7215-5063-B0BD-9BC5743365D7}-{95E27911-6041-5EC9-803F-45429279316B}",
  "parameters": [{"name": "studCentres", "type": "length", "default": 0.4},
                 {"name": "studMember", "type": "string", "default": "Tarnwick Timber 90x45"}],
  "sections": [{"type": "2DSC", "text": "rect2 0, 0, a, b"}, {"type": "GIFF", "sub_id": 65535, "hex": "47494638"},
               {"type": "ZZZZ", "text": "kept by the part only"}]})";

class Macro_host : public core_test::Host_test {
protected:
    void SetUp() override {
        core_test::Host_test::SetUp();
        start();
        std::string library = "\"Tarnwick Wall Frame Subtype\", \"Tarnwick Wall Frame\", " + std::string(own_setout);
        for (const char* name : host::standard_framing_macros()) library += std::string(", \"") + name + "\"";
        const std::filesystem::path file = folder_.path() / "project.json";
        std::ofstream(file) << "{\"stavework_project\": 1, \"library\": [" << library << "]}";
        std::string error;
        ASSERT_TRUE(host().open_project(file.string(), &error)) << error;
        host().user().allow_defaults(false);
    }
    void TearDown() override {
        if (Archi_frame::application().has_project()) Archi_frame::application().close_project();
        core_test::Host_test::TearDown();
    }

    // Opens the manager through the add-on's menu item -1, its only menu entry.
    void run_manager() {
        ASSERT_EQ(host().menu_command(static_cast<std::int16_t>(Archi_frame::menu_list_id), -1), api::err::NoError);
        EXPECT_TRUE(host().user().unanswered().empty()) << host().user().unanswered().front();
        EXPECT_EQ(host().user().pending_dialog_actions(), 0u);
    }
    void choose_kind(const std::string& kind) { host().user().select_row(manager, item::tree, kind); }
    void choose_macro(const std::string& macro) { host().user().select_row(manager, item::list, macro); }
    void click(short which) { host().user().click_item(manager, which); }
    // Rename or Duplicate, answered with `name` and OK (and Cancel when the name is refused).
    void name_with(short operation, const std::string& name, bool refused = false) {
        click(operation);
        host().user().set_item_text(name_dialog, item::name, name);
        host().user().click_item(name_dialog, item::ok);
        if (refused) host().user().click_item(name_dialog, item::cancel);
    }

    // The last manager dialog shown, as it closed.
    const DG::DialogView& last_manager() const {
        for (auto it = DG::ShownDialogs().rbegin(); it != DG::ShownDialogs().rend(); ++it)
            if (it->name == u"macro_manager") return *it;
        throw std::runtime_error("the manager was not shown");
    }
    static const DG::ItemView& view_item(const DG::DialogView& view, short number) {
        for (const DG::ItemView& i : view.items)
            if (i.number == number) return i;
        throw std::runtime_error("no item " + std::to_string(number));
    }
    static std::vector<std::string> rows(const DG::ItemView& item) {
        std::vector<std::string> out;
        for (const std::u16string& r : item.rows) out.push_back(host::text::utf8(r));
        return out;
    }

    // The loaded part of that name (deleted parts are not loaded); null when none.
    const host::LibraryPart* part(const std::u16string& name) { return host().model().part(host().model().find_part_by_name(name)); }

    test_support::Temp_folder folder_{"stavework-macros"};
};

}  // namespace macro_test
