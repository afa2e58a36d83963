// Scale<T, Src, Dst>: a factor that turns values in unit Src into values in unit Dst. A value
// of unit Src times the scale is in Dst; a value of unit Dst divided by it is back in Src. The
// geometric types define those two operators for themselves, so the scale factor is the only
// bridge between the units.
#pragma once

#include "core/geometry/units.h"

namespace korva {

template <typename T, typename Src, typename Dst>
class Scale {
public:
    constexpr Scale() = default;
    constexpr explicit Scale(T factor)
        : factor_(factor) {}

    constexpr T get() const { return factor_; }
    // Values are converted back by dividing by the scale (operator/ of each type), which is not
    // always the same bits as multiplying by this inverse.
    constexpr Scale<T, Dst, Src> inverse() const { return Scale<T, Dst, Src>(T(1) / factor_); }

    friend constexpr bool operator==(Scale, Scale) = default;

private:
    T factor_ = T(1);
};

// Physical pixels per logical pixel.
using ScaleFactor = Scale<float, LogicalPx, PhysicalPx>;

} // namespace korva
