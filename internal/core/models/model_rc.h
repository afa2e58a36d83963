// ModelRc<T>: the handle by which properties, repeaters and generated code hold a model with
// rows of type T. It shares the count of the Rc it was made from (a plain count, not atomic)
// and reaches the model through the model type's table, so one handle type serves every kind
// of model. An empty handle is a model without rows that never changes.
//
// Handles compare by identity: two handles are equal when both are empty or both hold the same
// model object, whatever the rows.
#pragma once

#include "core/base/any_ref.h"
#include "core/base/rc.h"
#include "core/base/vref.h"
#include "core/models/model.h"
#include "core/models/model_iterator.h"
#include "core/models/vec_model.h"

#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace korva {

template <typename T>
class ModelRc {
public:
    using Data = T;

    // Empty.
    ModelRc() = default;

    // Wraps a counted model.
    template <Model M>
    requires std::same_as<typename M::Data, T> ModelRc(const Rc<M>& model)
        : block_(model.block())
        , object_(model.get())
        , vtable_(&static_vtable<ModelVTable<T>, M>) {
        ++block_->strong;
    }

    // A new VecModel holding the rows in order.
    static ModelRc from_array(std::span<const T> rows) {
        return ModelRc(Rc<VecModel<T>>::make(std::vector<T>(rows.begin(), rows.end())));
    }

    ModelRc(const ModelRc& other)
        : block_(other.block_)
        , object_(other.object_)
        , vtable_(other.vtable_) {
        if (block_ != nullptr) {
            ++block_->strong;
        }
    }
    ModelRc(ModelRc&& other) noexcept
        : block_(std::exchange(other.block_, nullptr))
        , object_(std::exchange(other.object_, nullptr))
        , vtable_(std::exchange(other.vtable_, nullptr)) {}
    ModelRc& operator=(ModelRc other) noexcept {
        std::swap(block_, other.block_);
        std::swap(object_, other.object_);
        std::swap(vtable_, other.vtable_);
        return *this;
    }
    ~ModelRc() {
        if (block_ != nullptr) {
            detail::release_strong_count(block_);
        }
    }

    bool is_empty() const { return object_ == nullptr; }

    std::uint32_t row_count() const { return is_empty() ? 0 : vtable_->row_count(object_); }
    std::optional<T> row_data(std::uint32_t row) const {
        if (is_empty()) {
            return std::nullopt;
        }
        return vtable_->row_data(object_, row);
    }
    void set_row_data(std::uint32_t row, T data) const {
        if (!is_empty()) {
            vtable_->set_row_data(object_, row, std::move(data));
        }
    }
    ModelEditResult push_row(T data) const {
        if (is_empty()) {
            return Err(not_supported());
        }
        return vtable_->push_row(object_, std::move(data));
    }
    ModelEditResult remove_row(std::uint32_t row) const {
        if (is_empty()) {
            return Err(not_supported());
        }
        return vtable_->remove_row(object_, row);
    }
    ModelEditResult insert_row(std::uint32_t row, T data) const {
        if (is_empty()) {
            return Err(not_supported());
        }
        return vtable_->insert_row(object_, row, std::move(data));
    }
    ModelTracker model_tracker() const {
        return is_empty() ? ModelTracker::empty() : vtable_->model_tracker(object_);
    }
    // The model itself; of no type for an empty handle.
    AnyRef as_any() const { return is_empty() ? AnyRef() : vtable_->as_any(object_); }

    ModelIterator<ModelRc> iter() const { return ModelIterator<ModelRc>(*this); }

    friend bool operator==(const ModelRc& a, const ModelRc& b) { return a.object_ == b.object_; }

private:
    static constexpr ModelEditError not_supported() {
        return ModelEditError::not_supported("ModelRc");
    }

    detail::RcHeader* block_ = nullptr;
    void* object_ = nullptr;
    const ModelVTable<T>* vtable_ = nullptr;
};

static_assert(Model<ModelRc<int>>, "an empty or full handle is a model itself");

} // namespace korva
