// Sine, cosine, tangent and the arc tangent of a quotient for 32-bit floats, our own instead of
// the C library's. The firmware's library brings about four kilobytes for these four (a range
// reduction built for any float, tables and kernels), while the panel turns nothing and draws no
// conic gradient. These compute in 64-bit floats, which the Cortex-M7's FPU has, and round once
// to 32 bits: the result is the correctly rounded value but where the true value lies within
// about 1e-15 of the midpoint between two floats. The same code runs on the host and the target,
// so both draw rotated items and conic gradients alike, bit for bit.
//
// The range reduction subtracts multiples of pi/2 in two parts; it stays exact for |x| below
// 2^20 radians. Above that the result loses accuracy (no angle of a user interface is that
// large); infinities and NaN give NaN.
#pragma once

namespace korva {

// Functions of their arguments alone: the compiler may drop, merge and move their calls.
[[gnu::const]] float sin_f32(float radians);
[[gnu::const]] float cos_f32(float radians);
[[gnu::const]] float tan_f32(float radians);
// The angle of the point (x, y) from the +x axis, in [-pi, pi], with the C library's
// conventions for zeros, signed zeros and infinities.
[[gnu::const]] float atan2_f32(float y, float x);

} // namespace korva
