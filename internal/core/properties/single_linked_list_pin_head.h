// The chain of dependency nodes a binding owns: one cell (from the dependency cell pool) per
// property the binding read in its last evaluation. Each cell is the address of the next cell
// followed by the node, which is linked into the list of the property that was read. New cells go
// to the front; cells never move while their node is linked.
#pragma once

#include "core/properties/dependency_cell_pool.h"
#include "core/properties/dependency_list.h"

#include <new>

namespace korva {

struct BindingHolder;

using BindingDependencyNode = DependencyNode<BindingHolder*>;

struct DependencyNodeCell {
    explicit DependencyNodeCell(BindingHolder* binding)
        : node(binding) {}

    DependencyNodeCell* next_cell = nullptr;
    BindingDependencyNode node;
};

static_assert(sizeof(DependencyNodeCell) == DEPENDENCY_CELL_SIZE);
static_assert(alignof(DependencyNodeCell) <= alignof(void*));

class SingleLinkedListPinHead {
public:
    SingleLinkedListPinHead() = default;
    SingleLinkedListPinHead(const SingleLinkedListPinHead&) = delete;
    SingleLinkedListPinHead& operator=(const SingleLinkedListPinHead&) = delete;
    ~SingleLinkedListPinHead() { clear(); }

    bool is_empty() const { return first_ == nullptr; }
    DependencyNodeCell* first() const { return first_; }

    // Takes a cell whose node names binding, puts it at the front and returns its node, which
    // is not linked into any list yet.
    BindingDependencyNode& push_front(BindingHolder* binding) {
        auto* cell = ::new (take_dependency_cell()) DependencyNodeCell(binding);
        cell->next_cell = first_;
        first_ = cell;
        return cell->node;
    }

    // Unlinks every node from the list it is in and gives the cells back to the pool.
    void clear() {
        if (first_ != nullptr) {
            release_cells();
        }
    }

private:
    void release_cells();

    DependencyNodeCell* first_ = nullptr;
};

} // namespace korva
