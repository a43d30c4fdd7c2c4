// The add-on's project settings loader: settings of data version 100, kept in the project.
// It fills an empty settings store with every key that the framing commands read, each
// with its default and the same metadata (limit2list set, islocked and isnull clear).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/task.h"

namespace IO {
class Location;
}

namespace Archi_frame {

class Archi_project_settings;

class project_data : public Archi_data_load {
public:
    static constexpr std::uint32_t data_version = 100;

    // One registered key: its kind (the property value type) and its default.
    struct key_default {
        const char* key;
        std::int32_t kind;  // Archi_property::String, Number or Decimal
        const char* text;
        double number;
    };

    // "Lintel Data Path" holds the lintel file relative to the application folder, behind
    // this marker, so that a project carries no path of the machine that wrote it.
    static constexpr const char* application_folder_marker = "<Application Folder>";
    static constexpr const char* lintel_data_key = "Lintel Data Path";

    project_data() : Archi_data_load(data_version, true) {}

    void register_settings(Archi_settings_handle& store, std::int32_t flag) override { load(store, flag); }
    // Write one key with the metadata every key is registered with, as a String, Number or
    // Decimal node; the settings dialogs store their values through these as well.
    static void store_text(Archi_project_settings& settings, const std::string& key, const std::string& value);
    static void store_number(Archi_project_settings& settings, const std::string& key, std::int32_t value);
    static void store_decimal(Archi_project_settings& settings, const std::string& key, double value);
    // Registers every key with its default in the store; the flag is not used.
    bool load(Archi_settings_handle& store, std::int32_t flag);

    // Keys 1 to 48 in the order of registration ("Lintel Data Path" follows them).
    static const std::vector<key_default>& defaults();
    // The stored text of "Lintel Data Path".
    static std::string lintel_data_value();
    // The file a stored "Lintel Data Path" names: only the marker followed by plain names
    // is accepted, and resolved under this machine's application folder.
    static bool resolve_lintel_data_path(const std::string& stored, IO::Location& location);
};

}  // namespace Archi_frame
