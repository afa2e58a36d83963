// VelocityRingBuffer: the last few pointer movements of a drag, each with the instant it was
// seen, from which the speed at release is estimated. Only N samples are kept, so the estimate
// follows the end of the gesture rather than all of it.
#pragma once

#include "core/animations/instant.h"
#include "core/geometry/lengths.h"

#include <array>
#include <cstddef>
#include <optional>

namespace korva {

template <std::size_t N>
class VelocityRingBuffer {
    static_assert(N >= 2, "a velocity needs two samples");

public:
    void push(Instant time, LogicalVector delta) {
        samples_[index_] = Sample{time, delta};
        if (++index_ == N) {
            index_ = 0;
            wrapped_ = true;
        }
    }

    void clear() { *this = VelocityRingBuffer(); }

    // Logical pixels per second: the movements after the oldest sample over the time from the
    // oldest sample to the newest; none with fewer than two samples or no time between them.
    LogicalVector mean_velocity() const {
        const std::size_t count = wrapped_ ? N : index_;
        if (count < 2) {
            return {};
        }
        const std::size_t oldest = wrapped_ ? index_ : 0;
        const Instant first = samples_[oldest].time;
        const Instant last = samples_[newest()].time;
        if (last == first) {
            return {};
        }
        LogicalVector sum;
        for (std::size_t i = 1; i < count; ++i) {
            sum += samples_[(oldest + i) % N].delta;
        }
        const float seconds = static_cast<float>(last - first) / 1000.0f;
        return sum / seconds;
    }

    // The instant of the newest sample, if any.
    std::optional<Instant> last_time() const {
        if (!wrapped_ && index_ == 0) {
            return std::nullopt;
        }
        return samples_[newest()].time;
    }

private:
    struct Sample {
        Instant time = 0;
        LogicalVector delta;
    };

    std::size_t newest() const { return (index_ + N - 1) % N; }

    std::array<Sample, N> samples_{};
    std::size_t index_ = 0;
    bool wrapped_ = false;
};

} // namespace korva
