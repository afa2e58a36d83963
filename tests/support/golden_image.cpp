/*
 * Compares a rendered frame pixel by pixel with a stored PNG and reports the outcome as a gtest
 * assertion result. matches_golden only works out where the PNG lies and hands over to
 * matches_image_file, which either rewrites that PNG or reads and compares it. The comparison goes
 * from presence to size to pixels, and the first check that fails decides the message. Each failed
 * check also writes the actual frame out for inspection.
 */
#include "support/golden_image.h"

#include "board/simulator/frame_difference.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace korva::test_support {
namespace {

using sim::read_png_rgb565;
using sim::Rgb565Image;
using sim::write_png_rgb565;

// Only the exact value "1" counts: unset, empty, "0" or "true" all leave the run comparing.
bool update_requested() {
    const char* value = std::getenv("KORVA_UPDATE_GOLDEN");
    return value != nullptr && std::string_view(value) == "1";
}

bool write_frame(const std::filesystem::path& path, std::span<const Rgb565Pixel> pixels,
                 std::uint32_t width, std::uint32_t height) {
    // Folders that already exist are no error here, so the first image written to a new golden or
    // failure folder needs no preparation.
    std::filesystem::create_directories(path.parent_path());
    return write_png_rgb565(path.string(), pixels, width, height, width);
}

// A compiler cache hashes paths relative to the source tree, so __FILE__ may be relative to the
// folder the compiler ran in (the build folder), not to the test's working folder.
std::filesystem::path source_path(const std::string& file) {
    std::filesystem::path path(file);
    return path.is_relative() ? std::filesystem::path(KORVA_COMPILE_DIR) / path : path;
}

} // namespace

std::optional<Frame> read_frame(const std::filesystem::path& png) {
    const std::optional<Rgb565Image> image = read_png_rgb565(png.string());
    if (!image) {
        return std::nullopt;
    }
    Frame frame(image->width, image->height);
    frame.pixels = image->pixels;
    return frame;
}

::testing::AssertionResult matches_golden(const Frame& frame, const std::string& name,
                                          const std::string& test_source) {
    // For a test source tests/ui/card_test.cpp and the name "card", this gives
    // tests/ui/golden/card.png.
    return matches_image_file(
        frame, source_path(test_source).parent_path() / "golden" / (name + ".png"), name);
}

::testing::AssertionResult matches_image_file(const Frame& frame,
                                              const std::filesystem::path& golden,
                                              const std::string& name) {
    // This comes before the golden is read, so an update run also passes when the file is missing
    // or has another size.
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
    // The comparison below receives bare pixel lists without a width, so the shape must be settled
    // first: 2x6 and 3x4 frames both hold 12 pixels.
    if (expected->width != frame.width || expected->height != frame.height) {
        write_frame(actual_path, frame.pixels, frame.width, frame.height);
        return ::testing::AssertionFailure()
               << golden << " is " << expected->width << "x" << expected->height << ", the frame "
               << frame.width << "x" << frame.height << "; the frame is in " << actual_path;
    }
    // There is no tolerance: a single differing pixel fails the check.
    const sim::FrameDifference difference = sim::frame_difference(frame.pixels, expected->pixels);
    if (difference.differing == 0) {
        return ::testing::AssertionSuccess();
    }
    const std::filesystem::path diff_path = failures / (name + ".diff.png");
    write_frame(actual_path, frame.pixels, frame.width, frame.height);
    // Both sizes are known to be equal here, so the frame's width and height also fit the
    // difference image.
    write_frame(diff_path, difference.image, frame.width, frame.height);
    return ::testing::AssertionFailure() << difference.differing << " pixels differ from " << golden
                                         << "; see " << actual_path << " and " << diff_path;
}

} // namespace korva::test_support
