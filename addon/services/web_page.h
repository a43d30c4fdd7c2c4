// Sending the user to a web page: the system's default browser through the Windows shell,
// the browser's registered command line, and the two web addresses the add-on knows.
#pragma once
#include <string>

namespace Archi_frame {

// True for an address the shell may be asked to open: an http or https address with a
// host part and no blanks or control characters.
bool is_web_address(const std::string& address);

// Asks the shell to open the address in the default browser. Only web addresses
// (is_web_address) are handed on, so that no text can make the shell start a program or
// open a local file; false when the address is refused. The shell's answer is not examined.
bool open_web_page(const std::string& address);

// The command line registered for opening web addresses; on failure the browser error is
// shown, the out text is left as it was and the result is false.
bool default_browser_command(std::u16string& command);

// The alert that the default browser cannot be found.
void show_browser_error();

std::string help_site_address();
std::string web_site_address();

}  // namespace Archi_frame
