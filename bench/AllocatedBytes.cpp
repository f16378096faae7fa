/*
 * Replaces the global operator new and delete so that the bytes asked for are summed in one
 * counter, and points Bullet, Detour and Recast at functions that sum into a second one. Both
 * counters only grow, so the cost of a stretch of work is the difference between two readings. The
 * memory comes from malloc or aligned_alloc, which is why each form of delete, and the libraries'
 * free, can be the same std::free.
 */
#include "AllocatedBytes.h"

#include <DetourAlloc.h>
#include <LinearMath/btAlignedAllocator.h>
#include <RecastAlloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Threads of the engine (the preferences flusher) allocate too: the count is kept atomically.
std::atomic<std::size_t> allocated{0};

// Counts the size asked for, not what malloc makes of it. A request for 0 bytes adds nothing but
// still takes one byte, because operator new must return a non-null pointer even then. The counter
// is constant-initialised, so calls from other static constructors find it ready.
void* Allocate(std::size_t size) {
    allocated.fetch_add(size, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}

// The count takes the size before rounding: 20 bytes aligned to 16 count as 20 and allocate (20 +
// 15) / 16 * 16 = 32.
void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    allocated.fetch_add(size, std::memory_order_relaxed);
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment.
    return std::aligned_alloc(align, (size + align - 1) / align * align);
}

// Bullet's and Recast/Detour's memory does not come from operator new: each library calls an
// allocator of its own, malloc unless told otherwise. They are told before any of their objects
// exists.
std::atomic<std::size_t> libraryAllocated{0};

void* LibraryAllocate(std::size_t size) {
    libraryAllocated.fetch_add(size, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void* NavigationAllocate(std::size_t size, dtAllocHint) {
    return LibraryAllocate(size);
}
void* NavMeshBuildAllocate(std::size_t size, rcAllocHint) {
    return LibraryAllocate(size);
}
void LibraryFree(void* p) {
    std::free(p);
}

// Initialising this constant is what runs the lambda; the bool itself carries nothing. Each
// library gets its allocate and free functions as a pair, since a block must go back to the
// allocator it came from.
const bool librariesCounted = [] {
    btAlignedAllocSetCustom(LibraryAllocate, LibraryFree);
    dtAllocSetCustom(NavigationAllocate, LibraryFree);
    rcAllocSetCustom(NavMeshBuildAllocate, LibraryFree);
    return true;
}();

}  // namespace

namespace th {

std::size_t AllocatedBytes() {
    return allocated.load(std::memory_order_relaxed);
}

std::size_t LibraryAllocatedBytes() {
    return libraryAllocated.load(std::memory_order_relaxed);
}

}  // namespace th

// Callers of this form do not test for null, so a failed malloc becomes an exception here; the
// failed request stays counted. The array form forwards here and so counts once.
void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
// The nothrow forms pass malloc's null on to the caller, who has to test for it.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    if (void* p = AllocateAligned(size, alignment)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return operator new(size, alignment);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, alignment);
}

void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
// std::free also releases what aligned_alloc returned, so the alignment is not needed here.
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
