// The web page opener: only web addresses reach the shell; the browser's command from
// the registry, and the alert when it cannot be had.
#include <gtest/gtest.h>

#include "host/user/scripted_user.h"
#include "platform/dg/DG.hpp"
#include "platform/win/Shell.hpp"
#include "core/string_utils.h"
#include "services/web_page.h"

namespace {

using namespace Archi_frame;

// The registry entries, shell requests and alerts are kept outside the fixture object, so they are
// emptied before and after each test; otherwise one test's alert would be counted in the next.
class Web_page : public ::testing::Test {
protected:
    void SetUp() override {
        // The driver is handed over by address. TearDown takes it back with nullptr before the
        // member is destroyed.
        DG::SetUserDriver(&user);
        DG::ClearShown();
        WinStandIn::ClearRegistry();
        WinStandIn::ClearShellRequests();
    }
    void TearDown() override {
        DG::SetUserDriver(nullptr);
        DG::ClearShown();
        WinStandIn::ClearRegistry();
        WinStandIn::ClearShellRequests();
    }
    ::host::ScriptedUser user;
};

TEST_F(Web_page, OnlyHttpAndHttpsAddressesReachTheShell) {
    struct Case {
        const char* address;
        bool opened;
    } cases[] = {
        {"https://www.tarnwick.example/", true},
        {"http://example.org/a?b=c#d", true},
        {"HTTPS://EXAMPLE.ORG", true},
        {"file:///etc/passwd", false},
        {"C:\\Windows\\System32\\calc.exe", false},
        {"calc.exe", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org/", false},
        {"mailto:someone@example.org", false},
        {"http://", false},
        {"https:///local", false},
        {"http://example.org/a b", false},
        {"http://example.org/\"x", false},
        {"http://exa\tmple.org", false},
        {" https://example.org", false},
        {"", false},
    };
    for (const Case& c : cases) {
        // Emptied for each row, so the count below belongs to this address alone.
        WinStandIn::ClearShellRequests();
        EXPECT_EQ(open_web_page(c.address), c.opened) << c.address;
        auto requests = WinStandIn::ShellRequests();
        ASSERT_EQ(requests.size(), c.opened ? 1u : 0u) << c.address;
        if (c.opened) {
            EXPECT_EQ(requests[0].verb, "open");
            EXPECT_EQ(requests[0].file, c.address);
            EXPECT_EQ(requests[0].parameters, "");
            EXPECT_EQ(requests[0].directory, "");
            EXPECT_EQ(requests[0].showCommand, 1);
        }
    }
    // Alerts are not cleared between rows, so this one check shows that no refusal in the table
    // raised an alert.
    EXPECT_TRUE(DG::ShownAlerts().empty());
}

TEST_F(Web_page, TheKnownAddressesAreWebAddresses) {
    EXPECT_TRUE(is_web_address(help_site_address()));
    EXPECT_TRUE(is_web_address(web_site_address()));
    EXPECT_NE(help_site_address(), web_site_address());
}

TEST_F(Web_page, TheBrowserCommandComesFromTheRegistry) {
    // The value is stored in narrow characters; byte E9 has to come back as U+00E9, with the
    // quotes and the "%1" kept.
    WinStandIn::SetRegistryValue(HKEY_CLASSES_ROOT, "http\\shell\\open\\command", "\"C:\\Br\xE9\\b.exe\" -- \"%1\"");
    std::u16string command;
    ASSERT_TRUE(default_browser_command(command));
    EXPECT_EQ(command, u"\"C:\\Br\u00E9\\b.exe\" -- \"%1\"");
    EXPECT_TRUE(DG::ShownAlerts().empty());
    // The key opened for the lookup must be closed again.
    EXPECT_EQ(WinStandIn::OpenRegistryKeyCount(), 0);
}

TEST_F(Web_page, WithoutAUsableEntryTheUserIsToldOnce) {
    struct Case {
        const char* name;
        bool key;
        std::size_t value_length;
    } cases[] = {{"no handler", false, 0}, {"a command longer than the buffer", true, 2048}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WinStandIn::ClearRegistry();
        DG::ClearShown();
        if (c.key) WinStandIn::SetRegistryValue(HKEY_CLASSES_ROOT, "http\\shell\\open\\command", std::string(c.value_length, 'x'));
        // A recognisable value shows that a failed lookup leaves the caller's string alone.
        std::u16string command = u"unchanged";
        EXPECT_FALSE(default_browser_command(command));
        EXPECT_EQ(command, u"unchanged");
        ASSERT_EQ(DG::ShownAlerts().size(), 1u);
        const DG::Alert& alert = DG::ShownAlerts().back();
        EXPECT_EQ(alert.type, -3);
        EXPECT_EQ(to_ansi(alert.largeText), "Browser Error");
        EXPECT_EQ(to_ansi(alert.smallText), "The default web browser cannot be located or started.");
        ASSERT_EQ(alert.buttons.size(), 1u);
        EXPECT_EQ(to_ansi(alert.buttons[0]), "OK");
        // In the second row the key does exist, so this also covers closing it on the failing
        // path.
        EXPECT_EQ(WinStandIn::OpenRegistryKeyCount(), 0);
    }
    // One shorter than the buffer still fits with its NUL.
    WinStandIn::SetRegistryValue(HKEY_CLASSES_ROOT, "http\\shell\\open\\command", std::string(2047, 'y'));
    std::u16string command;
    EXPECT_TRUE(default_browser_command(command));
    // The returned length leaves out the NUL: all 2047 characters arrive and nothing more.
    EXPECT_EQ(command.size(), 2047u);
}

}  // namespace
