// The registry and shell stand-ins: keys and default values, buffer sizes, and a shell
// that records what it was asked to open.
#include <gtest/gtest.h>

#include <string>

#include "platform/win/Shell.hpp"

namespace {

class Registry : public ::testing::Test {
protected:
    void SetUp() override {
        WinStandIn::ClearRegistry();
        WinStandIn::ClearShellRequests();
    }
    void TearDown() override {
        WinStandIn::ClearRegistry();
        WinStandIn::ClearShellRequests();
    }
};

TEST_F(Registry, KeysOpenCaseInsensitivelyAndGiveTheirDefaultValue) {
    WinStandIn::SetRegistryValue(HKEY_CLASSES_ROOT, "HTTP\\shell\\open\\command", "\"browser.exe\" \"%1\"");
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "http\\shell\\open\\command", 0, KEY_READ, &key), ERROR_SUCCESS);
    char buffer[64] = {};
    // The size works both ways: it goes in as the room in the buffer and comes out as the bytes
    // needed.
    LONG size = sizeof buffer;
    ASSERT_EQ(RegQueryValueA(key, nullptr, buffer, &size), ERROR_SUCCESS);
    EXPECT_EQ(std::string(buffer), "\"browser.exe\" \"%1\"");
    // The value has 18 characters, 13 for the quoted program name, a space and 4 for the quoted
    // %1, and the NUL makes 19.
    EXPECT_EQ(size, 19);
    // A parent key opens too; its own default value is missing.
    HKEY parent = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "http\\shell", 0, KEY_READ, &parent), ERROR_SUCCESS);
    // The call before has overwritten size, so it must be set to the full room again.
    size = sizeof buffer;
    EXPECT_EQ(RegQueryValueA(parent, "", buffer, &size), ERROR_FILE_NOT_FOUND);
    size = sizeof buffer;
    // The name is a path below the open key, so the value is reached without opening the subkey,
    // and the count below stays at 2.
    EXPECT_EQ(RegQueryValueA(parent, "open\\command", buffer, &size), ERROR_SUCCESS);
    EXPECT_EQ(WinStandIn::OpenRegistryKeyCount(), 2);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(parent), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(parent), ERROR_INVALID_HANDLE);
    EXPECT_EQ(WinStandIn::OpenRegistryKeyCount(), 0);
    // Other roots and missing keys.
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "http\\shell\\open\\command", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    // Part of a key's name does not open it: htt is the start of http but is no key.
    EXPECT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "htt", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
}

TEST_F(Registry, ASmallBufferGetsNothingAndLearnsTheSize) {
    WinStandIn::SetRegistryValue(HKEY_CLASSES_ROOT, "k", "abcdef");
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "k", 0, KEY_READ, &key), ERROR_SUCCESS);
    char buffer[6] = {'x', 'x', 'x', 'x', 'x', 'x'};
    LONG size = sizeof buffer;  // no room for the NUL
    EXPECT_EQ(RegQueryValueA(key, nullptr, buffer, &size), ERROR_MORE_DATA);
    // Six letters and the NUL need 7 bytes, so a caller can make room and ask again.
    EXPECT_EQ(size, 7);
    EXPECT_EQ(buffer[0], 'x');
    RegCloseKey(key);
}

TEST_F(Registry, TheShellRecordsAndOpensNothing) {
    HINSTANCE result = ShellExecuteA(nullptr, "open", "https://example.org/", nullptr, nullptr, SW_SHOWNORMAL);
    // ShellExecute reports success by a value above 32; lower values are error codes.
    EXPECT_GT(reinterpret_cast<std::uintptr_t>(result), 32u);
    auto requests = WinStandIn::ShellRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].verb, "open");
    EXPECT_EQ(requests[0].file, "https://example.org/");
    // The null parameters are recorded as empty text, so a test can compare them without a null
    // check.
    EXPECT_EQ(requests[0].parameters, "");
    EXPECT_EQ(requests[0].showCommand, SW_SHOWNORMAL);
}

}  // namespace
