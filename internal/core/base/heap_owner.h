// Heap owners: what a block of the heap was allocated for, so that a heap report can break the
// bytes in use down by owner. The code that knows what it allocates for sets the owner around
// its allocations with a HeapOwnerScope; the seam hands the owner in scope to its observer (see
// set_heap_observer), which is the only thing that reads it. Without an observer the owner is
// two stores per scope and nothing else.
//
// Scopes nest: the innermost names the owner. A value type that allocates on behalf of whoever
// holds it (a shared string or vector) names itself only where no scope is open, so that a
// layout cache stays a layout cache although it is a shared vector.
#pragma once

#include <cstddef>
#include <cstdint>

namespace korva {

enum class HeapOwner : std::uint8_t {
    Other,             // nothing more specific was in scope: containers, counted objects, ...
    ComponentInstance, // the block of a component instance (by class: the scope's identity)
    BindingHolder,     // a binding installed on a property
    DependencyCells,   // the pool's blocks of dependency cells
    LayoutCache,       // the positions and sizes a layout keeps for its children
    ModelRows,         // the rows of a data model
    RepeaterInstances, // a repeater's or conditional's list of its instances
    SharedValue,       // text and image values and other shared strings and vectors
    RendererCache,     // what the renderer allocates while it draws, and keeps between frames
    Timer,             // the timer list's entries
    Callback,          // handlers and other boxed functions
    Window,            // the window, its adapter and its trackers
};

inline constexpr std::size_t HEAP_OWNER_COUNT = static_cast<std::size_t>(HeapOwner::Window) + 1;

// The name a report prints for an owner: "component_instances", "binding_holders", ...
const char* heap_owner_name(HeapOwner owner);

struct HeapOwnerTag {
    HeapOwner owner = HeapOwner::Other;
    // What tells instances of different classes apart: the class's interface table. Only a
    // component instance has one.
    const void* identity = nullptr;
    // A readable name for the identity, where the build keeps one (the host); else nullptr.
    const char* identity_name = nullptr;
};

// The owner in scope now.
HeapOwnerTag current_heap_owner();

// Names the owner of the allocations made while it lives, then restores the one before.
class HeapOwnerScope {
public:
    explicit HeapOwnerScope(HeapOwner owner, const void* identity = nullptr,
                            const char* identity_name = nullptr);
    ~HeapOwnerScope();
    HeapOwnerScope(const HeapOwnerScope&) = delete;
    HeapOwnerScope& operator=(const HeapOwnerScope&) = delete;

private:
    HeapOwnerTag previous_;
};

// heap_try_allocate for this owner: one call where a template would otherwise open a scope in
// each of its instantiations.
void* heap_try_allocate_for_instance(const void* identity, const char* identity_name,
                                     std::size_t size, std::size_t align);
// heap_allocate (fatal on failure) for this owner.
void* heap_allocate_for(HeapOwner owner, std::size_t size, std::size_t align);
// Global operator new's block for this owner (the calling thread's heap route, like new).
void* operator_new_for(HeapOwner owner, std::size_t size, std::size_t align);

// Names the owner only when no other scope is open: for values allocated on behalf of whoever
// holds them.
class DefaultHeapOwnerScope {
public:
    explicit DefaultHeapOwnerScope(HeapOwner owner);
    ~DefaultHeapOwnerScope();
    DefaultHeapOwnerScope(const DefaultHeapOwnerScope&) = delete;
    DefaultHeapOwnerScope& operator=(const DefaultHeapOwnerScope&) = delete;

private:
    bool named_;
};

// A readable name of T on the host (the compiler's signature of this function, which a report
// trims to the type); nullptr on the board, which keeps no such text.
template <typename T>
const char* heap_owner_type_name() {
#if KORVA_BARE_METAL
    return nullptr;
#else
    return __PRETTY_FUNCTION__;
#endif
}

} // namespace korva
