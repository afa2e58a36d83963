// Result<T, E>: the success-or-error value of recoverable failures (platform errors, model
// edits). The runtime has no exceptions; an error is a value the caller must look at.
#pragma once

#include "core/base/fatal.h"

#include <type_traits>
#include <utility>
#include <variant>

namespace korva {

// Marks the error alternative at construction: `return Err(PlatformError::NoPlatform)`.
template <typename E>
struct Err {
    // A constructor rather than an aggregate, for compilers without parenthesised aggregate
    // initialisation (clang 14, the fuzz build's compiler).
    constexpr Err(E value)
        : error(std::move(value)) {}

    E error;
};
template <typename E>
Err(E) -> Err<E>;

struct Ok {};

template <typename T, typename E>
class [[nodiscard]] Result {
public:
    Result() requires std::is_same_v<T, Ok> : storage_(std::in_place_index<0>) {}
    template <typename U = T>
    requires(std::is_constructible_v<T, U&&> && !std::is_same_v<std::decay_t<U>, Result>)
        Result(U&& value)
        : storage_(std::in_place_index<0>, std::forward<U>(value)) {}
    template <typename F>
    requires std::is_constructible_v<E, F&&> Result(Err<F> error)
        : storage_(std::in_place_index<1>, std::move(error.error)) {}

    bool is_ok() const { return storage_.index() == 0; }
    bool is_err() const { return storage_.index() == 1; }
    explicit operator bool() const { return is_ok(); }

    T& value() & { return checked_value(); }
    const T& value() const& { return const_cast<Result*>(this)->checked_value(); }
    T&& value() && { return std::move(checked_value()); }

    const E& error() const {
        if (!is_err()) [[unlikely]] {
            fatal("called `Result::unwrap_err()` on an `Ok` value");
        }
        return std::get<1>(storage_);
    }

    // The value, or the fatal error that names the failure.
    T unwrap() && { return std::move(checked_value()); }

    bool operator==(const Result&) const = default;

private:
    T& checked_value() {
        if (!is_ok()) [[unlikely]] {
            fatal("called `Result::unwrap()` on an `Err` value");
        }
        return std::get<0>(storage_);
    }

    std::variant<T, E> storage_;
};

} // namespace korva
