// RepaintBufferType: what the buffer handed to a frame holds, which decides how much of it the
// frame draws again. Fixed when the window is created; the device alternates two buffers.
#pragma once

#include <cstdint>

namespace korva {

enum class RepaintBufferType : std::uint8_t {
    // Unknown content: every frame draws everything and forgets the item cache.
    NewBuffer = 0,
    // The previous frame: only what changed since is drawn again.
    ReusedBuffer = 1,
    // The frame before the previous one: what changed in this frame and in the previous one.
    SwappedBuffers = 2,
};

} // namespace korva
