/*
 * Adapts the C library's heap to the polymorphic allocator interface through one shared resource
 * object.
 */
#include "board/simulator/host_memory.h"

#include <cstdlib>
#include <new>

namespace korva::sim {
namespace {

class MallocResource final : public std::pmr::memory_resource {
    void* do_allocate(std::size_t bytes, std::size_t alignment) override {
        // Rounds the size up to a multiple of the alignment, as aligned_alloc expects: 20 bytes at
        // alignment 16 become 35 / 16 * 16 = 32.
        void* block =
            std::aligned_alloc(alignment, (bytes + alignment - 1) / alignment * alignment);
        if (block == nullptr) {
            std::abort(); // the host itself is out of memory
        }
        return block;
    }
    void do_deallocate(void* block, std::size_t, std::size_t) override { std::free(block); }
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
        return this == &other;
    }
};

} // namespace

std::pmr::memory_resource* host_memory() {
    static MallocResource resource;
    return &resource;
}

} // namespace korva::sim
