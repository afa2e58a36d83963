// LivePreview: what korva-preview adds to the simulator's run. Before the loop it builds the
// description and shows its exported component; then, at the end of every loop pass, it looks
// for saves (ten times a second), rebuilds in the background, and swaps the new component in
// once its library is built, so that the next pass draws it. A build with errors leaves the
// last good component on screen, with the messages in a panel over it and on standard error.
// Each new UI's first frame is reported with the time since the save that led to it, and
// written to a file when asked.
#pragma once

#include "board/preview/component_build.h"
#include "board/preview/description_set.h"
#include "board/preview/error_panel.h"
#include "board/simulator/simulated_board.h"
#include "board/simulator/simulator.h"
#include "core/item_tree/item_tree_vtable.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace korva::preview {

struct FollowSettings {
    bool follow = false;           // look for saves and rebuild
    bool real_time = false;        // headless: pass at the pace of the virtual clock's step
    std::uint32_t pass_ms = 10;    // that step
    std::string frame_after_build; // where each build's first frame goes (PNG), or empty
};

class LivePreview final : public sim::PassObserver {
public:
    LivePreview(sim::SimulatedBoard& board, sim::Simulator& simulator, DescriptionSet descriptions,
                ComponentBuild& build, FollowSettings follow);

    // Builds the description and shows it, or the errors over a blank page; before the loop.
    void start();
    void on_pass(const PhysicalRegion* drawn) override;

private:
    struct NewFrame {
        std::uint32_t build = 0;
        bool succeeded = false;
        std::optional<std::chrono::system_clock::time_point> saved; // none for the first build
        std::chrono::steady_clock::time_point started;
    };

    void look_for_saves();
    void start_build(std::optional<std::chrono::system_clock::time_point> saved);
    void take(const BuildOutcome& outcome);
    // Loads the library and shows its component; the error text when that fails.
    std::optional<std::string> swap_in(const std::filesystem::path& library);
    void show_errors(const std::string& messages);
    void report(const NewFrame& frame);

    sim::SimulatedBoard& board_;
    sim::Simulator& simulator_;
    DescriptionSet descriptions_;
    ComponentBuild& build_;
    FollowSettings follow_;
    DescriptionStamp built_; // what the newest build was started from
    std::chrono::steady_clock::time_point last_look_;
    std::uint32_t builds_ = 0;
    NewFrame building_;
    std::optional<NewFrame> awaited_; // the frame that shows the newest outcome
    std::optional<ItemTreeRc> shown_; // the last good component, or the blank page
    bool shown_is_blank_ = false;
    ErrorPanel errors_;
};

} // namespace korva::preview
