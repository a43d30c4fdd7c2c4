// IO::FileSystem: special locations under the host's root, and whole-folder operations.
#include "platform/io/FileSystem.hpp"

#include "platform/io/Folder.hpp"
#include "platform/io/IOInternal.hpp"

namespace IO {

namespace fs = std::filesystem;

FileSystem fileSystem;

namespace {
// The root lives in a function-local static, so it is built on first use and is ready even for a
// caller that runs during another file's static initialisation. It is returned by reference
// because SetRoot writes through it; an empty path means that no root is set.
fs::path& Root() {
    static fs::path root;
    return root;
}
fs::path& AddOn() {
    static fs::path folder;
    return folder;
}
}  // namespace

GSErrCode FileSystem::SetRoot(const fs::path& root) {
    if (root.empty()) {
        Root().clear();
        return NoError;
    }
    std::error_code ec;
    // A relative root is made absolute before it is stored, so a later change of the working
    // directory does not move the special locations. Root() is assigned last, after the checks, so
    // a failed call leaves the earlier root in force.
    fs::path absolute = fs::absolute(root, ec);
    if (ec) return detail::FromErrorCode(ec);
    fs::create_directories(absolute, ec);
    if (ec) return detail::FromErrorCode(ec);
    if (!fs::is_directory(absolute, ec)) return ErrNotAFolder;
    Root() = absolute.lexically_normal();
    return NoError;
}

fs::path FileSystem::GetRoot() { return Root(); }

void FileSystem::SetAddOnFolder(const fs::path& folder) { AddOn() = folder.lexically_normal(); }

fs::path FileSystem::SpecialFolderPath(Int32 which) {
    // The host's add-on folder is tested before the root, because it is usable without one. When
    // it is empty, the switch below supplies the default.
    if (which == AddOnFolder && !AddOn().empty()) return AddOn();
    if (Root().empty()) return {};
    switch (which) {
        case ApplicationFolder: return Root() / "Application";
        case UserSettingsFolder: return Root() / "User Settings";
        case AddOnFolder: return Root() / "Application" / "Add-Ons" / "TarnwickTools";
        default: return {};
    }
}

GSErrCode FileSystem::GetSpecialLocation(Int32 which, Location* location) const {
    if (location == nullptr) return ErrParam;
    // SpecialFolderPath answers an empty path both for a missing root and for an unknown number,
    // so the missing root is singled out first. Number 7 gives ErrNoRoot without a root and
    // ErrParam with one.
    if (Root().empty() && !(which == AddOnFolder && !AddOn().empty())) return ErrNoRoot;
    fs::path folder = SpecialFolderPath(which);
    if (folder.empty()) return ErrParam;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return detail::FromErrorCode(ec);
    *location = Location(folder);
    return NoError;
}

GSErrCode FileSystem::CreateFolder(const Location& folder) const {
    if (folder.IsEmpty()) return ErrParam;
    std::error_code ec;
    // create_directory answers false with a clear ec when the folder was already there, so false
    // alone is not a failure.
    if (fs::create_directory(folder.ToNativePath(), ec)) return NoError;
    if (ec) return detail::FromErrorCode(ec);
    return fs::is_directory(folder.ToNativePath(), ec) ? ErrFolderExists : ErrEntryExists;
}

GSErrCode FileSystem::CreateFolderTree(const Location& folder) const {
    if (folder.IsEmpty()) return ErrParam;
    std::error_code ec;
    // The bool result is ignored because it is false for a tree that already exists; ec tells
    // success from failure.
    fs::create_directories(folder.ToNativePath(), ec);
    if (ec) return detail::FromErrorCode(ec);
    return fs::is_directory(folder.ToNativePath(), ec) ? NoError : ErrNotAFolder;
}

GSErrCode FileSystem::GetType(const Location& location, Int32* type) const {
    if (type == nullptr) return ErrParam;
    if (location.IsEmpty()) return ErrFileNotFound;
    std::error_code ec;
    auto st = fs::status(location.ToNativePath(), ec);
    // This comes before the ec test because status may set ec for a missing entry too. Links are
    // followed, so a link whose target is gone also ends here.
    if (st.type() == fs::file_type::not_found) return ErrFileNotFound;
    if (ec) return detail::FromErrorCode(ec);
    *type = st.type() == fs::file_type::regular     ? Folder::FileEntry
            : st.type() == fs::file_type::directory ? Folder::FolderEntry
                                                    : Folder::OtherEntry;
    return NoError;
}

bool FileSystem::Exists(const Location& location) const {
    Int32 type = 0;
    // Any failure of GetType reads as false, a refused access included.
    return GetType(location, &type) == NoError;
}

GSErrCode FileSystem::IsLink(const Location& location, bool* link) const {
    if (link == nullptr) return ErrParam;
    if (location.IsEmpty()) return ErrFileNotFound;
    std::error_code ec;
    auto st = fs::symlink_status(location.ToNativePath(), ec);
    if (st.type() == fs::file_type::not_found) return ErrFileNotFound;
    if (ec) return detail::FromErrorCode(ec);
    *link = st.type() == fs::file_type::symlink;
    return NoError;
}

GSErrCode FileSystem::Delete(const Location& location) const {
    if (location.IsEmpty()) return ErrParam;
    std::error_code ec;
    if (!fs::remove(location.ToNativePath(), ec)) return ec ? detail::FromErrorCode(ec) : ErrFileNotFound;
    // Type information is kept by path, so it is dropped once the entry is gone; otherwise a new
    // file at the same path would inherit it.
    detail::ForgetTypeInfo(location.NativePathText());
    return NoError;
}

GSErrCode FileSystem::DeleteFolderTree(const Location& folder) const {
    if (folder.IsEmpty()) return ErrParam;
    std::error_code ec;
    if (!fs::is_directory(folder.ToNativePath(), ec)) return ec ? detail::FromErrorCode(ec) : ErrNotAFolder;
    fs::remove_all(folder.ToNativePath(), ec);
    return detail::FromErrorCode(ec);
}

}  // namespace IO
