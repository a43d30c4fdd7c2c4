// IO::File over POSIX descriptors.
#include "platform/io/File.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>

#include "platform/io/IOInternal.hpp"

namespace IO {

namespace detail {

// Several errno values share one code, and those not listed become ErrIO.
GSErrCode FromErrno(int error) {
    switch (error) {
        case ENOENT: return ErrFileNotFound;
        case EACCES:
        case EPERM:
        case EROFS: return ErrAccessDenied;
        case EEXIST: return ErrEntryExists;
        case EISDIR: return ErrNotAFile;
        case ENOTDIR: return ErrNotAFolder;
        case ENOTEMPTY: return ErrFolderNotEmpty;
        case EINVAL:
        case ENAMETOOLONG: return ErrParam;
        default: return ErrIO;
    }
}

GSErrCode FromErrorCode(const std::error_code& ec) { return ec ? FromErrno(ec.value()) : NoError; }

namespace {
// The function-local static is built on first use, so it is ready even for calls made during
// static initialisation. The entries live in process memory only and are not written to the file.
std::map<std::string, std::pair<UInt32, UInt32>>& TypeInfos() {
    static std::map<std::string, std::pair<UInt32, UInt32>> infos;
    return infos;
}
}  // namespace

void GetTypeInfo(const std::string& native, UInt32* type, UInt32* creator) {
    // Uses find because operator[] would add an entry for every path merely asked about. An
    // unknown path reads as 0 and 0.
    auto it = TypeInfos().find(native);
    *type = it == TypeInfos().end() ? 0 : it->second.first;
    *creator = it == TypeInfos().end() ? 0 : it->second.second;
}
void SetTypeInfo(const std::string& native, UInt32 type, UInt32 creator) {
    TypeInfos()[native] = {type, creator};
}
void ForgetTypeInfo(const std::string& native) { TypeInfos().erase(native); }

}  // namespace detail

namespace {

// Shared by all File objects, not kept per file.
GSErrCode endOfFileAnswer = ErrEndOfFile;
UInt32 endOfFileAnswersLeft = 0xFFFFFFFFu;

// With ReadReachedEnd set for 2 times, the first two short reads return it and the third returns
// ErrEndOfFile. The count goes down only while a different answer is set.
GSErrCode EndOfFileAnswer() {
    if (endOfFileAnswer == ErrEndOfFile || endOfFileAnswersLeft == 0) return ErrEndOfFile;
    --endOfFileAnswersLeft;
    return endOfFileAnswer;
}

bool ModeReads(Int32 mode) { return mode == File::ReadMode || mode == File::ReadWriteMode; }

// The status of a location as a file: NoError, ErrFileNotFound or ErrNotAFile.
GSErrCode FileStatus(const Location& location) {
    if (location.IsEmpty()) return ErrFileNotFound;
    std::error_code ec;
    auto st = std::filesystem::status(location.ToNativePath(), ec);
    // A missing entry can show in the file type as well as in the error code, so both are tested.
    // A path that runs through a regular file (not_a_directory) also counts as missing.
    if (ec || st.type() == std::filesystem::file_type::not_found) {
        if (st.type() == std::filesystem::file_type::not_found ||
            ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory)
            return ErrFileNotFound;
        return detail::FromErrorCode(ec);
    }
    // status() follows symbolic links, so a link to a regular file passes; folders and devices do
    // not.
    return st.type() == std::filesystem::file_type::regular ? NoError : ErrNotAFile;
}

}  // namespace

void File::SetEndOfFileAnswer(GSErrCode answer, UInt32 times) {
    endOfFileAnswer = answer;
    endOfFileAnswersLeft = times;
}

File::File(const Location& location, OnNotFound onNotFound) : location_(location) {
    status_ = FileStatus(location_);
    if (status_ == ErrFileNotFound && onNotFound == OnNotFound::Create && !location_.IsEmpty()) {
        // Created empty in its folder, which must exist; O_EXCL keeps an entry that appeared.
        int fd = ::open(location_.NativePathText().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            status_ = NoError;
        } else {
            // EEXIST means an entry turned up after the first check, so it is examined again: a
            // regular file gives NoError, a folder ErrNotAFile.
            status_ = errno == EEXIST ? FileStatus(location_) : detail::FromErrno(errno);
        }
    }
}

// Values other than 1 all mean Fail.
File::File(const Location& location, Int32 onNotFound)
    : File(location, onNotFound == 1 ? OnNotFound::Create : OnNotFound::Fail) {}

File::~File() { Close(); }

GSErrCode File::Open(Int32 mode, AccessDeniedTreatment) {
    if (mode < ReadMode || mode > AppendMode) return ErrParam;
    // This is the status found by the constructor; it is not refreshed here. A file deleted since
    // then is reported through the errno of ::open below.
    if (status_ != NoError) return status_;
    // Releases an earlier descriptor first, so a failed reopen leaves the object closed.
    Close();
    int flags = O_CLOEXEC;
    // No mode passes O_CREAT, so opening cannot create a file; only the constructor does. After
    // the range check, ReadWriteMode is the one value left for default.
    switch (mode) {
        case ReadMode: flags |= O_RDONLY; break;
        case WriteEmptyMode: flags |= O_WRONLY | O_TRUNC; break;
        case WriteMode:
        case AppendMode: flags |= O_WRONLY; break;
        default: flags |= O_RDWR; break;
    }
    int fd = ::open(location_.NativePathText().c_str(), flags);
    if (fd < 0) return detail::FromErrno(errno);
    struct stat st {};
    // Checks the opened descriptor itself, since the entry at the path may have been replaced
    // after the constructor looked.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return ErrNotAFile;
    }
    // The position goes to the end once, at opening. O_APPEND is not used, so a later Seek moves
    // where writes land.
    if (mode == AppendMode && ::lseek(fd, 0, SEEK_END) < 0) {
        // The error is translated before ::close, which could overwrite errno.
        GSErrCode err = detail::FromErrno(errno);
        ::close(fd);
        return err;
    }
    // Set only after all checks passed, so a non-negative fd_ implies a valid mode_.
    fd_ = fd;
    mode_ = mode;
    return NoError;
}

GSErrCode File::Open(Int32 mode, Int32 onAccessDenied) {
    return Open(mode, static_cast<AccessDeniedTreatment>(onAccessDenied));
}

GSErrCode File::Close() {
    if (fd_ < 0) return NoError;
    int result = ::close(fd_);
    // Cleared even when ::close failed, so that the same number is not closed again after the
    // system may have reused it.
    fd_ = -1;
    mode_ = -1;
    return result == 0 ? NoError : ErrIO;
}

GSErrCode File::ReadBin(char* destination, UInt32 count, UInt32* bytesRead) {
    if (bytesRead != nullptr) *bytesRead = 0;
    if (fd_ < 0) return ErrFileNotOpened;
    if (!ModeReads(mode_)) return ErrWrongMode;
    if (count > 0 && destination == nullptr) return ErrParam;
    UInt32 done = 0;
    // One ::read may return less than asked, so the loop goes on until count is reached or 0
    // signals the end. With 10 asked and 4 left, the calls return 4 and then 0, so done is 4 and
    // the end-of-file answer is given.
    while (done < count) {
        ssize_t n = ::read(fd_, destination + done, count - done);
        if (n < 0) {
            // A signal interrupted the call before any data was transferred, so it is simply
            // repeated.
            if (errno == EINTR) continue;
            if (bytesRead != nullptr) *bytesRead = done;
            return detail::FromErrno(errno);
        }
        if (n == 0) break;
        done += static_cast<UInt32>(n);
    }
    if (bytesRead != nullptr) *bytesRead = done;
    // Getting the full count gives NoError even if those bytes were the last ones; a count of 0
    // also succeeds at the end.
    return done == count ? NoError : EndOfFileAnswer();
}

GSErrCode File::WriteBin(const char* source, UInt32 count, UInt32* bytesWritten) {
    if (bytesWritten != nullptr) *bytesWritten = 0;
    if (fd_ < 0) return ErrFileNotOpened;
    if (mode_ == ReadMode) return ErrWrongMode;
    if (count > 0 && source == nullptr) return ErrParam;
    UInt32 done = 0;
    while (done < count) {
        ssize_t n = ::write(fd_, source + done, count - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Bytes written before the failure stay in the file, so they are still counted for the
            // caller.
            if (bytesWritten != nullptr) *bytesWritten = done;
            return detail::FromErrno(errno);
        }
        done += static_cast<UInt32>(n);
    }
    if (bytesWritten != nullptr) *bytesWritten = done;
    return NoError;
}

GSErrCode File::GetDataLength(UInt64* length) const {
    if (length == nullptr) return ErrParam;
    if (fd_ < 0) return ErrFileNotOpened;
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return detail::FromErrno(errno);
    *length = static_cast<UInt64>(st.st_size);
    return NoError;
}

GSErrCode File::GetDataLength(UInt32* length) const {
    if (length == nullptr) return ErrParam;
    UInt64 full = 0;
    GSErrCode err = GetDataLength(&full);
    if (err != NoError) return err;
    // 4294967295 still fits; one byte more gives ErrParam and leaves *length untouched.
    if (full > 0xFFFFFFFFull) return ErrParam;
    *length = static_cast<UInt32>(full);
    return NoError;
}

GSErrCode File::SetDataLength(UInt64 length) {
    if (fd_ < 0) return ErrFileNotOpened;
    if (mode_ == ReadMode) return ErrWrongMode;
    if (::ftruncate(fd_, static_cast<off_t>(length)) != 0) return detail::FromErrno(errno);
    // ftruncate does not move the position. After cutting to 40 bytes, a position of 100 is
    // brought back to 40; otherwise the next write would leave a gap of zeros. When the file
    // grows, the position stays.
    off_t pos = ::lseek(fd_, 0, SEEK_CUR);
    if (pos > static_cast<off_t>(length)) ::lseek(fd_, static_cast<off_t>(length), SEEK_SET);
    return NoError;
}

GSErrCode File::Seek(Int32 origin, Int64 offset) {
    if (fd_ < 0) return ErrFileNotOpened;
    // Origins are mapped one by one, so an unknown value becomes -1 and is refused before lseek.
    int whence = origin == FromStart ? SEEK_SET : origin == FromCurrent ? SEEK_CUR : origin == FromEnd ? SEEK_END : -1;
    if (whence < 0) return ErrParam;
    // A target before the start fails with EINVAL, which becomes ErrParam; a target past the end
    // is accepted for regular files.
    if (::lseek(fd_, static_cast<off_t>(offset), whence) < 0) return detail::FromErrno(errno);
    return NoError;
}

GSErrCode File::GetPosition(UInt64* position) const {
    if (position == nullptr) return ErrParam;
    if (fd_ < 0) return ErrFileNotOpened;
    // Moving by 0 from the current position reports it without changing it.
    off_t pos = ::lseek(fd_, 0, SEEK_CUR);
    if (pos < 0) return detail::FromErrno(errno);
    *position = static_cast<UInt64>(pos);
    return NoError;
}

GSErrCode File::GetTypeInfo(UInt32* type, UInt32* creator) const {
    if (type == nullptr || creator == nullptr) return ErrParam;
    if (status_ != NoError) return status_;
    // The detail:: qualifier is needed, because the plain name would find this member function.
    detail::GetTypeInfo(location_.NativePathText(), type, creator);
    return NoError;
}

GSErrCode File::SetTypeInfo(UInt32 type, UInt32 creator) {
    if (status_ != NoError) return status_;
    detail::SetTypeInfo(location_.NativePathText(), type, creator);
    return NoError;
}

GSErrCode File::SetWriteProtection(bool protect) {
    if (status_ != NoError) return status_;
    struct stat st {};
    if (::stat(location_.NativePathText().c_str(), &st) != 0) return detail::FromErrno(errno);
    // Protecting removes write permission from owner, group and others, but unprotecting restores
    // only the owner's: 0664 becomes 0444 and then 0644.
    mode_t perms = protect ? (st.st_mode & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH)) : (st.st_mode | S_IWUSR);
    // The mask drops the file type bits that st_mode also carries and keeps the set-id and sticky
    // bits.
    if (::chmod(location_.NativePathText().c_str(), perms & 07777) != 0) return detail::FromErrno(errno);
    return NoError;
}

GSErrCode File::GetWriteProtection(bool* isProtected) const {
    if (isProtected == nullptr) return ErrParam;
    if (status_ != NoError) return status_;
    struct stat st {};
    if (::stat(location_.NativePathText().c_str(), &st) != 0) return detail::FromErrno(errno);
    *isProtected = (st.st_mode & S_IWUSR) == 0;
    return NoError;
}

}  // namespace IO
