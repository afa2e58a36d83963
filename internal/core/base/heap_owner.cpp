/*
 * Labels heap allocations with an owner, held in one current tag that scopes set and put back. The
 * allocating helpers open a scope around the allocation, so code that reads the tag during the
 * call sees their owner. Scopes must end in reverse order of creation, or a stale tag comes back.
 */
#include "core/base/heap_owner.h"

#include "core/base/allocator.h"

#include <new>

namespace korva {
namespace {

// Constant-initialised: scopes work before any constructor has run.
constinit HeapOwnerTag current;

// Indexed by the HeapOwner value, so the order must follow the enumerators; a missing last name
// would compile as a null pointer.
constexpr const char* owner_names[HEAP_OWNER_COUNT] = {
    "other",
    "component_instances",
    "binding_holders",
    "dependency_cells",
    "layout_caches",
    "model_rows",
    "repeater_instances",
    "shared_values",
    "renderer_caches",
    "timers",
    "callbacks",
    "window",
};

} // namespace

void* heap_try_allocate_for_instance(const void* identity, const char* identity_name,
                                     std::size_t size, std::size_t align) {
    const HeapOwnerScope scope(HeapOwner::ComponentInstance, identity, identity_name);
    return heap_try_allocate(size, align);
}

void* heap_allocate_for(HeapOwner owner, std::size_t size, std::size_t align) {
    const HeapOwnerScope scope(owner);
    return heap_allocate(size, align);
}

void* operator_new_for(HeapOwner owner, std::size_t size, std::size_t align) {
    const HeapOwnerScope scope(owner);
    // If the default is 16, an align of 16 takes the plain form and 32 the aligned one, which
    // needs the aligned delete.
    if (align > __STDCPP_DEFAULT_NEW_ALIGNMENT__) {
        return ::operator new (size, std::align_val_t{align});
    }
    return ::operator new(size);
}

const char* heap_owner_name(HeapOwner owner) {
    const auto index = static_cast<std::size_t>(owner);
    return index < HEAP_OWNER_COUNT ? owner_names[index] : "unknown";
}

HeapOwnerTag current_heap_owner() {
    return current;
}

HeapOwnerScope::HeapOwnerScope(HeapOwner owner, const void* identity, const char* identity_name)
    : previous_(current) {
    current = HeapOwnerTag{owner, identity, identity_name};
}

HeapOwnerScope::~HeapOwnerScope() {
    current = previous_;
}

DefaultHeapOwnerScope::DefaultHeapOwnerScope(HeapOwner owner)
    : named_(current.owner == HeapOwner::Other) {
    // An owner named by an enclosing scope wins; only Other is replaced, so the destructor can
    // restore Other without a saved copy.
    if (named_) {
        current.owner = owner;
    }
}

DefaultHeapOwnerScope::~DefaultHeapOwnerScope() {
    if (named_) {
        current.owner = HeapOwner::Other;
    }
}

} // namespace korva
