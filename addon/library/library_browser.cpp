// The library browser over the folders the host reports for the project's libraries
// ('GLIB'), walked through the add-on's folder walk.
#include "library/library_browser.h"

#include <algorithm>
#include <cstring>

#include "api/host_table.h"
#include "core/exceptions.h"
#include "core/host_call.h"
#include "platform/gsroot/Array.hpp"
#include "platform/io/FileSystem.hpp"
#include "platform/io/Location.hpp"
#include "core/string_utils.h"

namespace Archi_frame {

namespace {

namespace lp = api::rec::libpart;

// Types 4 and 8 share extension and file type, so selecting either lists the same files; only the
// type written by find_part differs.
constexpr Archi_library_browser::file_kind kKinds[] = {
    {2, "WIN", "WSYM"}, {3, "DOR", "DSYM"}, {4, "GSM", "GSYM"}, {5, "LMP", "LSYM"}, {6, "RSM", "RSYM"},
    {7, "GPS", ".GPS"}, {8, "GSM", "GSYM"}, {9, "LSM", ".LSM"}, {10, "GDL", "TEXT"},
};

}  // namespace

const Archi_library_browser::file_kind* Archi_library_browser::kind_of(std::uint32_t type) {
    for (const file_kind& k : kKinds)
        if (k.type == type) return &k;
    return nullptr;
}

// Refuses separators, colons, control characters and two dots in a row anywhere: "Door*" and the
// empty pattern pass, "a/b" and "a..b" do not.
bool is_plain_name_pattern(const std::u16string& pattern) {
    for (char16_t c : pattern)
        if (c == u'/' || c == u'\\' || c == u':' || c < 32) return false;
    return pattern.find(u"..") == std::u16string::npos;
}

Archi_library_browser::Archi_library_browser() = default;

void Archi_library_browser::set_type(std::uint32_t type) {
    if (type == type_) return;
    type_ = type;
    // The list is emptied first because scan() only appends and may return early, which must leave
    // no names of the former type.
    names_.clear();
    scan();
}

// Passing through type 0 makes the second set_type see a change; with the type unchanged it would
// return at once and keep the old list.
bool Archi_library_browser::set_name_filter(const std::u16string& name) {
    const std::uint32_t selected = type_;
    set_type(0);
    name_filter_ = name;
    set_type(selected);
    return !names_.empty();
}

std::u16string Archi_library_browser::name_at(std::int32_t i) const {
    if (i < 0 || std::size_t(i) >= names_.size()) throw Archi_except_badindex("Archi_library_browser");
    return names_[std::size_t(i)];
}

// A listed name is a file name with its extension, so the host is asked by file name.
bool Archi_library_browser::find_part(libpart_record& record, std::int32_t i) const {
    // name_at comes first, so a bad index throws before the caller's record is cleared.
    const std::u16string name = name_at(i);
    record = libpart_record{};
    const std::size_t units = std::min<std::size_t>(name.size(), lp::NameUnits - 1);
    std::memcpy(api::at(record.data(), lp::FileName), name.data(), units * sizeof(char16_t));
    record.set<std::int32_t>(lp::Type, std::int32_t(type_));
    return host::call<api::fn::LibpartSearch>(api::LibpartSearch, record.data(), false) == api::err::NoError;
}

void Archi_library_browser::scan() {
    const file_kind* kind = kind_of(type_);
    if (kind == nullptr) return;
    // A pattern that could reach outside the library folders lists nothing.
    if (!is_plain_name_pattern(name_filter_)) return;
    GS::Array<IO::Location> folders;
    std::int32_t designated = -1;
    if (host::environment(api::code::GLIB, &folders, &designated) != api::err::NoError) return;
    // All folders add to one list, so a file name found in two of them is listed twice.
    for (std::uint32_t f = 0; f < folders.GetSize(); ++f) walk(folders[f], *kind);
}

void Archi_library_browser::walk(const IO::Location& folder, const file_kind& kind) {
    const Archi_file root(folder);
    Archi_file_filter filter(unicode_to_ansi(name_filter_), kind.extension, creator_code, kind.file_type);
    // A new recorder for each library folder starts the folder count at zero and measures depth
    // from that folder.
    Library::Record_libparts recorder(names_, root);
    Archi_folder_walker walker;
    walker.for_each_file(root, &recorder, &filter);
}

}  // namespace Archi_frame

namespace Library {

using Archi_frame::Archi_file;
using Archi_frame::Archi_library_browser;

// The recorder holds a reference to the list, which must outlive it.
Record_libparts::Record_libparts(std::vector<std::u16string>& names, const Archi_file& root)
    : names_(names), root_path_(root.path()) {}

bool Record_libparts::inspect(const Archi_file& file) {
    std::u16string name;
    // A file whose name cannot be read is left out, and the answer is still true.
    if (file.wide_name(name)) names_.push_back(name);
    return true;
}

bool Record_libparts::enter_folder(const Archi_file& folder) {
    if (!folder.location()) return false;
    bool link = true;
    // A folder whose link state cannot be read is refused like a link.
    if (IO::fileSystem.IsLink(*folder.location(), &link) != NoError || link) return false;
    const std::string path = folder.path();
    // The path must be longer than the root's and begin with it, so the root itself is refused
    // too.
    if (path.size() <= root_path_.size() || path.compare(0, root_path_.size(), root_path_) != 0) return false;
    // Depth is the number of backslashes after the root: below "C:\Lib", the folder "C:\Lib\A\B"
    // has depth 2. Depth 32 is still entered, 33 is not.
    const auto depth = std::count(path.begin() + std::ptrdiff_t(root_path_.size()), path.end(), '\\');
    if (depth > Archi_library_browser::max_depth) return false;
    // Only folders that passed the other tests are counted; the 4096th is entered and the next
    // refused.
    if (folders_entered_ >= Archi_library_browser::max_folders) return false;
    ++folders_entered_;
    return true;
}

}  // namespace Library
