// Simulator: what korva-printer-sim does around the board's own event loop. The board calls
// on_pass at the end of every loop pass; the simulator then moves the clock on (a fixed step of
// virtual time headless, real time in a window), signals the vertical blanking, plays the touch
// script or reads the mouse, takes screenshots, checks log expectations, records the session
// and counts the figures (per pass too, with --pass-log), and ends the run when the script, the
// time limit or the window says so. In a window it also serves the screenshot key and keeps
// the figures of the figures overlay. The run ends by leaving the process, as the firmware never
// returns from its loop either.
//
// On every pass it also checks that the clock has not gone backwards and, when told which log
// records to expect, that no other record was written. In a soak run the script is played
// again at intervals (VisitSchedule) and the heap is watched at every visit's start
// (HeapWatch).
#pragma once

#include "board/first_fit_heap.h"
#include "board/simulator/heap_watch.h"
#include "board/simulator/loop_figures.h"
#include "board/simulator/script_player.h"
#include "board/simulator/script_recorder.h"
#include "board/simulator/sdl_display.h"
#include "board/simulator/sim_options.h"
#include "board/simulator/sim_stats.h"
#include "board/simulator/simulated_board.h"
#include "board/simulator/visit_schedule.h"
#include "core/platform/duration.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <memory_resource>
#include <optional>
#include <string>
#include <vector>

namespace korva::sim {

class Simulator final : public PassObserver, private ScriptActions {
public:
    // Headless unless a display is given.
    Simulator(SimulatedBoard& board, const SimOptions& options, TouchScript script,
              SdlDisplay* display);

    void on_pass(const PhysicalRegion* drawn) override;

    // Every log record must start with one of these; without any, every record is allowed.
    void expect_log_records(std::pmr::vector<std::pmr::string> starts) {
        expected_log_ = std::move(starts);
    }

    // Writes the figures and the recording, then leaves the process with this status.
    [[noreturn]] void finish(int status);

    // Milliseconds of the simulator's clock since the run started.
    std::uint64_t now_ms() const;

private:
    void screenshot(const ScriptCommand& command) override;
    void expect_log(const ScriptCommand& command) override;
    // The heap's figures for this pass; its peak starts afresh for the next one.
    FirstFitHeapStats take_pass_heap();
    void log_pass(const PhysicalRegion* drawn, bool touched, const FirstFitHeapStats& heap);
    void headless_pass();
    void interactive_pass(const PhysicalRegion* drawn, const FirstFitHeapStats& heap,
                          std::chrono::steady_clock::duration pass_time);
    // The window's screenshot key: the newest frame into the next free korva-screenshot-NNN.png.
    void window_screenshot();
    void apply(TouchSample finger);
    bool out_of_time() const;
    void start_visit();
    void check_clock();
    void check_log();
    [[noreturn]] void fail(std::string_view message);

    SimulatedBoard& board_;
    const SimOptions& options_;
    TouchScript script_; // played again at every visit
    ScriptPlayer player_;
    bool has_script_;
    VisitSchedule schedule_;
    HeapWatch heap_watch_;
    std::pmr::vector<std::pmr::string> expected_log_;
    std::size_t log_checked_ = 0;
    Duration last_clock_{};
    std::uint32_t last_counter_;
    SdlDisplay* display_;
    std::optional<ScriptRecorder> recorder_;
    SimStats stats_;
    std::uint64_t start_ticks_;
    std::chrono::steady_clock::time_point start_time_;
    std::chrono::steady_clock::time_point last_blanking_;
    LoopFigures figures_; // for the window's figures overlay
    // When the firmware's current pass began: when the simulator's work after the last ended.
    std::chrono::steady_clock::time_point pass_resumed_;
    std::uint32_t screenshot_number_ = 1;
    TouchSample finger_;
    std::FILE* pass_log_ = nullptr;
    std::pmr::string pass_labels_; // screenshots of the current pass
    std::size_t heap_peak_ = 0;    // over the passes before the current one
};

} // namespace korva::sim
