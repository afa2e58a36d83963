#include "board/mps2_an500/uncompressed_png.h"

#include <algorithm>
#include <array>

namespace korva::mps2_an500 {
namespace {

// The CRC-32 of PNG chunks (reflected polynomial 0xEDB88320), a table per byte value.
constexpr std::array<std::uint32_t, 256> crc_table = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int bit = 0; bit < 8; ++bit) {
            c = (c & 1) != 0 ? 0xEDB8'8320u ^ (c >> 1) : c >> 1;
        }
        table[n] = c;
    }
    return table;
}();

// Writes chunks: the length, the type, the data in pieces, and the CRC over type and data.
class ChunkWriter {
public:
    explicit ChunkWriter(ByteSink& sink)
        : sink_(sink) {}

    bool begin(const char (&type)[5], std::uint32_t length) {
        crc_ = 0xFFFF'FFFFu;
        std::array<std::uint8_t, 4> type_bytes{};
        for (std::size_t i = 0; i < 4; ++i) {
            type_bytes[i] = static_cast<std::uint8_t>(type[i]);
        }
        return sink_.write(big_endian(length)) && data(type_bytes);
    }
    bool data(std::span<const std::uint8_t> bytes) {
        for (std::uint8_t byte : bytes) {
            crc_ = crc_table[(crc_ ^ byte) & 0xFF] ^ (crc_ >> 8);
        }
        return sink_.write(bytes);
    }
    bool end() { return sink_.write(big_endian(crc_ ^ 0xFFFF'FFFFu)); }

    static std::array<std::uint8_t, 4> big_endian(std::uint32_t value) {
        return {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
                static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
    }

private:
    ByteSink& sink_;
    std::uint32_t crc_ = 0;
};

// The Adler-32 checksum that ends a zlib stream.
class Adler32 {
public:
    void add(std::span<const std::uint8_t> bytes) {
        for (std::uint8_t byte : bytes) {
            a_ = (a_ + byte) % modulus;
            b_ = (b_ + a_) % modulus;
        }
    }
    std::uint32_t value() const { return b_ << 16 | a_; }

private:
    static constexpr std::uint32_t modulus = 65521;
    std::uint32_t a_ = 1;
    std::uint32_t b_ = 0;
};

bool write_signature_and_header(ByteSink& sink, ChunkWriter& chunks, std::uint32_t width,
                                std::uint32_t height) {
    constexpr std::array<std::uint8_t, 8> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::array<std::uint8_t, 13> header{};
    const auto w = ChunkWriter::big_endian(width);
    const auto h = ChunkWriter::big_endian(height);
    std::copy(w.begin(), w.end(), header.begin());
    std::copy(h.begin(), h.end(), header.begin() + 4);
    header[8] = 8; // bits per sample
    header[9] = 2; // colour type RGB; deflate, no filtering method beyond the default, progressive
    return sink.write(signature) && chunks.begin("IHDR", header.size()) && chunks.data(header) &&
           chunks.end();
}

// One line as the image data holds it: filter type 0 (none), then red, green and blue.
std::span<const std::uint8_t> line_bytes(std::span<const Rgb565Pixel> line,
                                         std::array<std::uint8_t, 1 + 3 * MAX_PNG_WIDTH>& out) {
    out[0] = 0;
    std::size_t at = 1;
    for (const Rgb565Pixel pixel : line) {
        out[at++] = pixel.red();
        out[at++] = pixel.green();
        out[at++] = pixel.blue();
    }
    return std::span(out).first(at);
}

// A stored deflate block of `length` bytes, the last one of the stream if `final`.
std::array<std::uint8_t, 5> stored_block_header(std::size_t length, bool final) {
    const auto len = static_cast<std::uint16_t>(length);
    const auto nlen = static_cast<std::uint16_t>(~len);
    return {static_cast<std::uint8_t>(final ? 1 : 0), static_cast<std::uint8_t>(len),
            static_cast<std::uint8_t>(len >> 8), static_cast<std::uint8_t>(nlen),
            static_cast<std::uint8_t>(nlen >> 8)};
}

} // namespace

bool write_uncompressed_png(ByteSink& sink, std::span<const Rgb565Pixel> pixels,
                            std::uint32_t width, std::uint32_t height) {
    if (width == 0 || height == 0 || width > MAX_PNG_WIDTH ||
        pixels.size() < std::size_t{width} * height) {
        return false;
    }
    ChunkWriter chunks(sink);
    if (!write_signature_and_header(sink, chunks, width, height)) {
        return false;
    }
    // zlib: a two-byte header (deflate, 32 KiB window, no dictionary), the blocks, Adler-32.
    constexpr std::array<std::uint8_t, 2> zlib_header{0x78, 0x01};
    const std::size_t line_size = 1 + 3 * std::size_t{width};
    const std::size_t stream_size = zlib_header.size() + height * (5 + line_size) + 4;
    if (!chunks.begin("IDAT", static_cast<std::uint32_t>(stream_size)) ||
        !chunks.data(zlib_header)) {
        return false;
    }
    Adler32 checksum;
    std::array<std::uint8_t, 1 + 3 * MAX_PNG_WIDTH> line{};
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::span<const std::uint8_t> bytes =
            line_bytes(pixels.subspan(std::size_t{y} * width, width), line);
        checksum.add(bytes);
        if (!chunks.data(stored_block_header(bytes.size(), y + 1 == height)) ||
            !chunks.data(bytes)) {
            return false;
        }
    }
    return chunks.data(ChunkWriter::big_endian(checksum.value())) && chunks.end() &&
           chunks.begin("IEND", 0) && chunks.end();
}

} // namespace korva::mps2_an500
