#include "board/stm_backend.h"

#include "core/base/fatal.h"
#include "core/platform/korva_context.h"
#include "core/window/window.h"
#include "renderers/software/minimal_software_window.h"

#include <limits>

namespace korva {
namespace {

// Cleans the data cache over the lines of the buffer a frame drew, box by box, from the first
// pixel of a box to its last: what the display controller reads from memory must be what the
// renderer wrote, and the rest of the buffer is unchanged since it was last cleaned. A frame
// that drew nothing needs no maintenance.
void clean_drawn_lines(BoardHardware& board, std::span<Rgb565Pixel> buffer,
                       const PhysicalRegion& drawn) {
    for (const PhysicalBoxI16& box : drawn.iter_box()) {
        const auto first = static_cast<std::size_t>(box.min.y) * DISPLAY_WIDTH +
                           static_cast<std::size_t>(box.min.x);
        const auto last = static_cast<std::size_t>(box.max.y - 1) * DISPLAY_WIDTH +
                          static_cast<std::size_t>(box.max.x);
        board.clean_data_cache(buffer.data() + first, (last - first) * sizeof(Rgb565Pixel));
    }
}

} // namespace

WindowAdapterResult StmBackend::create_window_adapter() {
    Rc<WindowAdapter> adapter = MinimalSoftwareWindow::create(repaint_buffer_type_);
    *window_.borrow_mut() = adapter;
    return adapter;
}

Result<Ok, PlatformError> StmBackend::run_event_loop() {
    for (;;) {
        // Should the count ever run out, the outer loop starts another run; the buffer choice and
        // touch state live in inner_ and carry over.
        Result<Ok, PlatformError> result = run_passes(std::numeric_limits<std::uint64_t>::max());
        if (result.is_err()) {
            return result;
        }
    }
}

Result<Ok, PlatformError> StmBackend::run_passes(std::uint64_t count) {
    // The loop owns the display and the touch controller for as long as it runs.
    auto loop = inner_.borrow_mut();
    {
        // This borrow ends with the block, before the first pass, because create_window_adapter()
        // needs the cell mutably.
        const auto window = window_.borrow();
        if (!window->has_value()) {
            fatal("called `Option::unwrap()` on a `None` value");
        }
        const Rc<WindowAdapter>& adapter = **window;
        adapter->window().set_size(WindowSize{PhysicalSize{DISPLAY_WIDTH, DISPLAY_HEIGHT}});
    }
    for (std::uint64_t pass = 0; pass < count; ++pass) {
        Result<Ok, PlatformError> result = run_pass(*loop);
        if (result.is_err()) {
            return result;
        }
    }
    return Ok{};
}

Result<Ok, PlatformError> StmBackend::run_pass(LoopState& loop) {
    update_timers_and_animations();
    // A counted reference, so that the window outlives the pass even if a handler replaces it.
    std::optional<Rc<WindowAdapter>> adapter = *window_.borrow();
    std::optional<PhysicalRegion> drawn;
    Result<Ok, PlatformError> delivered = Ok{};
    if (adapter.has_value()) {
        // Drawing comes after the timers, so their changes show in the same pass, and before
        // touch, so what a touch changes is drawn in the next pass at the earliest.
        drawn = draw_if_needed(loop, **adapter);
        delivered = deliver_touch(loop, **adapter);
    }
    // Reached even when delivery failed. The pointer refers to a local and is valid only during
    // the call; null means that nothing was drawn.
    loop.board->pass_finished(drawn.has_value() ? &*drawn : nullptr);
    return delivered;
}

std::optional<PhysicalRegion> StmBackend::draw_if_needed(LoopState& loop, WindowAdapter& adapter) {
    std::optional<PhysicalRegion> drawn;
    BoardHardware& board = *loop.board;
    adapter.downcast<MinimalSoftwareWindow>()->draw_if_needed([&](SoftwareRenderer& renderer) {
        // The buffer shown before the last swap may be scanned out until its reload happened.
        while (board.reload_pending()) {
        }
        const std::span<Rgb565Pixel> buffer = board.frame_buffer(loop.drawing);
        drawn = renderer.render(buffer, DISPLAY_WIDTH);
        clean_drawn_lines(board, buffer, *drawn);
        board.show_at_vertical_blanking(buffer);
        loop.drawing =
            loop.drawing == FrameBuffer::First ? FrameBuffer::Second : FrameBuffer::First;
    });
    return drawn;
}

Result<Ok, PlatformError> StmBackend::deliver_touch(LoopState& loop, WindowAdapter& adapter) {
    BoardHardware& board = *loop.board;
    const std::uint8_t points = board.detect_touch().unwrap();
    std::optional<LogicalPosition> touch;
    if (points > 0) {
        const float scale_factor = adapter.window().scale_factor();
        touch = touch_position(board.get_touch().unwrap(), scale_factor);
    }
    // Runs without a touch too, with an empty position, so that the touch state learns that the
    // finger is gone. The first failing event ends the delivery and the rest of the pass's events
    // are dropped.
    for (const WindowEvent& event : loop.touch.next_pass(touch)) {
        Result<bool, PlatformError> result = adapter.window().dispatch_event_with_result(event);
        if (result.is_err()) {
            return Err(result.error());
        }
    }
    return Ok{};
}

} // namespace korva
