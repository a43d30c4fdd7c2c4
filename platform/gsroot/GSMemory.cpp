// Host memory manager: relocatable handles and plain pointers over the C heap.
//
// A handle is the address of the first field of a small master block that holds the
// block pointer and its size; the handle's first block shares the master's heap block (one
// allocation a handle) and moves to a block of its own when the handle is resized. Live
// handles are kept in a registry, so that a handle killed twice (through a copy) or one that
// never came from here is refused without touching its memory. Plain pointers from BMAllocatePtr are malloc blocks, those from
// GSNewPtr come from the standard operator new; BMKillPtr and GSDeletePtr release either.
#include "platform/gsroot/GSMemory.hpp"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <thread>
#include <unordered_map>
#include <vector>

namespace {

struct Master {
    char* block;  // must stay first: a GSHandle points here
    Int64 size;
    Int32 state;
};
static_assert(offsetof(Master, block) == 0);

std::atomic<bool> initialized{false};

// The bookkeeping tables allocate from the C heap directly: the add-on replaces the global
// operator new and delete with GSNewPtr and GSDeletePtr, which must not re-enter a table
// while its lock is held.
template <typename T>
struct HeapAllocator {
    using value_type = T;
    HeapAllocator() = default;
    template <typename U>
    HeapAllocator(const HeapAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        void* p = std::malloc(n * sizeof(T));
        if (p == nullptr) throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, std::size_t) noexcept { std::free(p); }
    template <typename U>
    bool operator==(const HeapAllocator<U>&) const noexcept { return true; }
};

// The live handles: an open-addressed set of addresses with linear probing, emptied slots
// closed up by shifting their followers back (so no slot is ever marked deleted). Every
// handle is made, checked and killed through it, so it takes no heap block per entry.
class HandleSet {
public:
    std::size_t size() const { return used_; }
    std::size_t count(const void* key) const {
        if (used_ == 0 || key == nullptr) return 0;
        for (std::size_t i = Home(key);; i = (i + 1) & mask_) {
            if (slots_[i] == key) return 1;
            if (slots_[i] == nullptr) return 0;
        }
    }
    void insert(const void* key) {
        if (2 * (used_ + 1) > slots_.size()) Grow();
        std::size_t i = Home(key);
        for (; slots_[i] != nullptr; i = (i + 1) & mask_)
            if (slots_[i] == key) return;
        slots_[i] = key;
        ++used_;
    }
    // True when the key was held.
    bool erase(const void* key) {
        if (used_ == 0 || key == nullptr) return false;
        std::size_t i = Home(key);
        for (; slots_[i] != key; i = (i + 1) & mask_)
            if (slots_[i] == nullptr) return false;
        // Followers of the run that could not sit at their home slot move into the gap.
        for (std::size_t j = (i + 1) & mask_; slots_[j] != nullptr; j = (j + 1) & mask_) {
            const std::size_t home = Home(slots_[j]);
            const bool between = i <= j ? (i < home && home <= j) : (i < home || home <= j);
            if (between) continue;
            slots_[i] = slots_[j];
            i = j;
        }
        slots_[i] = nullptr;
        --used_;
        return true;
    }

private:
    std::size_t Home(const void* key) const {
        const auto h = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key)) * 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(h >> 32) & mask_;
    }
    void Grow() {
        std::vector<const void*, HeapAllocator<const void*>> old(slots_.empty() ? 64 : slots_.size() * 2, nullptr);
        old.swap(slots_);
        mask_ = slots_.size() - 1;
        used_ = 0;
        for (const void* key : old)
            if (key != nullptr) insert(key);
    }
    std::vector<const void*, HeapAllocator<const void*>> slots_;
    std::size_t mask_ = 0, used_ = 0;
};
using SizeMap = std::unordered_map<const void*, Int64, std::hash<const void*>, std::equal_to<const void*>,
                                   HeapAllocator<std::pair<const void* const, Int64>>>;

// Built in place in static storage and never destroyed, so that they outlive every static
// destructor that may still release memory.
template <typename T>
T& Immortal() {
    alignas(T) static unsigned char storage[sizeof(T)];
    static T* object = new (storage) T();
    return *object;
}

// The registry's lock is held for a table look-up at a time (a heap call at most), so a
// thread that finds it held spins, yielding, instead of paying a mutex's calls on every handle.
class SpinLock {
public:
    void lock() noexcept {
        while (flag_.test_and_set(std::memory_order_acquire)) std::this_thread::yield();
    }
    void unlock() noexcept { flag_.clear(std::memory_order_release); }

private:
    std::atomic_flag flag_ = ATOMIC_FLAG_INIT;
};

SpinLock handlesMutex;
HandleSet& LiveHandles() { return Immortal<HandleSet>(); }

// Requested sizes of blocks from BMAllocatePtr, so that BMGetPtrSize answers what was
// asked for rather than what the C heap rounded up to.
std::mutex ptrSizesMutex;
std::atomic<std::size_t> trackedPtrs{0};  // entries in PtrSizes(): lets GSDeletePtr skip the lock
SizeMap& PtrSizes() { return Immortal<SizeMap>(); }

// The master block of a live handle, or null. The caller holds handlesMutex.
Master* MasterOf(GSConstHandle handle) {
    if (handle == nullptr || LiveHandles().count(handle) == 0) return nullptr;
    return reinterpret_cast<Master*>(const_cast<char**>(handle));
}

// No heap can give more than a process's address space (128 TiB); larger requests fail at once.
constexpr std::size_t MaxBlock = std::size_t(1) << 47;

// A handle's first block lies behind its master block, at this offset (kept a multiple of
// the heap's alignment).
constexpr std::size_t MasterBytes = (sizeof(Master) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) *
                                    alignof(std::max_align_t);
inline char* InlineBlock(Master* m) { return reinterpret_cast<char*>(m) + MasterBytes; }

char* AllocateBlock(Int64 size, bool clear) {
    if (static_cast<UInt64>(size) > MaxBlock) return nullptr;
    // Never a null block, so that *handle is valid also for an empty handle.
    std::size_t bytes = size > 0 ? static_cast<std::size_t>(size) : 1;
    return static_cast<char*>(clear ? std::calloc(bytes, 1) : std::malloc(bytes));
}

}  // namespace

extern "C" {

GSErrCode BMInit(void* /*callback*/, Int32 /*value*/) {
    initialized = true;
    return NoError;
}

void BMExit() {
    // Live handles stay valid: their owners may still release them afterwards.
    initialized = false;
}

bool BMIsInitialized() { return initialized; }

GSHandle BMAllocateHandle(Int64 size, Int32 flags, Int32 /*reserved*/) {
    if (size < 0 || static_cast<UInt64>(size) > MaxBlock) return nullptr;
    // The master block and the first block of the handle come from one heap block: the
    // handle's block starts behind the master until a reallocation moves it out.
    const std::size_t bytes = MasterBytes + (size > 0 ? static_cast<std::size_t>(size) : 1);
    void* raw = (flags & ALLOCATE_CLEAR) != 0 ? std::calloc(bytes, 1) : std::malloc(bytes);
    if (raw == nullptr) return nullptr;
    auto* m = static_cast<Master*>(raw);
    m->block = InlineBlock(m);
    m->size = size;
    m->state = 0;
    try {
        std::lock_guard<SpinLock> lock(handlesMutex);
        LiveHandles().insert(&m->block);
    } catch (...) {
        std::free(m);
        return nullptr;
    }
    return &m->block;
}

GSHandle BMReallocHandle(GSHandle handle, Int64 size, Int32 flags, Int32 /*reserved*/) {
    std::lock_guard<SpinLock> lock(handlesMutex);
    Master* m = MasterOf(handle);
    if (m == nullptr || size < 0 || static_cast<UInt64>(size) > MaxBlock) return nullptr;
    std::size_t bytes = size > 0 ? static_cast<std::size_t>(size) : 1;
    char* grown = nullptr;
    if (m->block == InlineBlock(m)) {  // the first block moves out of the master's heap block
        grown = static_cast<char*>(std::malloc(bytes));
        if (grown != nullptr && m->size > 0) std::memcpy(grown, m->block, static_cast<std::size_t>(std::min(m->size, size)));
    } else {
        grown = static_cast<char*>(std::realloc(m->block, bytes));
    }
    if (grown == nullptr) return nullptr;  // the handle keeps its old block and contents
    if ((flags & ALLOCATE_CLEAR) != 0 && size > m->size)
        std::memset(grown + m->size, 0, static_cast<std::size_t>(size - m->size));
    m->block = grown;
    m->size = size;
    return handle;
}

Int64 BMGetHandleSize(GSConstHandle handle) {
    std::lock_guard<SpinLock> lock(handlesMutex);
    const Master* m = MasterOf(handle);
    return m == nullptr ? 0 : m->size;
}

void BMKillHandle(GSHandle* handle) {
    if (handle == nullptr) return;
    {
        std::lock_guard<SpinLock> lock(handlesMutex);
        if (LiveHandles().erase(*handle)) {
            auto* m = reinterpret_cast<Master*>(*handle);
            if (m->block != InlineBlock(m)) std::free(m->block);
            std::free(m);
        }
    }
    *handle = nullptr;
}

GSErrCode BMModifyHandleState(GSHandle handle, Int32 state) {
    std::lock_guard<SpinLock> lock(handlesMutex);
    Master* m = MasterOf(handle);
    if (m == nullptr) return ErrNilHandle;
    if (state < 0 || state > 3) return ErrParam;
    m->state = state;
    return NoError;
}

Int32 BMGetHandleState(GSConstHandle handle) {
    std::lock_guard<SpinLock> lock(handlesMutex);
    const Master* m = MasterOf(handle);
    return m == nullptr ? -1 : m->state;
}

GSErrCode BMHandleToHandle(GSConstHandle source, GSHandle* copy) {
    if (copy == nullptr) return ErrParam;
    Int64 size = 0;
    {
        std::lock_guard<SpinLock> lock(handlesMutex);
        const Master* m = MasterOf(source);
        if (m == nullptr) return ErrNilHandle;
        size = m->size;
    }
    GSHandle h = BMAllocateHandle(size, 0, 0);
    if (h == nullptr) return ErrMemoryFull;
    if (size > 0) std::memcpy(*h, *source, static_cast<std::size_t>(size));
    *copy = h;
    return NoError;
}

Int64 BMLiveHandleCount() {
    std::lock_guard<SpinLock> lock(handlesMutex);
    return static_cast<Int64>(LiveHandles().size());
}

GSPtr BMAllocatePtr(Int64 size, Int32 flags, Int32 /*reserved*/) {
    if (size < 0) return nullptr;
    char* p = AllocateBlock(size, (flags & ALLOCATE_CLEAR) != 0);
    if (p == nullptr) return nullptr;
    try {
        std::lock_guard<std::mutex> lock(ptrSizesMutex);
        PtrSizes()[p] = size;
        trackedPtrs = PtrSizes().size();
    } catch (...) {
        std::free(p);
        return nullptr;
    }
    return p;
}

void BMKillPtr(GSPtr* ptr) {
    if (ptr == nullptr) return;
    if (*ptr != nullptr) {
        bool tracked;
        {
            std::lock_guard<std::mutex> lock(ptrSizesMutex);
            tracked = PtrSizes().erase(*ptr) != 0;
            trackedPtrs = PtrSizes().size();
        }
        if (tracked)
            std::free(*ptr);
        else
            ::operator delete(*ptr);  // a block from GSNewPtr
    }
    *ptr = nullptr;
}

Int64 BMGetPtrSize(GSConstPtr ptr) {
    if (ptr == nullptr) return 0;
    {
        std::lock_guard<std::mutex> lock(ptrSizesMutex);
        auto it = PtrSizes().find(ptr);
        if (it != PtrSizes().end()) return it->second;
    }
    // A block from GSNewPtr or the C heap: what the heap holds for it.
    return static_cast<Int64>(malloc_usable_size(const_cast<char*>(ptr)));
}

void BNFillMemory(void* dest, Int64 size, UInt8 value) {
    if (dest != nullptr && size > 0) std::memset(dest, value, static_cast<std::size_t>(size));
}

void BNZeroMemory(void* dest, Int64 size) { BNFillMemory(dest, size, 0); }

void BNCopyMemory(void* dest, const void* source, Int64 size) {
    // Overlapping ranges are allowed, as the host's copy allows them.
    if (dest != nullptr && source != nullptr && size > 0)
        std::memmove(dest, source, static_cast<std::size_t>(size));
}

}  // extern "C"

// The add-on's objects come from the same heap as the platform's own (its standard
// operator new, here), so that an object made on one side of the module boundary and
// destroyed on the other is released by the allocator that made it.
void* GSNewPtr(std::size_t size) {
    if (size > MaxBlock) throw std::bad_alloc();
    return ::operator new(size > 0 ? size : 1);
}

void GSDeletePtr(void* ptr) noexcept {
    if (ptr == nullptr) return;
    if (trackedPtrs != 0) {
        // A block that came from BMAllocatePtr may be released here as well.
        std::lock_guard<std::mutex> lock(ptrSizesMutex);
        if (PtrSizes().erase(ptr) != 0) {
            trackedPtrs = PtrSizes().size();
            std::free(ptr);
            return;
        }
    }
    ::operator delete(ptr);
}
