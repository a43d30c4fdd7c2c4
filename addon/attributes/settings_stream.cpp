// Reading and writing the settings block.
#include "attributes/settings_stream.h"

#include <algorithm>

#include "services/byte_stream.h"
#include "services/property_tree.h"

namespace Archi_frame {

namespace {

// Separators plus one: "A\B" has 2 components, and an empty path counts as 1.
int components(const std::string& path) { return 1 + static_cast<int>(std::count(path.begin(), path.end(), '\\')); }

// A count of records that the rest of the data can hold.
bool plausible_count(Archi_byte_stream& stream, std::int32_t count, const char* what) {
    // A failed read can leave the count at its initial 0, which would pass the test below.
    if (stream.failed()) return false;
    // Dividing the remaining bytes avoids the overflow that multiplying a damaged count could
    // cause. With 100 bytes left, 100 / 13 admits 7 records and refuses 8.
    if (count < 0 || static_cast<std::uint32_t>(count) > stream.remaining() / min_settings_record) {
        stream.fail(std::string(what) + " " + std::to_string(count) + " does not fit the " +
                    std::to_string(stream.remaining()) + " bytes that follow");
        return false;
    }
    return true;
}

// Reads the fields common to all types, then the value by type, and calls itself for a Vector's
// children with the path so far as their prefix. False ends the whole read.
bool read_record(Archi_byte_stream& stream, Archi_property_tree& level, const std::string& prefix) {
    std::string name, type_name, list_name, unit, minimum, maximum;
    std::int32_t type = 0;
    bool limit2list = false, islocked = false, isnull = false;
    stream.read_text(name).read_long(type).read_text(type_name).read_text(list_name);
    stream.read_bool(limit2list).read_bool(islocked).read_bool(isnull);
    stream.read_text(unit).read_text(minimum).read_text(maximum);
    if (stream.failed()) return false;
    const std::string path = prefix + name;
    // Tested before any child is read, so it also bounds the recursion: 32 components pass, 33 are
    // refused. A backslash inside a name counts as a further level.
    if (components(path) > max_settings_depth) {
        stream.fail("setting \"" + path.substr(0, 80) + "\" is nested deeper than " +
                    std::to_string(max_settings_depth) + " levels");
        return false;
    }
    switch (type) {
    case Archi_property::String:
    case Archi_property::Product:
    case Archi_property::Complex:
    case Archi_property::List: {
        std::string text;
        if (stream.read_text(text).failed()) return false;
        // Unit, minimum and maximum stand in each record, but text types do not take them over.
        level.set_value(path, type, type_name, list_name, limit2list, islocked, text, 0, "", "", "", isnull);
        return true;
    }
    case Archi_property::Number: {
        std::int32_t value = 0;
        if (stream.read_long(value).failed()) return false;
        level.set_value(path, type, type_name, list_name, limit2list, islocked, "", value, unit, minimum, maximum,
                        isnull);
        return true;
    }
    case Archi_property::Decimal: {
        double value = 0;
        if (stream.read_real(value).failed()) return false;
        level.set_value(path, type, type_name, list_name, limit2list, islocked, "", value, unit, minimum, maximum,
                        isnull);
        return true;
    }
    case Archi_property::Vector: {
        std::int32_t count = 0;
        stream.read_long(count);
        // A count of 0 passes and adds nothing to the level, since only children's paths create
        // the Vector.
        if (!plausible_count(stream, count, "child count")) return false;
        // The Vector itself is made by its children's paths.
        for (std::int32_t i = 0; i < count; ++i)
            if (!read_record(stream, level, path + "\\")) return false;
        return true;
    }
    default:
        return true;  // a type this version does not know carries no value
    }
}

}  // namespace

bool known_platform_sign(GSPlatformSign sign) { return sign == GS_WIN_PLATFORM_SIGN || sign == GS_MAC_PLATFORM_SIGN; }

void write_settings_block(const Archi_property_tree& root, Archi_byte_stream& stream) { root.write(stream); }

bool read_settings_block(Archi_byte_stream& stream, Archi_property_tree& level) {
    // Records go into a copy that starts with the level's present nodes, and only a block read to
    // its end replaces the level. A failure halfway therefore changes nothing.
    Archi_property_tree read = level;
    std::int32_t count = 0;
    stream.read_long(count);
    if (!plausible_count(stream, count, "root count")) return false;
    for (std::int32_t i = 0; i < count; ++i)
        if (!read_record(stream, read, "")) return false;
    // Left-over bytes mean that a count was too small or a record was misread, so the settings
    // read so far are not taken.
    if (stream.remaining() != 0) {
        stream.fail(std::to_string(stream.remaining()) + " bytes follow the last of " + std::to_string(count) +
                    " settings");
        return false;
    }
    level = std::move(read);
    return true;
}

}  // namespace Archi_frame
