// Model: the interface of a source of rows, which repeaters turn into component instances and
// bindings read directly (the number of rows, the row at an index). A model type M names its
// row type as M::Data and provides the eight operations of ModelVTable as member functions;
// the table built from them is how a ModelRc reaches a model whose type it does not know.
//
// Rows are copied out and taken in by value. Structural edits (push, insert, remove) may fail
// with a ModelEditError; writing a row that does not exist discards the value.
#pragma once

#include "core/base/any_ref.h"
#include "core/base/result.h"
#include "core/models/model_edit_error.h"
#include "core/models/model_tracker.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

namespace korva {

using ModelEditResult = Result<Ok, ModelEditError>;

template <typename M>
concept Model = requires(M& model, const M& shared, std::uint32_t row, typename M::Data data) {
    { shared.row_count() } -> std::same_as<std::uint32_t>;
    { shared.row_data(row) } -> std::same_as<std::optional<typename M::Data>>;
    { model.set_row_data(row, std::move(data)) } -> std::same_as<void>;
    { model.push_row(std::move(data)) } -> std::same_as<ModelEditResult>;
    { model.remove_row(row) } -> std::same_as<ModelEditResult>;
    { model.insert_row(row, std::move(data)) } -> std::same_as<ModelEditResult>;
    { shared.model_tracker() } -> std::same_as<ModelTracker>;
    { model.as_any() } -> std::same_as<AnyRef>;
};

template <typename Data>
struct ModelVTable {
    std::uint32_t (*row_count)(const void* self);
    // None when row >= row_count.
    std::optional<Data> (*row_data)(const void* self, std::uint32_t row);
    // Discards the data when the row is out of range or the model cannot be written.
    void (*set_row_data)(void* self, std::uint32_t row, Data data);
    ModelEditResult (*push_row)(void* self, Data data);
    ModelEditResult (*remove_row)(void* self, std::uint32_t row);
    ModelEditResult (*insert_row)(void* self, std::uint32_t row, Data data);
    ModelTracker (*model_tracker)(const void* self);
    AnyRef (*as_any)(void* self);

    template <typename M>
    static constexpr ModelVTable make() {
        static_assert(Model<M> && std::same_as<typename M::Data, Data>,
                      "a model's table is built for the model's own row type");
        return {
            [](const void* self) { return model_of<M>(self).row_count(); },
            [](const void* self, std::uint32_t row) { return model_of<M>(self).row_data(row); },
            [](void* self, std::uint32_t row, Data data) {
                model_of<M>(self).set_row_data(row, std::move(data));
            },
            [](void* self, Data data) { return model_of<M>(self).push_row(std::move(data)); },
            [](void* self, std::uint32_t row) { return model_of<M>(self).remove_row(row); },
            [](void* self, std::uint32_t row, Data data) {
                return model_of<M>(self).insert_row(row, std::move(data));
            },
            [](const void* self) { return model_of<M>(self).model_tracker(); },
            [](void* self) { return model_of<M>(self).as_any(); },
        };
    }

private:
    template <typename M>
    static const M& model_of(const void* self) {
        return *static_cast<const M*>(self);
    }
    template <typename M>
    static M& model_of(void* self) {
        return *static_cast<M*>(self);
    }
};

// The slot order is part of the interface; it is the same for every row type.
static_assert(offsetof(ModelVTable<int>, row_count) == 0 * sizeof(void*));
static_assert(offsetof(ModelVTable<int>, row_data) == 1 * sizeof(void*));
static_assert(offsetof(ModelVTable<int>, set_row_data) == 2 * sizeof(void*));
static_assert(offsetof(ModelVTable<int>, push_row) == 3 * sizeof(void*));
static_assert(offsetof(ModelVTable<int>, remove_row) == 4 * sizeof(void*));
static_assert(offsetof(ModelVTable<int>, insert_row) == 5 * sizeof(void*));
static_assert(offsetof(ModelVTable<int>, model_tracker) == 6 * sizeof(void*));
static_assert(offsetof(ModelVTable<int>, as_any) == 7 * sizeof(void*));
static_assert(sizeof(ModelVTable<int>) == 8 * sizeof(void*));

} // namespace korva
