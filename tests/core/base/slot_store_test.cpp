/*
 * Pins how SlotStore hands out keys and how long it keeps values. Insertion returns a small
 * integer key, removal moves the value out and frees its key, and freed keys are reused last in,
 * first out before a new one is made. Tracked values count themselves through an external counter,
 * which shows when the store destroys what it holds; the death test covers keys that name no
 * value.
 */
#include "core/base/slot_store.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace korva {
namespace {

// Counts live instances, so that a slot's value is seen to die when it is removed.
struct Tracked {
    explicit Tracked(int v, int& live_count)
        : value(v)
        , live(&live_count) {
        ++*live;
    }
    // The moved-from object still counts as live until its own destructor runs, so each move adds
    // one here and the source takes it back later.
    Tracked(Tracked&& other) noexcept
        : value(other.value)
        , live(other.live) {
        ++*live;
    }
    // With assignment deleted, the store can place and take out values only by constructing them.
    Tracked& operator=(Tracked&&) = delete;
    ~Tracked() { --*live; }

    int value;
    int* live;
};

TEST(SlotStoreTest, NewValuesTakeTheMostRecentlyFreedKeyFirst) {
    SlotStore<std::string> store;
    EXPECT_EQ(store.insert("a"), 0u);
    EXPECT_EQ(store.insert("b"), 1u);
    EXPECT_EQ(store.insert("c"), 2u);
    EXPECT_EQ(store.insert("d"), 3u);

    // Freed in the order 1, 3, 0, so the inserts below get 0, 3, 1.
    EXPECT_EQ(store.remove(1), "b");
    EXPECT_EQ(store.remove(3), "d");
    EXPECT_EQ(store.remove(0), "a");
    EXPECT_EQ(store.size(), 1u);

    EXPECT_EQ(store.insert("e"), 0u);
    EXPECT_EQ(store.insert("f"), 3u);
    EXPECT_EQ(store.insert("g"), 1u);
    EXPECT_EQ(store.insert("h"), 4u); // no freed key left: the next never-used one
    EXPECT_EQ(store.key_count(), 5u);

    const std::vector<std::string> expected = {"e", "g", "c", "f", "h"};
    for (SlotStore<std::string>::Key key = 0; key < expected.size(); ++key) {
        EXPECT_EQ(store[key], expected[key]) << "key " << key;
    }
}

TEST(SlotStoreTest, RemovingMovesTheValueOutAndTheStoreDestroysTheRest) {
    int live = 0;
    {
        SlotStore<Tracked> store;
        const auto first = store.insert(Tracked(1, live));
        store.insert(Tracked(2, live));
        EXPECT_EQ(live, 2);
        {
            // The count stays at 2: the value left the store and now lives in removed, until the
            // inner scope ends.
            Tracked removed = store.remove(first);
            EXPECT_EQ(removed.value, 1);
            EXPECT_EQ(live, 2);
        }
        EXPECT_EQ(live, 1);
        EXPECT_FALSE(store.contains(first));
        EXPECT_TRUE(store.contains(1));
    }
    EXPECT_EQ(live, 0);
}

TEST(SlotStoreTest, ClearingDestroysEveryValueAndStartsTheKeysAgain) {
    int live = 0;
    SlotStore<Tracked> store;
    store.insert(Tracked(1, live));
    const auto freed = store.insert(Tracked(2, live));
    store.insert(Tracked(3, live));
    // Leaves key 1 free when the store is cleared; if that survived, the next insert would return
    // 1 instead of 0.
    store.remove(freed);
    store.clear();
    EXPECT_EQ(live, 0);
    EXPECT_TRUE(store.empty());
    EXPECT_FALSE(store.contains(0));
    // The freed key was forgotten with the rest.
    EXPECT_EQ(store.insert(Tracked(4, live)), 0u);
    EXPECT_EQ(store.key_count(), 1u);
}

TEST(SlotStoreTest, GrowingKeepsTheValues) {
    SlotStore<int> store;
    for (int i = 0; i < 100; ++i) {
        store.insert(i * 3);
    }
    for (SlotStore<int>::Key key = 0; key < 100; ++key) {
        EXPECT_EQ(store[key], static_cast<int>(key) * 3);
    }
}

TEST(SlotStoreDeathTest, AKeyThatNamesNoValueIsFatal) {
    SlotStore<int> store;
    const auto key = store.insert(7);
    // The death statement runs in a child process, so the store here is unchanged by it. This key
    // was never handed out; the checks after the removal use one that was.
    EXPECT_DEATH(store[key + 1], "^invalid key\n$");
    store.remove(key);
    EXPECT_DEATH(store[key], "^invalid key\n$");
    EXPECT_DEATH(store.remove(key), "^invalid key\n$");
}

} // namespace
} // namespace korva
