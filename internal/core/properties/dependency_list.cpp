/*
 * Relinks nodes and moves whole lists by rewriting the head word and the neighbouring links,
 * without walking the list.
 */
#include "core/properties/dependency_list.h"

namespace korva {

const std::uintptr_t CONSTANT_PROPERTY_SENTINEL = 0;

namespace detail {

void link_at_front(std::uintptr_t& head, DependencyLinks& node) {
    // Must precede reading head: if node is already first, head moves on to its successor and node
    // cannot link to itself.
    node.remove();
    if (DependencyLinks* first = first_node(head)) {
        first->prev = &node.next;
        node.next = head;
    }
    node.prev = &head;
    head = reinterpret_cast<std::uintptr_t>(&node);
}

void link_behind(DependencyLinks& node, DependencyLinks& inserted) {
    inserted.next = node.next;
    inserted.prev = &node.next;
    if (inserted.next != 0) {
        reinterpret_cast<DependencyLinks*>(inserted.next)->prev = &inserted.next;
    }
    node.next = reinterpret_cast<std::uintptr_t>(&inserted);
}

void cut_first_back_link(std::uintptr_t head) {
    if (DependencyLinks* first = first_node(head)) {
        first->prev = nullptr;
    }
}

void move_head(std::uintptr_t& from, std::uintptr_t& to) {
    // Overwrites to, so it must not head a list any more.
    to = from;
    from = 0;
    // Null for the sentinel too, so the constant word is never written.
    if (DependencyLinks* first = first_node(to)) {
        first->prev = &to;
    }
}

} // namespace detail
} // namespace korva
