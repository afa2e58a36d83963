// Repeater<C>: the dynamic node that keeps one instance of C per row of a model. Instances are
// created lazily, at the owning component's ensure_instantiated, and reused across structural
// changes: inserting a row creates one instance and re-feeds only the rows after it, removing one
// destroys one instance and re-feeds the rows after it, and a changed row updates its instance
// at once. Only a different model object recreates every instance.
//
// The repeater listens to its model through a node in the model's listener list; the
// notifications edit the instance slots (detail/repeater_instances.h) and mark the repeater
// dirty, and the next ensure_updated reconciles the slots with the model.
#pragma once

#include "core/base/checked_cell.h"
#include "core/base/fixed_text.h"
#include "core/base/log.h"
#include "core/base/vrc.h"
#include "core/item_tree/detail/repeater_instances.h"
#include "core/item_tree/item_tree.h"
#include "core/item_tree/item_tree_vtable.h"
#include "core/item_tree/item_visitor.h"
#include "core/item_tree/repeated_item_tree.h"
#include "core/models/model_change_listener.h"
#include "core/models/model_rc.h"
#include "core/properties/current_binding.h"
#include "core/properties/dependency_list.h"
#include "core/properties/property.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <utility>
#include <vector>

namespace korva {

namespace detail {

// The listener node, held in place. A dependency node keeps data in its base and in itself, so
// as a plain member it would cost the component holding the repeater its standard layout, and
// with it the item offsets.
class ListenerNodeSlot {
public:
    ListenerNodeSlot() { ::new (static_cast<void*>(bytes_)) ModelPeerNode(ModelChangeListener{}); }
    ~ListenerNodeSlot() { std::destroy_at(get()); }
    ListenerNodeSlot(const ListenerNodeSlot&) = delete;
    ListenerNodeSlot& operator=(const ListenerNodeSlot&) = delete;

    ModelPeerNode* get() {
        return std::launder(static_cast<ModelPeerNode*>(static_cast<void*>(bytes_)));
    }

private:
    alignas(ModelPeerNode) std::byte bytes_[sizeof(ModelPeerNode)];
};

} // namespace detail

// More rows than this are not instantiated: the repeater logs and behaves as if empty.
inline constexpr std::uint32_t REPEATER_MAX_ROWS = 0x100000;

template <typename C>
class RepeaterTracker {
public:
    using Data = RepeatedDataOf<C>;
    using InstanceRc = VRc<ItemTreeVTable, C>;

    RepeaterTracker() = default;
    RepeaterTracker(const RepeaterTracker&) = delete;
    RepeaterTracker& operator=(const RepeaterTracker&) = delete;

    // The model's notifications, each under an exclusive borrow of the slots.
    void row_changed(std::uint32_t row) {
        auto slots = inner.borrow_mut();
        const bool reconcile =
            slots->row_changed(row, model_changed(), [this](std::uint32_t changed) {
                // Whatever is being evaluated while the model changes does not read the row.
                return current_binding_storage::set(
                    nullptr, [&] { return attached.row_data(changed).value_or(Data{}); });
            });
        if (reconcile) {
            is_dirty.set(true);
        }
    }
    void row_added(std::uint32_t index, std::uint32_t count) {
        auto slots = inner.borrow_mut();
        if (slots->row_added(index, count)) {
            is_dirty.set(true);
        }
    }
    void row_removed(std::uint32_t index, std::uint32_t count) {
        auto slots = inner.borrow_mut();
        if (slots->row_removed(index, count)) {
            is_dirty.set(true);
        }
    }
    // Every instance goes; the window of rows stays where it was.
    void reset() {
        is_dirty.set(true);
        auto slots = inner.borrow_mut();
        slots->splice(0, slots->length(), 0);
    }

    CheckedCell<detail::RepeaterInstances<C>> inner;
    // Generated code always gives it a binding.
    Property<ModelRc<Data>> model;
    Property<bool> is_dirty = Property<bool>::new_named(false, "Repeater::is_dirty");
    // Marked dirty each time ensure_updated reconciled the instances.
    Property<void> instances_changed;
    // The model the slots follow and the listener is attached to. Comparing the property with
    // it, rather than only looking for a dirty binding, also notices a model that was set
    // directly.
    ModelRc<Data> attached;

    // The property no longer holds the attached model, or may not once its binding runs.
    bool model_changed() const { return model.is_dirty() || !(model.get_internal() == attached); }
};

template <typename C>
class Repeater {
    static_assert(RepeatedItemTree<C>,
                  "a repeated component has Data and update(index, data), or a RepeatedRow");

public:
    using Instance = C;
    using Data = RepeatedDataOf<C>;
    using InstanceRc = VRc<ItemTreeVTable, C>;

    Repeater() = default;
    Repeater(const Repeater&) = delete;
    Repeater& operator=(const Repeater&) = delete;
    // The node leaves the model's list before the instances and the model go.
    ~Repeater() { listener.get()->remove(); }

    // Reconciles the instances with the model; true when anything changed, the instances' own
    // dynamic nodes included.
    template <typename Factory>
    bool ensure_updated(Factory&& factory) {
        follow_model();
        const bool was_dirty = tracker.is_dirty.get();
        if (was_dirty) {
            reconcile(factory);
        }
        // One handle at a time, so that settling an unchanged tree allocates nothing.
        bool changed = was_dirty;
        for (std::uint32_t i = 0;; ++i) {
            std::optional<InstanceRc> instance;
            {
                auto slots = tracker.inner.borrow();
                if (i >= slots->length()) {
                    break;
                }
                instance = slots->instances[i].instance;
            }
            if (instance) {
                changed |= ensure_item_tree_instantiated(*instance);
            }
        }
        return changed;
    }

    // Visits the instances' roots in slot order (or reverse); an abort inside instance i is an
    // abort at item index i. No borrow is held while an instance is visited, so the visitor may
    // change the model.
    VisitChildrenResult visit(TraversalOrder order, ItemVisitorRefMut visitor) {
        (void)tracker.model.get();
        (void)tracker.is_dirty.get();
        const std::uint32_t count = tracker.inner.borrow()->length();
        for (std::uint32_t k = 0; k < count; ++k) {
            const std::uint32_t i = order == TraversalOrder::Forward ? k : count - 1 - k;
            std::optional<InstanceRc> instance;
            {
                auto slots = tracker.inner.borrow();
                if (i < slots->length()) {
                    instance = slots->instances[i].instance;
                }
            }
            if (!instance) {
                continue;
            }
            const VisitChildrenResult result =
                instance->vtable()->visit_children_item(instance->borrow(), -1, order, visitor);
            if (result.has_aborted()) {
                return VisitChildrenResult::abort(i, 0);
            }
        }
        return VisitChildrenResult::CONTINUE;
    }

    // The instance for model row index, when it exists.
    std::optional<InstanceRc> instance_at(std::uint32_t index) const {
        auto slots = tracker.inner.borrow();
        const std::optional<std::uint32_t> slot = slots->slot_of_row(index);
        if (!slot) {
            return std::nullopt;
        }
        return slots->instances[*slot].instance;
    }

    // The rows that have slots; a tracked read of instances_changed.
    IndexRange range() const {
        tracker.instances_changed.get();
        auto slots = tracker.inner.borrow();
        return IndexRange{slots->offset, slots->offset + slots->length()};
    }

    // The existing instances in slot order.
    std::vector<InstanceRc> instances_vec() const {
        std::vector<InstanceRc> result;
        auto slots = tracker.inner.borrow();
        for (const auto& slot : slots->instances) {
            if (slot.instance) {
                result.push_back(*slot.instance);
            }
        }
        return result;
    }

    Property<ModelRc<Data>>& model() { return tracker.model; }

    // The listener node: its payload names the tracker and its listener table, and stays null
    // until a model is first attached.
    detail::ListenerNodeSlot listener;
    RepeaterTracker<C> tracker;

private:
    // A different model object drops every instance and moves the listener to the new model.
    void follow_model() {
        ModelRc<Data> current = tracker.model.get();
        // Both empty, or the same model object.
        if (current == tracker.attached) {
            return;
        }
        tracker.inner.borrow_mut()->clear();
        tracker.is_dirty.set(true);
        ModelPeerNode& node = *listener.get();
        if (node.binding.vtable == nullptr) {
            node.binding = ModelChangeListener::of(tracker);
        }
        // A model without notifications attaches nothing, and must not leave the node in the
        // list of the model before it.
        node.remove();
        current.model_tracker().attach_peer(node);
        tracker.attached = std::move(current);
    }

    template <typename Factory>
    void reconcile(Factory& factory) {
        const ModelRc<Data> model = tracker.attached;
        std::uint32_t rows = model.row_count();
        tracker.is_dirty.set(false);
        const bool over_row_limit = rows > REPEATER_MAX_ROWS;
        if (over_row_limit) {
            FixedText<96> line;
            line.write("A repeater's model has ", rows, " rows: too many to instantiate");
            debug_log(line.view());
            rows = 0;
        }
        {
            auto slots = tracker.inner.borrow_mut();
            slots->over_row_limit = over_row_limit;
            slots->resize(rows);
        }
        for (std::uint32_t i = 0; i < rows; ++i) {
            std::optional<InstanceRc> updated;
            bool created = false;
            {
                auto slots = tracker.inner.borrow_mut();
                if (i >= slots->length()) {
                    break;
                }
                auto& slot = slots->instances[i];
                if (slot.state == RepeatedInstanceState::Clean) {
                    continue;
                }
                if (!slot.instance) {
                    slot.instance = detail::make_instance<C>(factory);
                    created = true;
                }
                const std::uint32_t row = i + slots->offset;
                detail::update_instance(**slot.instance, row, model.row_data(row).value_or(Data{}));
                slot.state = RepeatedInstanceState::Clean;
                updated = slot.instance;
            }
            if (created) {
                // Nothing init reads may become a dependency of what is being evaluated.
                current_binding_storage::set(nullptr, [&] { detail::init_instance(**updated); });
            }
            ensure_item_tree_instantiated(*updated);
        }
        tracker.instances_changed.mark_dirty();
    }
};

} // namespace korva
