// Archi_file over the host's file layer (IO::Location, IO::File, IO::Folder).
#include "core/archi_file.h"

#include <algorithm>
#include <cstring>

#include "core/text_helpers.h"
#include "platform/gsroot/GSMemory.hpp"
#include "platform/io/File.hpp"
#include "platform/io/FileSystem.hpp"
#include "platform/io/Folder.hpp"
#include "platform/io/Location.hpp"
#include "core/name_order.h"
#include "core/string_utils.h"

namespace Archi_frame {

namespace {

// Works on files and folders through the host's IO classes, starting from the location an object
// holds. Names, paths, types and listings need only that location; reading and writing need an
// open IO::File, which read, write and append open in read-write mode when there is none. Those
// calls share the open file, its mode and the last error. Folder contents are gathered by
// callbacks into lists of names, and the folder walker passes the files through a filter to an
// inspector before going down into the subfolders.
bool mode_reads(std::int32_t mode) { return mode == Archi_file::mode_read || mode == Archi_file::mode_read_write; }
// A range test: the writing modes must keep values that lie together from mode_write to
// mode_append, with the read-only mode outside.
bool mode_writes(std::int32_t mode) { return mode >= Archi_file::mode_write && mode <= Archi_file::mode_append; }

// Splits a location into its parent folder and last name; false when it has none.
bool split_location(const IO::Location& location, IO::Location& parent, GS::UniString& last) {
    // The name is read from the copy before it is cut off: "C:\a\b.txt" gives parent "C:\a" and
    // last name "b.txt".
    parent = location;
    return parent.GetLastLocalName(&last) == NoError && parent.DeleteLastLocalName() == NoError;
}

// The record a folder listing fills.
struct Folder_listing {
    // Borrowed from the caller; the vector must outlive the enumeration.
    std::vector<std::string>* names;
    std::string extension;
    bool folders;
};

bool collect_folder_entry(const IO::Folder&, const IO::Name& entry, bool is_folder, void* user_data) {
    // Enumerate passes the pointer on untyped, so this callback must be given a Folder_listing,
    // while collect_file_name must be given the vector itself.
    auto* listing = static_cast<Folder_listing*>(user_data);
    std::string name = to_ansi(entry);
    // When folders are wanted, the extension plays no part and the full names are kept.
    if (listing->folders) {
        if (is_folder) listing->names->push_back(name);
        return true;
    }
    if (is_folder) return true;
    std::string extension = listing->extension;
    // "txt" and ".txt" both become ".txt", so callers may give either form.
    if (extension.empty() || extension.front() != '.') extension.insert(extension.begin(), '.');
    // The length test must come first: for a name shorter than the extension the unsigned
    // subtraction would wrap and substr would throw. Both sides are lowered, so "Plan.TXT" matches
    // "txt".
    if (name.size() >= extension.size() &&
        to_lower(std::string_view(name).substr(name.size() - extension.size())) == to_lower(extension))
        listing->names->push_back(text_before(name, '.', true));
    return true;
}

// Every file of a folder under its full name.
bool collect_file_name(const IO::Folder&, const IO::Name& entry, bool is_folder, void* user_data) {
    if (!is_folder) static_cast<std::vector<std::string>*>(user_data)->push_back(to_ansi(entry));
    return true;
}

}  // namespace

// ---- construction ----

Archi_file::Archi_file() = default;

Archi_file::Archi_file(const IO::Location& location) : location_(std::make_unique<IO::Location>(location)) {}

Archi_file::Archi_file(const std::string& path) : location_(std::make_unique<IO::Location>(path.c_str())) {}

Archi_file::Archi_file(const std::u16string& path)
    : location_(std::make_unique<IO::Location>(GS::UniString(path))) {}

Archi_file::Archi_file(const char* path) {
    // A null path leaves the object without a location, which later calls answer with false or an
    // empty result.
    if (path != nullptr) location_ = std::make_unique<IO::Location>(path);
}

Archi_file::Archi_file(const std::string& folder, const std::string& name, const std::string& extension,
                       bool no_extension) {
    // No point is added between the parts, so the extension must bring its own: "b" and ".txt"
    // give "b.txt".
    std::string full = no_extension ? name : name + extension;
    // A name the host does not take as a plain local name leaves the object without a location.
    if (!IO::IsPlainLocalName(to_unicode(full))) return;
    location_ = std::make_unique<IO::Location>((folder + "\\" + full).c_str());
}

Archi_file::Archi_file(std::int16_t, std::int32_t, const std::string&) {}

// The open file is not shared. The copied mode does not make the copy count as open, because
// open() looks at file_ first.
Archi_file::Archi_file(const Archi_file& other)
    : location_(other.location_ ? std::make_unique<IO::Location>(*other.location_) : nullptr), mode_(other.mode_) {}

Archi_file& Archi_file::operator=(const Archi_file& other) {
    // Must come before release(), which would destroy the very location about to be copied.
    if (this == &other) return *this;
    release();
    if (other.location_) location_ = std::make_unique<IO::Location>(*other.location_);
    mode_ = other.mode_;
    return *this;
}

Archi_file::~Archi_file() { release(); }

void Archi_file::release() {
    file_.reset();  // closes the file
    location_.reset();
    at_end_ = false;
}

// ---- opening, creating, closing ----

bool Archi_file::open(std::int32_t mode) {
    // The same mode keeps the open file and its position; to begin again at the start, close it
    // first.
    if (file_ && mode_ == mode) return true;
    if (file_) {
        file_->Close();
        file_.reset();
    }
    at_end_ = false;
    if (!location_ || !is_file()) return false;
    // Kept in a local until Open succeeds, so a set file_ means an open file to the other methods.
    auto file = std::make_unique<IO::File>(*location_, IO::OnNotFound::Fail);
    GSErrCode err = file->Open(mode, IO::AccessDeniedTreatment::Fail);
    if (err != NoError) {
        last_error_ = err;
        return false;
    }
    file_ = std::move(file);
    mode_ = mode;
    return true;
}

bool Archi_file::close() {
    if (!file_) return true;
    GSErrCode err = file_->Close();
    // Dropped even when closing fails, so a second close() finds no file and answers true.
    file_.reset();
    return err == NoError;
}

bool Archi_file::create(std::uint32_t creator, const std::string&, std::int32_t mode) {
    // Only a place where nothing is found gets a new file; an existing file is opened with its
    // contents kept. A missing parent folder also gives type_unknown and is refused by the status
    // check below.
    if (location_ && !file_ && entry_type() == type_unknown) {
        IO::Location parent;
        GS::UniString last;
        if (!split_location(*location_, parent, last)) return false;
        IO::Folder folder(parent, IO::OnNotFound::Fail);
        if (folder.GetStatus() != NoError || folder.CreateFile(last, nullptr) != NoError) return false;
    }
    if (!open(mode)) return false;
    // Nothing reads the type information back; the type code stays 0.
    file_->SetTypeInfo(0, creator);
    return true;
}

// ---- reading and writing ----

bool Archi_file::read(GSHandle handle, std::uint32_t size) {
    if (!file_ && !open(mode_read_write)) {
        last_error_ = IO::ErrFileNotOpened;
        return false;
    }
    // A block smaller than the read would be overrun: refused before anything is read.
    if (handle == nullptr || *handle == nullptr || BMGetHandleSize(handle) < static_cast<Int64>(size)) {
        last_error_ = ErrParam;
        return false;
    }
    // ReadBin works on the raw pointer inside the handle, so the read stays between the two state
    // calls; do not return between them.
    BMModifyHandleState(handle, 1);
    // Stands as the result when the current mode does not read, since ReadBin is then skipped.
    GSErrCode err = IO::ErrWrongMode;
    std::uint32_t count = 0;
    if (mode_reads(mode_)) err = file_->ReadBin(*handle, size, &count);
    BMModifyHandleState(handle, 3);
    // Success is a read of every byte asked for. The count is checked besides the result,
    // so that a file layer whose success note also comes at the end of the file cannot
    // make a read past the end look like data.
    bool ok = (err == NoError || err == IO::ReadReachedEnd) && count == size;
    // Asking for 10 bytes with 4 left gives a count of 4: the answer is false and the end is
    // marked, though the handle may hold those 4 bytes. last_error_ then keeps the file layer's
    // code, which can be NoError.
    at_end_ = !ok && (err == IO::ErrEndOfFile || count < size);
    last_error_ = ok ? NoError : err;
    return ok;
}

bool Archi_file::data_length(std::uint32_t& length) const {
    // Being const, this does not open the file on demand as read and write do; the caller opens it
    // first.
    if (!file_) {
        last_error_ = IO::ErrFileNotOpened;
        return false;
    }
    std::uint32_t value = 0;
    GSErrCode err = file_->GetDataLength(&value);
    last_error_ = err;
    if (err != NoError) return false;
    length = value;
    return true;
}

bool Archi_file::write(const void* buffer, std::uint32_t size) {
    std::int64_t count = size;
    // Size 0 stands for the whole block, so `buffer` must then be a block whose size the host's
    // memory manager knows.
    if (count == 0) count = BMGetPtrSize(static_cast<GSConstPtr>(buffer));
    // Counted in 64 bits so that a block too long for the 32-bit length is refused instead of
    // being cut by the cast below.
    if (count < 1 || count > 0xFFFFFFFFll || buffer == nullptr) return false;
    if (!file_ && !open(mode_read_write)) {
        last_error_ = IO::ErrFileNotOpened;
        return false;
    }
    // Tested before the truncation, so a call in a reading mode does not empty the file.
    if (!mode_writes(mode_)) {
        last_error_ = IO::ErrWrongMode;
        return false;
    }
    // The old contents go first, so the file ends up holding this data alone. If WriteBin then
    // fails, they are already lost.
    if (GSErrCode err = file_->SetDataLength(0); err != NoError) {
        last_error_ = err;
        return false;
    }
    last_error_ = file_->WriteBin(static_cast<const char*>(buffer), static_cast<std::uint32_t>(count));
    return last_error_ == NoError;
}

bool Archi_file::write(const std::string& text) {
    // Size 0 would make the other overload ask for a block size, which does not fit a string's
    // characters. The file is not opened and keeps its contents.
    if (text.empty()) return true;
    return write(text.data(), static_cast<std::uint32_t>(text.size()));
}

bool Archi_file::append(const std::string& text) {
    if (!file_ && !open(mode_read_write)) {
        last_error_ = IO::ErrFileNotOpened;
        return false;
    }
    bool ok = false;
    GSErrCode err = file_->Seek(IO::File::FromEnd, 0);
    if (err == NoError && mode_writes(mode_)) {
        err = file_->WriteBin(text.data(), static_cast<std::uint32_t>(text.size()));
        ok = err == NoError;
    } else if (err == NoError) {
        err = IO::ErrWrongMode;
    }
    last_error_ = err;
    // Closed whether or not the write succeeded, so a following call starts with a newly opened
    // file.
    close();
    return ok;
}

std::string Archi_file::read_line() {
    std::string line;
    GSHandle byte = allocate_handle(2);
    if (byte == nullptr) return line;
    // Also ends at the end of the file or on an error, so a last line without a break is still
    // returned. An empty result may therefore be an empty line or the end. Each break character
    // ends a line: "ab\r\ncd" reads as "ab", "", "cd".
    while (read(byte, 1)) {
        char c = (*byte)[0];
        if (c == '\r' || c == '\n') break;
        line += c;
    }
    BMKillHandle(&byte);
    return line;
}

bool Archi_file::type_info(std::uint32_t& type, std::uint32_t& creator) const {
    if (!file_) return false;
    // Read into locals first, so the caller's values stay unchanged when the host fails.
    UInt32 t = 0, c = 0;
    if (file_->GetTypeInfo(&t, &c) != NoError) return false;
    type = t;
    creator = c;
    return true;
}

// ---- names and paths ----

std::string Archi_file::path() const {
    if (!location_) return std::string();
    GS::UniString text;
    if (location_->ToPath(&text) != NoError) return std::string();
    return to_ansi(text);
}

bool Archi_file::folder_path(std::string& out) const {
    if (!location_) return false;
    std::string text = path();
    if (text.empty()) return false;
    // Only a folder gets the separator: "C:\a" becomes "C:\a\", while a file's path stays as it
    // is.
    if (is_folder() && text.back() != '\\') text += '\\';
    out = text;
    return true;
}

bool Archi_file::ends_with_separator(const std::string& text) const {
    // Whether this is a folder is asked of the object's own location, not of `text`; a lone "\"
    // does not count.
    return is_folder() && text.size() > 1 && text.back() == '\\';
}

bool Archi_file::wide_name(std::u16string& out) const {
    if (!location_) return false;
    GS::UniString last;
    if (location_->GetLastLocalName(&last) != NoError) return false;
    out = last.str();
    return true;
}

bool Archi_file::name(std::string& out) const {
    std::u16string wide;
    if (!wide_name(wide)) return false;
    out = to_ansi(wide);
    return true;
}

std::string Archi_file::base_name() const {
    std::string last;
    if (!name(last)) return std::string();
    return string_up_to(last, '.', true);
}

Archi_file Archi_file::parent() const {
    Archi_file copy(*this);
    if (copy.location_ && !copy.location_->IsEmpty()) copy.location_->DeleteLastLocalName();
    return copy;
}

std::string Archi_file::parent_path() const { return parent().path(); }

Archi_file Archi_file::child_folder(const std::string& name) const {
    if (!is_folder()) return Archi_file();
    std::vector<std::string> folders;
    list_folder(folders, true, std::string());
    // Compared exactly, case included, with the names the folder lists: "plans" does not find
    // "Plans".
    if (std::find(folders.begin(), folders.end(), name) == folders.end()) return Archi_file();
    return Archi_file(path() + "\\" + name);
}

int Archi_file::entry_type() const {
    if (!location_) return type_unknown;
    IO::Location parent;
    GS::UniString last;
    if (!split_location(*location_, parent, last)) return type_unknown;
    IO::Folder folder(parent, IO::OnNotFound::Fail);
    if (folder.GetStatus() != NoError) return type_unknown;
    IO::Folder::EntryType type = IO::Folder::OtherEntry;
    if (folder.GetType(last, &type) != NoError) return type_unknown;
    // The host's number is passed on unchanged, so the type constants callers compare it with must
    // keep the host's values.
    return static_cast<int>(type);
}

void Archi_file::list_folder(std::vector<std::string>& out, bool folders, const std::string& extension) const {
    // Gathered apart and then moved, so `out` is replaced, not added to, and ends up empty when
    // the folder cannot be read.
    std::vector<std::string> names;
    Folder_listing listing{&names, extension, folders};
    if (location_) {
        IO::Folder folder(*location_, IO::OnNotFound::Fail);
        if (folder.GetStatus() == NoError) folder.Enumerate(&collect_folder_entry, &listing);
    }
    out = std::move(names);
}

bool Archi_file::copy_to(const Archi_file& destination) const {
    if (!is_file() || !destination.location_) return false;
    const bool replace = destination.is_file();
    // Something other than a file already stands at the destination, so it is not replaced.
    if (!replace && destination.entry_type() != type_unknown) return false;
    IO::Location source_parent, target_parent;
    GS::UniString source_name, target_name;
    if (!split_location(*location_, source_parent, source_name) ||
        !split_location(*destination.location_, target_parent, target_name))
        return false;
    IO::Folder source_folder(source_parent, IO::OnNotFound::Fail);
    IO::Folder target_folder(target_parent, IO::OnNotFound::Fail);
    if (source_folder.GetStatus() != NoError || target_folder.GetStatus() != NoError) return false;
    // Copying a file onto itself would delete it before the copy.
    if (*location_ == *destination.location_) return false;
    // Placed after all the checks, because the old file is gone from here on, even if the copy
    // then fails.
    if (replace && target_folder.Delete(target_name, 0, IO::AccessDeniedTreatment::Fail) != NoError) return false;
    return source_folder.Copy(source_name, target_folder, target_name) == NoError;
}

// ---- free functions ----

bool file_exists(const std::string& path) {
    IO::Location location(path.c_str());
    IO::File file(location, IO::OnNotFound::Fail);
    // Only the not-found status counts as absent; any other status answers true.
    return file.GetStatus() != IO::ErrFileNotFound;
}

bool create_folder(const IO::Location& folder) { return IO::fileSystem.CreateFolder(folder) == NoError; }

bool create_folder_tree(const IO::Location& folder) { return IO::fileSystem.CreateFolderTree(folder) == NoError; }

// ---- file filter ----

namespace {
std::string unless_any(const std::string& text) { return text == "????" ? std::string() : text; }
}  // namespace

// Name and extension are lowered here and again for each file in accept, so case does not matter;
// creator and type keep theirs.
Archi_file_filter::Archi_file_filter(const std::string& name, const std::string& extension,
                                     const std::string& creator, const std::string& type)
    : name_(to_lower(name), "*"),
      extension_(to_lower(extension), "*"),
      creator_(unless_any(creator), "*"),
      type_(unless_any(type), "*") {}

bool Archi_file_filter::accept(const Archi_file& file) const {
    std::string name;
    if (!file.name(name)) return false;
    std::size_t point = name.rfind('.');
    // An extension has at most three characters. "plan.txt" has 8 - 4 = 4 and splits into "plan"
    // and "txt"; "plan.json" has 9 - 4 = 5, so the whole name is the stem and the extension is
    // empty.
    if (point != std::string::npos && name.size() - point > 4) point = std::string::npos;
    std::string stem = point == std::string::npos ? name : name.substr(0, point);
    std::string extension = point == std::string::npos ? std::string() : name.substr(point + 1);
    return name_.matches(to_lower(stem)) && extension_.matches(to_lower(extension));
}

std::string Archi_file_filter::to_string() const { return name_.to_string() + "." + extension_.to_string(); }

// ---- folder walk ----

bool Archi_file_inspector::enter_folder(const Archi_file&) { return true; }

bool Archi_folder_walker::for_each_file(const Archi_file& start, Archi_file_inspector* inspector,
                                        Archi_file_filter* filter) {
    // Both pointers are borrowed for the whole recursive walk, so the objects must outlive it; a
    // null filter lets every file through.
    inspector_ = inspector;
    filter_ = filter;
    if (start.is_file()) {
        std::string path;
        if (!start.folder_path(path)) return false;
        std::size_t cut = path.rfind('\\');
        if (cut == std::string::npos) return false;
        // Starting at a file walks the whole folder around it, subfolders included: "C:\a\b.txt"
        // starts the walk at "C:\a\".
        return walk_folder(Archi_file(path.substr(0, cut + 1)));
    }
    return walk_folder(start);
}

bool Archi_folder_walker::walk_folder(const Archi_file& folder) {
    bool carry_on = true;
    // Having nothing to do answers true, since false means that the inspector stopped the walk.
    if (inspector_ == nullptr || !folder.location()) return carry_on;
    const std::string base = folder.path();
    std::vector<std::string> files;
    {
        // The names are complete and the folder object is gone before the first inspect call, so
        // the inspector's changes to the folder cannot disturb the enumeration.
        IO::Folder host_folder(*folder.location(), IO::OnNotFound::Fail);
        if (host_folder.GetStatus() == NoError) host_folder.Enumerate(&collect_file_name, &files);
    }
    for (std::size_t i = 0; carry_on && i < files.size(); ++i) {
        Archi_file file(base + "\\" + files[i]);
        if (filter_ == nullptr || filter_->accept(file)) carry_on = inspector_->inspect(file);
    }
    std::vector<std::string> folders;
    // Listed only after the files were inspected, so a subfolder the inspector made here meanwhile
    // is found too.
    folder.list_folder(folders, true, std::string());
    for (std::size_t i = 0; carry_on && i < folders.size(); ++i) {
        Archi_file sub(base + "\\" + folders[i]);
        // A refused folder is skipped with everything below it, and its neighbours still get their
        // turn. A false from inspect passes up through each level and ends the whole walk.
        if (inspector_->enter_folder(sub)) carry_on = walk_folder(sub);
    }
    return carry_on;
}

}  // namespace Archi_frame
