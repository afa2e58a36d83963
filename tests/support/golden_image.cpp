/*
 * Decides whether a rendered frame passes as its golden image. matches_golden derives the golden
 * path from the calling test's source path, then either overwrites that file and succeeds, or
 * reads it and compares sizes first and pixels second. The pixel pass counts mismatches and builds
 * the difference image in one loop, and that count alone decides the result. Golden files and
 * failure images alike go through write_frame.
 */
#include "support/golden_image.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace korva::test_support {
namespace {

using sim::read_png_rgb565;
using sim::Rgb565Image;
using sim::write_png_rgb565;

// Only the exact value 1 switches to writing; an unset variable, an empty one or a value such as
// true leaves the comparison on.
bool update_requested() {
    const char* value = std::getenv("KORVA_UPDATE_GOLDEN");
    return value != nullptr && std::string_view(value) == "1";
}

bool write_frame(const std::filesystem::path& path, std::span<const Rgb565Pixel> pixels,
                 std::uint32_t width, std::uint32_t height) {
    // Neither the golden folder nor the failure folder has to exist beforehand. This overload
    // throws on error instead of returning a status.
    std::filesystem::create_directories(path.parent_path());
    return write_png_rgb565(path.string(), pixels, width, height, width);
}

// Equal pixels as a dim grey of their brightness, different ones red, brighter the larger the
// difference.
std::vector<Rgb565Pixel> difference(const Frame& actual, const Rgb565Image& expected,
                                    std::size_t& differing) {
    // Both images must have the same size, which matches_golden checks first: one index runs over
    // both pixel arrays without a bounds check.
    std::vector<Rgb565Pixel> diff(actual.pixels.size());
    differing = 0;
    for (std::size_t i = 0; i < diff.size(); ++i) {
        const Rgb565Pixel a = actual.pixels[i];
        const Rgb565Pixel e = expected.pixels[i];
        if (a == e) {
            // Twelve is three channels times four, so grey is a quarter of the mean: a channel sum
            // of 765 gives 63, well below the 128 where red starts.
            const auto grey = static_cast<std::uint8_t>((e.red() + e.green() + e.blue()) / 12);
            diff[i] = Rgb565Pixel::from_rgb(grey, grey, grey);
            continue;
        }
        ++differing;
        const int delta = std::abs(a.red() - e.red()) + std::abs(a.green() - e.green()) +
                          std::abs(a.blue() - e.blue());
        // The cap keeps the result within a byte: a delta of 3 gives 129, and 381 or more gives
        // 128 + 127 = 255.
        diff[i] =
            Rgb565Pixel::from_rgb(static_cast<std::uint8_t>(128 + std::min(delta, 381) / 3), 0, 0);
    }
    return diff;
}

} // namespace

::testing::AssertionResult matches_golden(const Frame& frame, const std::string& name,
                                          const std::string& test_source) {
    const std::filesystem::path golden =
        std::filesystem::path(test_source).parent_path() / "golden" / (name + ".png");
    if (update_requested()) {
        if (!write_frame(golden, frame.pixels, frame.width, frame.height)) {
            return ::testing::AssertionFailure() << "cannot write " << golden;
        }
        return ::testing::AssertionSuccess() << "updated " << golden;
    }
    const std::filesystem::path failures = std::filesystem::path(KORVA_GOLDEN_FAILURE_DIR);
    const std::filesystem::path actual_path = failures / (name + ".actual.png");
    const std::optional<Rgb565Image> expected = read_png_rgb565(golden.string());
    if (!expected) {
        write_frame(actual_path, frame.pixels, frame.width, frame.height);
        return ::testing::AssertionFailure()
               << "no golden image " << golden << "; the frame is in " << actual_path
               << "; run with KORVA_UPDATE_GOLDEN=1 to create it";
    }
    if (expected->width != frame.width || expected->height != frame.height) {
        write_frame(actual_path, frame.pixels, frame.width, frame.height);
        return ::testing::AssertionFailure()
               << golden << " is " << expected->width << "x" << expected->height << ", the frame "
               << frame.width << "x" << frame.height << "; the frame is in " << actual_path;
    }
    std::size_t differing = 0;
    const std::vector<Rgb565Pixel> diff = difference(frame, *expected, differing);
    if (differing == 0) {
        return ::testing::AssertionSuccess();
    }
    const std::filesystem::path diff_path = failures / (name + ".diff.png");
    write_frame(actual_path, frame.pixels, frame.width, frame.height);
    write_frame(diff_path, diff, frame.width, frame.height);
    return ::testing::AssertionFailure() << differing << " pixels differ from " << golden
                                         << "; see " << actual_path << " and " << diff_path;
}

} // namespace korva::test_support
