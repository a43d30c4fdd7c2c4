// The Windows registry and shell calls the add-on makes, as stand-ins.
//
// The registry is an in-memory table of keys (by root and sub-key path, case-insensitive
// as on Windows) with their default values; the host or a test fills it. Nothing is read
// from or written to the system. The shell records what it was asked to open and opens
// nothing.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/Windows.hpp"

using LONG = Int32;
using LPSTR = char*;
using PLONG = LONG*;
using REGSAM = DWORD;
struct HKEY__;
using HKEY = HKEY__*;
using PHKEY = HKEY*;
struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;
struct HWND__;
using HWND = HWND__*;

#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000000u)))
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000001u)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000002u)))

constexpr LONG ERROR_SUCCESS = 0;
constexpr LONG ERROR_FILE_NOT_FOUND = 2;
constexpr LONG ERROR_INVALID_HANDLE = 6;
constexpr LONG ERROR_INVALID_PARAMETER = 87;
constexpr LONG ERROR_MORE_DATA = 234;
constexpr REGSAM KEY_READ = 0x20019;
constexpr int SW_SHOWNORMAL = 1;

extern "C" {
GSROOT_EXPORT LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM desired, PHKEY result);
// The default value of key\subKey (subKey may be null or empty) into value; *valueSize is
// the buffer's size in bytes and receives the bytes needed, NUL included. ERROR_MORE_DATA
// when the buffer is too small (nothing is copied then).
GSROOT_EXPORT LONG RegQueryValueA(HKEY key, LPCSTR subKey, LPSTR value, PLONG valueSize);
GSROOT_EXPORT LONG RegCloseKey(HKEY key);
// Records the request; answers 42 (a value above 32 means success) and opens nothing.
GSROOT_EXPORT HINSTANCE ShellExecuteA(HWND window, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                                      int showCommand);
}

namespace WinStandIn {

// Registry contents.
GSROOT_EXPORT void SetRegistryValue(HKEY root, const std::string& subKey, const std::string& value);
GSROOT_EXPORT void ClearRegistry();
GSROOT_EXPORT int OpenRegistryKeyCount();  // keys opened and not yet closed

// What the shell was asked to open, in order.
struct ShellRequest {
    std::string verb;
    std::string file;
    std::string parameters;
    std::string directory;
    int showCommand = 0;
};
GSROOT_EXPORT std::vector<ShellRequest> ShellRequests();
GSROOT_EXPORT void ClearShellRequests();

}  // namespace WinStandIn
