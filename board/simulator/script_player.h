// Plays a touch script into the simulated touch controller, one loop pass at a time.
//
// Each command happens in a loop pass, at the step where the loop reads the touch controller:
// `press`, `move` and `release` take one pass each, `tap` takes two (down, then up), and `wait MS`
// lets the next command happen MS milliseconds after the previous one, in the first pass at or
// after that time. `screenshot` and `expect-log` take no pass of their own: they run in the next
// pass that reaches them, after that pass has drawn, so they see what the commands before them
// caused. A script therefore gives the same touch samples in the same passes on every run with
// the same pass step.
#pragma once

#include "board/simulator/touch_script.h"

#include <cstdint>
#include <string_view>

namespace korva::sim {

// What the finger does in one pass, in display pixels.
struct TouchSample {
    bool touched = false;
    int32_t x = 0;
    int32_t y = 0;

    bool operator==(const TouchSample&) const = default;
};

// The commands that act instead of touching; the simulator implements them.
class ScriptActions {
public:
    virtual void screenshot(const ScriptCommand& command) = 0;
    virtual void expect_log(const ScriptCommand& command) = 0;

protected:
    ~ScriptActions() = default;
};

class ScriptPlayer {
public:
    explicit ScriptPlayer(TouchScript script);

    // The finger in the pass at virtual time `now_ms`; runs the actions that fall in this pass
    // first. Times must not go backwards between calls.
    TouchSample next_pass(uint64_t now_ms, ScriptActions& actions);

    // True once every command has happened.
    bool finished() const { return next_ == script_.size() && !release_after_tap_; }
    // The script line of the command still to happen (a wait happens when its time has come),
    // 0 once every command has: what a pass log names the stretch of the script a pass is in by.
    uint32_t pending_line() const { return next_ < script_.size() ? script_[next_].line : 0; }

private:
    TouchScript script_;
    size_t next_ = 0;
    TouchSample finger_;
    bool started_ = false;
    bool release_after_tap_ = false;
    uint64_t last_command_ms_ = 0; // when the previous command happened; waits count from it
};

} // namespace korva::sim
