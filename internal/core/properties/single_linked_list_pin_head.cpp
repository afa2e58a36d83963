#include "core/properties/single_linked_list_pin_head.h"

namespace korva {

BindingDependencyNode& SingleLinkedListPinHead::push_front(BindingHolder* binding) {
    auto* cell = new DependencyNodeCell(binding);
    cell->next_cell = first_;
    first_ = cell;
    return cell->node;
}

void SingleLinkedListPinHead::clear() {
    DependencyNodeCell* cell = first_;
    first_ = nullptr;
    while (cell != nullptr) {
        DependencyNodeCell* next = cell->next_cell;
        delete cell; // the node unlinks itself from the property list it is in
        cell = next;
    }
}

} // namespace korva
