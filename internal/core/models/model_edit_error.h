// ModelEditError: why a structural edit of a model (push, insert or remove of a row) did not
// happen. Edits are recoverable failures: the caller gets the error as a value and the model is
// unchanged.
#pragma once

#include <cstdint>
#include <string_view>

namespace korva {

class ModelEditError {
public:
    enum class Kind : std::uint8_t {
        // The model cannot be edited structurally; carries the name of its type.
        NotSupported,
        // The row is beyond the model; carries the model's row count at the time of the call.
        RowOutOfRange,
    };

    // type_name must be static text.
    static constexpr ModelEditError not_supported(const char* type_name) {
        return ModelEditError(Kind::NotSupported, type_name, 0);
    }
    static constexpr ModelEditError row_out_of_range(std::uint32_t row_count) {
        return ModelEditError(Kind::RowOutOfRange, nullptr, row_count);
    }

    constexpr Kind kind() const { return kind_; }
    // The model type's name of NotSupported; empty for RowOutOfRange.
    constexpr std::string_view type_name() const {
        return type_name_ == nullptr ? std::string_view() : std::string_view(type_name_);
    }
    // The row count of RowOutOfRange; 0 for NotSupported.
    constexpr std::uint32_t row_count() const { return row_count_; }

    friend constexpr bool operator==(const ModelEditError& a, const ModelEditError& b) {
        return a.kind_ == b.kind_ && a.type_name() == b.type_name() && a.row_count_ == b.row_count_;
    }

private:
    constexpr ModelEditError(Kind kind, const char* type_name, std::uint32_t row_count)
        : kind_(kind)
        , type_name_(type_name)
        , row_count_(row_count) {}

    Kind kind_;
    const char* type_name_;
    std::uint32_t row_count_;
};

} // namespace korva
