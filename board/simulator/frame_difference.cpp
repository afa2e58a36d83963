/*
 * Compares two frames index by index in one pass, building the picture and the count of unequal
 * pixels together.
 */
#include "board/simulator/frame_difference.h"

#include <algorithm>
#include <cstdlib>

namespace korva::sim {

FrameDifference frame_difference(std::span<const Rgb565Pixel> actual,
                                 std::span<const Rgb565Pixel> expected) {
    FrameDifference result{std::vector<Rgb565Pixel>(actual.size()), 0};
    for (std::size_t i = 0; i < actual.size(); ++i) {
        const Rgb565Pixel a = actual[i];
        const Rgb565Pixel e = expected[i];
        if (a == e) {
            // A quarter of the mean of the three channels: white gives 765 / 12 = 63, well below
            // the darkest red used for a difference.
            const auto grey = static_cast<std::uint8_t>((e.red() + e.green() + e.blue()) / 12);
            result.image[i] = Rgb565Pixel::from_rgb(grey, grey, grey);
            continue;
        }
        ++result.differing;
        const int delta = std::abs(a.red() - e.red()) + std::abs(a.green() - e.green()) +
                          std::abs(a.blue() - e.blue());
        // Red starts at 128 and the capped sum adds at most 127, so the byte cannot overflow: a
        // delta of 30 gives 138, 381 or more gives 255.
        result.image[i] =
            Rgb565Pixel::from_rgb(static_cast<std::uint8_t>(128 + std::min(delta, 381) / 3), 0, 0);
    }
    return result;
}

} // namespace korva::sim
