// Resource modules and string lists.
//
// A module is registered from a set of embedded files (see cmake/embed.cmake):
//  - "*.grc" files hold string lists:
//        # comment
//        STR# 32400        a localisable list
//        FSTR 18000        a fixed (non-localisable) list
//        "item 1"          one item per line, in double quotes; UTF-8 text with the escapes
//        "item 2"          \r \n \t \\ \" and \xHH (the Windows-1252 byte HH)
//    A list runs to the next header or the end of the file; items count from 1.
//  - any other file "TYPE/ID.ext" is a raw resource of the four-character TYPE and the
//    number ID; a ".hex" file is hex text (blanks and #-comments ignored), others are bytes.
#pragma once
#include <string>
#include <vector>

#include "platform/gsroot/Embedded.hpp"
#include "platform/gsroot/GSTypes.hpp"
#include "platform/gsroot/UniString.hpp"

using GSResModule = Int32;  // 0: none
constexpr GSResModule InvalidResModule = 0;

// Registers a module; a second registration under the same name replaces the first
// and keeps its number. A malformed string-list or ".hex" file, or two files for one
// list or resource, make the registration fail with 0 (an earlier module of the name
// stays as it was), and *error says the file, the line and what is wrong. Files that are
// neither ".grc" nor "TYPE/ID.ext" are no resources and are passed over.
GSROOT_EXPORT GSResModule RSRegisterModule(const char* name, const stavework::EmbeddedFile* files,
                                           USize count, std::string* error = nullptr);
GSROOT_EXPORT void RSUnregisterModule(GSResModule module);
GSROOT_EXPORT GSResModule RSFindModule(const char* name);

// The active module is the one string reads with module 0 search.
GSROOT_EXPORT GSResModule RSGetActiveModule();
GSROOT_EXPORT GSResModule RSSetActiveModule(GSResModule module);  // returns the previous one

// Item `index` (from 1) of a string list, as Windows-1252 text into a buffer of
// `bufferSize` bytes (NUL included; longer texts are cut). Module 0 means the active one.
// False when the module, list or item does not exist.
GSROOT_EXPORT bool RSGetIndString(char* buffer, USize bufferSize, GSResID listId, Int32 index, GSResModule module);
GSROOT_EXPORT bool RSGetIndFixString(char* buffer, USize bufferSize, GSResID listId, Int32 index, GSResModule module);
// RSGetIndUniString and RSGetIndStringCount read the localisable (STR#) lists.
GSROOT_EXPORT bool RSGetIndUniString(GS::UniString* text, GSResID listId, Int32 index, GSResModule module);
GSROOT_EXPORT Int32 RSGetIndStringCount(GSResID listId, GSResModule module);  // -1 when absent

// A raw resource: its bytes in a new handle (the caller kills it), or null when absent.
GSROOT_EXPORT GSHandle RSLoadResource(GSType type, GSResModule module, GSResID id);
// Looks a raw resource up without copying; null when absent. Module 0 means the active
// one. The bytes stay valid for the life of the process, also after the module is
// unregistered or replaced.
GSROOT_EXPORT const unsigned char* RSSearchResource(GSType type, GSResID id, USize* size, GSResModule module);
