// ErasedWeakFn: the function object through which bindings, handlers and trackers reach the
// component they belong to. Three words: a plain function, a weak handle to the component,
// and a context word (the address of the record the function works on, usually the component
// itself or one of its sub-components). Holding the component weakly lets it be destroyed
// while its bindings are still installed elsewhere; a call then simply does not happen.
#pragma once

#include "core/base/vrc.h"

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace korva {

template <typename VTable, typename Signature>
class ErasedWeakFn;

template <typename VTable, typename Ret, typename... Args>
class ErasedWeakFn<VTable, Ret(Args...)> {
    static_assert(!std::is_reference_v<Ret>, "results are returned by value");

public:
    using Function = Ret (*)(void* context, Args...);
    // Whether the call happened, with its result when there is one.
    using CallResult = std::conditional_t<std::is_void_v<Ret>, bool, std::optional<Ret>>;

    // Calls nothing: the weak handle is empty.
    ErasedWeakFn() = default;

    ErasedWeakFn(Function fn, VWeak<VTable> component, void* context_word)
        : function(fn)
        , weak(std::move(component))
        , context(context_word) {}

    // Wraps a callable F(Context&, Args...) -> Ret given as a template argument (a function or
    // a captureless lambda), so that it need not take the context as void*.
    template <auto F, typename Context>
    static ErasedWeakFn bind(VWeak<VTable> component, Context* context_word) {
        return ErasedWeakFn(&call_with_context<F, Context>, std::move(component),
                            const_cast<void*>(static_cast<const void*>(context_word)));
    }

    // Calls the function if the component still exists, keeping it alive during the call.
    CallResult upgrade_and_call(Args... args) const {
        const std::optional<VRc<VTable>> strong = weak.upgrade();
        if (!strong) {
            return CallResult();
        }
        if constexpr (std::is_void_v<Ret>) {
            function(context, std::forward<Args>(args)...);
            return true;
        } else {
            return CallResult(function(context, std::forward<Args>(args)...));
        }
    }

    Function function = nullptr;
    VWeak<VTable> weak;
    void* context = nullptr;

private:
    template <auto F, typename Context>
    static Ret call_with_context(void* context_word, Args... args) {
        return std::invoke(F, *static_cast<Context*>(context_word), std::forward<Args>(args)...);
    }
};

namespace detail {
struct AnyVTable;
} // namespace detail
static_assert(sizeof(ErasedWeakFn<detail::AnyVTable, int(int)>) == 3 * sizeof(void*));

} // namespace korva
