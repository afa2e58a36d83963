// StmBackend: the board's platform object and the event loop every board shares. It runs over
// the hardware interface, so the discovery board, the simulator and the emulated Cortex-M7 run
// the same loop:
//
//   1. advance animations, fire due timers, run change handlers;
//   2. if the window asked for a redraw: wait until no buffer change is pending, render into the
//      back buffer (480 pixels per line; with two alternating buffers the region redrawn is this
//      frame's and the previous frame's), clean the data cache over it, show it at the next
//      vertical blanking and swap the buffers;
//   3. read the touch controller and deliver the pass's pointer events to the window.
//
// The loop never sleeps: touch is sampled once per pass.
#pragma once

#include "board/board_hardware.h"
#include "board/tick_clock.h"
#include "board/touch_events.h"
#include "core/base/checked_cell.h"
#include "core/base/rc.h"
#include "core/platform/platform.h"
#include "renderers/software/repaint_buffer_type.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace korva {

class WindowAdapter;

class StmBackend {
public:
    // The board alternates two buffers; a simulator may draw every frame whole instead
    // (RepaintBufferType::NewBuffer), to measure whole frames.
    explicit StmBackend(BoardHardware& hardware,
                        RepaintBufferType repaint_buffer_type = RepaintBufferType::SwappedBuffers)
        : hardware_(hardware)
        , repaint_buffer_type_(repaint_buffer_type)
        , inner_(std::in_place, LoopState{&hardware}) {}
    StmBackend(const StmBackend&) = delete;
    StmBackend& operator=(const StmBackend&) = delete;

    // A software window over the loop's buffers; it replaces any earlier one.
    WindowAdapterResult create_window_adapter();
    // Runs the loop; returns only with the error of an event delivery.
    Result<Ok, PlatformError> run_event_loop();
    // The 10 kHz counter, extended past its 32-bit wrap: whole seconds and milliseconds.
    Duration duration_since_start() {
        return timer_.duration_since_start(hardware_.counter_ticks());
    }
    void debug_log(std::string_view text) { hardware_.write_debug_record(text); }

    // Sets the loop up and runs this many passes of it (the event loop runs them without end);
    // stops early with the error of an event delivery.
    Result<Ok, PlatformError> run_passes(std::uint64_t count);

private:
    // What the loop uses exclusively while it runs: the display and the touch controller, the
    // buffer it draws into next, and the touch state across passes.
    struct LoopState {
        BoardHardware* board;
        FrameBuffer drawing = FrameBuffer::First;
        TouchEvents touch;
    };

    // Step 2 of a pass; answers the region drawn, if the window wanted a frame.
    static std::optional<PhysicalRegion> draw_if_needed(LoopState& loop, WindowAdapter& adapter);
    static Result<Ok, PlatformError> deliver_touch(LoopState& loop, WindowAdapter& adapter);
    Result<Ok, PlatformError> run_pass(LoopState& loop);

    BoardHardware& hardware_; // the clock and the debug channel, reachable during a pass
    RepaintBufferType repaint_buffer_type_;
    CheckedCell<LoopState> inner_;
    CheckedCell<std::optional<Rc<WindowAdapter>>> window_;
    TickClock timer_;
};

} // namespace korva
