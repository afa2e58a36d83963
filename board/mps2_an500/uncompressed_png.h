// PNG files of RGB565 frames without a compressor, for the emulated board, which writes its
// screenshots to the host through semihosting: the image data is a zlib stream of stored
// blocks, one per line. Pixels are 8-bit RGB with each field's top bits repeated below, as the
// simulator's PNG files have them, so reading either file gives back the same RGB565 words.
//
// The file is produced piece by piece into a sink, with no buffer larger than one line.
#pragma once

#include "renderers/software/rgb565_pixel.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace korva::mps2_an500 {

class ByteSink {
public:
    // False when the bytes could not be taken; writing stops there.
    virtual bool write(std::span<const std::uint8_t> bytes) = 0;

protected:
    ~ByteSink() = default;
};

// The widest frame written; a line of it is one stored block.
inline constexpr std::uint32_t MAX_PNG_WIDTH = 1024;

// Writes width × height pixels, lines of `pixels` being `width` apart. False if the frame is
// empty, wider than MAX_PNG_WIDTH or shorter than its size, or if the sink refused bytes.
bool write_uncompressed_png(ByteSink& sink, std::span<const Rgb565Pixel> pixels,
                            std::uint32_t width, std::uint32_t height);

} // namespace korva::mps2_an500
