// VisitSchedule: a touch script played again and again, as a visitor who comes by at fixed
// intervals of virtual time: the first visit at the start of the run, then one every every_ms.
// While a visit is being played the loop runs at the fine pass step; between visits at the
// idle step, shortened so that a pass lands exactly when the next visit is due.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

namespace korva::sim {

class VisitSchedule {
public:
    // Without an interval the script is played once.
    VisitSchedule(std::optional<std::uint64_t> every_ms, std::uint32_t pass_ms,
                  std::uint32_t idle_pass_ms)
        : every_ms_(every_ms)
        , pass_ms_(pass_ms)
        , idle_pass_ms_(idle_pass_ms) {}

    // The virtual milliseconds of the next pass, at now_ms.
    std::uint32_t next_step(std::uint64_t now_ms, bool visiting) const {
        if (visiting || !every_ms_ || visits_ == 0) {
            return pass_ms_;
        }
        const std::uint64_t until_visit = next_visit_ms_ > now_ms ? next_visit_ms_ - now_ms : 1;
        return static_cast<std::uint32_t>(std::min<std::uint64_t>(idle_pass_ms_, until_visit));
    }

    // Whether a visit starts at now_ms; the first call starts the first visit.
    bool starts_visit(std::uint64_t now_ms) {
        if (visits_ > 0 && (!every_ms_ || now_ms < next_visit_ms_)) {
            return false;
        }
        ++visits_;
        if (every_ms_) {
            next_visit_ms_ = visits_ * *every_ms_;
        }
        return true;
    }

    std::uint64_t visits() const { return visits_; }

private:
    std::optional<std::uint64_t> every_ms_;
    std::uint32_t pass_ms_;
    std::uint32_t idle_pass_ms_;
    std::uint64_t visits_ = 0;
    std::uint64_t next_visit_ms_ = 0;
};

} // namespace korva::sim
