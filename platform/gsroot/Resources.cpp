// Resource modules: string lists from ".grc" texts and raw resources from "TYPE/ID.ext" files.
#include "platform/gsroot/Resources.hpp"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/gsroot/GSCharCode.hpp"
#include "platform/gsroot/GSMemory.hpp"

namespace {

// Embedded files become numbered modules of string lists and raw bytes, which the lookup functions
// serve by list or type and number. A registration parses all its files first and only then enters
// the registry under its lock, so a malformed file leaves the registry as it was. After that a
// module's contents no longer change, and readers use them without the lock while a shared pointer
// keeps the module alive. Registering a known name covers the older contents under the same
// number, and unregistering uncovers them again.
enum class ListKind : UInt32 { Localised = 0, Fixed = 1 };

// The cast to UInt16 stops a negative number from sign-extending into the kind bits: Fixed with id
// -1 gives 0x1FFFF. STR# and FSTR lists may therefore share a number.
UInt64 ListKey(ListKind kind, GSResID id) { return (UInt64(kind) << 16) | UInt16(id); }
UInt64 RawKey(GSType type, GSResID id) { return (UInt64(type) << 16) | UInt16(id); }

// Filled by BuildModule, then shared as const. Only the flag below still changes, hence its
// mutable.
struct Module {
    std::string name;
    std::unordered_map<UInt64, std::vector<std::u16string>> lists;
    std::unordered_map<UInt64, std::vector<unsigned char>> raw;
    mutable bool handed_out = false;  // RSSearchResource gave out bytes of it (set under the registry lock)
};

// The mutex guards every other field here. A number has an entry in covered only while at least
// one older registration waits under it.
struct Registry {
    std::mutex mutex;
    std::map<GSResModule, std::shared_ptr<const Module>> modules;
    // Modules unregistered whose bytes RSSearchResource handed out: kept, so that those bytes
    // stay valid for the life of the process. Others go.
    std::vector<std::shared_ptr<const Module>> retired;
    // Registrations that a newer one under the same name took over, oldest first: when the
    // newer one is unregistered (a second copy of a module unloaded), the older one is back.
    std::map<GSResModule, std::vector<std::shared_ptr<const Module>>> covered;
    // The module that lookups use when the caller passes InvalidResModule.
    GSResModule active = InvalidResModule;
    GSResModule next = 1;
};

Registry& TheRegistry() {
    static auto* registry = new Registry();  // outlives modules unregistered from static destructors
    return *registry;
}

// A registration failure: the file, the line (0 when the file as a whole is at fault) and what is wrong.
struct LoadError {
    std::string text;
};

[[noreturn]] void Fail(const std::string& file, int line, const std::string& what) {
    std::string text = file;
    if (line > 0) text += ":" + std::to_string(line);
    throw LoadError{text + ": " + what};
}

bool EndsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Nothing or a comment may follow a header or an item on its line.
bool OnlyCommentLeft(std::string_view rest) {
    rest = TrimBlanks(rest);
    return rest.empty() || rest.front() == '#';
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Checks strictly, sequence by sequence, so that the conversion to UTF-16 is given well-formed
// text only. An empty text is valid.
bool IsValidUtf8(std::string_view s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    std::size_t n = s.size(), i = 0;
    while (i < n) {
        unsigned char b = p[i];
        // The lead byte sets the length. Stray continuation bytes, 0xC0 and 0xC1 (which could only
        // start overlong forms) and anything above 0xF4 get 0 and are refused.
        int len = b < 0x80 ? 1 : b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
        if (len == 0 || i + len > n) return false;
        for (int k = 1; k < len; ++k)
            if ((p[i + k] & 0xC0) != 0x80) return false;
        if (len == 3) {
            unsigned char b1 = p[i + 1];
            if ((b == 0xE0 && b1 < 0xA0) || (b == 0xED && b1 >= 0xA0)) return false;  // overlong, surrogate
        } else if (len == 4) {
            unsigned char b1 = p[i + 1];
            if ((b == 0xF0 && b1 < 0x90) || (b == 0xF4 && b1 >= 0x90)) return false;  // overlong, > U+10FFFF
        }
        i += len;
    }
    return true;
}

// A resource number: -32768..65535, numbers above 32767 taken as their 16-bit pattern.
bool ParseResId(std::string_view text, GSResID* id) {
    // The length limit also keeps the sum below far from overflowing a long: seven digits reach
    // 9999999 at most.
    if (text.empty() || text.size() > 7) return false;
    bool negative = text.front() == '-';
    if (negative) text.remove_prefix(1);
    if (text.empty()) return false;
    long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (negative) value = -value;
    // Both spellings of a bit pattern name the same resource: 65535 and -1 give id -1, and 40000
    // gives -25536.
    if (value < -32768 || value > 65535) return false;
    *id = static_cast<GSResID>(static_cast<UInt16>(value & 0xFFFF));
    return true;
}

// One quoted item starting at text[0] == '"'. Returns the item and the rest of the line.
std::u16string ParseItem(std::string_view text, std::string_view* rest, const std::string& file, int line) {
    std::u16string out;
    std::string pending;  // literal UTF-8 bytes not yet converted
    // Literal bytes are collected first because a character may span several of them; checking or
    // converting byte by byte would break multi-byte sequences.
    auto flush = [&] {
        if (!IsValidUtf8(pending)) Fail(file, line, "the item is not valid UTF-8 text");
        out += GS::UTF8ToUTF16(pending);
        pending.clear();
    };
    std::size_t i = 1;
    for (;;) {
        if (i >= text.size()) Fail(file, line, "the item has no closing quotation mark");
        char c = text[i];
        if (c == '"') break;
        if (c != '\\') {
            pending += c;
            ++i;
            continue;
        }
        if (i + 1 >= text.size()) Fail(file, line, "the item ends in an incomplete escape");
        char e = text[i + 1];
        // Steps over the backslash and the escape letter, so for \x the index now stands on the
        // first hex digit.
        i += 2;
        switch (e) {
            case 'r': pending += '\r'; break;
            case 'n': pending += '\n'; break;
            case 't': pending += '\t'; break;
            case '\\': pending += '\\'; break;
            case '"': pending += '"'; break;
            case 'x': {
                int hi = i < text.size() ? HexDigit(text[i]) : -1;
                int lo = i + 1 < text.size() ? HexDigit(text[i + 1]) : -1;
                if (hi < 0 || lo < 0) Fail(file, line, "\\x needs two hexadecimal digits");
                int byte = hi * 16 + lo;
                if (byte == 0) Fail(file, line, "\\x00 is not allowed in a string item");
                i += 2;
                // The text before the escape must be converted first to keep the order of
                // characters. It also has to be complete UTF-8 by itself, so \x cannot supply a
                // missing byte of a sequence. The escape names a Windows-1252 byte instead: \x80
                // gives the euro sign, U+20AC.
                flush();
                out += CHByteToUnicode(static_cast<unsigned char>(byte));
                break;
            }
            default: Fail(file, line, std::string("unknown escape \\") + e);
        }
    }
    flush();
    *rest = text.substr(i + 1);
    return out;
}

// Works line by line: a header opens a list, and the quoted items after it are appended to that
// list until the next header. Items are numbered by their order, so inserting one shifts the index
// of those behind it. Any error throws through Fail and abandons the whole module.
void ParseStringLists(const stavework::EmbeddedFile& f, Module& module) {
    const std::string file = f.name;
    std::string_view all(reinterpret_cast<const char*>(f.data), f.size);
    // A UTF-8 byte order mark would otherwise be taken for the start of the first header.
    if (all.substr(0, 3) == "\xEF\xBB\xBF") all.remove_prefix(3);
    std::vector<std::u16string>* list = nullptr;
    int line = 0;
    std::size_t pos = 0;
    while (pos < all.size()) {
        ++line;
        std::size_t nl = all.find('\n', pos);
        std::string_view text = TrimBlanks(all.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos));
        // A last line without a newline still counts, and moving to the end of the text then stops
        // the loop.
        pos = nl == std::string_view::npos ? all.size() : nl + 1;
        if (text.find('\0') != std::string_view::npos) Fail(file, line, "the line holds a NUL byte");
        if (text.empty() || text.front() == '#') continue;
        if (text.front() == '"') {
            if (list == nullptr) Fail(file, line, "a string item before any STR# or FSTR header");
            std::string_view rest;
            list->push_back(ParseItem(text, &rest, file, line));
            if (!OnlyCommentLeft(rest)) Fail(file, line, "text after the item's closing quotation mark");
            continue;
        }
        std::string_view keyword = text.substr(0, 4);
        ListKind kind = ListKind::Localised;
        if (keyword == "FSTR")
            kind = ListKind::Fixed;
        else if (keyword != "STR#")
            Fail(file, line, "expected a STR# or FSTR header or a quoted string item");
        // The text has at least four characters here, since a shorter line matches neither keyword
        // and has already failed.
        std::string_view after = text.substr(4);
        if (after.empty() || (after.front() != ' ' && after.front() != '\t'))
            Fail(file, line, "the header needs a list number after " + std::string(keyword));
        after = TrimBlanks(after);
        // Stopping at '#' as well lets a comment follow the number directly, as in "STR#
        // 100#note".
        std::size_t end = after.find_first_of(" \t#");
        std::string_view number = after.substr(0, end);
        GSResID id = 0;
        if (!ParseResId(number, &id))
            Fail(file, line, "'" + std::string(number) + "' is not a list number (-32768 to 65535)");
        if (end != std::string_view::npos && !OnlyCommentLeft(after.substr(end)))
            Fail(file, line, "text after the list number");
        auto [it, fresh] = module.lists.try_emplace(ListKey(kind, id));
        if (!fresh) Fail(file, line, std::string(keyword) + " " + std::string(number) + " is defined twice");
        // The pointer stays good while later headers add lists, because an unordered_map does not
        // move its elements when it rehashes. A header without items leaves an empty list, which
        // differs from a missing one.
        list = &it->second;
    }
}

// Blanks, line ends and comments may stand anywhere between digits, even inside a pair: "4" on one
// line and "1" on the next give 0x41. The line of a pair's first digit is remembered, so that a
// lone digit is reported where it stands and not at the end of the file.
std::vector<unsigned char> DecodeHex(const stavework::EmbeddedFile& f) {
    std::vector<unsigned char> out;
    out.reserve(f.size / 2);
    int line = 1, pendingDigit = -1, pendingLine = 0;
    bool comment = false;
    for (std::size_t i = 0; i < f.size; ++i) {
        char c = static_cast<char>(f.data[i]);
        if (c == '\n') {
            ++line;
            comment = false;
            continue;
        }
        if (comment || c == ' ' || c == '\t' || c == '\r') continue;
        if (c == '#') {
            comment = true;
            continue;
        }
        int d = HexDigit(c);
        if (d < 0) Fail(f.name, line, std::string("'") + c + "' is not a hexadecimal digit");
        if (pendingDigit < 0) {
            pendingDigit = d;
            pendingLine = line;
        } else {
            out.push_back(static_cast<unsigned char>(pendingDigit * 16 + d));
            pendingDigit = -1;
        }
    }
    if (pendingDigit >= 0) Fail(f.name, pendingLine, "odd number of hexadecimal digits (a lone digit here)");
    return out;
}

// "…/TYPE/ID.ext": the four-character type and the number. False for any other file,
// which is no resource.
bool ParseRawName(std::string_view path, GSType* type, GSResID* id) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return false;
    std::string_view fileName = path.substr(slash + 1);
    std::string_view folder = path.substr(0, slash);
    std::size_t folderStart = folder.rfind('/');
    if (folderStart != std::string_view::npos) folder = folder.substr(folderStart + 1);
    // The four characters are packed with the first one in the highest byte: folder "DATA" gives
    // 0x44415441.
    if (folder.size() != 4) return false;
    // The stem ends at the first dot, so "DATA/128.v2.bin" has number 128. A name without a dot is
    // taken whole.
    std::string_view stem = fileName.substr(0, fileName.find('.'));
    if (!ParseResId(stem, id)) return false;
    *type = (GSType(UInt8(folder[0])) << 24) | (GSType(UInt8(folder[1])) << 16) | (GSType(UInt8(folder[2])) << 8) |
            GSType(UInt8(folder[3]));
    return true;
}

// The result is private to the caller until it is registered, so no lock is needed here. Parse
// errors leave as LoadError and drop the half-built module.
std::shared_ptr<Module> BuildModule(const char* name, const stavework::EmbeddedFile* files, USize count) {
    auto module = std::make_shared<Module>();
    module->name = name;
    for (USize i = 0; i < count; ++i) {
        const stavework::EmbeddedFile& f = files[i];
        if (f.name == nullptr) break;  // the table's terminator
        if (f.data == nullptr && f.size != 0) Fail(f.name, 0, "the file has no data");
        std::string_view path(f.name);
        if (EndsWith(path, ".grc")) {
            ParseStringLists(f, *module);
            continue;
        }
        GSType type = 0;
        GSResID id = 0;
        if (!ParseRawName(path, &type, &id)) continue;
        // Only ".hex" files are decoded; other extensions are stored byte for byte.
        std::vector<unsigned char> bytes = EndsWith(path, ".hex") ? DecodeHex(f) : std::vector<unsigned char>(f.data, f.data + f.size);
        auto [it, fresh] = module->raw.try_emplace(RawKey(type, id), std::move(bytes));
        // The extension is not part of the key, so "DATA/128.hex" and "DATA/128.bin" clash, as do
        // numbers with the same 16-bit pattern.
        if (!fresh) Fail(f.name, 0, "another file already holds this resource type and number");
    }
    return module;
}

// `handing_out` marks the module under the registry's lock, before a replacement can drop it.
std::shared_ptr<const Module> FindModule(GSResModule module, bool handing_out = false) {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // InvalidResModule stands for the active module, which is looked up under the same lock as the
    // map.
    auto it = r.modules.find(module == InvalidResModule ? r.active : module);
    if (it == r.modules.end()) return nullptr;
    if (handing_out) it->second->handed_out = true;
    // The caller gets a share of its own, so the module outlives the lock even if another thread
    // unregisters it meanwhile.
    return it->second;
}

// The index counts from 1. The result points into the module held by *keep, so the caller must
// hold on to that for as long as it uses the text.
const std::u16string* FindItem(ListKind kind, GSResID listId, Int32 index, GSResModule module,
                               std::shared_ptr<const Module>* keep) {
    *keep = FindModule(module);
    if (*keep == nullptr) return nullptr;
    auto it = (*keep)->lists.find(ListKey(kind, listId));
    if (it == (*keep)->lists.end() || index < 1 || static_cast<USize>(index) > it->second.size()) return nullptr;
    return &it->second[static_cast<USize>(index) - 1];
}

bool CopyNarrow(ListKind kind, char* buffer, USize bufferSize, GSResID listId, Int32 index, GSResModule module) {
    if (buffer == nullptr || bufferSize == 0) return false;
    // Set before the lookup, so the buffer holds an empty text when the item is not found.
    buffer[0] = 0;
    std::shared_ptr<const Module> keep;
    const std::u16string* item = FindItem(kind, listId, index, module, &keep);
    if (item == nullptr) return false;
    std::string text = CHUnicode2ANSI(*item);
    // A text that is too long is cut to leave room for the NUL and still counts as success: "Oak
    // beam" in a buffer of 4 bytes becomes "Oak".
    USize n = std::min<USize>(text.size(), bufferSize - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = 0;
    return true;
}

}  // namespace

GSResModule RSRegisterModule(const char* name, const stavework::EmbeddedFile* files, USize count, std::string* error) {
    if (error != nullptr) error->clear();
    if (name == nullptr || *name == 0) {
        if (error != nullptr) *error = "a resource module needs a name";
        return InvalidResModule;
    }
    if (files == nullptr && count != 0) {
        if (error != nullptr) *error = std::string(name) + ": no files given";
        return InvalidResModule;
    }
    std::shared_ptr<Module> module;
    try {
        // Parsing happens before the lock is taken, so other threads can go on reading resources
        // during a long load.
        module = BuildModule(name, files, count);
    } catch (const LoadError& e) {
        if (error != nullptr) *error = e.text;
        return InvalidResModule;
    }
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // A new registration under a known name takes over its number, so that holders of
    // the number (the active module among them) see the new contents until it is
    // unregistered; then the contents it covered are back.
    for (auto& [id, existing] : r.modules) {
        if (existing->name == name) {
            // The older contents must be moved away before the slot is overwritten. Pushing at the
            // back keeps the newest covered registration last, where RSUnregisterModule takes it
            // from.
            r.covered[id].push_back(std::move(existing));
            existing = std::move(module);
            return id;
        }
    }
    // Numbers only count up, so the number of a removed module is not given to another one.
    GSResModule id = r.next++;
    r.modules.emplace(id, std::move(module));
    return id;
}

// Each call undoes one registration. If a name was registered twice as number 1, the first call
// brings the older contents back under 1 and the second removes the number. An unknown number is
// ignored.
void RSUnregisterModule(GSResModule module) {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.modules.find(module);
    if (it == r.modules.end()) return;
    // This has to come before the entry is overwritten or erased, which could otherwise release
    // the last share and free bytes still in use. A covered module keeps its own flag and is
    // judged when its turn comes.
    if (it->second->handed_out) r.retired.push_back(it->second);
    auto covered = r.covered.find(module);
    if (covered != r.covered.end()) {
        it->second = std::move(covered->second.back());
        covered->second.pop_back();
        // Dropping the empty list keeps the rule that a covered entry has something to restore, on
        // which the call to back() relies.
        if (covered->second.empty()) r.covered.erase(covered);
        return;
    }
    r.modules.erase(it);
    // Reached only when nothing was covered. While older contents come back under the number, the
    // module stays active.
    if (r.active == module) r.active = InvalidResModule;
}

GSResModule RSFindModule(const char* name) {
    if (name == nullptr) return InvalidResModule;
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    for (const auto& [id, module] : r.modules)
        if (module->name == name) return id;
    return InvalidResModule;
}

GSResModule RSGetActiveModule() {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    return r.active;
}

// The number is stored without checking that it is registered; lookups through an unknown one find
// nothing. The returned previous number lets a caller switch modules for a while and then restore
// it.
GSResModule RSSetActiveModule(GSResModule module) {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    GSResModule previous = r.active;
    r.active = module;
    return previous;
}

bool RSGetIndString(char* buffer, USize bufferSize, GSResID listId, Int32 index, GSResModule module) {
    return CopyNarrow(ListKind::Localised, buffer, bufferSize, listId, index, module);
}

bool RSGetIndFixString(char* buffer, USize bufferSize, GSResID listId, Int32 index, GSResModule module) {
    return CopyNarrow(ListKind::Fixed, buffer, bufferSize, listId, index, module);
}

bool RSGetIndUniString(GS::UniString* text, GSResID listId, Int32 index, GSResModule module) {
    if (text == nullptr) return false;
    std::shared_ptr<const Module> keep;
    const std::u16string* item = FindItem(ListKind::Localised, listId, index, module, &keep);
    if (item == nullptr) return false;
    *text = GS::UniString(*item);
    return true;
}

// Counts STR# lists only. The result is -1 when the module or the list is missing, and 0 for a
// list that has a header but no items.
Int32 RSGetIndStringCount(GSResID listId, GSResModule module) {
    std::shared_ptr<const Module> m = FindModule(module);
    if (m == nullptr) return -1;
    auto it = m->lists.find(ListKey(ListKind::Localised, listId));
    return it == m->lists.end() ? -1 : static_cast<Int32>(it->second.size());
}

// The caller gets a copy in a new handle of its own, to be released with BMKillHandle, and it does
// not depend on the module staying registered. Null means not found or out of memory; an empty
// resource gives a live handle of size 0.
GSHandle RSLoadResource(GSType type, GSResModule module, GSResID id) {
    USize size = 0;
    std::shared_ptr<const Module> m = FindModule(module);
    if (m == nullptr) return nullptr;
    auto it = m->raw.find(RawKey(type, id));
    if (it == m->raw.end()) return nullptr;
    size = it->second.size();
    GSHandle h = BMAllocateHandle(static_cast<Int64>(size), 0, 0);
    if (h != nullptr && size > 0) std::memcpy(*h, it->second.data(), size);
    return h;
}

const unsigned char* RSSearchResource(GSType type, GSResID id, USize* size, GSResModule module) {
    if (size != nullptr) *size = 0;
    // Passing true marks the module as handed out before the search, so that unregistering it
    // retires it instead of freeing it. The pointer returned below therefore stays valid after the
    // local share is gone.
    std::shared_ptr<const Module> m = FindModule(module, true);
    if (m == nullptr) return nullptr;
    auto it = m->raw.find(RawKey(type, id));
    if (it == m->raw.end()) return nullptr;
    if (size != nullptr) *size = it->second.size();
    // An empty vector may return a null data pointer, which would look like a missing resource.
    // The address of this byte tells the two apart, with *size at 0.
    static const unsigned char empty = 0;
    return it->second.empty() ? &empty : it->second.data();
}
