// IO::Location: a place in the file system.
//
// The add-on sees paths with "\" between the parts, as on the host's platform; the file
// system here uses POSIX paths with '/'. A location keeps the native form and gives the
// add-on form on request: native "/data/Add-Ons/x.ini" is "\data\Add-Ons\x.ini" to the
// add-on. Paths in add-on form may use "/" as a separator too. Narrow paths are
// Windows-1252, native paths UTF-8.
#pragma once
#include <filesystem>
#include <string>

#include "platform/gsroot/GSTypes.hpp"
#include "platform/gsroot/UniString.hpp"

namespace IO {

class GSROOT_EXPORT Location {
public:
    Location() = default;
    // From a path in add-on form.
    Location(const char* path);
    Location(const std::string& path);
    Location(const char16_t* path);
    Location(const std::u16string& path);
    Location(const GS::UniString& path);
    // From a native file-system path.
    explicit Location(const std::filesystem::path& native);
    static Location FromNativePath(const std::filesystem::path& native) { return Location(native); }

    bool IsEmpty() const { return native_.empty(); }
    void Clear() { native_.clear(); }

    // The path in add-on form ("\" between parts); empty for an empty location.
    GSErrCode ToPath(GS::UniString* path) const;
    GS::UniString ToDisplayText() const;
    // The native form, for the file-system edge.
    std::filesystem::path ToNativePath() const { return std::filesystem::path(native_); }
    const std::string& NativePathText() const { return native_; }  // UTF-8

    // Removes the last part; ErrParam (and no change) when there is none (empty or root).
    GSErrCode DeleteLastLocalName();
    // Appends one part. The name must be one part: not empty, no "\" or "/", no NUL,
    // not "." or ".."; otherwise ErrParam and no change, so that a name cannot steer
    // the location elsewhere.
    GSErrCode AppendToLocal(const GS::UniString& name);
    // The last part; ErrParam (and *name unchanged) when there is none.
    GSErrCode GetLastLocalName(GS::UniString* name) const;

    bool operator==(const Location& o) const { return native_ == o.native_; }
    bool operator!=(const Location& o) const { return native_ != o.native_; }

private:
    void SetFromAddOnPath(std::u16string_view path);
    void SetFromNative(std::string native);

    std::string native_;  // normalised: no repeated '/', no "." parts, no trailing '/' but the root
};

}  // namespace IO
