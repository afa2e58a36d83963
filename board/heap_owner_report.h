// HeapOwnerReport: the bytes in use in a first-fit heap, owner by owner. Installed as the
// seam's observer before the first allocation, it writes the owner in scope (see heap_owner.h)
// into the spare bytes of each new block's header and keeps a running sum per owner, so that
// a block's bytes leave the owner they came in with. The sums at the heap's peak are kept too.
//
// Nothing of the heap changes: no block grows, no figure of the heap moves. The report lives
// outside the heap (its tables are fixed arrays), and a firmware that never installs it
// carries none of it.
#pragma once

#include "board/first_fit_heap.h"
#include "core/base/allocator.h"
#include "core/base/heap_owner.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace korva {

struct HeapOwnerBytes {
    std::size_t bytes = 0;  // usable bytes of the blocks, headers not included
    std::size_t blocks = 0; // live blocks
};

// One class of component instances: its interface table and, on the host, its name.
struct HeapOwnerClass {
    const void* identity = nullptr;
    const char* name = nullptr; // the compiler's text naming the class, or nullptr
};

struct HeapOwnerFigures {
    std::array<HeapOwnerBytes, HEAP_OWNER_COUNT> owners{};
    // Component instances by class, in the order of HeapOwnerReport::classes; instances of
    // classes past MAX_CLASSES count among the component instances only.
    static constexpr std::size_t MAX_CLASSES = 64;
    std::array<HeapOwnerBytes, MAX_CLASSES> classes{};
    std::size_t header_bytes = 0; // one block header per live block
    std::size_t used_bytes = 0;   // the heap's bytes in use: every owner's plus the headers
    std::size_t free_bytes = 0;
    // Free bytes outside the largest free block: what a large allocation cannot use.
    std::size_t fragmented_free_bytes = 0;
};

class HeapOwnerReport {
public:
    explicit constexpr HeapOwnerReport(FirstFitHeap& heap)
        : heap_(heap) {}
    HeapOwnerReport(const HeapOwnerReport&) = delete;
    HeapOwnerReport& operator=(const HeapOwnerReport&) = delete;
    ~HeapOwnerReport();

    // Becomes the seam's observer. The heap must hold no block yet: a block from before has
    // no tag, and its free would be charged to an owner at random.
    void install();

    // The heap as it is now, and as it was when its use last reached a new height.
    HeapOwnerFigures now() const;
    const HeapOwnerFigures& at_peak() const { return peak_; }
    bool installed() const { return installed_; }

    // The classes seen, in the order of their first instance.
    const HeapOwnerClass* classes() const { return classes_.data(); }
    std::size_t class_count() const { return class_count_; }

private:
    static void allocated(void* report, void* block);
    static void freed(void* report, void* block);
    static void reassigned(void* report, void* block, HeapOwner owner);
    void count(const void* block, int sign);
    std::uint8_t class_slot(const HeapOwnerTag& tag);
    void take_heap_state(HeapOwnerFigures& figures) const;

    FirstFitHeap& heap_;
    HeapOwnerFigures running_{};
    HeapOwnerFigures peak_{};
    std::array<HeapOwnerClass, HeapOwnerFigures::MAX_CLASSES> classes_{};
    std::size_t class_count_ = 0;
    HeapObserver observer_{};
    bool installed_ = false;
};

// The report over the board's heap (ALLOCATOR), for the boards that report their heap by owner:
// the simulator and the emulated board install it right after the heap.
HeapOwnerReport& board_heap_owners();

// Trims the compiler's text for a class's name to the name ("korva::HomePage"); a text it does
// not recognise comes back whole, and nullptr as "".
const char* trimmed_class_name(const char* compiler_text, char* buffer, std::size_t size);

} // namespace korva
