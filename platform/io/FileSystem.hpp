// IO::FileSystem: folders as a whole, and the host's special locations.
//
// Special locations are folders under one root that the host sets (SetRoot): a temporary
// folder in tests, a folder the command line chooses. Nothing is handed out before a root
// is set (ErrNoRoot), so that the add-on never writes into an arbitrary place.
//
//   ApplicationFolder (2)   root/Application      holds "Add-Ons" (the INI files)
//   UserSettingsFolder (16) root/User Settings    per-user settings (the language file)
//   AddOnFolder             the folder of the add-on's own location as the host reports it
//                           (SetAddOnFolder); root/Application/Add-Ons/TarnwickTools until
//                           the host has set one
//
// A special location's folder is created when it is first asked for, as the host's
// special folders always exist.
#pragma once
#include <filesystem>

#include "platform/io/IOBase.hpp"
#include "platform/io/Location.hpp"

namespace IO {

class GSROOT_EXPORT FileSystem {
public:
    enum SpecialLocation : Int32 {
        ApplicationFolder = 2,
        UserSettingsFolder = 16,
        AddOnFolder = 100,  // the folder the add-on module is installed in
    };

    // The root of the special locations (a native path; it is created when missing).
    // An empty path clears the root.
    static GSErrCode SetRoot(const std::filesystem::path& root);
    static std::filesystem::path GetRoot();  // empty when none is set
    // The folder the add-on module lies in (a native path; empty: the default under the root).
    static void SetAddOnFolder(const std::filesystem::path& folder);
    // The native folder of a special location under the root (empty for an unknown one or
    // without a root); nothing is created.
    static std::filesystem::path SpecialFolderPath(Int32 which);

    // ErrNoRoot without a root, ErrParam for an unknown location or a null out pointer.
    GSErrCode GetSpecialLocation(Int32 which, Location* location) const;

    // Creates one folder (its parent must exist): ErrFolderExists when it is already there.
    GSErrCode CreateFolder(const Location& folder) const;
    // Creates a folder and every missing folder above it; NoError when it already exists.
    GSErrCode CreateFolderTree(const Location& folder) const;
    // The kind of entry at a location (Folder::EntryType values); ErrFileNotFound.
    GSErrCode GetType(const Location& location, Int32* type) const;
    bool Exists(const Location& location) const;
    // Whether the entry at a location is a link (a symbolic link, an alias or a shortcut)
    // rather than the file or folder it leads to; the link is not followed. ErrFileNotFound
    // when there is no entry.
    GSErrCode IsLink(const Location& location, bool* link) const;
    // Deletes a file or an empty folder.
    GSErrCode Delete(const Location& location) const;
    // Deletes a folder with all its contents.
    GSErrCode DeleteFolderTree(const Location& folder) const;
};

// The one file-system object, as the host library exports it.
GSROOT_EXPORT extern FileSystem fileSystem;

}  // namespace IO
