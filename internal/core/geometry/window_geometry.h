// The position and size records of the window interface: plain records that the platform and
// the window adapter exchange. The logical size of a window is LogicalSize itself.
#pragma once

#include "core/base/numeric_cast.h"
#include "core/geometry/lengths.h"
#include "core/geometry/scale_factor.h"

#include <cstdint>
#include <variant>

namespace korva {

struct PhysicalPosition;

struct LogicalPosition {
    float x = 0;
    float y = 0;

    static constexpr LogicalPosition from_point(LogicalPoint p) { return {p.x, p.y}; }
    constexpr LogicalPoint to_point() const { return {x, y}; }
    // Truncated towards zero, saturating.
    constexpr PhysicalPosition to_physical(ScaleFactor scale) const;

    friend constexpr bool operator==(LogicalPosition, LogicalPosition) = default;
};

struct PhysicalPosition {
    std::int32_t x = 0;
    std::int32_t y = 0;

    constexpr LogicalPosition to_logical(ScaleFactor scale) const {
        return {static_cast<float>(x) / scale.get(), static_cast<float>(y) / scale.get()};
    }
    constexpr PhysicalPointI32 to_point() const { return {x, y}; }

    friend constexpr bool operator==(PhysicalPosition, PhysicalPosition) = default;
};

constexpr PhysicalPosition LogicalPosition::to_physical(ScaleFactor scale) const {
    return {saturating_cast<std::int32_t>(x * scale.get()),
            saturating_cast<std::int32_t>(y * scale.get())};
}

struct PhysicalSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;

    // Truncated towards zero, saturating (a negative extent becomes 0).
    static constexpr PhysicalSize from_logical(LogicalSize size, ScaleFactor scale) {
        return {saturating_cast<std::uint32_t>(size.width * scale.get()),
                saturating_cast<std::uint32_t>(size.height * scale.get())};
    }
    constexpr LogicalSize to_logical(ScaleFactor scale) const {
        return {static_cast<float>(width) / scale.get(), static_cast<float>(height) / scale.get()};
    }
    constexpr PhysicalSizeU32 to_size() const { return {width, height}; }

    friend constexpr bool operator==(PhysicalSize, PhysicalSize) = default;
};

// A window position or size as the window interface takes it: physical, or logical (then turned
// into physical with the window's scale factor).
struct WindowPosition {
    std::variant<PhysicalPosition, LogicalPosition> value;

    constexpr PhysicalPosition to_physical(ScaleFactor scale) const {
        if (const auto* logical = std::get_if<LogicalPosition>(&value)) {
            return logical->to_physical(scale);
        }
        return std::get<PhysicalPosition>(value);
    }

    friend constexpr bool operator==(const WindowPosition&, const WindowPosition&) = default;
};

struct WindowSize {
    std::variant<PhysicalSize, LogicalSize> value;

    constexpr PhysicalSize to_physical(ScaleFactor scale) const {
        if (const auto* logical = std::get_if<LogicalSize>(&value)) {
            return PhysicalSize::from_logical(*logical, scale);
        }
        return std::get<PhysicalSize>(value);
    }
    constexpr LogicalSize to_logical(ScaleFactor scale) const {
        if (const auto* logical = std::get_if<LogicalSize>(&value)) {
            return *logical;
        }
        return std::get<PhysicalSize>(value).to_logical(scale);
    }

    friend constexpr bool operator==(const WindowSize&, const WindowSize&) = default;
};

} // namespace korva
