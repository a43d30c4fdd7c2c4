// Registry and shell stand-ins.
#include "platform/win/Shell.hpp"

#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>

namespace {

// Answers registry and shell calls from one in-memory state, shared by the whole process and
// guarded by a single mutex. SetRegistryValue fills the table; RegOpenKeyExA turns a root or open
// handle plus a sub-key into key text and stores it under a new handle; RegQueryValueA builds key
// text the same way and looks it up. ShellExecuteA appends to a request list that ShellRequests
// copies out.
struct Registry {
    std::mutex mutex;
    std::map<std::string, std::string> values;  // "root|lower-case path" -> default value
    std::map<std::uintptr_t, std::string> open;  // open key handles -> their key text
    std::uintptr_t next = 0x1000;
    std::vector<WinStandIn::ShellRequest> requests;
};

Registry& State() {
    static Registry* registry = new Registry();  // never destroyed: usable until the process ends
    return *registry;
}

bool IsRoot(HKEY key) {
    auto v = reinterpret_cast<std::uintptr_t>(key);
    return v >= 0x80000000u && v <= 0x80000006u;
}

// Brings a path to the one spelling used in key texts, so that "/Tools/Edit" and "tools\edit\"
// meet. Only ASCII letters are lowered, and doubled separators inside the path stay.
std::string Normalise(std::string path) {
    for (char& c : path) {
        if (c == '/') c = '\\';
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    while (!path.empty() && path.back() == '\\') path.pop_back();
    while (!path.empty() && path.front() == '\\') path.erase(path.begin());
    return path;
}

std::string RootText(HKEY root) { return std::to_string(reinterpret_cast<std::uintptr_t>(root)); }

// The key text of a root or an open handle, with a sub-key below it; false for a bad handle.
bool KeyText(Registry& r, HKEY key, LPCSTR subKey, std::string* text) {
    std::string base;
    if (IsRoot(key)) {
        base = RootText(key) + "|";
    } else {
        // Reads the table of open handles, so the caller must already hold the mutex.
        auto it = r.open.find(reinterpret_cast<std::uintptr_t>(key));
        if (it == r.open.end()) return false;
        base = it->second;
    }
    std::string sub = Normalise(subKey ? subKey : "");
    // base is never empty here. A root's text ends in '|' and takes no further separator:
    // "2147483648|" with "Tools" gives "2147483648|tools", and that with "Edit/" gives
    // "2147483648|tools\edit".
    if (!sub.empty()) base += (base.back() == '|' ? "" : "\\") + sub;
    *text = base;
    return true;
}

std::string Safe(LPCSTR text) { return text ? text : ""; }

}  // namespace

extern "C" {

LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, REGSAM, PHKEY result) {
    if (result == nullptr) return ERROR_INVALID_PARAMETER;
    Registry& r = State();
    std::lock_guard<std::mutex> lock(r.mutex);
    std::string text;
    if (!KeyText(r, key, subKey, &text)) return ERROR_INVALID_HANDLE;
    // A key exists when it has a value or a key below it has one.
    auto it = r.values.lower_bound(text);
    bool exists = it != r.values.end() &&
                  (it->first == text || it->first.compare(0, text.size() + 1, text + "\\") == 0 ||
                   (text.back() == '|' && it->first.compare(0, text.size(), text) == 0));
    if (!exists) return ERROR_FILE_NOT_FOUND;
    // Numbers count up and are not reused, so opening the same key twice gives two handles, each
    // needing its own RegCloseKey.
    std::uintptr_t handle = r.next++;
    r.open[handle] = text;
    *result = reinterpret_cast<HKEY>(handle);
    return ERROR_SUCCESS;
}

LONG RegQueryValueA(HKEY key, LPCSTR subKey, LPSTR value, PLONG valueSize) {
    Registry& r = State();
    std::lock_guard<std::mutex> lock(r.mutex);
    std::string text;
    if (!KeyText(r, key, subKey, &text)) return ERROR_INVALID_HANDLE;
    // Needs an exact entry: a key that opened only because a key below it has a value gives
    // ERROR_FILE_NOT_FOUND here.
    auto it = r.values.find(text);
    if (it == r.values.end()) return ERROR_FILE_NOT_FOUND;
    const LONG needed = static_cast<LONG>(it->second.size() + 1);
    if (valueSize == nullptr) return value == nullptr ? ERROR_SUCCESS : ERROR_INVALID_PARAMETER;
    if (value == nullptr) {
        *valueSize = needed;
        return ERROR_SUCCESS;
    }
    // For the value "abc" needed is 4, so a size of 3 gives ERROR_MORE_DATA and *valueSize becomes
    // 4 for a retry.
    if (*valueSize < needed) {
        *valueSize = needed;
        return ERROR_MORE_DATA;
    }
    std::memcpy(value, it->second.c_str(), static_cast<std::size_t>(needed));
    *valueSize = needed;
    return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key) {
    if (IsRoot(key)) return ERROR_SUCCESS;
    Registry& r = State();
    std::lock_guard<std::mutex> lock(r.mutex);
    return r.open.erase(reinterpret_cast<std::uintptr_t>(key)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

HINSTANCE ShellExecuteA(HWND, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, int showCommand) {
    Registry& r = State();
    std::lock_guard<std::mutex> lock(r.mutex);
    // Null texts become empty strings, since a std::string must not be built from a null pointer.
    r.requests.push_back({Safe(verb), Safe(file), Safe(parameters), Safe(directory), showCommand});
    return reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(42));
}

}  // extern "C"

namespace WinStandIn {

void SetRegistryValue(HKEY root, const std::string& subKey, const std::string& value) {
    Registry& r = State();
    std::lock_guard<std::mutex> lock(r.mutex);
    // The root's number goes straight into the key text, so root must be a predefined key, not a
    // handle from RegOpenKeyExA.
    std::string text = RootText(root) + "|" + Normalise(subKey);
    r.values[text] = value;
}

void ClearRegistry() {
    Registry& r = State();
    std::lock_guard<std::mutex> lock(r.mutex);
    // Handles already open stay open and still count, but queries through them find nothing until
    // values are set again.
    r.values.clear();
}

int OpenRegistryKeyCount() {
    Registry& r = State();
    std::lock_guard<std::mutex> lock(r.mutex);
    return static_cast<int>(r.open.size());
}

std::vector<ShellRequest> ShellRequests() {
    Registry& r = State();
    std::lock_guard<std::mutex> lock(r.mutex);
    return r.requests;
}

void ClearShellRequests() {
    Registry& r = State();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.requests.clear();
}

}  // namespace WinStandIn
