// The language file as the user's copy: a copy that reads gives settings that are written
// and read back unchanged; a copy that does not read is reported once and left as it is.
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/dg/DG.hpp"
#include "services/language_file.h"

using namespace Archi_frame;

namespace {

// Lies under the "root" folder that started_host() gives the host as its file root, so a file put
// here is the one the settings find as the user's copy.
fuzz::fs::path user_copy() {
    return fuzz::scratch() / "root" / "User Settings" / "Graphisoft" / "TarnwickTools" / "ArchiCAD 14" /
           Archi_language_file::file_name;
}

// Binary mode keeps line ends as stored, so the comparison is byte for byte; a file that cannot be
// opened gives an empty string.
std::string bytes_of(const fuzz::fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::started_host();
    fuzz::put(user_copy(), data, size);
    // Inputs share one process and its list of alerts, so alerts of the start or an earlier input
    // must go before the count below.
    DG::ClearShown();
    // Construction does the reading, so the copy must already be in place and the alerts cleared.
    Archi_language_file settings;
    if (settings.broken_user_copy_kept()) {
        fuzz::check(DG::ShownAlerts().size() == 1, "a broken copy is reported once");
        fuzz::check(bytes_of(user_copy()) == std::string(reinterpret_cast<const char*>(data), size),
                    "a broken copy is left as it is");
        return 0;
    }
    fuzz::check(settings.loaded(), "a copy that is not broken loads");
    fuzz::check(DG::ShownAlerts().empty(), "a copy that loads shows no alert");
    fuzz::check(settings.write(), "the settings are written");
    Archi_language_file again;
    fuzz::check(again.loaded() && !again.broken_user_copy_kept(), "written settings read again", settings.file_text());
    // Compared by value, not by bytes: the written file may differ from the input in its text.
    fuzz::check(again.available_languages() == settings.available_languages() &&
                    again.current() == settings.current() && again.default_language() == settings.default_language() &&
                    again.show_on_startup() == settings.show_on_startup(),
                "written settings read as they were written", settings.file_text());
    return 0;
}
