#include "core/properties/single_linked_list_pin_head.h"

#include "core/properties/dependency_cell_pool.h"

#include <new>

namespace korva {

static_assert(sizeof(DependencyNodeCell) == DEPENDENCY_CELL_SIZE);
static_assert(alignof(DependencyNodeCell) <= alignof(void*));

BindingDependencyNode& SingleLinkedListPinHead::push_front(BindingHolder* binding) {
    auto* cell = ::new (take_dependency_cell()) DependencyNodeCell(binding);
    cell->next_cell = first_;
    first_ = cell;
    return cell->node;
}

void SingleLinkedListPinHead::release_cells() {
    DependencyNodeCell* cell = first_;
    first_ = nullptr;
    while (cell != nullptr) {
        DependencyNodeCell* next = cell->next_cell;
        cell->~DependencyNodeCell(); // the node unlinks itself from the list it is in
        give_back_dependency_cell(cell);
        cell = next;
    }
}

} // namespace korva
