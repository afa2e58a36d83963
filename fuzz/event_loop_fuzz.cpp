// Random touch sequences into the board's event loop, over the simulated board and the panel
// under test (panel_under_test.cpp): taps and presses inside the display, on its edges and far
// outside it, bursts of press and release, long drags, holds of many passes, long waits, and
// pass steps from 1 ms to a second, with the 32-bit counter wrapping early in every input. No
// input may crash, hang, trip a sanitizer or end in a fatal error; the clock never goes
// backwards and the log holds only the records the panel is expected to write.
//
// The harness performs the board's start itself, without handing the heap to the first-fit
// allocator: blocks come from the C library's heap, where AddressSanitizer sees every access.
// The board and its loop live for the whole process, but every input gets a panel of its own,
// created ten minutes of counter time before a wrap and destroyed after it: an input then does
// the same whatever ran before it, so what the fuzzer finds replays as a regression case.
#include "board/install_backend.h"
#include "board/simulator/sim_board.h"
#include "board/stm_backend.h"
#include "core/platform/korva_context.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/panel_under_test.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>
#include <optional>

namespace korva {
namespace {

using sim::SimulatedBoard;

// Passes per input at most, so that every input runs in a bounded time.
constexpr int max_passes = 3'000;
// Passes of 16 ms after a panel is created and after an input, for the first frames, flicks
// and animations to come to rest.
constexpr int settle_passes = 200;
// Where each input's panel starts: ten minutes (6,000,000 ticks) before the counter wraps.
constexpr std::uint32_t panel_start_counter = 0xFFFF'FFFFu - 6'000'000u;

// Moves the clock on after every pass and signals the vertical blanking, as the headless
// simulator does; checks that the board's clock never goes backwards.
class Clock final : public sim::PassObserver {
public:
    void on_pass(const PhysicalRegion*) override {
        board->advance_ms(step_ms);
        board->vertical_blanking();
        const Duration now = backend->duration_since_start();
        FUZZ_CHECK(!(now < last));
        last = now;
        ++passes;
    }

    SimulatedBoard* board = nullptr;
    StmBackend* backend = nullptr;
    std::uint32_t step_ms = 16;
    Duration last{};
    int passes = 0;
};

struct Harness {
    SimulatedBoard& board = sim::simulated_board();
    Clock clock;
    StmBackend* backend = nullptr;
    std::optional<ItemTreeRc> panel;
    std::size_t log_checked = 0;

    void start() {
        board.set_echo_log(false);
        board.start_counter_at(panel_start_counter);
        board.bring_up();
        install_backend(Platform::create<StmBackend>(board));
        backend = static_cast<StmBackend*>(global_context()->platform().object());
        clock.board = &board;
        clock.backend = backend;
        board.set_pass_observer(&clock);
    }

    // Replaces the panel by a new one, after moving the counter on (never back) to where each
    // panel starts. The new panel's window takes the board's loop over from the old one's,
    // which goes with its panel.
    void fresh_panel() {
        panel.reset();
        const std::uint32_t counter = static_cast<std::uint32_t>(board.ticks());
        board.advance_ticks(static_cast<std::uint32_t>(panel_start_counter - counter));
        clock.step_ms = 16;
        panel = PANEL_UNDER_TEST.show();
        pass(settle_passes);
    }

    void pass(int count = 1) {
        for (int i = 0; i < count; ++i) {
            static_cast<void>(backend->run_passes(1).unwrap());
        }
    }

    void check_log() {
        const auto& records = board.log();
        for (; log_checked < records.size(); ++log_checked) {
            const std::string_view record = records[log_checked];
            FUZZ_CHECK(
                std::ranges::any_of(PANEL_UNDER_TEST.expected_log, [&](std::string_view start) {
                    return record.starts_with(start);
                }));
        }
    }
};

Harness& harness() {
    static Harness instance;
    return instance;
}

struct Position {
    std::int32_t x;
    std::int32_t y;
};

// Inside the display, on its edges or just beyond them, or far outside.
Position fuzzed_position(FuzzedDataProvider& in) {
    constexpr std::int32_t w = DISPLAY_WIDTH;
    constexpr std::int32_t h = DISPLAY_HEIGHT;
    constexpr std::array<std::int32_t, 6> edges_x{-1, 0, 1, w - 2, w - 1, w};
    constexpr std::array<std::int32_t, 6> edges_y{-1, 0, 1, h - 2, h - 1, h};
    switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0:
        return {in.PickValueInArray(edges_x), in.ConsumeIntegralInRange<std::int32_t>(0, h - 1)};
    case 1:
        return {in.ConsumeIntegralInRange<std::int32_t>(0, w - 1), in.PickValueInArray(edges_y)};
    case 2:
        return {in.ConsumeIntegralInRange<std::int32_t>(-1'000'000, 1'000'000),
                in.ConsumeIntegralInRange<std::int32_t>(-1'000'000, 1'000'000)};
    default:
        return {in.ConsumeIntegralInRange<std::int32_t>(0, w - 1),
                in.ConsumeIntegralInRange<std::int32_t>(0, h - 1)};
    }
}

enum class Gesture : std::uint8_t { Touch, Lift, Hold, Drag, Burst, Wait, Step };

void perform(Harness& h, FuzzedDataProvider& in) {
    SimulatedBoard& board = h.board;
    switch (static_cast<Gesture>(in.ConsumeIntegralInRange(0, 6))) {
    case Gesture::Touch: { // a press, or a move when the finger is down
        const Position at = fuzzed_position(in);
        board.touch(at.x, at.y);
        h.pass();
        break;
    }
    case Gesture::Lift:
        board.lift();
        h.pass();
        break;
    case Gesture::Hold: // the finger stays as it is, over many passes
        h.pass(in.ConsumeIntegralInRange(1, 300));
        break;
    case Gesture::Drag: { // a long straight drag, one move per pass
        const Position from = fuzzed_position(in);
        const Position to = fuzzed_position(in);
        const int steps = in.ConsumeIntegralInRange(1, 200);
        for (int step = 0; step <= steps; ++step) {
            board.touch(
                from.x + static_cast<std::int32_t>(std::int64_t{to.x - from.x} * step / steps),
                from.y + static_cast<std::int32_t>(std::int64_t{to.y - from.y} * step / steps));
            h.pass();
        }
        break;
    }
    case Gesture::Burst: { // press and release on alternate passes
        const Position at = fuzzed_position(in);
        const int presses = in.ConsumeIntegralInRange(1, 40);
        for (int press = 0; press < presses; ++press) {
            board.touch(at.x, at.y);
            h.pass();
            board.lift();
            h.pass();
        }
        break;
    }
    case Gesture::Wait: { // one pass after a long time, up to an hour
        const std::uint32_t step = h.clock.step_ms;
        h.clock.step_ms = in.ConsumeIntegralInRange<std::uint32_t>(1'000, 3'600'000);
        h.pass();
        h.clock.step_ms = step;
        break;
    }
    case Gesture::Step:
        h.clock.step_ms = in.ConsumeIntegralInRange<std::uint32_t>(1, 1'000);
        break;
    }
}

} // namespace
} // namespace korva

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    korva::harness().start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korva;
    Harness& h = harness();
    FuzzedDataProvider in(data, size);
    h.fresh_panel();
    h.clock.passes = 0;
    while (in.remaining_bytes() > 0 && h.clock.passes < max_passes) {
        perform(h, in);
    }
    h.board.lift();
    h.clock.step_ms = 16;
    h.pass(settle_passes);
    h.check_log();
    return 0;
}
