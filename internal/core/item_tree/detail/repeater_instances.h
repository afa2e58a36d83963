// The instance slots of a repeater: one per model row in the repeater's window of rows, each
// with its state and its instance (if it has one yet), and the model row of the first slot.
// The model's change notifications become edits of the slots here; which slots they mark and
// how the window moves is all in this record, apart from the model and the properties.
//
// Every structural edit goes through splice. Removed slots drop their instance handles, which
// destroys the instances that nothing else holds.
#pragma once

#include "core/base/allocator.h"
#include "core/base/vrc.h"
#include "core/item_tree/item_tree_vtable.h"
#include "core/item_tree/repeated_item_tree.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace korva::detail {

template <typename C>
struct RepeaterInstances {
    using InstanceRc = VRc<ItemTreeVTable, C>;

    struct Slot {
        RepeatedInstanceState state = RepeatedInstanceState::Dirty;
        std::optional<InstanceRc> instance;
    };

    std::vector<Slot> instances;
    // The model row of slot 0.
    std::uint32_t offset = 0;
    // The model had too many rows to instantiate when the slots were last reconciled, so there
    // are none: any change of its row count may bring it back under the limit.
    bool over_row_limit = false;

    std::uint32_t length() const { return static_cast<std::uint32_t>(instances.size()); }

    // Replaces the slots [index, index + removed) by `added` new dirty slots without instances.
    void splice(std::uint32_t index, std::uint32_t removed, std::uint32_t added) {
        const auto first = instances.begin() + index;
        instances.erase(first, first + removed);
        instances.insert(instances.begin() + index, added, Slot{});
        heap_block_owned_by(instances.data(), HeapOwner::RepeaterInstances);
    }

    void mark_dirty_from(std::uint32_t position) {
        for (std::size_t i = position; i < instances.size(); ++i) {
            instances[i].state = RepeatedInstanceState::Dirty;
        }
    }

    // Grows or shrinks to n slots at the end.
    void resize(std::uint32_t n) {
        if (length() < n) {
            splice(length(), 0, n - length());
        } else if (length() > n) {
            splice(n, length() - n, 0);
        }
    }

    void clear() {
        splice(0, length(), 0);
        offset = 0;
        over_row_limit = false;
    }

    std::optional<std::uint32_t> slot_of_row(std::uint32_t row) const {
        if (row < offset || row - offset >= length()) {
            return std::nullopt;
        }
        return row - offset;
    }

    // Row `row` changed. While the model's binding is dirty the slot only goes dirty (the
    // model may be replaced before the next reconciliation); otherwise an existing instance is
    // updated now, with fetch(row) giving the row's value. True when the slots must be
    // reconciled: the binding may give the same model again, and then only the reconciliation
    // brings the dirty slot up to date.
    template <typename Fetch>
    bool row_changed(std::uint32_t row, bool model_binding_dirty, Fetch&& fetch) {
        const std::optional<std::uint32_t> slot = slot_of_row(row);
        if (!slot) {
            return false;
        }
        Slot& changed = instances[*slot];
        if (model_binding_dirty) {
            changed.state = RepeatedInstanceState::Dirty;
            return true;
        }
        if (changed.instance) {
            update_instance(**changed.instance, row, fetch(row));
            changed.state = RepeatedInstanceState::Clean;
        }
        return false;
    }

    // count rows were inserted at row index; true when the slots must be reconciled.
    bool row_added(std::uint32_t index, std::uint32_t count) {
        if (over_row_limit) {
            return true;
        }
        std::uint32_t position = 0;
        if (index < offset) {
            if (index + count <= offset) {
                // Every row of the window moved down.
                offset += count;
                mark_dirty_from(0);
                return true;
            }
            count = index + count - offset;
        } else {
            position = index - offset;
        }
        if (count == 0 || position > length()) {
            return false;
        }
        splice(position, 0, count);
        mark_dirty_from(position + count);
        return true;
    }

    // count rows were removed from row index on; true when the slots must be reconciled.
    bool row_removed(std::uint32_t index, std::uint32_t count) {
        if (over_row_limit) {
            return true;
        }
        std::uint32_t position = 0;
        if (index < offset) {
            if (index + count <= offset) {
                offset -= count;
                mark_dirty_from(0);
                return true;
            }
            count = index + count - offset;
            offset = index;
        } else {
            position = index - offset;
        }
        if (count == 0 || position >= length()) {
            return false;
        }
        splice(position, std::min(count, length() - position), 0);
        mark_dirty_from(position);
        return true;
    }
};

} // namespace korva::detail
