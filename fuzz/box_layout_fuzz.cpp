// Random constraints into the box layout solver: not-a-number, infinities, negative sizes,
// minima above maxima, huge and tiny percentages and stretches, order keys, every alignment,
// with a repeater table that describes the cells (as generated code always passes). No input
// may crash, hang or trip a sanitizer; the cache always has its pair per cell and per repeater,
// and finite, moderate constraints give finite places.
#include "core/layout/box_layout.h"
#include "fuzz/fuzz_check.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fuzzer/FuzzedDataProvider.h>
#include <limits>
#include <vector>

namespace korva {
namespace {

constexpr float moderate = 1e6f;

// Mostly the values that break arithmetic, sometimes any bit pattern, sometimes a plain length.
float fuzzed_float(FuzzedDataProvider& in) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr std::array<float, 12> special{
        std::numeric_limits<float>::quiet_NaN(),
        inf,
        -inf,
        0.0f,
        -0.0f,
        LAYOUT_UNBOUNDED,
        -LAYOUT_UNBOUNDED,
        std::numeric_limits<float>::denorm_min(),
        std::numeric_limits<float>::min(),
        1.0f,
        100.0f,
        -1.0f,
    };
    switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0:
        return in.PickValueInArray(special);
    case 1: {
        const auto bits = in.ConsumeIntegral<std::uint32_t>();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    default:
        return in.ConsumeFloatingPointInRange<float>(-1'000.0f, 1'000.0f);
    }
}

LayoutInfo fuzzed_constraint(FuzzedDataProvider& in) {
    LayoutInfo info;
    // Each field keeps its default unless the input says otherwise.
    for (float* field : {&info.max, &info.max_percent, &info.min, &info.min_percent,
                         &info.preferred, &info.stretch}) {
        if (in.ConsumeBool()) {
            *field = fuzzed_float(in);
        }
    }
    return info;
}

bool is_moderate(float value) {
    return std::isfinite(value) && std::fabs(value) <= moderate;
}

// Finite and not too large, or the defaults' "no upper bound"; stretch not negative.
bool is_moderate(const LayoutInfo& info) {
    return (is_moderate(info.max) || info.max == LAYOUT_UNBOUNDED) &&
           is_moderate(info.max_percent) && is_moderate(info.min) &&
           is_moderate(info.min_percent) && is_moderate(info.preferred) &&
           is_moderate(info.stretch) && info.stretch >= 0;
}

// Repeaters over ranges of the cells, in cell order, as generated code describes them.
std::vector<std::uint32_t> fuzzed_repeaters(FuzzedDataProvider& in, std::uint32_t cells) {
    std::vector<std::uint32_t> table;
    std::uint32_t next = 0;
    const int repeaters = in.ConsumeIntegralInRange(0, 4);
    for (int repeater = 0; repeater < repeaters && next <= cells; ++repeater) {
        const std::uint32_t first = in.ConsumeIntegralInRange<std::uint32_t>(next, cells);
        const std::uint32_t count = in.ConsumeIntegralInRange<std::uint32_t>(0, cells - first);
        table.push_back(first);
        table.push_back(count);
        next = first + count;
    }
    return table;
}

} // namespace
} // namespace korva

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korva;
    FuzzedDataProvider in(data, size);
    BoxLayoutParams params;
    params.size = fuzzed_float(in);
    params.spacing = fuzzed_float(in);
    params.padding = {fuzzed_float(in), fuzzed_float(in)};
    params.alignment = static_cast<BoxAlignment>(in.ConsumeIntegralInRange(0, 6));
    const bool ordered = in.ConsumeBool();
    std::vector<LayoutItemInfo> cells(in.ConsumeIntegralInRange<std::size_t>(0, 40));
    for (LayoutItemInfo& cell : cells) {
        cell.constraint = fuzzed_constraint(in);
        cell.order = ordered ? in.ConsumeIntegralInRange(-3, 3) : 0;
    }
    const std::vector<std::uint32_t> repeaters =
        fuzzed_repeaters(in, static_cast<std::uint32_t>(cells.size()));
    params.cells =
        Slice<LayoutItemInfo>::from_slice(cells.data(), static_cast<std::uint32_t>(cells.size()));

    static_cast<void>(box_layout_info(cells, params.spacing, params.padding, params.alignment));
    static_cast<void>(box_layout_info_ortho(cells, params.padding));
    LayoutInfo merged;
    for (const LayoutItemInfo& cell : cells) {
        merged = merged + cell.constraint;
    }

    const SharedVector<float> cache = solve_box_layout(params, repeaters);
    FUZZ_CHECK(cache.len() == 2 * cells.size() + repeaters.size());

    bool moderate_input = is_moderate(params.size) && is_moderate(params.spacing) &&
                          is_moderate(params.padding.begin) && is_moderate(params.padding.end);
    for (const LayoutItemInfo& cell : cells) {
        moderate_input = moderate_input && is_moderate(cell.constraint);
    }
    if (moderate_input) {
        for (const float value : cache) {
            FUZZ_CHECK(std::isfinite(value));
        }
    }
    return 0;
}
