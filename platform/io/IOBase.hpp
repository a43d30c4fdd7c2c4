// Result codes and small shared types of the input-output layer.
#pragma once
#include "platform/gsroot/GSTypes.hpp"
#include "platform/gsroot/UniString.hpp"

namespace IO {

// A local name: one part of a location (a file or folder name, no separators).
using Name = GS::UniString;

// Result codes. Every call answers NoError (0) on success.
constexpr GSErrCode ErrFileNotFound = GSErrCode(0x81010100);   // no entry at the location
constexpr GSErrCode ErrFolderExists = GSErrCode(0x81010206);   // a folder to be created is already there
constexpr GSErrCode ErrEntryExists = GSErrCode(0x81010207);    // a file to be created is already there
constexpr GSErrCode ErrNotAFile = GSErrCode(0x81010101);       // the entry is a folder (or another kind)
constexpr GSErrCode ErrNotAFolder = GSErrCode(0x81010102);     // the entry is a file (or another kind)
constexpr GSErrCode ErrAccessDenied = GSErrCode(0x81010103);   // the file system refused the access
constexpr GSErrCode ErrEndOfFile = GSErrCode(0x81010104);      // a read ran past the end of the file
constexpr GSErrCode ErrBadName = GSErrCode(0x81010105);        // a name that is not one plain local name
constexpr GSErrCode ErrNoRoot = GSErrCode(0x81010106);         // special locations asked before a root is set
constexpr GSErrCode ErrFolderNotEmpty = GSErrCode(0x81010107); // a folder to delete still holds entries
constexpr GSErrCode ErrIO = GSErrCode(0x81010108);             // any other file-system failure
constexpr GSErrCode ErrWrongMode = GSErrCode(0x81010109);      // a read or write the open mode forbids
// The file is not open (or could not be opened or prepared).
constexpr GSErrCode ErrFileNotOpened = -7003;

// A read result the host's file layer counts as success besides NoError. This layer never
// gives it on its own: a read that finds fewer bytes than asked answers ErrEndOfFile, so a
// loop that reads until a read fails always ends at the end of the file. (A test can make
// the end of file answer this code, File::SetEndOfFileAnswer, to check that callers stop
// at the end even then.)
constexpr GSErrCode ReadReachedEnd = 256;

// What to do when the entry a File or Folder is made on does not exist.
enum class OnNotFound : Int32 { Fail = 0, Create = 1 };
// What to do when the file system refuses an access: 2 fails the call at once (the only
// treatment this layer has; the others are taken the same way).
enum class AccessDeniedTreatment : Int32 { Ask = 0, Retry = 1, Fail = 2 };

// True when a text is one plain local name: not empty, not "." or "..", and free of "\",
// "/", ":" (drive prefixes), NUL and the other control characters.
GSROOT_EXPORT bool IsPlainLocalName(const std::u16string& name);

}  // namespace IO
