#include "core/base/allocator.h"

#include "core/base/fatal.h"

#include <cstdlib>
#include <new>

#if !KORVA_BARE_METAL
#include <malloc.h>
#endif

namespace korva {
namespace {

#if KORVA_BARE_METAL
// Nothing may allocate before the board has set up its heap: until then every allocation
// fails, which is fatal.
void* no_heap_allocate(void*, std::size_t, std::size_t) {
    return nullptr;
}
void no_heap_deallocate(void*, void*) {}
std::size_t no_heap_block_size(void*, const void*) {
    return 0;
}
constexpr HeapBackend default_backend{no_heap_allocate, no_heap_deallocate, no_heap_block_size,
                                      nullptr};
#else
void* malloc_allocate(void*, std::size_t size, std::size_t align) {
    if (align <= alignof(std::max_align_t)) {
        return std::malloc(size == 0 ? 1 : size);
    }
    void* block = nullptr;
    return ::posix_memalign(&block, align, size) == 0 ? block : nullptr;
}
void malloc_deallocate(void*, void* block) {
    std::free(block);
}
std::size_t malloc_block_size(void*, const void* block) {
    return ::malloc_usable_size(const_cast<void*>(block));
}
constexpr HeapBackend default_backend{malloc_allocate, malloc_deallocate, malloc_block_size,
                                      nullptr};
#endif

// Plain globals with constant initialisation: the seam works before any constructor runs.
HeapBackend backend = default_backend;
HeapStats stats;
std::size_t limit = 0;

} // namespace

void* heap_try_allocate(std::size_t size, std::size_t align) {
    if (limit != 0 && (size > limit || stats.current_bytes > limit - size)) {
        return nullptr;
    }
    void* block = backend.allocate(backend.state, size, align);
    if (block == nullptr) {
        return nullptr;
    }
    stats.current_bytes += backend.block_size(backend.state, block);
    if (stats.current_bytes > stats.peak_bytes) {
        stats.peak_bytes = stats.current_bytes;
    }
    ++stats.live_blocks;
    ++stats.allocation_count;
    return block;
}

void* heap_allocate(std::size_t size, std::size_t align) {
    void* block = heap_try_allocate(size, align);
    if (block == nullptr) [[unlikely]] {
        fatal_fmt("allocation of ", size, " bytes failed");
    }
    return block;
}

void heap_deallocate(void* block) {
    if (block == nullptr) {
        return;
    }
    stats.current_bytes -= backend.block_size(backend.state, block);
    --stats.live_blocks;
    backend.deallocate(backend.state, block);
}

HeapBackend set_heap_backend(const HeapBackend& new_backend) {
    HeapBackend previous = backend;
    backend = new_backend;
    return previous;
}

HeapStats heap_stats() {
    return stats;
}

void reset_heap_peak() {
    stats.peak_bytes = stats.current_bytes;
    stats.allocation_count = 0;
}

void set_heap_limit(std::size_t bytes) {
    limit = bytes;
}

} // namespace korva

// Global allocation goes through the seam. Failure is fatal: the runtime has no exceptions.

void* operator new(std::size_t size) {
    return korva::heap_allocate(size, __STDCPP_DEFAULT_NEW_ALIGNMENT__);
}
void* operator new[](std::size_t size) {
    return korva::heap_allocate(size, __STDCPP_DEFAULT_NEW_ALIGNMENT__);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return korva::heap_allocate(size, static_cast<std::size_t>(align));
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return korva::heap_allocate(size, static_cast<std::size_t>(align));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return korva::heap_try_allocate(size, __STDCPP_DEFAULT_NEW_ALIGNMENT__);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return korva::heap_try_allocate(size, __STDCPP_DEFAULT_NEW_ALIGNMENT__);
}
void operator delete(void* block) noexcept {
    korva::heap_deallocate(block);
}
void operator delete[](void* block) noexcept {
    korva::heap_deallocate(block);
}
void operator delete(void* block, std::size_t) noexcept {
    korva::heap_deallocate(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    korva::heap_deallocate(block);
}
void operator delete(void* block, std::align_val_t) noexcept {
    korva::heap_deallocate(block);
}
void operator delete[](void* block, std::align_val_t) noexcept {
    korva::heap_deallocate(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
    korva::heap_deallocate(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept {
    korva::heap_deallocate(block);
}
