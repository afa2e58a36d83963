// IntModel: the model behind a repeater over a plain count. Row r of a model of N rows holds
// the integer r; the model never changes and cannot be edited.
#pragma once

#include "core/base/any_ref.h"
#include "core/base/rc.h"
#include "core/models/model.h"
#include "core/models/model_rc.h"

#include <cstdint>
#include <optional>

namespace korva {

class IntModel {
public:
    using Data = std::int32_t;

    explicit constexpr IntModel(std::uint32_t count)
        : count_(count) {}

    // The count that a computed number stands for: negative numbers and NaN give 0, numbers
    // beyond the unsigned 32-bit range give its maximum, fractions are cut off.
    static constexpr std::uint32_t count_from_number(double value) {
        if (!(value > 0)) {
            return 0;
        }
        if (value >= 4294967295.0) {
            return 4294967295u;
        }
        return static_cast<std::uint32_t>(value);
    }

    std::uint32_t row_count() const { return count_; }
    // Rows beyond 2^31 - 1 wrap around, as the conversion of an unsigned row to Data does.
    std::optional<Data> row_data(std::uint32_t row) const {
        if (row >= count_) {
            return std::nullopt;
        }
        return static_cast<Data>(row);
    }
    void set_row_data(std::uint32_t, Data) {}
    ModelEditResult push_row(Data) { return Err(not_supported()); }
    ModelEditResult remove_row(std::uint32_t) { return Err(not_supported()); }
    ModelEditResult insert_row(std::uint32_t, Data) { return Err(not_supported()); }
    ModelTracker model_tracker() const { return ModelTracker::empty(); }
    AnyRef as_any() { return AnyRef::of(*this); }

private:
    static constexpr ModelEditError not_supported() {
        return ModelEditError::not_supported("IntModel");
    }

    std::uint32_t count_;
};

static_assert(Model<IntModel>);

// The counted model that generated code builds from a computed number of rows.
inline ModelRc<IntModel::Data> int_model_from_number(double value) {
    return ModelRc<IntModel::Data>(Rc<IntModel>::make(IntModel::count_from_number(value)));
}

} // namespace korva
