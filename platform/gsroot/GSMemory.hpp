// Host memory manager: relocatable handles and plain pointers.
// A handle points at a master pointer that points at the block; its size is kept with it.
#pragma once
#include <cstddef>

#include "platform/gsroot/GSTypes.hpp"

// Allocation flags.
constexpr Int32 ALLOCATE_CLEAR = 2;  // zero-fill the new block

extern "C" {
GSROOT_EXPORT GSErrCode BMInit(void* callback, Int32 value);
GSROOT_EXPORT void BMExit();
GSROOT_EXPORT bool BMIsInitialized();

GSROOT_EXPORT GSHandle BMAllocateHandle(Int64 size, Int32 flags, Int32 reserved);
GSROOT_EXPORT GSHandle BMReallocHandle(GSHandle handle, Int64 size, Int32 flags, Int32 reserved);
GSROOT_EXPORT Int64 BMGetHandleSize(GSConstHandle handle);
GSROOT_EXPORT void BMKillHandle(GSHandle* handle);  // frees and sets *handle to null
// Handle states are flags: 1 locked (the block does not move), 2 kept (never purged; this
// manager purges nothing). 0 is unlocked, 3 locked and kept; other values are refused.
GSROOT_EXPORT GSErrCode BMModifyHandleState(GSHandle handle, Int32 state);
GSROOT_EXPORT Int32 BMGetHandleState(GSConstHandle handle);  // -1 for a handle that is not live
GSROOT_EXPORT GSErrCode BMHandleToHandle(GSConstHandle source, GSHandle* copy);
GSROOT_EXPORT Int64 BMLiveHandleCount();  // handles allocated and not yet killed (for leak tests)

GSROOT_EXPORT GSPtr BMAllocatePtr(Int64 size, Int32 flags, Int32 reserved);
GSROOT_EXPORT void BMKillPtr(GSPtr* ptr);
GSROOT_EXPORT Int64 BMGetPtrSize(GSConstPtr ptr);

GSROOT_EXPORT void BNFillMemory(void* dest, Int64 size, UInt8 value);
GSROOT_EXPORT void BNZeroMemory(void* dest, Int64 size);
GSROOT_EXPORT void BNCopyMemory(void* dest, const void* source, Int64 size);
}

// The add-on's operator new and delete: plain heap blocks (malloc-compatible), so that
// an object allocated on one side of the module boundary may be freed on the other.
// GSNewPtr throws std::bad_alloc when the heap is exhausted; GSDeletePtr accepts null.
GSROOT_EXPORT void* GSNewPtr(std::size_t size);
GSROOT_EXPORT void GSDeletePtr(void* ptr) noexcept;
