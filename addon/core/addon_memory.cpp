// The add-on's operator new and delete: objects of the add-on live in the host's memory
// manager, so that memory crossing the module boundary may be freed on either side.
#include <cstddef>
#include <new>

#include "platform/gsroot/GSMemory.hpp"

void* operator new(std::size_t size) { return GSNewPtr(size); }
void* operator new[](std::size_t size) { return GSNewPtr(size); }

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return GSNewPtr(size);
    } catch (...) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return GSNewPtr(size);
    } catch (...) {
        return nullptr;
    }
}

void operator delete(void* ptr) noexcept { GSDeletePtr(ptr); }
void operator delete[](void* ptr) noexcept { GSDeletePtr(ptr); }
void operator delete(void* ptr, std::size_t) noexcept { GSDeletePtr(ptr); }
void operator delete[](void* ptr, std::size_t) noexcept { GSDeletePtr(ptr); }
void operator delete(void* ptr, const std::nothrow_t&) noexcept { GSDeletePtr(ptr); }
void operator delete[](void* ptr, const std::nothrow_t&) noexcept { GSDeletePtr(ptr); }
