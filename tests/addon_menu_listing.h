// The add-on's menu as the host should hold it once registered, built from the add-on's own
// table of menu items, for the tests that check the registration.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "addon/core/addon_menu.h"
#include "host/services/registrations.h"

namespace test_support {

// The codes after the title, each without its '^' ("^ED^D2^32527" gives ED, D2, 32527).
inline std::vector<std::string> menu_codes(std::string_view codes) {
    std::vector<std::string> out;
    while (!codes.empty()) {
        codes.remove_prefix(1);
        const std::size_t next = codes.find('^');
        out.emplace_back(codes.substr(0, next));
        codes = next == std::string_view::npos ? std::string_view{} : codes.substr(next);
    }
    return out;
}

// The menu the add-on lists in its resources, item by item.
inline ::host::RegisteredMenu listed_addon_menu() {
    ::host::RegisteredMenu menu;
    menu.list_id = static_cast<std::int16_t>(Archi_frame::menu_list_id);
    menu.top = Archi_frame::menu_top;
    menu.submenu = Archi_frame::menu_submenu;
    for (const Archi_frame::menu_entry& entry : Archi_frame::menu_entries) {
        ::host::MenuItem item;
        item.index = entry.item;
        item.text = std::string(entry.title) + std::string(entry.codes);
        item.title = entry.title;
        item.separator = Archi_frame::is_separator(entry);
        item.codes = menu_codes(entry.codes);
        menu.items.push_back(item);
    }
    return menu;
}

// Checks a registered menu against the add-on's listing, field by field.
inline void expect_listed_addon_menu(const ::host::RegisteredMenu& registered) {
    const ::host::RegisteredMenu listed = listed_addon_menu();
    EXPECT_EQ(registered.list_id, listed.list_id);
    EXPECT_EQ(registered.top, listed.top);
    EXPECT_EQ(registered.submenu, listed.submenu);
    ASSERT_EQ(registered.items.size(), listed.items.size());
    for (std::size_t i = 0; i < listed.items.size(); ++i) {
        const ::host::MenuItem& got = registered.items[i];
        const ::host::MenuItem& want = listed.items[i];
        EXPECT_EQ(got.index, want.index) << "entry " << i;
        EXPECT_EQ(got.text, want.text) << "item " << want.index;
        EXPECT_EQ(got.title, want.title) << "item " << want.index;
        EXPECT_EQ(got.separator, want.separator) << "item " << want.index;
        EXPECT_EQ(got.codes, want.codes) << "item " << want.index;
    }
}

}  // namespace test_support
