/*
 * Sums a heap's live blocks by owner and by class, driven by the three callbacks that install
 * registers. allocated tags a block and adds it; freed and reassigned find the sums to reduce from
 * that tag, so they must run while the block's header is still intact. When use passes its
 * previous high, the running sums are copied as the peak. Free-space figures come from the heap
 * itself, at a new peak or when now is called.
 */
#include "board/heap_owner_report.h"

#include "board/board_heap.h"
#include "core/base/fatal.h"

#include <cstring>

namespace korva {
namespace {

// The tag in a block's spare header bytes: the owner, and for an instance its class slot + 1.
struct BlockTag {
    std::uint8_t owner;
    std::uint8_t class_slot; // 0: no class
};
// The tag must fit behind the size: a 4-byte size in an 8-byte header leaves 4 bytes, enough for
// these two.
static_assert(sizeof(BlockTag) <= FirstFitHeap::SPARE_HEADER_BYTES);

BlockTag read_tag(const void* block) {
    BlockTag tag;
    std::memcpy(&tag, FirstFitHeap::spare_header_bytes(block), sizeof tag);
    return tag;
}

void write_tag(void* block, BlockTag tag) {
    std::memcpy(FirstFitHeap::spare_header_bytes(block), &tag, sizeof tag);
}

} // namespace

HeapOwnerReport::~HeapOwnerReport() {
    // A report that was never installed leaves the current observer alone.
    if (installed_) {
        set_heap_observer(nullptr);
    }
}

void HeapOwnerReport::install() {
    KORVA_ASSERT(heap_.stats().used_bytes == 0);
    running_ = HeapOwnerFigures{};
    peak_ = HeapOwnerFigures{};
    class_count_ = 0;
    observer_ = HeapObserver{&HeapOwnerReport::allocated, &HeapOwnerReport::freed,
                             &HeapOwnerReport::reassigned, this};
    // The observer is a member and carries this, so the report must stay in place while installed.
    set_heap_observer(&observer_);
    installed_ = true;
}

// Returns the class's index plus one, adding the class at its first instance. Slots are not given
// back while the report runs, because the tags of live blocks refer to them.
std::uint8_t HeapOwnerReport::class_slot(const HeapOwnerTag& tag) {
    if (tag.identity == nullptr) {
        return 0;
    }
    for (std::size_t slot = 0; slot < class_count_; ++slot) {
        if (classes_[slot].identity == tag.identity) {
            return static_cast<std::uint8_t>(slot + 1);
        }
    }
    if (class_count_ == classes_.size()) {
        return 0; // counted with the instances, but with no class of its own
    }
    classes_[class_count_] = HeapOwnerClass{tag.identity, tag.identity_name};
    return static_cast<std::uint8_t>(++class_count_);
}

// Adds the block's bytes to its tag's owner and class (sign 1) or takes them off (sign -1).
void HeapOwnerReport::count(const void* block, int sign) {
    const BlockTag tag = read_tag(block);
    KORVA_ASSERT(tag.owner < HEAP_OWNER_COUNT && tag.class_slot <= class_count_);
    const std::size_t bytes = heap_.block_size(block);
    const auto add = [&](HeapOwnerBytes& owner) {
        // Unsigned wrap-around does the subtraction: 100 + (-24) leaves 76. The block count goes
        // down by one the same way.
        owner.bytes += sign > 0 ? bytes : -bytes;
        owner.blocks += sign > 0 ? 1 : static_cast<std::size_t>(-1);
    };
    add(running_.owners[tag.owner]);
    if (tag.class_slot != 0) {
        add(running_.classes[tag.class_slot - 1]);
    }
}

void HeapOwnerReport::allocated(void* state, void* block) {
    auto& report = *static_cast<HeapOwnerReport*>(state);
    const HeapOwnerTag owner = current_heap_owner();
    // The tag has to be in place before count, which reads it back to choose the sums.
    write_tag(block, BlockTag{static_cast<std::uint8_t>(owner.owner), report.class_slot(owner)});
    report.count(block, 1);
    HeapOwnerFigures& running = report.running_;
    running.header_bytes += FirstFitHeap::HEADER;
    running.used_bytes += report.heap_.block_size(block) + FirstFitHeap::HEADER;
    // Strictly greater, so a height reached again keeps the figures of its first time.
    if (running.used_bytes > report.peak_.used_bytes) {
        report.peak_ = running;
        report.take_heap_state(report.peak_);
    }
}

void HeapOwnerReport::freed(void* state, void* block) {
    auto& report = *static_cast<HeapOwnerReport*>(state);
    report.count(block, -1);
    HeapOwnerFigures& running = report.running_;
    running.header_bytes -= FirstFitHeap::HEADER;
    running.used_bytes -= report.heap_.block_size(block) + FirstFitHeap::HEADER;
}

// The old tag must be counted off before it is overwritten. Slot 0 takes the block out of its
// class as well. The heap's total does not change, so there is no new peak to look for.
void HeapOwnerReport::reassigned(void* state, void* block, HeapOwner owner) {
    auto& report = *static_cast<HeapOwnerReport*>(state);
    report.count(block, -1);
    write_tag(block, BlockTag{static_cast<std::uint8_t>(owner), 0});
    report.count(block, 1);
}

void HeapOwnerReport::take_heap_state(HeapOwnerFigures& figures) const {
    const FirstFitHeapStats heap = heap_.stats();
    // Installed, the figures add up to the heap's own: anything else is a block it missed.
    KORVA_ASSERT(!installed_ || heap.used_bytes == figures.used_bytes);
    figures.free_bytes = heap.free_bytes;
    // free_bytes includes headers and largest_free_block does not, so one is added back. Free
    // blocks of 64 and 32 bytes with 8-byte headers give 96 free, a largest of 56 + 8 = 64, and 32
    // fragmented. With no free block, adding the header would make the subtraction wrap.
    const std::size_t largest =
        heap.free_blocks == 0 ? 0 : heap.largest_free_block + FirstFitHeap::HEADER;
    figures.fragmented_free_bytes = heap.free_bytes - largest;
}

HeapOwnerFigures HeapOwnerReport::now() const {
    HeapOwnerFigures figures = running_;
    take_heap_state(figures);
    return figures;
}

namespace {
// Constant-initialised, like the heap it reports on.
constinit HeapOwnerReport board_report(ALLOCATOR);
} // namespace

HeapOwnerReport& board_heap_owners() {
    return board_report;
}

// The result may be the buffer, the compiler's own text or a literal, so it is valid only as long
// as the one it points into.
const char* trimmed_class_name(const char* compiler_text, char* buffer, std::size_t size) {
    if (compiler_text == nullptr) {
        return "";
    }
    // "... [with T = korva::HomePage]" (GCC) or "... [T = korva::HomePage]" (Clang).
    const char* start = std::strstr(compiler_text, "T = ");
    if (start == nullptr || size == 0) {
        return compiler_text;
    }
    start += 4;
    std::size_t length = 0;
    // Inside angle brackets a ']' or ';' belongs to the name: "T = korva::Box<int [4]>]" ends at
    // the last bracket and gives "korva::Box<int [4]>".
    int depth = 0;
    for (const char* c = start; *c != '\0'; ++c, ++length) {
        if (*c == '<') {
            ++depth;
        } else if (*c == '>') {
            --depth;
        } else if (depth == 0 && (*c == ']' || *c == ';')) {
            break;
        }
    }
    // A long name is cut to leave room for the terminator: with size 8, "korva::HomePage" becomes
    // "korva::".
    if (length >= size) {
        length = size - 1;
    }
    std::memcpy(buffer, start, length);
    buffer[length] = '\0';
    return buffer;
}

} // namespace korva
