// Windows calls over the platform's resource modules and the C library.
#include "platform/win/Windows.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#include "platform/gsroot/GSCharCode.hpp"
#include "platform/gsroot/Guid.hpp"
#include "platform/gsroot/Resources.hpp"
#include "platform/io/Location.hpp"

namespace {

// Serves version queries from module resources, makes and formats UUIDs, and writes debug text to
// stderr. A caller asks GetFileVersionInfoSizeA for the size, has GetFileVersionInfoA fill a
// buffer of its own, then gets a pointer into that buffer from VerQueryValueA. Both file calls go
// through ReadVersion and keep nothing between them, so the file is looked up each time.
constexpr GSType VersType = 0x56455253u;  // 'VERS'
constexpr UInt32 BlockMark = 0x49565754u;  // 'TWVI': heads every block this library hands out

// A version information block: a mark, then the fixed file information.
struct VersionBlock {
    // Must stay the first member: VerQueryValueA reads the mark from the first four bytes of the
    // block.
    UInt32 mark;
    UInt32 size;
    VS_FIXEDFILEINFO fixed;
};

// Builds the value byte by byte, so neither the host's byte order nor the alignment of p matters:
// BD 04 EF FE gives 0xFEEF04BD.
UInt32 ReadLE32(const unsigned char* p) {
    return UInt32(p[0]) | (UInt32(p[1]) << 8) | (UInt32(p[2]) << 16) | (UInt32(p[3]) << 24);
}

// The fixed file information of a file, read from its module's 'VERS' 1 resource.
bool ReadVersion(LPCSTR fileName, VS_FIXEDFILEINFO* info) {
    if (fileName == nullptr || *fileName == 0) return false;
    IO::Location location(fileName);
    std::error_code ec;
    // The error_code overload reports a missing or unreadable path as false instead of throwing,
    // which matters below the extern "C" calls.
    if (!std::filesystem::is_regular_file(location.ToNativePath(), ec)) return false;
    // The module is registered under the file's last name, in the narrow form given.
    std::string_view name(fileName);
    // Either separator may come last: "a/b\Tool.apx" gives "Tool.apx", and a bare name is kept
    // whole.
    std::size_t cut = name.find_last_of("\\/");
    if (cut != std::string_view::npos) name.remove_prefix(cut + 1);
    GSResModule module = RSFindModule(std::string(name).c_str());
    if (module == InvalidResModule) return false;
    USize size = 0;
    const unsigned char* data = RSSearchResource(VersType, 1, &size, module);
    // The size test must come before any read: the last field takes bytes 20 to 23. On failure
    // *info is left untouched.
    if (data == nullptr || size < 24 || ReadLE32(data) != VS_FFI_SIGNATURE) return false;
    *info = VS_FIXEDFILEINFO{};
    info->dwSignature = ReadLE32(data);
    info->dwStrucVersion = ReadLE32(data + 4);
    info->dwFileVersionMS = ReadLE32(data + 8);
    info->dwFileVersionLS = ReadLE32(data + 12);
    info->dwProductVersionMS = ReadLE32(data + 16);
    info->dwProductVersionLS = ReadLE32(data + 20);
    return true;
}

}  // namespace

extern "C" {

DWORD GetFileVersionInfoSizeA(LPCSTR fileName, LPDWORD handle) {
    if (handle != nullptr) *handle = 0;
    VS_FIXEDFILEINFO info;
    return ReadVersion(fileName, &info) ? static_cast<DWORD>(sizeof(VersionBlock)) : 0;
}

BOOL GetFileVersionInfoA(LPCSTR fileName, DWORD /*handle*/, DWORD len, LPVOID data) {
    if (data == nullptr || len < sizeof(VersionBlock)) return FALSE;
    // Filled locally first, so the caller's buffer is unchanged when the version cannot be read.
    VersionBlock block{};
    if (!ReadVersion(fileName, &block.fixed)) return FALSE;
    block.mark = BlockMark;
    block.size = sizeof(VersionBlock);
    std::memcpy(data, &block, sizeof block);
    return TRUE;
}

BOOL VerQueryValueA(LPCVOID block, LPCSTR subBlock, LPVOID* buffer, UINT* len) {
    // Clearing the outputs first leaves a caller with null and 0 on each failure below.
    if (buffer != nullptr) *buffer = nullptr;
    if (len != nullptr) *len = 0;
    if (block == nullptr || subBlock == nullptr || buffer == nullptr) return FALSE;
    UInt32 mark;
    std::memcpy(&mark, block, sizeof mark);
    if (mark != BlockMark) return FALSE;
    if (std::strcmp(subBlock, "\\") != 0) return FALSE;
    // The result points into the caller's own block, so it lasts only as long as that buffer and
    // is not freed separately.
    auto* b = static_cast<unsigned char*>(const_cast<void*>(block));
    *buffer = b + offsetof(VersionBlock, fixed);
    if (len != nullptr) *len = sizeof(VS_FIXEDFILEINFO);
    return TRUE;
}

RPC_STATUS UuidCreate(UUID* uuid) {
    if (uuid == nullptr) return RPC_S_INVALID_ARG;
    GS::Guid g = GS::Guid::Generate();
    static_assert(sizeof(GS::Guid) == sizeof(UUID));
    std::memcpy(uuid, &g, sizeof(UUID));
    return RPC_S_OK;
}

RPC_STATUS UuidToStringA(const UUID* uuid, RPC_CSTR* text) {
    if (uuid == nullptr || text == nullptr) return RPC_S_INVALID_ARG;
    // 32 hex digits, 4 dashes and the closing NUL make 37.
    char buffer[37];
    std::snprintf(buffer, sizeof buffer, "%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x", uuid->Data1, uuid->Data2,
                  uuid->Data3, uuid->Data4[0], uuid->Data4[1], uuid->Data4[2], uuid->Data4[3], uuid->Data4[4],
                  uuid->Data4[5], uuid->Data4[6], uuid->Data4[7]);
    // Comes from malloc because RpcStringFreeA releases it with free; the two must change
    // together.
    auto* out = static_cast<unsigned char*>(std::malloc(sizeof buffer));
    if (out == nullptr) return RPC_S_OUT_OF_MEMORY;
    std::memcpy(out, buffer, sizeof buffer);
    *text = out;
    return RPC_S_OK;
}

RPC_STATUS RpcStringFreeA(RPC_CSTR* text) {
    if (text == nullptr) return RPC_S_INVALID_ARG;
    // free accepts null, and resetting *text afterwards makes a second call on the same variable
    // harmless.
    std::free(*text);
    *text = nullptr;
    return RPC_S_OK;
}

void OutputDebugStringA(LPCSTR text) {
    if (text == nullptr) return;
    std::string utf8 = GS::UTF16ToUTF8(CHANSI2Unicode(text));
    // Written as plain data with its length, so a '%' in the text is not taken as a format.
    std::fwrite(utf8.data(), 1, utf8.size(), stderr);
    std::fflush(stderr);
}

}  // extern "C"
