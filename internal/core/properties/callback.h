// Callback<Arg, Ret>: the event slot of items and components. Arg is the tuple of arguments;
// Ret the result, void for none. At most one handler is installed; calling the callback takes
// the handler out, calls it and puts it back, so a handler that calls its own callback gets
// the default result at once instead of recursing. Installing a handler from inside the
// running handler is fatal ("Callback Handler set while called").
#pragma once

#include "core/base/boxed_fn.h"
#include "core/base/erased_weak_fn.h"
#include "core/base/fatal.h"

#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace korva {

template <typename Arg = std::tuple<>, typename Ret = void>
class Callback {
    struct NoResult {};
    using ResultSlot = std::conditional_t<std::is_void_v<Ret>, NoResult, Ret>;

public:
    // The boxed handler: reads the arguments, writes the result slot.
    using Handler = BoxedFn<void(const Arg& args, ResultSlot& result)>;

    Callback() = default;
    Callback(const Callback&) = delete;
    Callback& operator=(const Callback&) = delete;

    // f is called with the argument tuple and returns Ret.
    template <typename F>
    requires std::is_invocable_r_v < Ret, std::decay_t<F>
    &, const Arg& > void set_handler(F&& f) {
        install(Handler(Adapter<std::decay_t<F>>{std::forward<F>(f)}));
    }

    // Without a handler, returns Ret's default value.
    Ret call(const Arg& args) {
        Handler handler = std::move(handler_);
        if (!handler) {
            return default_result();
        }
        ResultSlot result{};
        handler(args, result);
        if (Handler installed = std::move(handler_)) [[unlikely]] {
            fatal("Callback Handler set while called");
        }
        handler_ = std::move(handler);
        if constexpr (!std::is_void_v<Ret>) {
            return result;
        }
    }

    bool has_handler() const { return static_cast<bool>(handler_); }

private:
    // Stores f's result in the slot. Empty when f is, so that a handler without state still
    // takes no heap block.
    template <typename F>
    struct Adapter {
        [[no_unique_address]] F f;

        void operator()(const Arg& args, ResultSlot& result) {
            if constexpr (std::is_void_v<Ret>) {
                f(args);
                static_cast<void>(result);
            } else {
                result = f(args);
            }
        }
    };

    static Ret default_result() {
        if constexpr (!std::is_void_v<Ret>) {
            return Ret{};
        }
    }

    void install(Handler handler) {
        // The previous handler goes only after the new one is in place.
        Handler previous = std::exchange(handler_, std::move(handler));
    }

    Handler handler_;
};

static_assert(sizeof(Callback<>) == 2 * sizeof(void*));

// Installs a handler that reaches its component weakly, as generated code does: the function
// takes the component's context word and the argument tuple. Calling the callback after the
// component is gone is fatal.
template <typename VTable, typename Arg, typename Ret>
void set_callback_handler_impl(Callback<Arg, Ret>& callback,
                               ErasedWeakFn<VTable, Ret(const Arg&)> function) {
    callback.set_handler([function = std::move(function)](const Arg& args) -> Ret {
        auto outcome = function.upgrade_and_call(args);
        if (!outcome) [[unlikely]] {
            fatal("callback invoked on a dropped component");
        }
        if constexpr (!std::is_void_v<Ret>) {
            return std::move(*outcome);
        }
    });
}

} // namespace korva
