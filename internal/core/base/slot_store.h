// SlotStore: values addressed by small integer keys that stay valid until the value is
// removed. A new value takes the most recently freed key, or else the next never-used one, so a
// timer that is stopped and started again, or destroyed and created again, reuses its storage
// without allocating. Addressing a key that names no value is the fatal "invalid key".
#pragma once

#include "core/base/fatal.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace korva {

template <typename T>
class SlotStore {
public:
    using Key = std::uint32_t;

    SlotStore() = default;
    SlotStore(const SlotStore&) = delete;
    SlotStore& operator=(const SlotStore&) = delete;

    Key insert(T value) {
        if (free_head_ != no_key) {
            const Key key = free_head_;
            Slot& slot = slots_[key];
            free_head_ = slot.next_free;
            slot.value.emplace(std::move(value));
            ++occupied_;
            return key;
        }
        slots_.push_back(Slot{std::optional<T>(std::move(value)), no_key});
        ++occupied_;
        return static_cast<Key>(slots_.size() - 1);
    }

    // The value moves out; the key becomes the first to be reused.
    T remove(Key key) {
        Slot& slot = occupied_slot(key);
        T value = std::move(*slot.value);
        slot.value.reset();
        slot.next_free = free_head_;
        free_head_ = key;
        --occupied_;
        return value;
    }

    // Every value goes and every key is free again; the storage is kept for the next values.
    void clear() {
        slots_.clear();
        free_head_ = no_key;
        occupied_ = 0;
    }

    T& operator[](Key key) { return *occupied_slot(key).value; }
    const T& operator[](Key key) const {
        return *const_cast<SlotStore*>(this)->occupied_slot(key).value;
    }

    bool contains(Key key) const { return key < slots_.size() && slots_[key].value.has_value(); }
    std::size_t size() const { return occupied_; }
    bool empty() const { return occupied_ == 0; }
    // The keys handed out so far: the next never-used key.
    std::size_t key_count() const { return slots_.size(); }

private:
    static constexpr Key no_key = ~Key{0};

    struct Slot {
        std::optional<T> value;
        Key next_free; // meaningful only while the slot is free
    };

    Slot& occupied_slot(Key key) {
        if (!contains(key)) [[unlikely]] {
            fatal("invalid key");
        }
        return slots_[key];
    }

    std::vector<Slot> slots_;
    Key free_head_ = no_key;
    std::size_t occupied_ = 0;
};

} // namespace korva
