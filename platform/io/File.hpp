// IO::File: one file of the file system, opened in one of five modes.
//
// A File is made on a location; its status tells whether the entry is a file that can be
// used (NoError), is missing (ErrFileNotFound) or is something else (ErrNotAFile). With
// OnNotFound::Create a missing file is created empty in its (existing) folder.
#pragma once

#include "platform/io/IOBase.hpp"
#include "platform/io/Location.hpp"

namespace IO {

class GSROOT_EXPORT File {
public:
    // The modes, as the add-on passes them. Reading is allowed in ReadMode and
    // ReadWriteMode, writing in the four others. WriteEmptyMode empties the file on open;
    // AppendMode moves the position to the end on open.
    enum OpenMode : Int32 {
        ReadMode = 0,
        WriteMode = 1,
        WriteEmptyMode = 2,
        ReadWriteMode = 3,
        AppendMode = 4,
    };
    // Origins of Seek.
    enum SeekOrigin : Int32 { FromStart = 0, FromCurrent = 1, FromEnd = 2 };

    explicit File(const Location& location, OnNotFound onNotFound = OnNotFound::Fail);
    File(const Location& location, Int32 onNotFound);  // 0 fail, 1 create
    ~File();  // closes the file
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    GSErrCode GetStatus() const { return status_; }
    const Location& GetLocation() const { return location_; }

    // Opens the file; ErrParam for a mode outside 0..4, the status when it is not NoError.
    GSErrCode Open(Int32 mode, AccessDeniedTreatment onAccessDenied = AccessDeniedTreatment::Fail);
    GSErrCode Open(Int32 mode, Int32 onAccessDenied);
    GSErrCode Close();  // NoError also when the file is not open
    bool IsOpen() const { return fd_ >= 0; }
    Int32 GetOpenMode() const { return mode_; }  // -1 when closed

    // Reads count bytes from the current position. NoError, or ReadReachedEnd when the last
    // byte of the file was read; ErrEndOfFile when fewer than count bytes were left (those
    // that were left are read and counted); ErrFileNotOpened when closed; ErrWrongMode in
    // a mode that forbids reading.
    GSErrCode ReadBin(char* destination, UInt32 count, UInt32* bytesRead = nullptr);
    // Writes count bytes at the current position; ErrWrongMode in ReadMode.
    GSErrCode WriteBin(const char* source, UInt32 count, UInt32* bytesWritten = nullptr);

    GSErrCode GetDataLength(UInt32* length) const;  // ErrParam when the file is larger than 32 bits
    GSErrCode GetDataLength(UInt64* length) const;
    GSErrCode SetDataLength(UInt64 length);  // the position is kept, clamped to the new length
    GSErrCode Seek(Int32 origin, Int64 offset);
    GSErrCode GetPosition(UInt64* position) const;

    // Type information (type code and creator), kept by this layer beside the data; a new
    // file has both 0. Needs no open file, only a good status.
    GSErrCode GetTypeInfo(UInt32* type, UInt32* creator) const;
    GSErrCode SetTypeInfo(UInt32 type, UInt32 creator);
    // Write protection: the owner's write permission of the file.
    GSErrCode SetWriteProtection(bool protect);
    GSErrCode GetWriteProtection(bool* isProtected) const;

    // Test support: the answer ReadBin gives when a read runs past the end of the file
    // (ErrEndOfFile unless set). Setting ReadReachedEnd imitates a file layer that answers
    // its success note there, so that callers can be shown to stop at the end anyway. The
    // answer is given `times` times at most, then ErrEndOfFile again: a caller that does not
    // stop then ends after those reads instead of looping for ever.
    static void SetEndOfFileAnswer(GSErrCode answer, UInt32 times = 0xFFFFFFFFu);

private:
    Location location_;
    GSErrCode status_ = NoError;
    int fd_ = -1;  // POSIX descriptor while open
    Int32 mode_ = -1;
};

}  // namespace IO
