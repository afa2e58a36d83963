// BoxLayoutCells: the cells of one box layout as component code gathers them in a binding,
// static children and the slots of repeaters in child order, together with the repeater table
// that tells the layout cache where the instances are.
#pragma once

#include "core/base/shared_vector.h"
#include "core/layout/box_layout.h"

#include <cstdint>
#include <optional>
#include <span>

namespace korva {

class BoxLayoutCells {
public:
    BoxLayoutCells() = default;
    // Reserves room for the cells up front, so gathering allocates once.
    explicit BoxLayoutCells(std::size_t expected_cells)
        : cells_(SharedVector<LayoutItemInfo>::with_capacity(expected_cells)) {}

    // A child that is always there, with its constraint along the layout's direction (its
    // item's own merged with what the component sets on it).
    void add(const LayoutInfo& constraint) {
        cells_.push(LayoutItemInfo{.constraint = constraint});
    }

    // The slots of a repeater or conditional, in slot order: constraint_of(i) gives the
    // constraint of instance i, or nothing while the slot has no instance.
    template <typename ConstraintOf>
    void add_repeated(std::uint32_t slots, ConstraintOf&& constraint_of) {
        const std::size_t first_cell = cells_.len();
        repeater_table_.push(static_cast<std::uint32_t>(first_cell));
        repeater_table_.push(slots);
        cells_.resize(first_cell + slots, LayoutItemInfo{.constraint = ABSENT_INSTANCE_CONSTRAINT});
        const std::span<LayoutItemInfo> cells = cells_.make_mut_slice();
        for (std::uint32_t i = 0; i < slots; ++i) {
            const std::optional<LayoutInfo> constraint = constraint_of(i);
            if (constraint) {
                cells[first_cell + i].constraint = *constraint;
            }
        }
    }

    std::span<const LayoutItemInfo> cells() const { return cells_.as_slice(); }
    std::span<const std::uint32_t> repeater_table() const { return repeater_table_.as_slice(); }

    LayoutInfo info(float spacing, Padding padding, BoxAlignment alignment) const {
        return box_layout_info(cells(), spacing, padding, alignment);
    }
    LayoutInfo info_ortho(Padding padding) const { return box_layout_info_ortho(cells(), padding); }

    // The layout cache for a layout of the given size along its direction.
    SharedVector<float> solve(float size, float spacing, Padding padding,
                              BoxAlignment alignment) const;

private:
    SharedVector<LayoutItemInfo> cells_;
    SharedVector<std::uint32_t> repeater_table_;
};

} // namespace korva
