/*
 * Compares each pass's finger with the previous one and appends a command only when something
 * changed. Both recording calls go through add, which puts the elapsed time in front as a wait,
 * and finish adds the closing wait to a copy.
 */
#include "board/simulator/script_recorder.h"

#include <utility>

namespace korva::sim {

void ScriptRecorder::record_pass(uint64_t now_ms, TouchSample finger) {
    // The first recorded pass is time zero for the script, as it is for the player, so a late
    // start adds no leading wait.
    if (!started_) {
        started_ = true;
        last_change_ms_ = now_ms;
    }
    if (finger.touched && !last_.touched) {
        add(now_ms, {.kind = ScriptCommand::Kind::Press, .x = finger.x, .y = finger.y});
    } else if (finger.touched && (finger.x != last_.x || finger.y != last_.y)) {
        add(now_ms, {.kind = ScriptCommand::Kind::Move, .x = finger.x, .y = finger.y});
    } else if (!finger.touched && last_.touched) {
        add(now_ms, {.kind = ScriptCommand::Kind::Release});
    }
    // Updated even while the finger is up, though such movement records nothing.
    last_ = finger;
}

void ScriptRecorder::record_screenshot(uint64_t now_ms, std::string_view file) {
    if (!started_) {
        started_ = true;
        last_change_ms_ = now_ms;
    }
    add(now_ms, {.kind = ScriptCommand::Kind::Screenshot, .text = std::pmr::string(file)});
}

void ScriptRecorder::add(uint64_t now_ms, ScriptCommand command) {
    // Two commands in the same pass get no wait between them. A press at 50 ms after a start at 10
    // becomes `wait 40`, then `press`.
    if (now_ms > last_change_ms_) {
        script_.push_back({.kind = ScriptCommand::Kind::Wait, .ms = now_ms - last_change_ms_});
    }
    script_.push_back(std::move(command));
    last_change_ms_ = now_ms;
}

TouchScript ScriptRecorder::finish(uint64_t end_ms) const {
    TouchScript script = script_;
    if (started_ && end_ms > last_change_ms_) {
        script.push_back({.kind = ScriptCommand::Kind::Wait, .ms = end_ms - last_change_ms_});
    }
    return script;
}

} // namespace korva::sim
