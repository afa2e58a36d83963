/*
 * Plays the board's peripherals with plain state: the loop asks through the hardware interface,
 * and the simulator's side moves things on. A frame is handed over as pending and stays so until
 * vertical_blanking; a finger set by touch is read back through detect_touch and get_touch, which
 * time out until bring_up has run.
 */
#include "board/simulator/simulated_board.h"

#include "core/base/fatal.h"

#include <algorithm>

namespace korva::sim {

void SimulatedBoard::bring_up() {
    if (brought_up_) {
        fatal("called `Option::unwrap()` on a `None` value"); // the peripherals are taken once
    }
    brought_up_ = true;
}

std::span<Rgb565Pixel> SimulatedBoard::frame_buffer(FrameBuffer which) {
    return which == FrameBuffer::First ? blocks_.fb1 : blocks_.fb2;
}

void SimulatedBoard::show_at_vertical_blanking(std::span<const Rgb565Pixel> frame) {
    // Only the address is kept, so the buffer must outlive its use here. A second call before the
    // blanking replaces the first request.
    pending_ = frame.data();
    newest_ = frame.data();
}

void SimulatedBoard::vertical_blanking() {
    // Clearing pending_ is what makes reload_pending answer false again.
    if (pending_ != nullptr) {
        shown_ = pending_;
        pending_ = nullptr;
    }
}

std::span<const Rgb565Pixel> SimulatedBoard::newest_frame() const {
    if (newest_ == nullptr) {
        return {};
    }
    // The length is not stored, so a frame handed over must hold FRAME_BUFFER_PIXELS pixels.
    return {newest_, FRAME_BUFFER_PIXELS};
}

Result<std::uint8_t, BusError> SimulatedBoard::detect_touch() {
    if (!brought_up_) {
        return Err(BusError::Timeout); // the bus is not clocked before bring-up
    }
    return static_cast<std::uint8_t>(touched_ ? 1 : 0);
}

Result<TouchPoint, BusError> SimulatedBoard::get_touch() {
    if (!brought_up_) {
        return Err(BusError::Timeout);
    }
    // Lifting the finger keeps the last point; only detect_touch tells whether it is still down.
    return controller_point_;
}

void SimulatedBoard::touch(std::int32_t x, std::int32_t y) {
    // Clamps while the value is still signed: -5 becomes 0, where narrowing first would give
    // 65531. On the 480-pixel width, 500 becomes 479.
    const auto clamp = [](std::int32_t value, std::size_t size) {
        return static_cast<std::uint16_t>(
            std::clamp<std::int32_t>(value, 0, std::int32_t(size) - 1));
    };
    touched_ = true;
    // The controller's axes are the display's, transposed.
    controller_point_ = {clamp(y, DISPLAY_HEIGHT), clamp(x, DISPLAY_WIDTH)};
}

void SimulatedBoard::write_debug_record(std::string_view record) {
    // The debug channel's records are the host's, not the firmware's.
    const HeapRouteScope host(HeapRoute::Process);
    // Must stay below the scope above, so that the record's copy and the log's growth use the
    // process heap.
    log_.emplace_back(record);
    if (echo_log_ && echo_ != nullptr) {
        echo_(record);
    }
}

bool SimulatedBoard::log_contains(std::string_view text) const {
    return std::any_of(log_.begin(), log_.end(), [&](const std::pmr::string& record) {
        return record.find(text) != std::string::npos;
    });
}

} // namespace korva::sim
