// The visiting protocol of item trees: the order children are visited in, the result that says
// whether to go on, and the visitor that is shown each item.
//
// Visiting is driven by the visitor one level at a time: a component shows the visitor the
// children of one node; a visitor that wants to descend asks the component it was given for the
// children of the node it was shown. So a renderer or a hit test can skip whole subtrees.
#pragma once

#include "core/base/fatal.h"
#include "core/base/vrc.h"
#include "core/base/vref.h"
#include "core/item_tree/item_vtable.h"

#include <cstddef>
#include <cstdint>
#include <utility>

namespace korva {

struct ItemTreeVTable;

enum class TraversalOrder : std::uint8_t {
    // Node order: back to front, the order of painting.
    Forward = 0,
    // Reverse node order: front to back, the order of hit testing.
    Reverse = 1,
};

// One 64-bit word: all ones to continue; otherwise an abort carrying the item index in the low
// half and the index within a repeater in the high half.
class VisitChildrenResult {
public:
    static const VisitChildrenResult CONTINUE;

    // An abort at item index; index_within_repeater names the instance of the repeater standing
    // at that index that aborted, or is 0.
    static VisitChildrenResult abort(std::uint32_t item_index, std::size_t index_within_repeater) {
        if (index_within_repeater >= UINT32_MAX) [[unlikely]] {
            fatal("assertion failed: index_within_repeater < u32::MAX as usize");
        }
        return VisitChildrenResult(std::uint64_t{index_within_repeater} << 32 | item_index);
    }

    constexpr bool has_aborted() const { return value_ != continue_value; }

    // The item index of an abort.
    constexpr std::uint32_t aborted_index() const {
        return static_cast<std::uint32_t>(value_ & 0xFFFFFFFFu);
    }
    constexpr std::uint32_t aborted_index_within_repeater() const {
        return static_cast<std::uint32_t>(value_ >> 32);
    }

    constexpr std::uint64_t value() const { return value_; }
    constexpr bool operator==(const VisitChildrenResult&) const = default;

private:
    static constexpr std::uint64_t continue_value = ~std::uint64_t{0};

    constexpr explicit VisitChildrenResult(std::uint64_t value)
        : value_(value) {}

    std::uint64_t value_;
};

inline constexpr VisitChildrenResult VisitChildrenResult::CONTINUE{continue_value};

// The visitor's table. It is shown the component holding the item (a strong handle, valid for
// the call), the node index of the item in that component's tree, and the item.
struct ItemVisitorVTable {
    VisitChildrenResult (*visit_item)(VRefMut<ItemVisitorVTable> self,
                                      const VRc<ItemTreeVTable>& component, std::uint32_t index,
                                      ItemRef item);

    // T has `VisitChildrenResult visit_item(const ItemTreeRc&, std::uint32_t, ItemRef)`.
    template <typename T>
    static constexpr ItemVisitorVTable make() {
        return ItemVisitorVTable{
            [](VRefMut<ItemVisitorVTable> self, const VRc<ItemTreeVTable>& component,
               std::uint32_t index, ItemRef item) {
                return static_cast<T*>(self.as_ptr())->visit_item(component, index, item);
            },
        };
    }
};

using ItemVisitorRefMut = VRefMut<ItemVisitorVTable>;

// A visitor made of a callable F(const ItemTreeRc&, std::uint32_t, ItemRef) -> result.
template <typename F>
class FnItemVisitor {
public:
    explicit FnItemVisitor(F function)
        : function_(std::move(function)) {}

    VisitChildrenResult visit_item(const VRc<ItemTreeVTable>& component, std::uint32_t index,
                                   ItemRef item) {
        return function_(component, index, item);
    }

    // The view to hand to visit_children_item; the visitor must outlive the visit.
    ItemVisitorRefMut as_ref() { return ItemVisitorRefMut::of(*this); }

private:
    F function_;
};

} // namespace korva
