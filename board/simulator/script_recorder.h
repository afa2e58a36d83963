// Records what a finger did during a run as a touch script that replays it: a `wait` with the
// virtual time between two changes, then the change (`press`, `move` or `release`), and the
// screenshots the run took.
#pragma once

#include "board/simulator/script_player.h"
#include "board/simulator/touch_script.h"

#include <cstdint>
#include <string_view>

namespace korva::sim {

class ScriptRecorder {
public:
    // The finger in the pass at virtual time `now_ms`; call once per pass.
    void record_pass(uint64_t now_ms, TouchSample finger);

    // A screenshot taken in the pass at virtual time `now_ms`, so that a replay takes it too.
    // Call before record_pass of the same pass: in a replay it comes before that pass's touch.
    void record_screenshot(uint64_t now_ms, std::string_view file);

    // The script so far, ending with a wait up to `end_ms` so that a replay runs as long.
    TouchScript finish(uint64_t end_ms) const;

private:
    void add(uint64_t now_ms, ScriptCommand command);

    TouchScript script_;
    TouchSample last_;
    bool started_ = false;
    uint64_t last_change_ms_ = 0;
};

} // namespace korva::sim
