/*
 * Checks the PNG writer by reading its output back with the simulator's PNG reader and comparing
 * pixels word for word. The writer sends its bytes to a sink held in memory, which can also be
 * told to refuse after a given length, so the same class serves the round trip and the failure
 * tests.
 */
#include "board/mps2_an500/uncompressed_png.h"
#include "board/simulator/png_rgb565.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <vector>

namespace korva::mps2_an500 {
namespace {

// Collects the file in memory; refuses everything after `limit` bytes.
class MemorySink final : public ByteSink {
public:
    explicit MemorySink(std::size_t limit = SIZE_MAX)
        : limit_(limit) {}
    // Takes a piece whole or not at all: one that would pass the limit adds nothing, while one
    // that ends exactly on it is accepted.
    bool write(std::span<const std::uint8_t> bytes) override {
        if (data.size() + bytes.size() > limit_) {
            return false;
        }
        data.insert(data.end(), bytes.begin(), bytes.end());
        return true;
    }
    std::vector<std::uint8_t> data;

private:
    std::size_t limit_;
};

// Every RGB565 word somewhere, so that each field's every value goes through the file.
std::vector<Rgb565Pixel> test_frame(std::uint32_t width, std::uint32_t height) {
    std::vector<Rgb565Pixel> pixels(std::size_t{width} * height);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // The multiplier is odd, so any 65536 consecutive indices give each 16-bit word once. The
        // 480 x 272 frame has 130560 pixels and so covers them all.
        pixels[i].value = static_cast<std::uint16_t>(i * 40503u);
    }
    return pixels;
}

// The reader takes a path, so the bytes pass through a temporary file. The stream is a temporary
// object that closes at the end of its statement, so the file is complete before it is read.
std::optional<sim::Rgb565Image> read_back(const std::vector<std::uint8_t>& file) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("uncompressed_png_test_" +
         std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".png");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()),
               static_cast<std::streamsize>(file.size()));
    std::optional<sim::Rgb565Image> image = sim::read_png_rgb565(path.string());
    std::filesystem::remove(path);
    return image;
}

TEST(UncompressedPngTest, ReadsBackAsTheSameWordsInAnyPngReader) {
    // The display's size, a single pixel, and the widest line a stored block takes.
    for (const auto& [width, height] : {std::pair{480u, 272u}, {1u, 1u}, {MAX_PNG_WIDTH, 3u}}) {
        const std::vector<Rgb565Pixel> pixels = test_frame(width, height);
        MemorySink sink;
        ASSERT_TRUE(write_uncompressed_png(sink, pixels, width, height)) << width;
        const std::optional<sim::Rgb565Image> image = read_back(sink.data);
        ASSERT_TRUE(image.has_value()) << width << "x" << height;
        EXPECT_EQ(image->width, width);
        EXPECT_EQ(image->height, height);
        EXPECT_TRUE(image->pixels == pixels) << width << "x" << height;
    }
}

TEST(UncompressedPngTest, RefusesFramesItCannotWrite) {
    const std::vector<Rgb565Pixel> pixels = test_frame(4, 4);
    MemorySink sink;
    EXPECT_FALSE(write_uncompressed_png(sink, pixels, 0, 4));
    EXPECT_FALSE(write_uncompressed_png(sink, pixels, 4, 0));
    EXPECT_FALSE(write_uncompressed_png(sink, pixels, 4, 5)); // more lines than pixels
    const std::vector<Rgb565Pixel> wide = test_frame(MAX_PNG_WIDTH + 1, 1);
    EXPECT_FALSE(write_uncompressed_png(sink, wide, MAX_PNG_WIDTH + 1, 1));
    // Each refusal must come before the first byte is written, or the sink would be left with the
    // start of a file.
    EXPECT_TRUE(sink.data.empty());
}

TEST(UncompressedPngTest, StopsWhenTheSinkRefuses) {
    const std::vector<Rgb565Pixel> pixels = test_frame(16, 16);
    MemorySink whole;
    // A complete file is written first because the cut points below are taken from its length.
    ASSERT_TRUE(write_uncompressed_png(whole, pixels, 16, 16));
    // Cut short at the signature, inside the image data and before the last chunk.
    for (std::size_t limit : {std::size_t{4}, whole.data.size() / 2, whole.data.size() - 1}) {
        // With one byte too few only the final write fails, so the writer must pass on the result
        // of its last write as well as the earlier ones.
        MemorySink short_sink(limit);
        EXPECT_FALSE(write_uncompressed_png(short_sink, pixels, 16, 16)) << limit;
    }
}

} // namespace
} // namespace korva::mps2_an500
