// The few Windows calls the add-on makes: file version information, UUID text, debug output.
//
// Version information of a file: the file must exist on disk, and its version data is the
// raw resource 'VERS' 1 of the resource module registered under the file's name (its last
// path part, such as "Tarnwick Stavework.apx"). That resource holds, little endian:
// u32 signature 0xFEEF04BD, u32 structure version 0x00010000, u32 file version MS and LS,
// u32 product version MS and LS (24 bytes). File names may be given in add-on form ("\"
// between parts) or as native paths; narrow texts are Windows-1252.
#pragma once
#include "platform/gsroot/GSTypes.hpp"

using BOOL = int;
using DWORD = UInt32;
using UINT = unsigned int;
using LPDWORD = DWORD*;
using LPCSTR = const char*;
using LPVOID = void*;
using LPCVOID = const void*;
using RPC_STATUS = Int32;
using RPC_CSTR = unsigned char*;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

constexpr RPC_STATUS RPC_S_OK = 0;
constexpr RPC_STATUS RPC_S_OUT_OF_MEMORY = 14;
constexpr RPC_STATUS RPC_S_INVALID_ARG = 87;
constexpr RPC_STATUS RPC_S_UUID_LOCAL_ONLY = 1824;
constexpr DWORD VS_FFI_SIGNATURE = 0xFEEF04BDu;
constexpr DWORD VS_FFI_STRUCVERSION = 0x00010000u;

struct VS_FIXEDFILEINFO {
    DWORD dwSignature;
    DWORD dwStrucVersion;
    DWORD dwFileVersionMS;
    DWORD dwFileVersionLS;
    DWORD dwProductVersionMS;
    DWORD dwProductVersionLS;
    DWORD dwFileFlagsMask;
    DWORD dwFileFlags;
    DWORD dwFileOS;
    DWORD dwFileType;
    DWORD dwFileSubtype;
    DWORD dwFileDateMS;
    DWORD dwFileDateLS;
};

// The same 16-byte layout as GS::Guid and API_Guid.
struct UUID {
    UInt32 Data1;
    UInt16 Data2;
    UInt16 Data3;
    UInt8 Data4[8];
};
static_assert(sizeof(UUID) == 16);

extern "C" {
// Size of the file's version information block, or 0 when the file does not exist or has
// none. *handle (when given) is set to 0.
GSROOT_EXPORT DWORD GetFileVersionInfoSizeA(LPCSTR fileName, LPDWORD handle);
// Copies the version information block into data (len bytes, at least the size above).
GSROOT_EXPORT BOOL GetFileVersionInfoA(LPCSTR fileName, DWORD handle, DWORD len, LPVOID data);
// The root block "\" gives the block's VS_FIXEDFILEINFO; other sub-blocks are absent.
GSROOT_EXPORT BOOL VerQueryValueA(LPCVOID block, LPCSTR subBlock, LPVOID* buffer, UINT* len);

// A new random UUID: RPC_S_OK.
GSROOT_EXPORT RPC_STATUS UuidCreate(UUID* uuid);
// Lower-case "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx" in a new string freed by RpcStringFreeA.
GSROOT_EXPORT RPC_STATUS UuidToStringA(const UUID* uuid, RPC_CSTR* text);
GSROOT_EXPORT RPC_STATUS RpcStringFreeA(RPC_CSTR* text);

// Writes the text to the standard error stream.
GSROOT_EXPORT void OutputDebugStringA(LPCSTR text);
}
