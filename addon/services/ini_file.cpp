// Archi_ini_file over the host's file layer.
#include "services/ini_file.h"

#include <charconv>
#include <optional>
#include <system_error>
#include <vector>

#include "core/localised_strings.h"
#include "platform/io/File.hpp"
#include "platform/io/FileSystem.hpp"
#include "platform/io/Location.hpp"
#include "core/name_order.h"
#include "core/string_utils.h"

namespace Archi_frame {

namespace {

// The folder under special location 2 that holds the add-on's INI files.
constexpr char16_t ini_folder_name[] = u"Add-Ons";

// Decides what counts as an entry for searching, counting and indexing alike. Blank lines and
// lines whose first visible character is ';' do not; any other line does, even without '='.
bool is_entry_line(const std::string& line) {
    std::string trimmed = trim_string(line);
    return !trimmed.empty() && trimmed.front() != ';';
}

// The value of a text that is a number from its first character to its last and fits the
// type; none for anything else ("1.2.3", "-", a number out of range).
template <typename T>
std::optional<T> whole_number(const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    // `from_chars` stops at the first character it cannot use, so "12abc" is caught by `stop !=
    // end`. It takes neither leading blanks nor a plus sign, and it ignores the locale.
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

// Appends the lines of the bytes: a line ends at CR, LF or CR LF; a last line without a
// break counts when it is not empty.
void split_lines(const std::vector<char>& bytes, Archi_string_list& lines) {
    // Walks the bytes once, with `start` at the beginning of the current line. "a", CR LF, CR LF,
    // "b" gives three lines: "a", an empty one and "b". Empty lines are kept so that a later save
    // writes them back.
    const std::size_t length = bytes.size();
    std::size_t start = 0;
    for (std::size_t pos = 0; pos < length;) {
        const char c = bytes[pos];
        if (c != '\r' && c != '\n') {
            ++pos;
            continue;
        }
        lines.add(string_from_buffer(bytes.data() + start, static_cast<std::uint32_t>(pos - start)), false);
        // Takes CR and a following LF as one break. LF followed by CR is two breaks, with an empty
        // line between them.
        if (bytes[pos] == '\r') ++pos;
        if (pos < length && bytes[pos] == '\n') ++pos;
        start = pos;
    }
    if (start < length)
        lines.add(string_from_buffer(bytes.data() + start, static_cast<std::uint32_t>(length - start)), false);
}

}  // namespace

// A constructor cannot return the result of loading; a failure shows only in `error_`, and the
// object then starts without lines.
Archi_ini_file::Archi_ini_file(const std::string& name) { load_named(name); }

Archi_ini_file::Archi_ini_file(const IO::Location& location) { load(location); }

// Builds the location step by step, and the `||` chain stops at the first step that fails. The
// reading itself, and the path kept for `save`, are left to `load`.
bool Archi_ini_file::load_named(const std::string& name) {
    // The name is one file name inside "Add-Ons"; anything that could lead out of that
    // folder is refused before any location is made.
    const std::u16string wide = to_unicode(name);
    if (!IO::IsPlainLocalName(wide)) {
        error_ = "A settings file is named by one plain file name.";
        return false;
    }
    IO::Location location;
    if (IO::fileSystem.GetSpecialLocation(IO::FileSystem::ApplicationFolder, &location) != NoError ||
        location.AppendToLocal(GS::UniString(ini_folder_name)) != NoError ||
        location.AppendToLocal(GS::UniString(wide)) != NoError) {
        error_ = "The folder of the settings files cannot be found.";
        return false;
    }
    return load(location);
}

// Lines are added only after the file has been read whole, so a failure on the way leaves the
// lines and the path as they were.
bool Archi_ini_file::load(const IO::Location& location) {
    error_.clear();
    // The file closes when it goes, on every way out.
    IO::File file(location, IO::OnNotFound::Fail);
    if (file.GetStatus() != NoError || file.Open(IO::File::ReadMode, IO::AccessDeniedTreatment::Fail) != NoError) {
        error_ = "The settings file cannot be opened.";
        return false;
    }
    UInt32 length = 0;
    if (file.GetDataLength(&length) != NoError) {
        error_ = "The length of the settings file cannot be read.";
        return false;
    }
    // Tested before the buffer is made, so an oversized file costs no memory.
    if (length > max_file_bytes) {
        error_ = "The settings file holds " + std::to_string(length) + " bytes, more than the " +
                 std::to_string(max_file_bytes) + " a settings file may hold; it was not read.";
        return false;
    }
    std::vector<char> bytes(length);
    UInt32 count = 0;
    const GSErrCode err = length > 0 ? file.ReadBin(bytes.data(), length, &count) : NoError;
    // Reaching the end is no error as long as all the bytes came. For an empty file nothing is
    // read, both numbers are 0 and loading succeeds without lines.
    if ((err != NoError && err != IO::ReadReachedEnd) || count != length) {
        error_ = "The settings file could not be read whole.";
        return false;
    }
    split_lines(bytes, lines_);
    GS::UniString text;
    // `path_` is what `save` writes to. If the location gives no path, loading still succeeds.
    if (location.ToPath(&text) == NoError) path_ = to_ansi(text);
    return true;
}

// Works only once a load has set `path_`; otherwise it gives false without touching any file.
bool Archi_ini_file::save() {
    if (path_.empty()) return false;
    return save_to(IO::Location(path_.c_str()));
}

// Writes the lines in memory to any location, creating the file if needed, and leaves `path_`
// unchanged. A failure is told only by the result, not in `error_`.
bool Archi_ini_file::save_to(const IO::Location& location) {
    IO::File file(location, IO::OnNotFound::Create);
    if (file.GetStatus() != NoError) return false;
    // Has to come before the open, which asks for write access.
    file.SetWriteProtection(false);
    if (file.Open(IO::File::WriteEmptyMode, IO::AccessDeniedTreatment::Fail) != NoError) return false;
    // One write of the whole text: every line followed by CR LF.
    const std::string text = lines_.join();
    bool ok = file.WriteBin(text.data(), static_cast<UInt32>(text.size())) == NoError;
    // `Close` stands first in the condition so that it runs even after a failed write; its own
    // failure also makes the save fail.
    ok = file.Close() == NoError && ok;
    return ok;
}

// Only the first '=' divides, so "path = a=b" gives the key "path" and the value "a=b". A line
// without '=' is all key, with an empty value.
void Archi_ini_file::split_entry(std::string line, std::string& key, std::string& value) {
    const std::string trimmed = trim_string(line);
    const std::size_t equals = trimmed.find('=');
    if (equals == std::string::npos) {
        key = trimmed;
        value.clear();
        return;
    }
    key = trim_string(std::string_view(trimmed).substr(0, equals));
    value = trim_string(std::string_view(trimmed).substr(equals + 1));
}

// Gives the index of the first entry at or after `start` with this key, in any case, or the line
// count when there is none; callers test for that count. A negative start means 0. The line's key
// is trimmed but `key` is not, so it must come without outer blanks.
std::int32_t Archi_ini_file::find_key(std::int32_t start, const std::string& key) const {
    const std::string wanted = to_lower(key);
    const std::int32_t count = lines_.count();
    for (std::int32_t i = start < 0 ? 0 : start; i < count; ++i) {
        const std::string line = lines_.get(i);
        if (!is_entry_line(line)) continue;
        std::string k, v;
        split_entry(line, k, v);
        if (to_lower(k) == wanted) return i;
    }
    return count;
}

// Unlike `find_key`, trims the wanted key first, so blanks around it do not matter.
bool Archi_ini_file::has_key(std::string key) const {
    const std::string wanted = to_lower(trim_string(key));
    for (std::int32_t i = 0; i < lines_.count(); ++i) {
        const std::string line = lines_.get(i);
        if (!is_entry_line(line)) continue;
        std::string k, v;
        split_entry(line, k, v);
        if (to_lower(k) == wanted) return true;
    }
    return false;
}

std::string Archi_ini_file::get_string(std::string key, std::string default_value) const {
    std::int32_t cursor = 0;
    return get_string(&cursor, std::move(key), std::move(default_value));
}

// The cursor is left on the line found, not after it; to reach a repeated key the caller adds one.
// With "a=1", "b=2", "a=3", a cursor of 0 stays 0, then 1 moves to 2, then 3 stays 3, the line
// count, and the default comes back. A null cursor searches from the top.
std::string Archi_ini_file::get_string(std::int32_t* cursor, std::string key, std::string default_value) const {
    const std::int32_t index = find_key(cursor ? *cursor : 0, key);
    if (cursor) *cursor = index;
    if (index >= lines_.count()) return default_value;
    std::string k, v;
    split_entry(lines_.get(index), k, v);
    return v;
}

// A missing key, an empty value, a text that is no number and a number outside 32 bits, such as
// 3000000000, all give the default. The cursor moves as in `get_string`, even when the default is
// returned.
std::int32_t Archi_ini_file::get_integer(std::int32_t* cursor, std::string key, std::int32_t default_value) const {
    const std::string text = get_string(cursor, std::move(key), std::string());
    if (trim_string(text).empty() || !string_is_number(text, true)) return default_value;
    return whole_number<std::int32_t>(text).value_or(default_value);
}

// Works like `get_integer`, with '.' as the decimal sign in any locale; a number too large for a
// double also gives the default.
double Archi_ini_file::get_real(std::int32_t* cursor, std::string key, double default_value) const {
    const std::string text = get_string(cursor, std::move(key), std::string());
    if (trim_string(text).empty() || !string_is_number(text, false)) return default_value;
    return whole_number<double>(text).value_or(default_value);
}

// Replaces the first matching line whole, so its spacing and key spelling go: "Size = 3" set with
// "size" and "4" becomes "size=4". Later lines with the same key stay. Only memory changes until a
// save.
void Archi_ini_file::set_value(std::string key, std::string value) {
    const std::int32_t index = find_key(0, key);
    std::string line = key + "=" + value;
    if (index < lines_.count())
        lines_.set(line, index);
    else
        lines_.add(line, false);
}

// Uses the same test as `entry_at`, so indexes from 0 to this count less one each give an entry.
std::int32_t Archi_ini_file::entry_count() const {
    std::int32_t count = 0;
    for (std::int32_t i = 0; i < lines_.count(); ++i)
        if (is_entry_line(lines_.get(i))) ++count;
    return count;
}

// Counts entries, not lines: with ";x", "a=1", an empty line and "b=2", index 1 gives "b". Each
// call scans from the top, and past the last entry `key` and `value` stay untouched.
bool Archi_ini_file::entry_at(std::uint32_t index, std::string& key, std::string& value) const {
    std::uint32_t seen = 0;
    for (std::int32_t i = 0; i < lines_.count(); ++i) {
        const std::string line = lines_.get(i);
        if (!is_entry_line(line)) continue;
        if (seen++ == index) {
            split_entry(line, key, value);
            return true;
        }
    }
    return false;
}

}  // namespace Archi_frame
