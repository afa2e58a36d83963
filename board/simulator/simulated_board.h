// SimulatedBoard: the discovery board's peripherals on the host, behind the same hardware
// interface as the real board, so the simulator runs the firmware's start-up and event loop.
//
// - Two 480 x 272 RGB565 frame buffers; a buffer handed to show_at_vertical_blanking becomes
//   the displayed one at the next vertical blanking, which the simulator signals once per
//   frame period (vertical_blanking). Until then reload_pending answers true.
// - The FT5336: one finger, reported in the controller's axes, which are transposed against
//   the display exactly as on the board, and only inside the panel.
// - The 10 kHz counter: 32 bits wide and wrapping, driven by the simulator's clock (virtual
//   time headless, real time in a window). It may start anywhere, so a run can cross the wrap.
// - The 200 KiB heap block of the firmware.
// - The debug channel: records are kept for expectations and echoed where the board says.
//
// The same peripherals run on the emulated Cortex-M7 (board/mps2_an500/), so the blocks come
// from outside: the simulator's own arrays (SimulatedMemory), the linker's blocks on the target.
#pragma once

#include "board/board_hardware.h"
#include "core/base/allocator.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korva::sim {

inline constexpr std::size_t HEAP_BYTES = 204'800;

// Where the board's memory blocks are.
struct BoardBlocks {
    std::span<std::byte> heap;
    std::span<Rgb565Pixel> fb1;
    std::span<Rgb565Pixel> fb2;
};

// The blocks as arrays of the simulator, large: give it static storage.
struct SimulatedMemory {
    alignas(std::max_align_t) std::array<std::byte, HEAP_BYTES> heap{};
    std::array<Rgb565Pixel, FRAME_BUFFER_PIXELS> fb1{};
    std::array<Rgb565Pixel, FRAME_BUFFER_PIXELS> fb2{};

    BoardBlocks blocks() { return {heap, fb1, fb2}; }
};

// Shows a debug record where a person reads it (the simulator's standard error, the host's
// console through semihosting).
using LogEcho = void (*)(std::string_view record);

// Told at the end of every loop pass; `drawn` is the frame's region when the pass rendered one.
class PassObserver {
public:
    virtual void on_pass(const PhysicalRegion* drawn) = 0;

protected:
    ~PassObserver() = default;
};

class SimulatedBoard : public BoardHardware {
public:
    // The echo may be null: records are kept only.
    SimulatedBoard(BoardBlocks blocks, LogEcho echo)
        : blocks_(blocks)
        , echo_(echo) {}
    // Virtual: the emulated board extends this one.
    virtual ~SimulatedBoard() = default;

    std::span<std::byte> heap_block() override { return blocks_.heap.first(heap_bytes_); }
    void bring_up() override;

    std::span<Rgb565Pixel> frame_buffer(FrameBuffer which) override;
    bool reload_pending() override { return pending_ != nullptr; }
    void show_at_vertical_blanking(std::span<const Rgb565Pixel> frame) override;

    Result<std::uint8_t, BusError> detect_touch() override;
    Result<TouchPoint, BusError> get_touch() override;

    std::uint32_t counter_ticks() override { return static_cast<std::uint32_t>(ticks_); }
    void clean_data_cache(const void*, std::size_t bytes) override { cleaned_bytes_ += bytes; }
    void write_debug_record(std::string_view record) override;

    // The observer is the host's code, not the firmware's: what it allocates (its window,
    // the graphics driver behind it) comes from the process heap, not the board's.
    void pass_finished(const PhysicalRegion* drawn) override {
        if (observer_ != nullptr) {
            const HeapRouteScope host(HeapRoute::Process);
            observer_->on_pass(drawn);
        }
    }

    // The simulator's side.

    void set_pass_observer(PassObserver* observer) { observer_ = observer; }

    // Moves the clock on; the counter wraps at 2^32 ticks like the board's.
    void advance_ticks(std::uint64_t ticks) { ticks_ += ticks; }
    void advance_ms(std::uint64_t ms) { advance_ticks(ms * (COUNTER_TICKS_PER_SECOND / 1000)); }
    std::uint64_t ticks() const { return ticks_; }
    // Where the 32-bit counter starts (before bring_up), to put its wrap inside a run.
    void start_counter_at(std::uint32_t counter) { ticks_ = counter; }
    // A smaller heap block than the board's (before init), to run out of heap on purpose.
    void limit_heap(std::size_t bytes) { heap_bytes_ = std::min(bytes, HEAP_BYTES); }

    // The display controller reaches the vertical blanking: a requested buffer is shown now.
    void vertical_blanking();
    // What the panel shows, or the frame requested to be shown next once there is one: the
    // newest frame the loop finished. Empty before the first frame.
    std::span<const Rgb565Pixel> newest_frame() const;
    bool has_frame() const { return newest_ != nullptr; }

    // The finger on the panel, in display pixels; positions outside the panel are clamped to
    // its edge, since the controller reports nothing beyond it.
    void touch(std::int32_t x, std::int32_t y);
    void lift() { touched_ = false; }

    // Every record written to the debug channel, in order.
    const std::pmr::vector<std::pmr::string>& log() const { return log_; }
    // Whether some record contains the text.
    bool log_contains(std::string_view text) const;
    // Records are echoed unless this is turned off.
    void set_echo_log(bool echo) { echo_log_ = echo; }

    // Whether the loop draws every frame whole (set before init), to measure whole frames.
    void set_full_frames(bool full) { full_frames_ = full; }
    bool full_frames() const { return full_frames_; }

    bool brought_up() const { return brought_up_; }
    std::size_t cleaned_bytes() const { return cleaned_bytes_; }

private:
    BoardBlocks blocks_;
    LogEcho echo_;
    std::size_t heap_bytes_ = HEAP_BYTES;
    const Rgb565Pixel* shown_ = nullptr;
    const Rgb565Pixel* pending_ = nullptr;
    const Rgb565Pixel* newest_ = nullptr;

    bool touched_ = false;
    TouchPoint controller_point_;

    std::uint64_t ticks_ = 0;
    std::size_t cleaned_bytes_ = 0;
    std::pmr::vector<std::pmr::string> log_; // the default resource: outside the board's heap
    bool echo_log_ = true;
    bool brought_up_ = false;
    bool full_frames_ = false;
    PassObserver* observer_ = nullptr;
};

} // namespace korva::sim
