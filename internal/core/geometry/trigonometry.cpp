#include "core/geometry/trigonometry.h"

#include <cmath>
#include <cstdint>

namespace korva {
namespace {

// pi/2 in two parts: the first has 33 significant bits, so that k times it is exact for every k
// below 2^20; the second is the rest, to double precision.
constexpr double HALF_PI_HIGH = 1.5707963267341256;
constexpr double HALF_PI_LOW = 6.077100506506192e-11;
constexpr double TWO_OVER_PI = 0.6366197723675814;
constexpr double HALF_PI = 1.5707963267948966;
constexpr double PI = 3.141592653589793;
constexpr double SIXTH_PI = 0.5235987755982989;
constexpr double SQRT_3 = 1.7320508075688772;
// tan(pi/12): above it, the arc tangent is reduced by pi/6.
constexpr double TAN_TWELFTH_PI = 0.2679491924311227;

// The coefficients of a Taylor series in r^2, highest power first, for Horner's rule.
template <int Count>
struct Series {
    double coefficient[Count];
};

// 1 / n! with the series' alternating sign, for n = first, first + 2, ... (highest first).
template <int Count>
constexpr Series<Count> factorial_series(int first) {
    Series<Count> series{};
    for (int i = 0; i < Count; ++i) {
        const int n = first + 2 * i;
        double factorial = 1.0;
        for (int f = 2; f <= n; ++f) {
            factorial *= f;
        }
        series.coefficient[Count - 1 - i] = ((n / 2) % 2 == 0 ? 1.0 : -1.0) / factorial;
    }
    return series;
}

// sin(r) = r + r^3 (-1/3! + r^2 (1/5! - ...)) through r^15: for |r| <= pi/4 the first term
// left out is below 5e-17 of the result.
constexpr Series<7> SIN_SERIES = factorial_series<7>(3);
// cos(r) = 1 + r^2 (-1/2! + ...) through r^16.
constexpr Series<8> COS_SERIES = factorial_series<8>(2);

// atan(a) = a + a^3 (-1/3 + a^2 (1/5 - ...)) through a^21: for |a| <= tan(pi/12) the first
// term left out is below 3e-15.
constexpr Series<10> ATAN_SERIES = [] {
    Series<10> series{};
    for (int i = 0; i < 10; ++i) {
        const int n = 3 + 2 * i;
        series.coefficient[9 - i] = ((n / 2) % 2 == 0 ? 1.0 : -1.0) / n;
    }
    return series;
}();

template <int Count>
double horner(const Series<Count>& series, double x) {
    double sum = series.coefficient[0];
    for (int i = 1; i < Count; ++i) {
        sum = sum * x + series.coefficient[i];
    }
    return sum;
}

// For |r| <= pi/4.
double sin_kernel(double r) {
    const double r2 = r * r;
    return r + r * r2 * horner(SIN_SERIES, r2);
}

double cos_kernel(double r) {
    return 1.0 + r * r * horner(COS_SERIES, r * r);
}

// x = quadrant * pi/2 + remainder, with |remainder| <= pi/4 (a hair more from rounding).
struct Reduced {
    double remainder;
    unsigned quadrant; // modulo 4
};

Reduced reduce(float x) {
    const double t = static_cast<double>(x) * TWO_OVER_PI;
    // Rounded to nearest by hand: the conversion truncates, and the library's rint is a call.
    const auto k = static_cast<std::int32_t>(t + (t < 0 ? -0.5 : 0.5));
    const double kd = k;
    return {(static_cast<double>(x) - kd * HALF_PI_HIGH) - kd * HALF_PI_LOW,
            static_cast<unsigned>(k) & 3u};
}

// atan(a) for 0 <= a <= 1.
double atan_unit(double a) {
    double offset = 0.0;
    if (a > TAN_TWELFTH_PI) {
        // atan(a) = pi/6 + atan((a sqrt(3) - 1) / (a + sqrt(3))), the argument in [-tan(pi/12),
        // tan(pi/12)].
        a = (a * SQRT_3 - 1.0) / (a + SQRT_3);
        offset = SIXTH_PI;
    }
    const double a2 = a * a;
    return offset + (a + a * a2 * horner(ATAN_SERIES, a2));
}

} // namespace

float sin_f32(float radians) {
    if (!std::isfinite(radians)) {
        return radians - radians;
    }
    if (radians == 0) {
        return radians; // keeps the sign of a zero
    }
    const Reduced x = reduce(radians);
    const double r = x.remainder;
    const double value = (x.quadrant & 1u) != 0 ? cos_kernel(r) : sin_kernel(r);
    return static_cast<float>((x.quadrant & 2u) != 0 ? -value : value);
}

float cos_f32(float radians) {
    if (!std::isfinite(radians)) {
        return radians - radians;
    }
    const Reduced x = reduce(radians);
    const double r = x.remainder;
    const double value = (x.quadrant & 1u) != 0 ? sin_kernel(r) : cos_kernel(r);
    // cos turns negative in the second and third quadrants: with sin(r) in the odd ones, the
    // sign flips for 1 and 2.
    return static_cast<float>(((x.quadrant + 1u) & 2u) != 0 ? -value : value);
}

float tan_f32(float radians) {
    if (!std::isfinite(radians)) {
        return radians - radians;
    }
    if (radians == 0) {
        return radians; // keeps the sign of a zero
    }
    const Reduced x = reduce(radians);
    const double s = sin_kernel(x.remainder);
    const double c = cos_kernel(x.remainder);
    return static_cast<float>((x.quadrant & 1u) != 0 ? -c / s : s / c);
}

float atan2_f32(float y, float x) {
    if (std::isnan(x) || std::isnan(y)) {
        return x + y;
    }
    const double ax = std::fabs(static_cast<double>(x));
    const double ay = std::fabs(static_cast<double>(y));
    double angle = 0.0; // of (|x|, |y|), in [0, pi/2]
    if (std::isinf(ax) && std::isinf(ay)) {
        angle = HALF_PI / 2;
    } else if (ay > ax) {
        angle = HALF_PI - atan_unit(ax / ay);
    } else if (ax > 0) {
        angle = atan_unit(ay / ax);
    }
    if (std::signbit(x)) {
        angle = PI - angle;
    }
    return static_cast<float>(std::signbit(y) ? -angle : angle);
}

} // namespace korva
