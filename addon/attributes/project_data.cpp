// The settings keys of the framing commands and their defaults.
#include "attributes/project_data.h"

#include "api/required_names.h"
#include "attributes/project_settings.h"
#include "services/property_tree.h"
#include "core/project.h"
#include "platform/gsroot/UniString.hpp"
#include "platform/io/FileSystem.hpp"
#include "platform/io/Location.hpp"

namespace Archi_frame {

namespace {

constexpr std::int32_t text_kind = Archi_property::String;
constexpr std::int32_t number_kind = Archi_property::Number;
constexpr std::int32_t decimal_kind = Archi_property::Decimal;

// Every key carries the same metadata.
constexpr bool limit2list = true;
constexpr bool islocked = false;
constexpr bool isnull = false;

constexpr const char* font_family = api::required_names::default_font;

}  // namespace

// The table is built on the first call and shared by later ones. The kind decides which default
// counts: a text row uses `text` and its number is filler, a number or decimal row uses `number`
// and its text is filler. The texts are constants, so the raw pointers in the rows stay valid for
// the whole run.
const std::vector<project_data::key_default>& project_data::defaults() {
    static const std::vector<key_default> keys = {
        {"Reference Circular", number_kind, "", 0},
        {"Reference From Truck", text_kind, "Nearest To Farthest", 0},
        {"Story Reference Prefix", text_kind, "", 0},
        {"Frame Layer", number_kind, "", 1},
        {"Schedule Font Family", text_kind, font_family, 0},
        {"Schedule Header Size", decimal_kind, "", 3.0},
        {"Schedule Header Bold", number_kind, "", 1},
        {"Schedule Header Italics", number_kind, "", 0},
        {"Schedule Header Pen", number_kind, "", 1},
        {"Schedule Text Size", decimal_kind, "", 2.0},
        {"Schedule Text Bold", number_kind, "", 0},
        {"Schedule Text Italics", number_kind, "", 0},
        {"Schedule Text Pen", number_kind, "", 1},
        {"Schedule Frame Pen", number_kind, "", 1},
        {"Schedule Layer", number_kind, "", 1},
        {"Elevation Outline Pen", number_kind, "", 1},
        {"Elevation Background Pen", number_kind, "", 1},
        {"Elevation Label Font Family", text_kind, font_family, 0},
        {"Elevation Label Font Size", decimal_kind, "", 2.0},
        {"Elevation Label Font Bold", number_kind, "", 0},
        {"Elevation Label Font Italics", number_kind, "", 0},
        {"Elevation Label Font Pen", number_kind, "", 1},
        {"Elevation Scale", number_kind, "", 50},
        {"Elevation Layer", number_kind, "", 1},
        {"Dimension Font Family", text_kind, font_family, 0},
        {"Dimension Font Size", decimal_kind, "", 2.0},
        {"Dimension Font Bold", number_kind, "", 0},
        {"Dimension Font Italics", number_kind, "", 0},
        {"Dimension Font Pen", number_kind, "", 1},
        {"Dimension Spacing", decimal_kind, "", 5.0},
        {"Dimension Witness Line Length", decimal_kind, "", 3.0},
        {"Dimension Arrowhead Type 1", number_kind, "", 4},
        {"Dimension Arrowhead Size 1", decimal_kind, "", 1.0},
        {"Dimension Arrowhead Type 2", number_kind, "", 1},
        {"Dimension Arrowhead Size 2", decimal_kind, "", 1.0},
        {"Dimension Arrowhead Pen", number_kind, "", 1},
        {"Dimension Reference Line Pen", number_kind, "", 1},
        {"Dimension Layer", number_kind, "", 1},
        {"Cutting List Font Family", text_kind, font_family, 0},
        {"Cutting List Header Size", decimal_kind, "", 3.0},
        {"Cutting List Header Bold", number_kind, "", 1},
        {"Cutting List Header Italics", number_kind, "", 0},
        {"Cutting List Header Pen", number_kind, "", 1},
        {"Cutting List Text Size", decimal_kind, "", 2.0},
        {"Cutting List Text Bold", number_kind, "", 0},
        {"Cutting List Text Italics", number_kind, "", 0},
        {"Cutting List Text Pen", number_kind, "", 1},
        {"Cutting List Layer", number_kind, "", 1},
    };
    return keys;
}

// Gives "<Application Folder>\Add-Ons\lintel.xml", which resolve_lintel_data_path() takes apart
// again into "Add-Ons" and "lintel.xml".
std::string project_data::lintel_data_value() {
    return std::string(application_folder_marker) + "\\Add-Ons\\lintel.xml";
}

// The steps build on a local location, so the caller's `location` changes only when the whole path
// was accepted; on false it still holds what it held before.
bool project_data::resolve_lintel_data_path(const std::string& stored, IO::Location& location) {
    const std::string marker = std::string(application_folder_marker) + "\\";
    // The marker must be followed by a backslash. A text shorter than that compares unequal
    // instead of throwing, as compare() clamps the count to the string's length.
    if (stored.compare(0, marker.size(), marker) != 0) return false;
    IO::Location resolved;
    if (IO::fileSystem.GetSpecialLocation(IO::FileSystem::ApplicationFolder, &resolved) != NoError) return false;
    std::size_t start = marker.size();
    for (;;) {
        // The marker with its backslash is 21 characters. In the default value the search from 21
        // finds a backslash at 28, giving "Add-Ons"; the next starts at 29, finds none and takes
        // the rest, "lintel.xml".
        const std::size_t end = stored.find('\\', start);
        const std::string name = stored.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // AppendToLocal refuses empty names, "." and "..": a stored value cannot leave the folder.
        if (resolved.AppendToLocal(GS::UniString(name.c_str())) != NoError) return false;
        if (end == std::string::npos) break;
        // After a trailing backslash `start` equals the string's length; substr() allows that and
        // returns an empty name, which the append refuses, so such a value fails as a whole.
        start = end + 1;
    }
    location = resolved;
    return true;
}

void project_data::store_text(Archi_project_settings& settings, const std::string& key, const std::string& value) {
    settings.set_text(key, value, "", "", limit2list, islocked, text_kind, isnull);
}

void project_data::store_number(Archi_project_settings& settings, const std::string& key, std::int32_t value) {
    settings.set_number(key, value, "", "", limit2list, islocked, "", "", "", isnull);
}

void project_data::store_decimal(Archi_project_settings& settings, const std::string& key, double value) {
    settings.set_decimal(key, value, "", "", limit2list, islocked, "", "", "", isnull);
}

// The handle must already hold a store. The results of the single writes are not looked at, so
// true means that the run through the table ended, not that every key was taken.
bool project_data::load(Archi_settings_handle& store, std::int32_t /*flag*/) {
    Archi_project_settings& settings = *store;
    if (settings.version() != static_cast<std::int32_t>(data_version))
        settings.set_version(static_cast<std::int32_t>(data_version));
    // Numbers sit in the table as double; the cast back to int32 loses nothing because each number
    // row holds a whole value, such as 50 for "Elevation Scale".
    for (const key_default& k : defaults()) {
        if (k.kind == text_kind)
            store_text(settings, k.key, k.text);
        else if (k.kind == number_kind)
            store_number(settings, k.key, static_cast<std::int32_t>(k.number));
        else
            store_decimal(settings, k.key, k.number);
    }
    // Registered only where this machine has an application folder to resolve it against.
    IO::Location application;
    // The call only tests that the folder can be found: the location is thrown away and the marker
    // text is stored.
    if (IO::fileSystem.GetSpecialLocation(IO::FileSystem::ApplicationFolder, &application) == NoError)
        store_text(settings, lintel_data_key, lintel_data_value());
    // Lifted last: while saving is held, release() of the last handle does not save, so it cannot
    // write a half-filled store.
    settings.set_save_held(false);
    return true;
}

}  // namespace Archi_frame
