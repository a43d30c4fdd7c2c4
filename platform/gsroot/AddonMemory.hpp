// The add-on's operator new and delete.
//
// Objects of the add-on are allocated with the host's operator new and freed with its
// delete. The add-on's core defines the global operator new and delete (all forms: plain,
// array, nothrow, sized) in terms of the host memory manager:
//
//     void* operator new(std::size_t n)           { return GSNewPtr(n); }   // throws std::bad_alloc
//     void  operator delete(void* p) noexcept     { GSDeletePtr(p); }
//
// GSNewPtr and GSDeletePtr (GSMemory.hpp) use the platform's standard operator new and
// delete, so that an object made on one side of the module boundary may be destroyed on
// the other; GSDeletePtr and BMKillPtr also release each other's blocks.
// This header declares nothing of its own.
#pragma once
#include "platform/gsroot/GSMemory.hpp"
