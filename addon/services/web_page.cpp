// The web page opener over the Windows shell and registry.
#include "services/web_page.h"

#include <array>

#include "core/notify.h"
#include "platform/win/Shell.hpp"
#include "core/string_utils.h"

namespace Archi_frame {

namespace {

// The product's online help and the maker's web site.
const std::string help_site = "https://help.tarnwick.example/stavework/";
const std::string web_site = "https://www.tarnwick.example/";

// The registry key under the classes root that holds the command for web addresses.
constexpr const char* browser_command_key = "http\\shell\\open\\command";
constexpr std::size_t browser_command_size = 2048;

bool starts_with_no_case(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && to_lower(std::string_view(text).substr(0, prefix.size())) == prefix;
}

}  // namespace

bool is_web_address(const std::string& address) {
    std::size_t rest = 0;
    if (starts_with_no_case(address, "http://"))
        rest = 7;
    else if (starts_with_no_case(address, "https://"))
        rest = 8;
    else
        return false;
    // A host part must follow: not empty and not starting with a separator.
    if (rest >= address.size() || address[rest] == '/' || address[rest] == '\\' || address[rest] == '?' ||
        address[rest] == '#')
        return false;
    for (unsigned char c : address)
        if (c <= 0x20 || c == 0x7F || c == '"') return false;
    return true;
}

bool open_web_page(const std::string& address) {
    if (!is_web_address(address)) return false;
    ShellExecuteA(nullptr, "open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    return true;
}

bool default_browser_command(std::u16string& command) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, browser_command_key, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        show_browser_error();
        return false;
    }
    std::array<char, browser_command_size> buffer{};
    LONG size = static_cast<LONG>(buffer.size());
    if (RegQueryValueA(key, nullptr, buffer.data(), &size) != ERROR_SUCCESS) {
        show_browser_error();
        RegCloseKey(key);
        return false;
    }
    RegCloseKey(key);
    buffer.back() = '\0';
    assign_unicode(command, buffer.data());
    return true;
}

void show_browser_error() {
    Archi_message message("Information");
    message.alert(Archi_notify::information_kind, "Browser Error",
                  "The default web browser cannot be located or started.", "OK", "", "");
}

std::string help_site_address() { return help_site; }
std::string web_site_address() { return web_site; }

}  // namespace Archi_frame
