// The grow and shrink passes of box layout. Each pass moves every cell that can still move by
// the same step times its weight, the step being the smaller of an even share of what is left
// and what the first cell to reach its bound can take, so every pass either hands out all that
// is left or brings at least one more cell to its bound.

#include "core/layout/detail/layout_items.h"

#include "core/layout/layout_info.h"

#include <bit>
#include <cstddef>
#include <cstdint>

namespace korva::detail {
namespace {

enum class Adjustment { Grow, Shrink };

// Negative not-a-number values first, then -inf to -0, +0 to +inf, then positive not-a-number
// values, so that a running minimum has a defined answer whatever the quotients are.
bool total_order_less(float a, float b) {
    auto key = [](float value) {
        const auto bits = std::bit_cast<std::int32_t>(value);
        return bits ^ static_cast<std::int32_t>(static_cast<std::uint32_t>(bits >> 31) >> 1);
    };
    return key(a) < key(b);
}

// A cell that can still move toward its bound. Written as the comparison that must hold, so a
// not-a-number size or bound leaves the cell out of the pass.
bool can_move(const LayoutData& cell, Adjustment adjustment) {
    switch (adjustment) {
    case Adjustment::Grow:
        return cell.size < cell.max;
    case Adjustment::Shrink:
        return cell.size > cell.min;
    }
    return false;
}

bool is_at_bound(const LayoutData& cell, Adjustment adjustment) {
    switch (adjustment) {
    case Adjustment::Grow:
        return cell.size >= cell.max;
    case Adjustment::Shrink:
        return cell.size <= cell.min;
    }
    return false;
}

float room_to_bound(const LayoutData& cell, Adjustment adjustment) {
    switch (adjustment) {
    case Adjustment::Grow:
        return cell.max - cell.size;
    case Adjustment::Shrink:
        return cell.size - cell.min;
    }
    return 0;
}

// What is still to hand out (growing) or to take back (shrinking).
float still_to_move(float space, float used, Adjustment adjustment) {
    switch (adjustment) {
    case Adjustment::Grow:
        return space - used;
    case Adjustment::Shrink:
        return used - space;
    }
    return 0;
}

// Returns how far the size really moved, which is less than amount when the float cannot
// represent the sum.
float move_toward_bound(LayoutData& cell, float amount, Adjustment adjustment) {
    const float before = cell.size;
    switch (adjustment) {
    case Adjustment::Grow:
        cell.size += amount;
        return cell.size - before;
    case Adjustment::Shrink:
        cell.size -= amount;
        return before - cell.size;
    }
    return 0;
}

struct PassSums {
    float at_bound = 0; // the sizes of the cells that cannot move
    float movable = 0;  // the sizes of the cells that can
    float stretch = 0;  // the stretch of the cells that can
    std::uint32_t movable_count = 0;
};

PassSums sum_cells(std::span<const LayoutData> data, Adjustment adjustment) {
    PassSums sums;
    for (const LayoutData& cell : data) {
        if (is_at_bound(cell, adjustment)) {
            sums.at_bound += cell.size;
        } else if (can_move(cell, adjustment)) {
            sums.movable += cell.size;
            sums.stretch += cell.stretch;
            ++sums.movable_count;
        }
    }
    return sums;
}

// Without a positive stretch sum there is nothing to be proportional to, so cells share evenly.
float weight_of(const LayoutData& cell, bool by_stretch) {
    return by_stretch ? cell.stretch : 1;
}

// The largest step that takes no movable cell past its bound when each moves by step × weight.
float largest_step(std::span<const LayoutData> data, Adjustment adjustment, bool by_stretch) {
    bool first = true;
    float step = 0;
    for (const LayoutData& cell : data) {
        if (!can_move(cell, adjustment)) {
            continue;
        }
        const float quotient = room_to_bound(cell, adjustment) / weight_of(cell, by_stretch);
        if (first || total_order_less(quotient, step)) {
            step = quotient;
            first = false;
        }
    }
    return step;
}

// The cell that takes what a pass could not share out: the one with the largest stretch (the
// later one on ties), or the first movable cell when stretch says nothing. None when the pass
// has brought every cell to its bound.
LayoutData* remainder_cell(std::span<LayoutData> data, Adjustment adjustment, bool by_stretch) {
    LayoutData* chosen = nullptr;
    for (LayoutData& cell : data) {
        if (!can_move(cell, adjustment)) {
            continue;
        }
        if (!by_stretch) {
            return &cell;
        }
        if (chosen == nullptr || cell.stretch >= chosen->stretch) {
            chosen = &cell;
        }
    }
    return chosen;
}

// Adds the rest to the remainder cell, if a cell can still move.
void move_remainder(std::span<LayoutData> data, float rest, Adjustment adjustment,
                    bool by_stretch) {
    if (LayoutData* cell = remainder_cell(data, adjustment, by_stretch)) {
        move_toward_bound(*cell, rest, adjustment);
    }
}

// Gives what is still left after the last pass to one cell, if one can still move.
void hand_out_rest(std::span<LayoutData> data, float space, Adjustment adjustment) {
    const PassSums sums = sum_cells(data, adjustment);
    const float rest = still_to_move(space, sums.at_bound + sums.movable, adjustment);
    if (rest > 0) {
        move_remainder(data, rest, adjustment, sums.stretch > 0);
    }
}

// What a movable cell moves in a pass: unit × weight, which by the choice of the unit never
// takes it past its bound. With a tiny weight the unit can overflow to infinity where the
// product is finite (or make it inf × 0); the cell then takes its own part of what is left,
// weight / shares of it, computed in the order that cannot overflow, and at most its room.
float amount_to_move(const LayoutData& cell, float unit, float left, float shares, bool by_stretch,
                     Adjustment adjustment) {
    const float weight = weight_of(cell, by_stretch);
    const float amount = unit * weight;
    const float room = room_to_bound(cell, adjustment);
    if (amount <= room) {
        return amount;
    }
    return min_ignoring_nan(room, left * (weight / shares));
}

// Every guard is the comparison that must hold to go on, so a not-a-number anywhere ends the
// passes instead of feeding them. A pass counts what the sizes really moved: once the floats can
// no longer absorb the step, the pass moves nothing, and instead of repeating the same pass
// forever the remainder goes to one cell and the distribution ends.
//
// In exact arithmetic every pass hands out all that is left or brings a cell to its bound, so
// one pass per cell plus one suffices. Rounding can leave passes that move some cell by a
// trifle while the sum stays put (a huge cell absorbing its share beside a cell of tiny
// stretch), which would repeat millions of times; after two passes per cell plus two, what is
// left goes to one cell as well.
void adjust_items(std::span<LayoutData> data, float space, Adjustment adjustment) {
    const std::size_t pass_limit = 2 * data.size() + 2;
    for (std::size_t pass = 1;; ++pass) {
        const PassSums sums = sum_cells(data, adjustment);
        if (sums.movable_count == 0) {
            return;
        }
        const bool by_stretch = sums.stretch > 0;
        const float step = largest_step(data, adjustment, by_stretch);
        if (!(step > 0)) {
            return;
        }
        const float left = still_to_move(space, sums.at_bound + sums.movable, adjustment);
        if (!(left > 0)) {
            return;
        }
        // Shared by count whenever the weights are 1, a not-a-number stretch sum included:
        // dividing by that sum would make the step the whole room of every cell and overrun
        // the space.
        const float shares = by_stretch ? sums.stretch : static_cast<float>(sums.movable_count);
        const float unit = min_ignoring_nan(left / shares, step);
        float moved = 0;
        for (LayoutData& cell : data) {
            if (can_move(cell, adjustment)) {
                moved += move_toward_bound(
                    cell, amount_to_move(cell, unit, left, shares, by_stretch, adjustment),
                    adjustment);
            }
        }
        if (moved > 0 && pass < pass_limit) {
            continue;
        }
        if (moved > 0) {
            hand_out_rest(data, space, adjustment);
        } else {
            move_remainder(data, left, adjustment, by_stretch);
        }
        return;
    }
}

} // namespace

void layout_items(std::span<LayoutData> data, float start, float size, float spacing) {
    if (data.empty()) {
        return;
    }
    const float space = size - spacing * static_cast<float>(data.size() - 1);
    float total = 0;
    for (LayoutData& cell : data) {
        cell.size = cell.pref;
        total += cell.pref;
    }
    if (space >= total) {
        adjust_items(data, space, Adjustment::Grow);
    } else if (space < total) {
        adjust_items(data, space, Adjustment::Shrink);
    }
    float pos = start;
    for (LayoutData& cell : data) {
        cell.pos = pos;
        pos = pos + cell.size + spacing;
    }
}

} // namespace korva::detail
