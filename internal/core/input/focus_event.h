// FocusEvent: keyboard focus arriving at or leaving an item, with the reason it moved, and the
// item's answer.
#pragma once

#include <cstdint>

namespace korva {

enum class FocusReason : std::uint8_t {
    Programmatic = 0,
    TabNavigation = 1,
    PointerClick = 2,
    PopupActivation = 3,
    WindowActivation = 4,
};

struct FocusEvent {
    enum class Kind : std::uint8_t { FocusIn = 0, FocusOut = 1 };

    static constexpr FocusEvent focus_in(FocusReason reason) { return {Kind::FocusIn, reason}; }
    static constexpr FocusEvent focus_out(FocusReason reason) { return {Kind::FocusOut, reason}; }

    Kind kind;
    FocusReason reason;

    friend constexpr bool operator==(const FocusEvent&, const FocusEvent&) = default;
};

enum class FocusEventResult : std::uint8_t {
    FocusAccepted = 0,
    FocusIgnored = 1,
};

} // namespace korva
