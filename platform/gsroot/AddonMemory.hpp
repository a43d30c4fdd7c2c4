// The add-on's operator new and delete.
//
// Objects of the add-on are allocated with the host's operator new and freed with its
// delete. The add-on's core defines the global operator new and delete (all forms: plain,
// array, nothrow, sized) in terms of the host memory manager:
//
//     void* operator new(std::size_t n)           { return GSNewPtr(n); }   // throws std::bad_alloc
//     void  operator delete(void* p) noexcept     { GSDeletePtr(p); }
//
// GSNewPtr and GSDeletePtr (GSMemory.hpp) work on plain heap blocks, the same blocks that
// BMAllocatePtr and BMKillPtr use, so memory that crosses the module boundary may be
// released on either side, by BMKillPtr, GSDeletePtr or free alike.
// This header declares nothing of its own.
#pragma once
#include "platform/gsroot/GSMemory.hpp"
