// WindowEvent: what a platform feeds into a window, one alternative per kind in a fixed tag
// order (the variant's index). Pointer positions are logical and relative to the window.
#pragma once

#include "core/base/rc.h"
#include "core/base/shared_string.h"
#include "core/geometry/lengths.h"
#include "core/geometry/window_geometry.h"
#include "core/input/key_event.h"
#include "core/input/mouse_event.h"

#include <cstdint>
#include <variant>

namespace korva {

// Pointer and key events with the extra data the plain kinds do not carry (touch samples turned
// into pointer events, modifiers); platforms of this system do not produce them.
struct InternalWindowEvent {
    std::variant<MouseEvent, KeyEvent> event;

    friend bool operator==(const InternalWindowEvent&, const InternalWindowEvent&) = default;
};

struct WindowEvent {
    struct PointerPressed {
        LogicalPosition position;
        PointerEventButton button = PointerEventButton::Left;
        friend bool operator==(const PointerPressed&, const PointerPressed&) = default;
    };
    struct PointerReleased {
        LogicalPosition position;
        PointerEventButton button = PointerEventButton::Left;
        friend bool operator==(const PointerReleased&, const PointerReleased&) = default;
    };
    struct PointerMoved {
        LogicalPosition position;
        friend bool operator==(const PointerMoved&, const PointerMoved&) = default;
    };
    struct PointerScrolled {
        LogicalPosition position;
        float delta_x = 0;
        float delta_y = 0;
        friend bool operator==(const PointerScrolled&, const PointerScrolled&) = default;
    };
    struct PointerExited {
        friend bool operator==(const PointerExited&, const PointerExited&) = default;
    };
    struct KeyPressed {
        SharedString text;
        friend bool operator==(const KeyPressed&, const KeyPressed&) = default;
    };
    struct KeyPressRepeated {
        SharedString text;
        friend bool operator==(const KeyPressRepeated&, const KeyPressRepeated&) = default;
    };
    struct KeyReleased {
        SharedString text;
        friend bool operator==(const KeyReleased&, const KeyReleased&) = default;
    };
    struct ScaleFactorChanged {
        float scale_factor = 1;
        friend bool operator==(const ScaleFactorChanged&, const ScaleFactorChanged&) = default;
    };
    struct Resized {
        LogicalSize size;
        friend bool operator==(const Resized&, const Resized&) = default;
    };
    struct CloseRequested {
        friend bool operator==(const CloseRequested&, const CloseRequested&) = default;
    };
    struct WindowActiveChanged {
        bool active = false;
        friend bool operator==(const WindowActiveChanged&, const WindowActiveChanged&) = default;
    };
    // Boxed, so that the plain kinds stay small; copies share the box.
    struct Internal {
        Rc<InternalWindowEvent> event;
        friend bool operator==(const Internal& a, const Internal& b) {
            return *a.event == *b.event;
        }
    };

    std::variant<PointerPressed, PointerReleased, PointerMoved, PointerScrolled, PointerExited,
                 KeyPressed, KeyPressRepeated, KeyReleased, ScaleFactorChanged, Resized,
                 CloseRequested, WindowActiveChanged, Internal>
        value;

    // The tag: the alternative's position in the list above.
    std::uint8_t tag() const { return static_cast<std::uint8_t>(value.index()); }

    friend bool operator==(const WindowEvent&, const WindowEvent&) = default;
};

} // namespace korva
