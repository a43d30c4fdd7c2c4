// A file compiled into a binary (see cmake/embed.cmake).
#pragma once
#include <cstddef>

namespace stavework {
struct EmbeddedFile {
    const char* name;           // path relative to the embedded folder, '/' separated
    const unsigned char* data;  // bytes, followed by one NUL
    std::size_t size;
};
}  // namespace stavework
