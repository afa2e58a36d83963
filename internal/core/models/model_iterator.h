// ModelIterator: walks a model from row 0. Each step asks the model for its row count again,
// so a model that shrinks while it is walked ends the walk at its new end.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace korva {

template <typename M>
class ModelIterator {
public:
    using Data = typename M::Data;

    explicit ModelIterator(const M& model)
        : model_(&model) {}

    // The next row, or none at the first row that is out of range or has no data.
    std::optional<Data> next() {
        if (next_row_ >= model_->row_count()) {
            return std::nullopt;
        }
        std::optional<Data> row = model_->row_data(next_row_);
        if (row) {
            ++next_row_;
        }
        return row;
    }

    // The rows still to come, if the model keeps its size.
    std::uint32_t size_hint() const {
        const std::uint32_t count = model_->row_count();
        return count > next_row_ ? count - next_row_ : 0;
    }

    // The remaining rows in order.
    std::vector<Data> collect() && {
        std::vector<Data> rows;
        rows.reserve(size_hint());
        while (std::optional<Data> row = next()) {
            rows.push_back(std::move(*row));
        }
        return rows;
    }

private:
    const M* model_;
    std::uint32_t next_row_ = 0;
};

} // namespace korva
