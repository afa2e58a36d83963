// Partial rendering against whole redraws, steered by the input: it chooses the scene (cards
// with per-corner radii and borders, clips switched on and off, an opacity, images of every fit
// and nine-slice, texts, rows inserted, removed and swapped, the window's background) and the
// changes of every step. After each step the window drawing into two swapped buffers must show
// what a whole redraw of the scene shows; a difference prints the fewest changes that still
// show one and aborts. No input may crash, hang or trip a sanitizer either.
#include "fuzz/fuzz_check.h"
#include "support/redraw_differential.h"

#include <cstdint>
#include <cstdio>
#include <optional>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korva::testing;
    ByteChoices choices({data, size});
    const SceneSteps steps = random_steps(choices, 24);
    const std::optional<RedrawMismatch> mismatch = first_mismatch(steps);
    if (mismatch) {
        std::fprintf(stderr, "%s differ after step %zu; the fewest changes that differ:\n%s",
                     mismatch->where().c_str(), mismatch->step, describe(shrink(steps)).c_str());
    }
    FUZZ_CHECK(!mismatch);
    return 0;
}
