// A board for host tests of what runs over the hardware interface: a counter the test sets,
// touch answers it scripts, frame buffers in host memory, and the records written to the debug
// channel.
#pragma once

#include "board/board_hardware.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace korva::test_support {

class FakeBoardHardware final : public BoardHardware {
public:
    std::span<std::byte> heap_block() override { return heap; }
    void bring_up() override { ++bring_ups; }

    std::span<Rgb565Pixel> frame_buffer(FrameBuffer which) override {
        return which == FrameBuffer::First ? std::span(fb1) : std::span(fb2);
    }
    bool reload_pending() override { return pending_reloads > 0 && pending_reloads--; }
    void show_at_vertical_blanking(std::span<const Rgb565Pixel> frame) override {
        shown.push_back(frame.data());
    }

    Result<std::uint8_t, BusError> detect_touch() override { return touch_points; }
    Result<TouchPoint, BusError> get_touch() override { return touch; }

    std::uint32_t counter_ticks() override { return counter; }
    void clean_data_cache(const void*, std::size_t bytes) override { cleaned_bytes += bytes; }
    void write_debug_record(std::string_view record) override { records.emplace_back(record); }

    std::vector<std::byte> heap = std::vector<std::byte>(64 * 1024);
    std::vector<Rgb565Pixel> fb1 = std::vector<Rgb565Pixel>(FRAME_BUFFER_PIXELS);
    std::vector<Rgb565Pixel> fb2 = std::vector<Rgb565Pixel>(FRAME_BUFFER_PIXELS);
    int bring_ups = 0;
    int pending_reloads = 0; // reload_pending answers true this many times
    std::vector<const Rgb565Pixel*> shown;
    std::uint8_t touch_points = 0;
    TouchPoint touch;
    std::uint32_t counter = 0;
    std::size_t cleaned_bytes = 0;
    std::vector<std::string> records;
};

} // namespace korva::test_support
