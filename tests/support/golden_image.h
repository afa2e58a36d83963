// Golden-image checks for rendered frames. A frame is compared exactly with a PNG committed in
// a `golden/` folder beside the test source. With KORVA_UPDATE_GOLDEN=1 in the environment the
// golden file is written instead. On a mismatch the actual frame and a difference image (equal
// pixels dimmed, different ones red) are written under the build folder's golden-failures/.
#pragma once

#include "board/simulator/png_rgb565.h"
#include "renderers/software/target_pixel_slice.h"

#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace korva::test_support {

// A frame buffer for test scenes: width × height pixels, one line per width.
struct Frame {
    std::uint32_t width;
    std::uint32_t height;
    std::vector<Rgb565Pixel> pixels;

    Frame(std::uint32_t w, std::uint32_t h, Rgb565Pixel background = {})
        : width(w)
        , height(h)
        , pixels(std::size_t{w} * h, background) {}

    TargetPixelSlice target() { return TargetPixelSlice::from_span(pixels, width); }
    Rgb565Pixel at(std::uint32_t x, std::uint32_t y) const { return pixels[y * width + x]; }
};

// The frame a PNG file holds (a screenshot the simulator wrote), or nothing when it cannot be
// read.
std::optional<Frame> read_frame(const std::filesystem::path& png);

// Success when the frame equals golden/<name>.png beside test_source (the calling test's
// __FILE__).
::testing::AssertionResult matches_golden(const Frame& frame, const std::string& name,
                                          const std::string& test_source);

// Success when the frame equals the PNG file `golden` (written instead under
// KORVA_UPDATE_GOLDEN=1); a mismatch leaves <name>.actual.png and <name>.diff.png under the
// build folder's golden-failures/.
::testing::AssertionResult matches_image_file(const Frame& frame,
                                              const std::filesystem::path& golden,
                                              const std::string& name);

} // namespace korva::test_support

#define EXPECT_GOLDEN_FRAME(frame, name)                                                           \
    EXPECT_TRUE(::korva::test_support::matches_golden((frame), (name), __FILE__))
