// The allocator seam: every heap allocation of the runtime, global operator new and delete as
// well as the blocks of the shared containers and counted handles, goes through here.
//
// A backend supplies the memory: the board's first-fit heap over its fixed 200 KiB block, the
// same heap in the simulator, or the C library's malloc in host tests. The seam counts what
// passes through it, so that budgets can be reported and tests can assert that a path
// allocates nothing; on the host it can also cap the heap to provoke allocation failure.
//
// On the board every allocation is the firmware's. A host process also runs code that is not:
// the desktop's libraries, the window system, a graphics driver with threads of its own. Where
// global operator new of a thread goes is that thread's heap route: the seam, or the process's
// own heap, which the seam neither counts nor caps. Every thread takes the seam unless told
// otherwise, so host tests count everything; the simulator sends every thread to the process
// heap and only the thread running the firmware's code, while it runs it, to the seam. A block
// goes back to the heap it came from, whichever thread frees it.
#pragma once

#include "core/base/heap_owner.h"

#include <cstddef>
#include <cstdint>

namespace korva {

struct HeapBackend {
    // Returns memory of at least size bytes aligned to align (a power of two), or nullptr.
    void* (*allocate)(void* state, std::size_t size, std::size_t align);
    void (*deallocate)(void* state, void* block);
    // The size of a block that allocate returned, what the counters add up: the usable size on
    // the board's heap, the requested size on the host.
    std::size_t (*block_size)(void* state, const void* block);
    void* state;
    // Whether a block reaching global operator delete is one that allocate returned; the rest
    // came from the process heap. Without it every such block is the backend's.
    bool (*owns)(void* state, const void* block) = nullptr;
};

struct HeapStats {
    std::size_t current_bytes = 0;
    std::size_t peak_bytes = 0;
    std::size_t live_blocks = 0;
    std::uint64_t allocation_count = 0; // allocations since start (or the last reset)
};

// Allocates, or reports the fatal "allocation of N bytes failed" with the requested size.
void* heap_allocate(std::size_t size, std::size_t align);
// Allocates, or returns nullptr; for callers whose failure has a message of its own.
void* heap_try_allocate(std::size_t size, std::size_t align);
// Frees a block from either allocate call; nullptr is ignored.
void heap_deallocate(void* block);

// Installs the backend and returns the previous one. Swap backends only while no block of the
// old one is live.
HeapBackend set_heap_backend(const HeapBackend& backend);

HeapStats heap_stats();
// Restarts the peak and the allocation count from the current state.
void reset_heap_peak();

// What watches every block of the seam's backend come and go (a heap report): called after
// each allocation and before each free, with the block. Steady-state paths, which allocate
// nothing, never reach it.
struct HeapObserver {
    void (*allocated)(void* state, void* block);
    void (*freed)(void* state, void* block);
    // A block that was allocated before its owner was known changes hands.
    void (*reassigned)(void* state, void* block, HeapOwner owner);
    void* state;
};

// Installs the observer (nullptr removes it); it must outlive its installation.
void set_heap_observer(const HeapObserver* observer);

// Tells the observer, if there is one, that a live block of the seam belongs to this owner now:
// for a block whose owner takes it over from whoever allocated it (a model's rows).
void heap_block_owned_by(const void* block, HeapOwner owner);

// Caps the bytes in use; an allocation that would pass the cap fails. 0 removes the cap.
void set_heap_limit(std::size_t bytes);

enum class HeapRoute : std::uint8_t {
    Seam,    // the allocator seam: its backend, its counters and its cap
    Process, // the process's own heap, outside the seam (the host's C library; on the board,
             // which has no other heap, the seam as well)
};

// The route of every thread that has not chosen one: the seam, until this changes it. Set it
// before other threads run.
void set_default_heap_route(HeapRoute route);
// The calling thread's route now.
HeapRoute current_heap_route();

// Chooses the calling thread's route while it lives, then restores the one before.
class HeapRouteScope {
public:
    explicit HeapRouteScope(HeapRoute route);
    ~HeapRouteScope();
    HeapRouteScope(const HeapRouteScope&) = delete;
    HeapRouteScope& operator=(const HeapRouteScope&) = delete;

private:
    std::uint8_t previous_; // the thread's choice before this scope, or none
};

// Counts the allocations made while it lives; tests use it to check that a path allocates
// nothing.
class AllocationCounter {
public:
    AllocationCounter()
        : start_(heap_stats().allocation_count) {}
    std::uint64_t allocations() const { return heap_stats().allocation_count - start_; }

private:
    std::uint64_t start_;
};

} // namespace korva
