// A cubic Bézier segment and the inverse of its x coordinate: easing curves give the progress
// in time as x and need the parameter at which the curve reaches it. Plain arithmetic only, so
// that eased animations give the same values on the host and on the target.
#pragma once

namespace korva {

struct BezierPoint {
    float x = 0;
    float y = 0;
};

struct CubicBezierSegment {
    BezierPoint from;
    BezierPoint ctrl1;
    BezierPoint ctrl2;
    BezierPoint to;

    float x(float s) const;
    float y(float s) const;
    // dX/ds.
    float dx(float s) const;

    // The parameter in [s0, s1] at which x(s) is x, to within tolerance: Newton's method from
    // the linear guess, and bisection where the slope is too flat for it. An x outside the
    // segment's range gives the nearer end.
    float solve_t_for_x(float x, float s0, float s1, float tolerance) const;
};

} // namespace korva
