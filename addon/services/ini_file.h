// Archi_ini_file: a small settings file of key=value lines, held whole in memory.
//
// Keys are found without regard to case; lines that begin with ";" are comments, and blank
// lines are kept as they are. Written back, every line ends with CR LF.
#pragma once
#include <cstdint>
#include <string>

#include "core/text_containers.h"

namespace IO {
class Location;
}

namespace Archi_frame {

class Archi_ini_file {
public:
    Archi_ini_file() = default;
    // Reads "Add-Ons\<name>" under the host's special location 2.
    explicit Archi_ini_file(const std::string& name);
    explicit Archi_ini_file(const char* name) : Archi_ini_file(std::string(name ? name : "")) {}
    explicit Archi_ini_file(const IO::Location& location);

    // Reads the named file under special location 2 + "Add-Ons". A name that is not one
    // plain file name (separators, "..", drive prefixes, control characters) reads nothing
    // and answers false, as does a missing special location or file.
    bool load_named(const std::string& name);
    // The most bytes a settings file may hold; a larger one is not read.
    static constexpr std::uint32_t max_file_bytes = 1u << 20;

    // Reads the file and appends its lines; false (nothing read) when it cannot be opened
    // or read whole, or holds more than max_file_bytes. error() then says why.
    bool load(const IO::Location& location);
    // Why the last load read nothing; empty after a load that succeeded.
    const std::string& error() const { return error_; }
    std::string path() const { return path_; }

    // Writes every line back to the path read from; false without a path or when the
    // file cannot be written in full.
    bool save();
    bool save_to(const IO::Location& location);

    bool has_key(std::string key) const;
    std::string get_string(std::string key, std::string default_value) const;
    std::string get_string(std::int32_t* cursor, std::string key, std::string default_value) const;
    // A value as a number: the default when it is empty, is not one number from its first
    // character to its last (digits, a leading "-", for get_real a decimal point), or does
    // not fit the type.
    std::int32_t get_integer(std::int32_t* cursor, std::string key, std::int32_t default_value) const;
    double get_real(std::int32_t* cursor, std::string key, double default_value) const;
    void set_value(std::string key, std::string value);
    std::int32_t entry_count() const;
    bool entry_at(std::uint32_t index, std::string& key, std::string& value) const;
    static void split_entry(std::string line, std::string& key, std::string& value);

    const Archi_string_list& lines() const { return lines_; }

private:
    // The index of the first entry line from start whose key matches; the line count when none.
    std::int32_t find_key(std::int32_t start, const std::string& key) const;

    Archi_string_list lines_;
    std::string path_;
    std::string error_;
};

}  // namespace Archi_frame
