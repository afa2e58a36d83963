// The processor's memory barriers. On the host, where drivers run against a fake register
// block, they only keep the compiler from moving accesses across them.
#pragma once

#include <atomic>

namespace korva::cortex_m7 {

// Waits until every earlier memory access has completed.
inline void data_synchronization_barrier() {
#if KORVA_BARE_METAL
    asm volatile("dsb sy" ::: "memory");
#else
    std::atomic_signal_fence(std::memory_order_seq_cst);
#endif
}

// Refetches the instructions after it, so that they see the effects of earlier ones.
inline void instruction_barrier() {
#if KORVA_BARE_METAL
    asm volatile("isb sy" ::: "memory");
#else
    std::atomic_signal_fence(std::memory_order_seq_cst);
#endif
}

} // namespace korva::cortex_m7
