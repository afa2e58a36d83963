// ComponentInit: what a component class's init installs, and in which form. Every binding,
// handler and tracker reaches the class through a weak handle to the item-tree component that
// contains it and the address of the class (the component itself, or one of its
// sub-components), and computes with a plain function of the class: usually a short member
// function, so that a page reads like its description.
//
//     void SideBarIcon::init(...) {
//         const ComponentInit<SideBarIcon> install(link.component_weak(), *this);
//         install.bind<&SideBarIcon::root_background>(root.background);       // bindings
//         install.handle<&SideBarIcon::touch_area_clicked>(touch_area.clicked); // handlers
//         install.set(root.border_radius, LogicalLength(10));                  // constants
//         install.mark_constant(root.border_radius);                           // then constant
//     }
//
// A binding of a component that is gone yields the default value of its type; a handler,
// tracker, animation or state of one is fatal, as the runtime's erased forms are.
#pragma once

#include "core/animations/animated_binding.h"
#include "core/animations/state_binding.h"
#include "core/base/erased_weak_fn.h"
#include "core/item_tree/item_tree_vtable.h"
#include "core/properties/callback.h"
#include "core/properties/change_tracker.h"
#include "core/properties/property.h"
#include "core/properties/property_binding.h"

#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace korva {

template <typename Self>
class ComponentInit {
public:
    // component: the item-tree component that contains self (self itself for the root,
    // repeated, conditional and popup classes).
    ComponentInit(ItemTreeWeak component, Self& self)
        : component_(std::move(component))
        , self_(&self) {}

    // property follows F(self): F returns T, or a value that converts to it.
    template <auto F, typename T>
    void bind(Property<T>& property) const {
        set_property_binding_impl(property, erased<T()>(&evaluate<F, T>));
    }

    // property follows F(self), animating each change with the details D(self) yields then.
    template <auto F, auto D, Interpolatable T>
    void bind_animated(Property<T>& property) const {
        set_animated_property_binding_impl(
            property, erased<T()>(&evaluate<F, T>),
            erased<AnimationDetails()>(&evaluate<D, AnimationDetails>));
    }

    // The state property of a class that declares states: F(self) is the current state.
    template <auto F>
    void bind_state(Property<StateInfo>& property) const {
        set_property_state_binding_impl(property,
                                        erased<std::int32_t()>(&evaluate<F, std::int32_t>));
    }

    // callback runs F(self, arguments...) (or F(self, argument tuple)).
    template <auto F, typename Arg, typename Ret>
    void handle(Callback<Arg, Ret>& callback) const {
        set_callback_handler_impl(callback, erased<Ret(const Arg&)>(&call_handler<F, Arg, Ret>));
    }

    // tracker watches Eval(self) and runs Notify(self, value) when it changes; a class's own
    // init() installs its trackers, after construction.
    template <auto Eval, auto Notify>
    void track(ChangeTracker& tracker) const {
        using T = std::remove_cvref_t<std::invoke_result_t<decltype(Eval), Self&>>;
        change_tracker_init_impl(tracker, erased<T()>(&evaluate<Eval, T>),
                                 erased<void(T)>(&notify<Notify, T>));
    }

    // A constant value. Set every constant first, then mark them constant together, so that
    // readers record no dependency on them.
    template <typename T, typename V>
    void set(Property<T>& property, V&& value) const {
        property.set(T(std::forward<V>(value)));
    }
    template <typename... Properties>
    void mark_constant(Properties&... properties) const {
        (properties.set_constant(), ...);
    }

    const ItemTreeWeak& component() const { return component_; }

private:
    template <typename Signature>
    ErasedWeakFn<ItemTreeVTable, Signature>
    erased(typename ErasedWeakFn<ItemTreeVTable, Signature>::Function function) const {
        return ErasedWeakFn<ItemTreeVTable, Signature>(function, component_, self_);
    }

    template <auto F, typename T>
    static T evaluate(void* self) {
        return std::invoke(F, *static_cast<Self*>(self));
    }

    template <auto F, typename T>
    static void notify(void* self, T value) {
        std::invoke(F, *static_cast<Self*>(self), std::move(value));
    }

    template <auto F, typename Arg, typename Ret>
    static Ret call_handler(void* context, const Arg& arguments) {
        Self& self = *static_cast<Self*>(context);
        if constexpr (std::is_invocable_v<decltype(F), Self&, const Arg&>) {
            return std::invoke(F, self, arguments);
        } else {
            return std::apply(
                [&self](const auto&... argument) { return std::invoke(F, self, argument...); },
                arguments);
        }
    }

    ItemTreeWeak component_;
    Self* self_;
};

} // namespace korva
