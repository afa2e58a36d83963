// Intrusive lists of dependents. A property's list names the bindings that read it; the queue of
// changed trackers and the listeners of a model use the same lists.
//
// A node's `prev` points at the word that points at the node: the list head word or the `next`
// field of the node before it. So a node unlinks itself in constant time without knowing its
// list, and a list head can move (from a property's handle into its binding and back) by
// rewriting the one back link of its first node. Heads and linked nodes never move.
//
// A head word is 0 (empty), the address of the first node, or the address of
// CONSTANT_PROPERTY_SENTINEL, which marks the list of a property that will never change again.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>

namespace korva {

// One zero word; only its address matters.
extern const std::uintptr_t CONSTANT_PROPERTY_SENTINEL;

// The two link words every node starts with; `next` comes first, so the address of a node is
// also the address of its `next` field.
struct DependencyLinks {
    std::uintptr_t next = 0;
    std::uintptr_t* prev = nullptr;

    DependencyLinks() = default;
    DependencyLinks(const DependencyLinks&) = delete;
    DependencyLinks& operator=(const DependencyLinks&) = delete;
    ~DependencyLinks() { remove(); }

    // Unlinks the node from the list it is in, if any, and clears both links.
    void remove() {
        if (prev != nullptr) {
            *prev = next;
        }
        if (next != 0) {
            reinterpret_cast<DependencyLinks*>(next)->prev = prev;
        }
        next = 0;
        prev = nullptr;
    }
    bool is_linked() const { return prev != nullptr; }
};

// Links one dependent into one list. `binding` is the dependent: the binding to mark dirty, or
// whatever a list of another kind carries.
template <typename T>
struct DependencyNode : DependencyLinks {
    explicit DependencyNode(T dependent)
        : binding(std::move(dependent)) {}

    T binding;
};

namespace detail {

inline std::uintptr_t constant_head_word() {
    return reinterpret_cast<std::uintptr_t>(&CONSTANT_PROPERTY_SENTINEL);
}
inline bool is_constant_head_word(std::uintptr_t head) {
    return head == constant_head_word();
}
// The first node of the list, or null for an empty or constant list.
inline DependencyLinks* first_node(std::uintptr_t head) {
    return head == 0 || is_constant_head_word(head) ? nullptr
                                                    : reinterpret_cast<DependencyLinks*>(head);
}

// Inserts node, which is in no list, at the front of the list headed by head (not constant).
inline void link_unlinked_at_front(std::uintptr_t& head, DependencyLinks& node) {
    node.next = head;
    if (head != 0) {
        reinterpret_cast<DependencyLinks*>(head)->prev = &node.next;
    }
    node.prev = &head;
    head = reinterpret_cast<std::uintptr_t>(&node);
}
// Unlinks node from any list and inserts it at the front of the list headed by head.
void link_at_front(std::uintptr_t& head, DependencyLinks& node);
// Inserts inserted, which is in no list, directly behind node, which is linked.
void link_behind(DependencyLinks& node, DependencyLinks& inserted);
// Lets the first node forget the head word, so that it no longer points into a dead record.
void cut_first_back_link(std::uintptr_t head);
// Moves a list from one head word into another and leaves the source empty. The constant
// sentinel moves like any head.
void move_head(std::uintptr_t& from, std::uintptr_t& to);

} // namespace detail

template <typename T>
class DependencyListHead {
public:
    DependencyListHead() = default;
    DependencyListHead(const DependencyListHead&) = delete;
    DependencyListHead& operator=(const DependencyListHead&) = delete;
    ~DependencyListHead() { detail::cut_first_back_link(word_); }

    bool is_empty() const { return word_ == 0; }
    bool is_constant() const { return detail::is_constant_head_word(word_); }

    // Unlinks node from any list it is in and inserts it at the front. Not for a constant list.
    void append(DependencyNode<T>& node) { detail::link_at_front(word_, node); }

    // Unlinks the first node and returns its dependent.
    std::optional<T> take_head() {
        DependencyLinks* first = detail::first_node(word_);
        if (first == nullptr) {
            return std::nullopt;
        }
        first->remove();
        return static_cast<DependencyNode<T>*>(first)->binding;
    }

    // Visits the dependents from the front. The next node is read before f runs, so f may
    // unlink the node it was given.
    template <typename F>
    void for_each(F&& f) const {
        DependencyLinks* node = detail::first_node(word_);
        while (node != nullptr) {
            auto* next = reinterpret_cast<DependencyLinks*>(node->next);
            f(static_cast<DependencyNode<T>*>(node)->binding);
            node = next;
        }
    }

    // Moves the whole list into this (empty) head, leaving other empty.
    void take_all_from(DependencyListHead& other) { detail::move_head(other.word_, word_); }

    // The head word itself, for records that move a list in and out of another word.
    std::uintptr_t& word() { return word_; }
    std::uintptr_t word() const { return word_; }

private:
    std::uintptr_t word_ = 0;
};

} // namespace korva
