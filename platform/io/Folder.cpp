// IO::Folder over std::filesystem.
#include "platform/io/Folder.hpp"

#include <algorithm>
#include <vector>

#include "platform/gsroot/GSCharCode.hpp"
#include "platform/io/File.hpp"
#include "platform/io/IOInternal.hpp"

namespace IO {

namespace fs = std::filesystem;

namespace {

Folder::EntryType TypeOf(fs::file_type t) {
    switch (t) {
        case fs::file_type::regular: return Folder::FileEntry;
        case fs::file_type::directory: return Folder::FolderEntry;
        case fs::file_type::symlink: return Folder::LinkEntry;
        default: return Folder::OtherEntry;
    }
}

// Links are followed, so a link to a folder counts as a folder.
GSErrCode FolderStatus(const Location& location) {
    if (location.IsEmpty()) return ErrFileNotFound;
    std::error_code ec;
    auto st = fs::status(location.ToNativePath(), ec);
    if (st.type() == fs::file_type::not_found) return ErrFileNotFound;
    if (ec) return detail::FromErrorCode(ec);
    return st.type() == fs::file_type::directory ? NoError : ErrNotAFolder;
}

}  // namespace

// The status is worked out once, here, and the methods that reach entries answer it before they
// touch the disk. It is not refreshed: if the folder disappears later, status_ stays NoError and
// the failure comes from the file-system call itself.
Folder::Folder(const Location& location, OnNotFound onNotFound) : location_(location) {
    status_ = FolderStatus(location_);
    // Only a missing entry leads to creation. A file in the way keeps ErrNotAFolder and is left
    // alone.
    if (status_ == ErrFileNotFound && onNotFound == OnNotFound::Create && !location_.IsEmpty()) {
        std::error_code ec;
        fs::create_directory(location_.ToNativePath(), ec);
        status_ = ec ? detail::FromErrorCode(ec) : FolderStatus(location_);
    }
}

Folder::Folder(const Location& location, Int32 onNotFound)
    : Folder(location, onNotFound == 1 ? OnNotFound::Create : OnNotFound::Fail) {}

// The other methods turn a name into a location through this one, which makes it the single gate
// for folder status and name rules. The caller must pass a non-null entry and use it only on
// NoError.
GSErrCode Folder::Entry(const Name& name, Location* entry) const {
    if (status_ != NoError) return status_;
    // This test is stricter than AppendToLocal, which would accept "C:" or a name holding a tab.
    if (!IsPlainLocalName(name.str())) return ErrBadName;
    *entry = location_;
    return entry->AppendToLocal(name) == NoError ? NoError : ErrBadName;
}

GSErrCode Folder::GetType(const Name& name, EntryType* type) const {
    if (type == nullptr) return ErrParam;
    Location entry;
    if (GSErrCode err = Entry(name, &entry); err != NoError) return err;
    std::error_code ec;
    auto st = fs::status(entry.ToNativePath(), ec);
    if (st.type() == fs::file_type::not_found) return ErrFileNotFound;
    if (ec) return detail::FromErrorCode(ec);
    *type = TypeOf(st.type());
    return NoError;
}

// The answer goes through a local EntryType, because the two pointer types are not
// interchangeable, and *type is written only on success.
GSErrCode Folder::GetType(const Name& name, Int32* type) const {
    if (type == nullptr) return ErrParam;
    EntryType t = FileEntry;
    GSErrCode err = GetType(name, &t);
    if (err == NoError) *type = t;
    return err;
}

// False covers more than a missing entry: a bad name, a folder with a failed status and a refused
// access give it too.
bool Folder::Contains(const Name& name) const {
    EntryType t = FileEntry;
    return GetType(name, &t) == NoError;
}

GSErrCode Folder::Enumerate(EnumCallback callback, void* userData) const {
    if (callback == nullptr) return ErrParam;
    if (status_ != NoError) return status_;
    struct Item {
        std::string native;
        bool folder;
    };
    // Entries are gathered before the first callback runs. The callback may therefore create or
    // delete entries without disturbing the directory iterator, and a read error is reported
    // before anything has been visited.
    std::vector<Item> items;
    std::error_code ec;
    for (fs::directory_iterator it(location_.ToNativePath(), ec), end; !ec && it != end; it.increment(ec)) {
        // The entry's own error goes into a separate code, so one entry whose type cannot be read
        // is listed as a non-folder instead of ending the walk.
        std::error_code tec;
        bool folder = it->is_directory(tec);
        items.push_back({it->path().filename().string(), folder});
    }
    if (ec) return detail::FromErrorCode(ec);
    // The order is by the bytes of the native name, so "B" comes before "a" and "10" before "9".
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.native < b.native; });
    for (const Item& item : items)
        if (!callback(*this, Name(GS::UTF8ToUTF16(item.native)), item.folder, userData)) break;
    // A callback that stops the walk early still gives NoError; the caller must note the stop
    // through userData.
    return NoError;
}

GSErrCode Folder::CreateFile(const Name& name, Location* newEntry) {
    Location entry;
    if (GSErrCode err = Entry(name, &entry); err != NoError) return err;
    // An existing entry is refused before the File is made, since OnNotFound::Create only says
    // what to do about a missing one.
    if (Contains(name)) return ErrEntryExists;
    File file(entry, OnNotFound::Create);
    if (file.GetStatus() != NoError) return file.GetStatus();
    if (newEntry != nullptr) *newEntry = entry;
    return NoError;
}

GSErrCode Folder::CreateFolder(const Name& name, Location* newEntry) {
    Location entry;
    if (GSErrCode err = Entry(name, &entry); err != NoError) return err;
    std::error_code ec;
    if (!fs::create_directory(entry.ToNativePath(), ec)) {
        if (ec) return detail::FromErrorCode(ec);
        return fs::is_directory(entry.ToNativePath(), ec) ? ErrFolderExists : ErrEntryExists;
    }
    // The location is handed out only after the folder has been made, so a failed call leaves
    // *newEntry untouched.
    if (newEntry != nullptr) *newEntry = entry;
    return NoError;
}

GSErrCode Folder::Delete(const Name& name, Int32, AccessDeniedTreatment) {
    Location entry;
    if (GSErrCode err = Entry(name, &entry); err != NoError) return err;
    std::error_code ec;
    if (!fs::remove(entry.ToNativePath(), ec)) return ec ? detail::FromErrorCode(ec) : ErrFileNotFound;
    detail::ForgetTypeInfo(entry.NativePathText());
    return NoError;
}

GSErrCode Folder::Delete(const Name& name, Int32 dataSafety, Int32 onAccessDenied) {
    // The number is cast without a range check; the overload it reaches ignores both trailing
    // arguments, so its value changes nothing.
    return Delete(name, dataSafety, static_cast<AccessDeniedTreatment>(onAccessDenied));
}

GSErrCode Folder::Copy(const Name& sourceName, Folder& destination, const Name& destName) {
    Location source;
    if (GSErrCode err = Entry(sourceName, &source); err != NoError) return err;
    Location target;
    if (GSErrCode err = destination.Entry(destName, &target); err != NoError) return err;
    EntryType type = FileEntry;
    if (GSErrCode err = GetType(sourceName, &type); err != NoError) return err;
    if (type != FileEntry) return ErrNotAFile;
    // Testing first gives the caller ErrEntryExists rather than the translated error of copy_file,
    // which also refuses an existing target under copy_options::none.
    if (destination.Contains(destName)) return ErrEntryExists;
    std::error_code ec;
    fs::copy_file(source.ToNativePath(), target.ToNativePath(), fs::copy_options::none, ec);
    if (ec) return detail::FromErrorCode(ec);
    // Type information is held beside the file by path, so copy_file does not carry it over. Two
    // zeros count as nothing to carry, and no record is then made for the target.
    UInt32 t = 0, c = 0;
    detail::GetTypeInfo(source.NativePathText(), &t, &c);
    if (t != 0 || c != 0) detail::SetTypeInfo(target.NativePathText(), t, c);
    return NoError;
}

}  // namespace IO
