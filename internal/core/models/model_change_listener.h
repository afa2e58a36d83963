// The interface of structural observers of a model (repeaters): they hear of every changed,
// added and removed row and of resets, in the order the model made the changes. A listener is
// attached to a model through a dependency-list node that carries the listener and its table,
// so attaching it to another model unlinks it from the first in constant time.
#pragma once

#include "core/base/vref.h"
#include "core/properties/dependency_list.h"

#include <cstddef>
#include <cstdint>

namespace korva {

struct ModelChangeListenerVTable {
    void (*row_changed)(void* self, std::uint32_t row);
    void (*row_added)(void* self, std::uint32_t index, std::uint32_t count);
    void (*row_removed)(void* self, std::uint32_t index, std::uint32_t count);
    void (*reset)(void* self);

    template <typename L>
    static constexpr ModelChangeListenerVTable make() {
        return {
            [](void* self, std::uint32_t row) { static_cast<L*>(self)->row_changed(row); },
            [](void* self, std::uint32_t index, std::uint32_t count) {
                static_cast<L*>(self)->row_added(index, count);
            },
            [](void* self, std::uint32_t index, std::uint32_t count) {
                static_cast<L*>(self)->row_removed(index, count);
            },
            [](void* self) { static_cast<L*>(self)->reset(); },
        };
    }
};

static_assert(offsetof(ModelChangeListenerVTable, row_changed) == 0 * sizeof(void*));
static_assert(offsetof(ModelChangeListenerVTable, row_added) == 1 * sizeof(void*));
static_assert(offsetof(ModelChangeListenerVTable, row_removed) == 2 * sizeof(void*));
static_assert(offsetof(ModelChangeListenerVTable, reset) == 3 * sizeof(void*));
static_assert(sizeof(ModelChangeListenerVTable) == 4 * sizeof(void*));

// A listener and its table. A null table is a listener that was never set up.
struct ModelChangeListener {
    void* listener = nullptr;
    const ModelChangeListenerVTable* vtable = nullptr;

    template <typename L>
    static ModelChangeListener of(L& object) {
        return {&object, &static_vtable<ModelChangeListenerVTable, L>};
    }

    void row_changed(std::uint32_t row) const { vtable->row_changed(listener, row); }
    void row_added(std::uint32_t index, std::uint32_t count) const {
        vtable->row_added(listener, index, count);
    }
    void row_removed(std::uint32_t index, std::uint32_t count) const {
        vtable->row_removed(listener, index, count);
    }
    void reset() const { vtable->reset(listener); }

    friend bool operator==(const ModelChangeListener&, const ModelChangeListener&) = default;
};

static_assert(offsetof(ModelChangeListener, listener) == 0);
static_assert(offsetof(ModelChangeListener, vtable) == sizeof(void*));

// The node by which a listener sits in a model's list of peers.
using ModelPeerNode = DependencyNode<ModelChangeListener>;

} // namespace korva
