/*
 * Drives a simulated board in process and checks what a panel sees of it: touch points, the frame
 * buffer exchange, the tick counter and the kept log. The fixture gives each test a board of its
 * own, already brought up and with the log echo off. The last test builds its board itself,
 * because it needs one on which bring_up() has not run.
 */
#include "board/simulator/simulated_board.h"
#include "board/tick_clock.h"

#include <gtest/gtest.h>
#include <memory>

namespace korva::sim {
namespace {

class SimulatedBoardTest : public testing::Test {
protected:
    void SetUp() override {
        board->set_echo_log(false);
        board->bring_up();
    }
    std::unique_ptr<SimulatedBoard> board = std::make_unique<SimulatedBoard>();
};

TEST_F(SimulatedBoardTest, TheTouchControllerReportsTransposedAxesInsideThePanel) {
    struct Case {
        int x, y;
        TouchPoint expected; // controller axes: (display y, display x)
    };
    // Points off the 480 by 272 panel are clamped before the axes are swapped: (1000, 9000)
    // becomes (479, 271) and is reported as {271, 479}, and x = -30 becomes 0.
    for (const Case& c : {Case{10, 200, {200, 10}}, Case{479, 271, {271, 479}},
                          Case{-30, 5, {5, 0}}, Case{1000, 9000, {271, 479}}}) {
        board->touch(c.x, c.y);
        EXPECT_EQ(board->detect_touch().value(), 1) << c.x << "," << c.y;
        EXPECT_EQ(board->get_touch().value(), c.expected) << c.x << "," << c.y;
    }
    board->lift();
    EXPECT_EQ(board->detect_touch().value(), 0);
}

TEST_F(SimulatedBoardTest, AShownBufferWaitsForTheVerticalBlanking) {
    EXPECT_FALSE(board->has_frame());
    std::span<Rgb565Pixel> back = board->frame_buffer(FrameBuffer::Second);
    board->show_at_vertical_blanking(back);
    EXPECT_TRUE(board->reload_pending());
    // The buffer counts as the newest frame as soon as it is handed over, even though the reload
    // is still pending.
    EXPECT_EQ(board->newest_frame().data(), back.data());
    board->vertical_blanking();
    EXPECT_FALSE(board->reload_pending());
    EXPECT_NE(board->frame_buffer(FrameBuffer::First).data(), back.data());
}

TEST_F(SimulatedBoardTest, TheCounterWrapsLikeTheBoardsAndTheClockStaysMonotonic) {
    board->start_counter_at(0xFFFF'FF00u);
    TickClock clock;
    // The clock has to see a reading from before the wrap. The counter starts 256 ticks short of
    // it, so 500 ticks leave the raw value near 244, below where it began.
    Duration before = clock.duration_since_start(board->counter_ticks());
    board->advance_ms(50); // 500 ticks: past the wrap
    EXPECT_LT(board->counter_ticks(), 0xFFFF'FF00u);
    Duration after = clock.duration_since_start(board->counter_ticks());
    EXPECT_GT(after, before);
}

TEST_F(SimulatedBoardTest, KeepsTheLogForExpectations) {
    board->write_debug_record("Korva: long changed callback chain detected");
    EXPECT_TRUE(board->log_contains("changed callback"));
    EXPECT_FALSE(board->log_contains("instantiation"));
    EXPECT_EQ(board->log().size(), 1u);
}

using SimulatedBoardDeathTest = SimulatedBoardTest;

// SetUp() has made the first call, so this one is the second. The pattern is a regular expression,
// hence the escaped parentheses.
TEST_F(SimulatedBoardDeathTest, BringingTheBoardUpTwiceIsFatal) {
    EXPECT_DEATH(board->bring_up(), "called `Option::unwrap\\(\\)` on a `None` value");
}

TEST(SimulatedBoardBeforeBringUpTest, TheTouchBusAnswersOnlyAfterBringUp) {
    auto board = std::make_unique<SimulatedBoard>();
    EXPECT_TRUE(board->detect_touch().is_err());
}

} // namespace
} // namespace korva::sim
