// AnyRef: a reference to an object of any type that remembers which type it is, so that code
// holding a model through its interface can ask whether it is a particular concrete model (a
// VecModel of some row type) and reach it as that type. The runtime has no RTTI: a type is
// identified by the address of a tag object that exists once per type.
#pragma once

#include <type_traits>

namespace korva {

namespace detail {

// One object per type; only its address is used.
template <typename T>
inline constexpr char any_type_tag = 0;

} // namespace detail

class AnyRef {
public:
    // A reference of no type: every downcast fails.
    constexpr AnyRef() = default;

    template <typename T>
    static AnyRef of(T& object) {
        return AnyRef(&detail::any_type_tag<std::remove_cv_t<T>>,
                      const_cast<std::remove_cv_t<T>*>(&object));
    }

    bool has_value() const { return type_ != nullptr; }

    template <typename T>
    bool is() const {
        return type_ == &detail::any_type_tag<std::remove_cv_t<T>>;
    }

    // The object as a T when it is one, otherwise nullptr.
    template <typename T>
    T* downcast() const {
        return is<T>() ? static_cast<T*>(object_) : nullptr;
    }

private:
    AnyRef(const void* type, void* object)
        : type_(type)
        , object_(object) {}

    const void* type_ = nullptr;
    void* object_ = nullptr;
};

} // namespace korva
