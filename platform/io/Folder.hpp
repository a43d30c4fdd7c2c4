// IO::Folder: one folder of the file system, its entries by local name.
//
// Names handed to a folder must be plain local names (IsPlainLocalName); any other name is
// refused with ErrBadName, so that a name cannot reach outside the folder.
#pragma once
#include "platform/io/IOBase.hpp"
#include "platform/io/Location.hpp"

namespace IO {

class GSROOT_EXPORT Folder {
public:
    enum EntryType : Int32 { FileEntry = 0, FolderEntry = 1, LinkEntry = 2, OtherEntry = 3 };

    // Called for each entry; answer false to stop the enumeration.
    using EnumCallback = bool (*)(const Folder& folder, const Name& entryName, bool isFolder, void* userData);

    // Status NoError when the location is an existing folder, ErrFileNotFound when nothing
    // is there, ErrNotAFolder for another entry. With OnNotFound::Create a missing folder
    // is created (its parent must exist).
    explicit Folder(const Location& location, OnNotFound onNotFound = OnNotFound::Fail);
    Folder(const Location& location, Int32 onNotFound);

    GSErrCode GetStatus() const { return status_; }
    const Location& GetLocation() const { return location_; }

    // The type of the entry with that name; ErrFileNotFound when there is none.
    GSErrCode GetType(const Name& name, EntryType* type) const;
    GSErrCode GetType(const Name& name, Int32* type) const;
    bool Contains(const Name& name) const;

    // Visits every entry (not "." and ".."), in name order so that walks repeat.
    GSErrCode Enumerate(EnumCallback callback, void* userData) const;

    // Creates an empty file; ErrEntryExists when an entry of that name is there.
    // newEntry (may be null) receives the new file's location.
    GSErrCode CreateFile(const Name& name, Location* newEntry = nullptr);
    // Creates a sub-folder; ErrFolderExists when it is already there.
    GSErrCode CreateFolder(const Name& name, Location* newEntry = nullptr);
    // Deletes a file or an empty sub-folder (dataSafety and onAccessDenied are taken as
    // given; a refused access fails).
    GSErrCode Delete(const Name& name, Int32 dataSafety = 0,
                     AccessDeniedTreatment onAccessDenied = AccessDeniedTreatment::Fail);
    GSErrCode Delete(const Name& name, Int32 dataSafety, Int32 onAccessDenied);
    // Copies a file of this folder into the destination folder under destName; fails with
    // ErrEntryExists when the destination entry is already there.
    GSErrCode Copy(const Name& sourceName, Folder& destination, const Name& destName);

private:
    GSErrCode Entry(const Name& name, Location* entry) const;

    Location location_;
    GSErrCode status_ = NoError;
};

}  // namespace IO
