// IO::Location over POSIX paths.
#include "platform/io/Location.hpp"

#include <vector>

namespace IO {

namespace {

// Splits a native path into its parts, dropping empty and "." parts.
std::vector<std::string_view> Parts(std::string_view path) {
    // The parts are views into the caller's text, which must outlive them.
    std::vector<std::string_view> parts;
    std::size_t pos = 0;
    // The bound includes path.size() so that a trailing slash ends the loop normally. "/a//b/" has
    // size 6 and yields "", "a", "", "b" and, from position 6, ""; the empty ones are dropped,
    // leaving "a" and "b". A ".." part is kept.
    while (pos <= path.size()) {
        std::size_t slash = path.find('/', pos);
        std::string_view part = path.substr(pos, slash == std::string_view::npos ? std::string_view::npos : slash - pos);
        if (!part.empty() && part != ".") parts.push_back(part);
        if (slash == std::string_view::npos) break;
        pos = slash + 1;
    }
    return parts;
}

}  // namespace

Location::Location(const char* path) {
    // A null pointer leaves the location empty.
    if (path != nullptr) SetFromAddOnPath(CHANSI2Unicode(path));
}
Location::Location(const std::string& path) { SetFromAddOnPath(CHANSI2Unicode(path)); }
Location::Location(const char16_t* path) {
    if (path != nullptr) SetFromAddOnPath(path);
}
Location::Location(const std::u16string& path) { SetFromAddOnPath(path); }
Location::Location(const GS::UniString& path) { SetFromAddOnPath(path.str()); }
Location::Location(const std::filesystem::path& native) { SetFromNative(native.string()); }

void Location::SetFromAddOnPath(std::u16string_view path) {
    std::u16string p(path);
    // Both separators become '/' before the conversion, so "\data/x.ini" is stored as
    // "/data/x.ini".
    for (char16_t& c : p)
        if (c == u'\\') c = u'/';
    SetFromNative(GS::UTF16ToUTF8(p));
}

void Location::SetFromNative(std::string native) {
    if (native.empty()) {
        native_.clear();
        return;
    }
    // The leading slash must be noted here, because Parts drops the empty part before it.
    bool absolute = native.front() == '/';
    std::string out = absolute ? "/" : "";
    for (std::string_view part : Parts(native)) {
        // The test on the last character avoids a doubled slash after the root: "/a/./b/" grows as
        // "/", "/a", "/a/b". Equality compares the stored text, so it depends on this normal form.
        if (!out.empty() && out.back() != '/') out += '/';
        out += part;
    }
    if (out.empty()) out = ".";  // a relative path of "." parts only: the current folder
    native_ = std::move(out);
}

GSErrCode Location::ToPath(GS::UniString* path) const {
    if (path == nullptr) return ErrParam;
    *path = ToDisplayText();
    return NoError;
}

GS::UniString Location::ToDisplayText() const {
    std::u16string p = GS::UTF8ToUTF16(native_);
    for (char16_t& c : p)
        if (c == u'/') c = u'\\';
    return GS::UniString(std::move(p));
}

GSErrCode Location::DeleteLastLocalName() {
    // "." is refused as well, since it stands for the current folder and has no name to remove.
    if (native_.empty() || native_ == "/" || native_ == ".") return ErrParam;
    std::size_t slash = native_.rfind('/');
    if (slash == std::string::npos)
        native_ = ".";  // "name" -> the current folder it is relative to
    else
        native_.erase(slash == 0 ? 1 : slash);
    return NoError;
}

GSErrCode Location::AppendToLocal(const GS::UniString& name) {
    const std::u16string& n = name.str();
    if (n.empty() || n == u"." || n == u"..") return ErrParam;
    // A colon and control characters other than NUL pass here; Folder::Entry refuses them
    // beforehand.
    for (char16_t c : n)
        if (c == u'\\' || c == u'/' || c == 0) return ErrParam;
    std::string part = GS::UTF16ToUTF8(n);
    // After "." the name replaces the text, giving "x" and not "./x", which keeps the form
    // normalised.
    if (native_.empty() || native_ == ".")
        native_ = part;
    else
        native_ += (native_.back() == '/' ? "" : "/") + part;
    return NoError;
}

GSErrCode Location::GetLastLocalName(GS::UniString* name) const {
    if (name == nullptr || native_.empty() || native_ == "/" || native_ == ".") return ErrParam;
    std::size_t slash = native_.rfind('/');
    *name = GS::UniString(GS::UTF8ToUTF16(slash == std::string::npos ? native_ : native_.substr(slash + 1)));
    return NoError;
}

}  // namespace IO
