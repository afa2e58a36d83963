#include "core/base/allocator.h"

#include "core/base/fatal.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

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
// On the host each block carries a header with its size, so that counting a block costs one
// load instead of a call into the C library. The header sits right before the block; `lead`
// is the distance from the start of the C library's block, which is larger than the header
// only for alignments beyond the header's own. `route` tells the seam's blocks from those of
// the process heap, which share the C library's heap and this header.
struct alignas(std::max_align_t) HostBlockHeader {
    std::size_t size;
    std::uint32_t lead;
    HeapRoute route;
};

HostBlockHeader& header_of(const void* block) {
    return *(static_cast<HostBlockHeader*>(const_cast<void*>(block)) - 1);
}

// Writes the header into the C library's block start and returns the block behind it.
void* place_host_block(void* start, std::size_t size, std::size_t lead, HeapRoute route) {
    if (start == nullptr) {
        return nullptr;
    }
    void* block = static_cast<std::byte*>(start) + lead;
    header_of(block) = HostBlockHeader{size, static_cast<std::uint32_t>(lead), route};
    return block;
}

void* host_allocate(std::size_t size, std::size_t align, HeapRoute route) {
    constexpr std::size_t header = sizeof(HostBlockHeader);
    if (align <= header) [[likely]] {
        return size > SIZE_MAX - header
                   ? nullptr
                   : place_host_block(std::malloc(header + size), size, header, route);
    }
    void* start = nullptr;
    if (align > UINT32_MAX || size > SIZE_MAX - align ||
        ::posix_memalign(&start, align, align + size) != 0) {
        return nullptr;
    }
    return place_host_block(start, size, align, route);
}
void host_free(void* block) {
    std::free(static_cast<std::byte*>(block) - header_of(block).lead);
}

void* malloc_allocate(void*, std::size_t size, std::size_t align) {
    return host_allocate(size, align, HeapRoute::Seam);
}
void malloc_deallocate(void*, void* block) {
    host_free(block);
}
std::size_t malloc_block_size(void*, const void* block) {
    return header_of(block).size;
}
bool malloc_owns(void*, const void* block) {
    return header_of(block).route == HeapRoute::Seam;
}
constexpr HeapBackend default_backend{malloc_allocate, malloc_deallocate, malloc_block_size,
                                      nullptr, malloc_owns};

// A thread's choice of route, or none (the default route then).
constexpr std::uint8_t no_route = 0xff;
constinit HeapRoute default_route = HeapRoute::Seam;
constinit thread_local std::uint8_t thread_route = no_route;
#endif

// Plain globals with constant initialisation: the seam works before any constructor runs.
HeapBackend backend = default_backend;
HeapStats stats;
std::size_t limit = 0;
const HeapObserver* observer = nullptr;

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
    if (observer != nullptr) [[unlikely]] {
        observer->allocated(observer->state, block);
    }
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
    if (observer != nullptr) [[unlikely]] {
        observer->freed(observer->state, block);
    }
    stats.current_bytes -= backend.block_size(backend.state, block);
    --stats.live_blocks;
    backend.deallocate(backend.state, block);
}

#if KORVA_BARE_METAL
// One heap: every route leads to the seam.
void set_default_heap_route(HeapRoute) {}
HeapRoute current_heap_route() {
    return HeapRoute::Seam;
}
HeapRouteScope::HeapRouteScope(HeapRoute)
    : previous_(0) {}
HeapRouteScope::~HeapRouteScope() = default;
#else
void set_default_heap_route(HeapRoute route) {
    default_route = route;
}
HeapRoute current_heap_route() {
    return thread_route == no_route ? default_route : static_cast<HeapRoute>(thread_route);
}
HeapRouteScope::HeapRouteScope(HeapRoute route)
    : previous_(thread_route) {
    thread_route = static_cast<std::uint8_t>(route);
}
HeapRouteScope::~HeapRouteScope() {
    thread_route = previous_;
}
#endif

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

void set_heap_observer(const HeapObserver* new_observer) {
    observer = new_observer;
}

void heap_block_owned_by(const void* block, HeapOwner owner) {
    if (observer == nullptr || block == nullptr) {
        return;
    }
    if (backend.owns != nullptr && !backend.owns(backend.state, block)) {
        return; // the process heap's
    }
    observer->reassigned(observer->state, const_cast<void*>(block), owner);
}

void set_heap_limit(std::size_t bytes) {
    limit = bytes;
}

} // namespace korva

// Global allocation goes through the calling thread's heap route, and a block goes back to the
// heap it came from. Failure is fatal: the runtime has no exceptions.

namespace korva {
namespace {

#if KORVA_BARE_METAL
void* route_allocate(std::size_t size, std::size_t align) {
    return heap_allocate(size, align);
}
void* route_try_allocate(std::size_t size, std::size_t align) {
    return heap_try_allocate(size, align);
}
void route_deallocate(void* block) {
    heap_deallocate(block);
}
#else
void* route_try_allocate(std::size_t size, std::size_t align) {
    if (current_heap_route() == HeapRoute::Process) {
        return host_allocate(size, align, HeapRoute::Process);
    }
    return heap_try_allocate(size, align);
}
void* route_allocate(std::size_t size, std::size_t align) {
    if (current_heap_route() == HeapRoute::Process) {
        void* block = host_allocate(size, align, HeapRoute::Process);
        if (block == nullptr) [[unlikely]] {
            fatal_fmt("allocation of ", size, " bytes failed");
        }
        return block;
    }
    return heap_allocate(size, align);
}
// The backend's blocks go back through the seam. Every other block that reaches operator
// delete is a host block: the process heap's, or the seam's from the C library's heap before
// a backend of its own replaced it (counted then, so uncounted now).
void route_deallocate(void* block) {
    if (block == nullptr) {
        return;
    }
    if (backend.owns == nullptr || backend.owns(backend.state, block)) {
        heap_deallocate(block);
        return;
    }
    if (header_of(block).route == HeapRoute::Seam) {
        stats.current_bytes -= header_of(block).size;
        --stats.live_blocks;
    }
    host_free(block);
}
#endif

} // namespace
} // namespace korva

void* operator new(std::size_t size) {
    return korva::route_allocate(size, __STDCPP_DEFAULT_NEW_ALIGNMENT__);
}
void* operator new[](std::size_t size) {
    return korva::route_allocate(size, __STDCPP_DEFAULT_NEW_ALIGNMENT__);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return korva::route_allocate(size, static_cast<std::size_t>(align));
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return korva::route_allocate(size, static_cast<std::size_t>(align));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return korva::route_try_allocate(size, __STDCPP_DEFAULT_NEW_ALIGNMENT__);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return korva::route_try_allocate(size, __STDCPP_DEFAULT_NEW_ALIGNMENT__);
}
void operator delete(void* block) noexcept {
    korva::route_deallocate(block);
}
void operator delete[](void* block) noexcept {
    korva::route_deallocate(block);
}
void operator delete(void* block, std::size_t) noexcept {
    korva::route_deallocate(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    korva::route_deallocate(block);
}
void operator delete(void* block, std::align_val_t) noexcept {
    korva::route_deallocate(block);
}
void operator delete[](void* block, std::align_val_t) noexcept {
    korva::route_deallocate(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
    korva::route_deallocate(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept {
    korva::route_deallocate(block);
}
