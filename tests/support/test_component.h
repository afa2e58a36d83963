// A small interface table and lifetime-counting data types for the counted-handle tests.
#pragma once

#include "core/base/vrc.h"

#include <cstdint>

namespace korva::testing {

struct Lifetimes {
    int constructed = 0;
    int destroyed = 0;
    int alive() const { return constructed - destroyed; }
};

// What the recording dealloc entry saw last.
struct DeallocRecord {
    int calls = 0;
    const std::uint8_t* block = nullptr;
    Layout layout;
};
inline DeallocRecord last_dealloc;

template <typename VTable>
void recording_dealloc(const VTable* vtable, std::uint8_t* block, Layout layout) {
    ++last_dealloc.calls;
    last_dealloc.block = block;
    last_dealloc.layout = layout;
    vrc_dealloc(vtable, block, layout);
}

// A component-like table: one operation, then the two destruction entries.
struct TestVTable {
    int (*value)(VRef<TestVTable> self);
    Layout (*drop_in_place)(VRefMut<TestVTable> self);
    void (*dealloc)(const TestVTable* vtable, std::uint8_t* block, Layout layout);

    template <typename T>
    static constexpr TestVTable make() {
        return TestVTable{
            [](VRef<TestVTable> self) { return static_cast<const T*>(self.as_ptr())->value; },
            &vrc_drop_in_place<TestVTable, T>,
            &recording_dealloc<TestVTable>,
        };
    }
};

// Pinned, like a component: the handle builds it in place. Standard layout (a pointer, not a
// reference, to the counts), so that records holding it can list it with offsetof.
struct Counted {
    Counted(Lifetimes& counts, int initial)
        : lifetimes(&counts)
        , value(initial) {
        ++lifetimes->constructed;
    }
    ~Counted() { ++lifetimes->destroyed; }
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;

    Lifetimes* lifetimes;
    int value;
};

// Same layout as Counted, different type and therefore a different table.
struct CountedTwin {
    CountedTwin(Lifetimes& counts, int initial)
        : lifetimes(&counts)
        , value(initial) {
        ++lifetimes->constructed;
    }
    ~CountedTwin() { ++lifetimes->destroyed; }
    CountedTwin(const CountedTwin&) = delete;
    CountedTwin& operator=(const CountedTwin&) = delete;

    Lifetimes* lifetimes;
    int value;
};

using TestRc = VRc<TestVTable>;
using TestWeak = VWeak<TestVTable>;

} // namespace korva::testing
