#include "core/properties/single_linked_list_pin_head.h"

namespace korva {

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
