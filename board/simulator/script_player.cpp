/*
 * Steps through the script with one index, next_, and keeps the finger's state between passes.
 * Each call runs waits and actions until a touch command or an unfinished wait ends the pass.
 * Waits count from last_command_ms_, which touches and finished waits move forward but actions do
 * not.
 */
#include "board/simulator/script_player.h"

#include <utility>

namespace korva::sim {

ScriptPlayer::ScriptPlayer(TouchScript script)
    : script_(std::move(script)) {}

TouchSample ScriptPlayer::next_pass(uint64_t now_ms, ScriptActions& actions) {
    if (!started_) {
        started_ = true;
        last_command_ms_ = now_ms;
    }
    // The second half of a tap: pressed at 100 ms with 10 ms passes, it lifts at 110, and a
    // following wait counts from 110.
    if (release_after_tap_) {
        release_after_tap_ = false;
        finger_.touched = false;
        last_command_ms_ = now_ms;
        return finger_;
    }
    while (next_ < script_.size()) {
        const ScriptCommand& command = script_[next_];
        switch (command.kind) {
        case ScriptCommand::Kind::Wait:
            // A wait past the end of time never ends rather than wrapping round to now.
            if (now_ms - last_command_ms_ < command.ms) {
                return finger_;
            }
            // Counts from this pass, not from the exact due time: `wait 25` after 100 ms ends in
            // the pass at 130, and the next wait starts there.
            last_command_ms_ = now_ms;
            ++next_;
            continue;
        case ScriptCommand::Kind::Screenshot:
            ++next_;
            actions.screenshot(command);
            continue;
        case ScriptCommand::Kind::ExpectLog:
            ++next_;
            actions.expect_log(command);
            continue;
        case ScriptCommand::Kind::Press:
        case ScriptCommand::Kind::Tap:
            finger_ = {true, command.x, command.y};
            release_after_tap_ = command.kind == ScriptCommand::Kind::Tap;
            break;
        case ScriptCommand::Kind::Move:
            finger_.x = command.x;
            finger_.y = command.y;
            break;
        case ScriptCommand::Kind::Release:
            finger_.touched = false;
            break;
        }
        ++next_;
        last_command_ms_ = now_ms;
        return finger_;
    }
    return finger_;
}

} // namespace korva::sim
