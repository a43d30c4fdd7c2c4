// INI files: every file reads; its lines are saved and read back unchanged, every entry
// answers as text, integer and real, and a value set is the value found.
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/io/Location.hpp"
#include "services/ini_file.h"

using namespace Archi_frame;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::fs::path in = fuzz::scratch() / "in.ini", out = fuzz::scratch() / "out.ini";
    fuzz::put(in, data, size);
    Archi_ini_file ini;
    fuzz::check(ini.load(IO::Location(in)), "a file that is there reads");
    for (std::int32_t i = 0; i < ini.entry_count(); ++i) {
        std::string key, value;
        fuzz::check(ini.entry_at(std::uint32_t(i), key, value), "every counted entry is there");
        std::int32_t cursor = 0;
        ini.get_string(key, "");
        ini.get_integer(&cursor, key, 0);
        cursor = 0;
        ini.get_real(&cursor, key, 0.0);
    }
    fuzz::check(ini.save_to(IO::Location(out)), "the lines are saved");
    Archi_ini_file back;
    fuzz::check(back.load(IO::Location(out)), "saved lines read again");
    fuzz::check(back.lines().join() == ini.lines().join() && back.lines().count() == ini.lines().count(),
                "saved lines read as they were saved");
    std::string key, value;
    if (ini.entry_at(0, key, value) && !key.empty()) {
        ini.set_value(key, "set value");
        fuzz::check(ini.get_string(key, "") == "set value", "a value set is the value found", key);
    }
    return 0;
}
