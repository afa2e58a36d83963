// A change listener that records what a model told it, and a binding probe that counts its
// evaluations, for the model tests.
#pragma once

#include "core/models/model_change_listener.h"
#include "core/properties/property.h"

#include <cstdint>
#include <functional>
#include <ostream>
#include <utility>
#include <vector>

namespace korva::testing {

struct ModelEvent {
    enum class Kind { Changed, Added, Removed, Reset };
    Kind kind;
    std::uint32_t index = 0;
    std::uint32_t count = 0;

    static ModelEvent changed(std::uint32_t row) { return {Kind::Changed, row, 0}; }
    static ModelEvent added(std::uint32_t index, std::uint32_t count) {
        return {Kind::Added, index, count};
    }
    static ModelEvent removed(std::uint32_t index, std::uint32_t count) {
        return {Kind::Removed, index, count};
    }
    static ModelEvent reset() { return {Kind::Reset, 0, 0}; }

    friend bool operator==(const ModelEvent&, const ModelEvent&) = default;
    friend std::ostream& operator<<(std::ostream& out, const ModelEvent& event) {
        const char* names[] = {"changed", "added", "removed", "reset"};
        return out << names[static_cast<int>(event.kind)] << "(" << event.index << ", "
                   << event.count << ")";
    }
};

// Pinned: its node points at it.
class RecordingListener {
public:
    RecordingListener()
        : node(ModelChangeListener::of(*this)) {}
    RecordingListener(const RecordingListener&) = delete;
    RecordingListener& operator=(const RecordingListener&) = delete;

    void row_changed(std::uint32_t row) { record(ModelEvent::changed(row)); }
    void row_added(std::uint32_t index, std::uint32_t count) {
        record(ModelEvent::added(index, count));
    }
    void row_removed(std::uint32_t index, std::uint32_t count) {
        record(ModelEvent::removed(index, count));
    }
    void reset() { record(ModelEvent::reset()); }

    ModelPeerNode node;
    std::vector<ModelEvent> events;
    // Runs after each event is recorded.
    std::function<void()> on_event;
    // Where to append this listener's name on each event, to see the order among listeners.
    std::vector<const char*>* order = nullptr;
    const char* name = "";

private:
    void record(ModelEvent event) {
        events.push_back(event);
        if (order != nullptr) {
            order->push_back(name);
        }
        if (on_event) {
            on_event();
        }
    }
};

// A binding that counts its evaluations; what it reads is up to the test.
template <typename T>
struct BindingProbe {
    Property<T> property;
    int evaluations = 0;

    template <typename F>
    void bind(F read) {
        property.set_binding([this, read = std::move(read)] {
            ++evaluations;
            return read();
        });
    }
    // Reads the property, evaluating the binding if it is dirty.
    T value() const { return property.get(); }
    bool is_dirty() const { return property.is_dirty(); }
};

} // namespace korva::testing
