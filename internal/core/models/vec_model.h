// VecModel<T>: the growable model, an array of rows with change notification. Its rows are
// copies of the elements.
//
// Every edit finishes its change to the array before it notifies, and no exclusive borrow of
// the array is held while listeners and bindings are told, so they may read the model from
// inside a notification. Editing the model from inside one of its own edits (or from a
// listener while the array is borrowed) is the checked cell's fatal error.
#pragma once

#include "core/base/allocator.h"
#include "core/base/any_ref.h"
#include "core/base/checked_cell.h"
#include "core/base/fatal.h"
#include "core/models/model.h"
#include "core/models/model_notify.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace korva {

template <typename T>
class VecModel {
public:
    using Data = T;

    VecModel() = default;
    explicit VecModel(std::vector<T> array)
        : array_(std::in_place, owned_rows(array)) {}
    VecModel(const VecModel&) = delete;
    VecModel& operator=(const VecModel&) = delete;

    std::uint32_t row_count() const { return length(*array_.borrow()); }

    std::optional<T> row_data(std::uint32_t row) const {
        const typename Array::Ref array = array_.borrow();
        if (row >= array->size()) {
            return std::nullopt;
        }
        return (*array)[row];
    }

    // A row beyond the end discards the data and notifies nobody.
    void set_row_data(std::uint32_t row, T data) {
        {
            const typename Array::RefMut array = array_.borrow_mut();
            if (row >= array->size()) {
                return;
            }
            // The old row ends up in data and goes when this function returns.
            std::swap((*array)[row], data);
        }
        notify_.row_changed(row);
    }

    // Inserting at row_count appends; a row beyond it discards the data.
    ModelEditResult insert_row(std::uint32_t row, T data) {
        {
            const typename Array::RefMut array = array_.borrow_mut();
            if (row > array->size()) {
                return Err(ModelEditError::row_out_of_range(length(*array)));
            }
            array->insert(array->begin() + row, std::move(data));
            own_rows(*array);
        }
        notify_.row_added(row, 1);
        return Ok{};
    }

    ModelEditResult push_row(T data) { return insert_row(row_count(), std::move(data)); }

    // The removed row is destroyed after the listeners have heard of its removal.
    ModelEditResult remove_row(std::uint32_t row) {
        std::optional<T> removed;
        {
            const typename Array::RefMut array = array_.borrow_mut();
            if (row >= array->size()) {
                return Err(ModelEditError::row_out_of_range(length(*array)));
            }
            removed.emplace(take_out(*array, row));
        }
        notify_.row_removed(row, 1);
        return Ok{};
    }

    void push(T data) {
        std::uint32_t old_length = 0;
        {
            const typename Array::RefMut array = array_.borrow_mut();
            old_length = length(*array);
            array->push_back(std::move(data));
            own_rows(*array);
        }
        notify_.row_added(old_length, 1);
    }

    // Removing a row that does not exist is fatal.
    T remove(std::uint32_t row) {
        std::optional<T> removed;
        {
            const typename Array::RefMut array = array_.borrow_mut();
            if (row >= array->size()) [[unlikely]] {
                fatal_fmt("removal index (is ", row, ") should be < len (is ", array->size(), ")");
            }
            removed.emplace(take_out(*array, row));
        }
        notify_.row_removed(row, 1);
        return std::move(*removed);
    }

    // Replaces every row; listeners hear one reset, whatever the old and new lengths.
    void set_vec(std::vector<T> rows) {
        {
            const typename Array::RefMut array = array_.borrow_mut();
            std::swap(*array, rows);
            own_rows(*array);
        }
        // The old rows, now in `rows`, go before anyone looks at the model again.
        std::vector<T>().swap(rows);
        notify_.reset();
    }

    ModelTracker model_tracker() const { return notify_.tracker(); }
    AnyRef as_any() { return AnyRef::of(*this); }

    const ModelNotify& notify() const { return notify_; }

private:
    using Array = CheckedCell<std::vector<T>>;

    // The rows' block is the model's, whoever allocated it.
    static void own_rows(const std::vector<T>& array) {
        heap_block_owned_by(array.data(), HeapOwner::ModelRows);
    }
    static std::vector<T>&& owned_rows(std::vector<T>& array) {
        own_rows(array);
        return std::move(array);
    }
    static std::uint32_t length(const std::vector<T>& array) {
        return static_cast<std::uint32_t>(array.size());
    }
    static T take_out(std::vector<T>& array, std::uint32_t row) {
        T element = std::move(array[row]);
        array.erase(array.begin() + row);
        return element;
    }

    ModelNotify notify_;
    Array array_;
};

} // namespace korva
