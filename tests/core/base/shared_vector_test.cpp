/*
 * Tests a reference-counted vector that shares its block between copies and separates a writer
 * from the other holders before a change. Empty vectors point at the static SHARED_NULL block,
 * whose count stays at -1. Most behaviour is observed through Tracked elements, which record their
 * constructions, copies, moves and destructions in one static log, and through heap statistics.
 * The SharedVectorTest fixture resets that log before a test and balances it afterwards. Plain
 * value tables cover the growth rule, the block layout, equality and byte replacement, and death
 * tests cover the fatal messages.
 */
#include "core/base/allocator.h"
#include "core/base/shared_vector.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <ranges>
#include <string_view>
#include <vector>

namespace korva {
namespace {

using detail::SharedVectorAccess;

// Reads the count held in the block, so it is the same through whichever holder is asked; -1 means
// the static block.
template <typename T>
std::int32_t refcount(const SharedVector<T>& vector) {
    return SharedVectorAccess::header(vector).refcount.load();
}

// Gives the address of the header, so that tests can tell a shared, kept or replaced block apart.
template <typename T>
const void* block(const SharedVector<T>& vector) {
    return &SharedVectorAccess::header(vector);
}

// Copies the elements into a std::vector for comparison. With Tracked this would add to the copy
// count, which is why values() exists beside it.
template <typename T>
std::vector<T> contents(const SharedVector<T>& vector) {
    return {vector.begin(), vector.end()};
}

// What the Tracked elements went through: constructions, copies, moves and destructions, and
// the order in which valued (not moved-from) elements were destroyed.
struct LifetimeLog {
    int constructed = 0;
    int copied = 0;
    int moved = 0;
    int destroyed = 0;
    // Room for 64 entries; later destructions are still counted in destroyed but their values are
    // not recorded.
    int destroyed_values[64] = {};
    int destroyed_value_count = 0;

    // Copies and moves also create an object that must be destroyed, moved-from or not, so the
    // three counts add up before destroyed is taken off. A negative result means something was
    // destroyed more than once.
    int live() const { return constructed + copied + moved - destroyed; }
    std::vector<int> destruction_order() const {
        return {destroyed_values, destroyed_values + destroyed_value_count};
    }
};

struct Tracked {
    // Shared by all Tracked objects, so a test that resets it must do so while none are alive, or
    // live() ends up negative.
    static inline LifetimeLog log;

    explicit Tracked(int v)
        : value(v) {
        ++log.constructed;
    }
    Tracked(const Tracked& other)
        : value(other.value) {
        ++log.copied;
    }
    Tracked(Tracked&& other) noexcept
        : value(other.value) {
        // Marks the source so that its later destruction stays out of destroyed_values. A test
        // therefore cannot use -1 as a real element value.
        other.value = moved_from;
        ++log.moved;
    }
    // With no assignment available, the vector has to build elements in place and destroy them,
    // and cannot shift or overwrite them by assigning.
    Tracked& operator=(const Tracked&) = delete;
    ~Tracked() {
        ++log.destroyed;
        if (value != moved_from && log.destroyed_value_count < 64) {
            log.destroyed_values[log.destroyed_value_count++] = value;
        }
    }
    bool operator==(const Tracked& other) const { return value == other.value; }

    static constexpr int moved_from = -1;
    int value;
};

// Reads the ints without copying a Tracked, so calling it leaves the log as it was.
std::vector<int> values(const SharedVector<Tracked>& vector) {
    std::vector<int> out;
    for (const Tracked& element : vector) {
        out.push_back(element.value);
    }
    return out;
}

// Builds a uniquely held vector with room for capacity elements. The temporaries are moved in, so
// no copies are logged, but each push logs one construction and at least one move. Pass a capacity
// no smaller than the item count, or a regrow changes it and adds moves.
SharedVector<Tracked> tracked_with(std::size_t capacity, std::initializer_list<int> items) {
    auto vector = SharedVector<Tracked>::with_capacity(capacity);
    for (int item : items) {
        vector.push(Tracked(item));
    }
    return vector;
}

// Starts each test with a clean element log, and checks at the end that every element built
// was destroyed exactly once and that no block outlived its vectors.
class SharedVectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Tracked::log = LifetimeLog();
        // A baseline is needed because blocks from outside the test may be alive.
        blocks_before_ = heap_stats().live_blocks;
    }
    void TearDown() override {
        EXPECT_EQ(Tracked::log.live(), 0) << "elements leaked or destroyed twice";
        EXPECT_EQ(heap_stats().live_blocks, blocks_before_) << "blocks leaked";
        // Catches a copy or release that counted on the static block, which would disturb later
        // tests as well.
        EXPECT_EQ(SHARED_NULL.header.refcount.load(), -1);
    }

private:
    std::size_t blocks_before_ = 0;
};

TEST_F(SharedVectorTest, EmptyVectorsShareTheStaticBlockWithoutCountingOrAllocating) {
    // Outlives the inner scope, so the destructors of the empty vectors are covered too.
    AllocationCounter counter;
    {
        SharedVector<float> empty;
        SharedVector<float> copy = empty;
        SharedVector<float> assigned;
        assigned = copy;
        SharedVector<float> moved = std::move(copy);
        EXPECT_EQ(block(empty), &SHARED_NULL.header);
        EXPECT_EQ(block(moved), &SHARED_NULL.header);
        // A moved-from vector goes back to the static block and stays usable.
        EXPECT_EQ(block(copy), &SHARED_NULL.header);
        EXPECT_EQ(empty.as_slice().data(), nullptr);
        EXPECT_EQ(empty.begin(), empty.end());
        EXPECT_EQ(empty.pop(), std::nullopt);
        // Neither call has anything to do, so neither may replace the static block with an
        // allocated one.
        empty.resize(0, 1.0f);
        empty.shrink(0);
        EXPECT_EQ(refcount(empty), -1);
    }
    EXPECT_EQ(counter.allocations(), 0u);
}

TEST_F(SharedVectorTest, CopyingCountsOnceAndAllocatesNothing) {
    SharedVector<std::uint8_t> original{1, 2, 3};
    AllocationCounter counter;
    {
        SharedVector<std::uint8_t> copy = original;
        SharedVector<std::uint8_t> assigned;
        assigned = copy;
        EXPECT_EQ(block(copy), block(original));
        EXPECT_EQ(refcount(original), 3);
        // Self-assignment must leave the count at 3; releasing without retaining would drop it to
        // 2.
        assigned = assigned;
        EXPECT_EQ(refcount(original), 3);
    }
    EXPECT_EQ(refcount(original), 1);
    EXPECT_EQ(counter.allocations(), 0u);
}

TEST_F(SharedVectorTest, WithCapacityAllocatesEvenForZero) {
    AllocationCounter counter;
    // Unlike a default vector, this one owns a block with a count of its own, though it has no
    // slots.
    auto vector = SharedVector<float>::with_capacity(0);
    EXPECT_EQ(counter.allocations(), 1u);
    EXPECT_NE(block(vector), &SHARED_NULL.header);
    EXPECT_EQ(refcount(vector), 1);
    EXPECT_EQ(vector.capacity(), 0u);
    EXPECT_TRUE(vector.is_empty());
}

TEST(CapacityForGrowTest, DoublesWithAMinimumByElementSize) {
    struct Case {
        std::size_t current, required, element_size, expected;
    };
    // When the current capacity suffices it is returned as it is: 6 for a need of 4. Otherwise the
    // result is the largest of the need, twice the current capacity and a minimum, which is 8 for
    // one-byte elements, 4 up to 1024 bytes and 1 above that. So 3 with a need of 20 gives 20, and
    // 5 with a need of 6 gives 10.
    const Case cases[] = {
        {0, 1, 1, 8},     {0, 1, 4, 4},    {0, 1, 1024, 4}, {0, 1, 1025, 1},
        {4, 5, 4, 8},     {8, 9, 1, 16},   {3, 20, 4, 20},  {6, 4, 1, 6},
        {5, 6, 2000, 10}, {1, 2, 1025, 2}, {0, 0, 4, 0},    {7, 7, 1, 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(capacity_for_grow(c.current, c.required, c.element_size), c.expected)
            << c.current << " " << c.required << " " << c.element_size;
    }
}

TEST_F(SharedVectorTest, FirstPushReservesTheMinimumAndLaterPushesDouble) {
    SharedVector<std::uint8_t> bytes;
    bytes.push(1);
    EXPECT_EQ(bytes.capacity(), 8u);

    SharedVector<float> floats;
    std::vector<std::size_t> capacities;
    for (int i = 0; i < 9; ++i) {
        floats.push(static_cast<float>(i));
        capacities.push_back(floats.capacity());
    }
    // The fifth push finds 4 slots full and the ninth finds 8 full, which is where the capacity
    // doubles.
    EXPECT_EQ(capacities, (std::vector<std::size_t>{4, 4, 4, 4, 8, 8, 8, 8, 16}));
    EXPECT_EQ(contents(floats), (std::vector<float>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(SharedVectorTest, GrowingAUniqueVectorMovesElementsAndNeverCopies) {
    {
        SharedVector<Tracked> vector;
        for (int i = 1; i <= 5; ++i) {
            vector.push(Tracked(i));
        }
        EXPECT_EQ(values(vector), (std::vector<int>{1, 2, 3, 4, 5}));
        EXPECT_EQ(Tracked::log.copied, 0);
        // One move per push into its slot, and four at the regrow from 4 to 8 slots.
        EXPECT_EQ(Tracked::log.moved, 5 + 4);
        EXPECT_EQ(Tracked::log.live(), 5);
    }
    // The moved-from temporaries and the old slots of the regrow are absent here because they
    // carry the marker value.
    EXPECT_EQ(Tracked::log.destruction_order(), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(SharedVectorTest, PushOnASharedVectorGivesTheWriterANewBlock) {
    struct Case {
        std::size_t capacity;
        std::size_t expected_capacity; // the old one while it has room, else the grown one
    };
    // Three elements leave one free slot in a capacity of 4, which the new block keeps. A capacity
    // of 3 is full, so the new block gets twice that, 6.
    for (const Case c : {Case{4, 4}, Case{3, 6}}) {
        // The vectors of the previous round are gone by now, so the log can start again without
        // upsetting the final balance.
        Tracked::log = LifetimeLog();
        SharedVector<Tracked> reader = tracked_with(c.capacity, {1, 2, 3});
        SharedVector<Tracked> writer = reader;
        const void* shared_block = block(reader);

        writer.push(Tracked(4));
        EXPECT_NE(block(writer), shared_block);
        EXPECT_EQ(writer.capacity(), c.expected_capacity) << c.capacity;
        EXPECT_EQ(values(writer), (std::vector<int>{1, 2, 3, 4}));
        // The three shared elements are copied because reader still needs them; the pushed one is
        // moved.
        EXPECT_EQ(Tracked::log.copied, 3) << c.capacity;
        EXPECT_EQ(block(reader), shared_block);
        EXPECT_EQ(refcount(reader), 1);
        EXPECT_EQ(values(reader), (std::vector<int>{1, 2, 3}));
    }
}

TEST_F(SharedVectorTest, PushingAnOwnElementSurvivesTheRegrow) {
    SharedVector<Tracked> vector = tracked_with(2, {7, 8});
    // The argument refers to a slot of the full block, so its value must be taken before the
    // regrow moves the elements away and frees that block.
    vector.push(vector[0]);
    EXPECT_EQ(values(vector), (std::vector<int>{7, 8, 7}));
}

TEST_F(SharedVectorTest, PopMovesTheLastElementOut) {
    SharedVector<Tracked> vector = tracked_with(4, {1, 2, 3});
    const int copies_before = Tracked::log.copied;
    // Copies the count aside first, since pop on a sole holder has to move the element out of its
    // slot.
    std::optional<Tracked> last = vector.pop();
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(last->value, 3);
    EXPECT_EQ(Tracked::log.copied, copies_before);
    EXPECT_EQ(values(vector), (std::vector<int>{1, 2}));
    EXPECT_EQ(vector.capacity(), 4u);
}

TEST_F(SharedVectorTest, PopOnASharedVectorLeavesTheOtherHolderWhole) {
    SharedVector<Tracked> reader = tracked_with(4, {1, 2, 3});
    SharedVector<Tracked> writer = reader;
    EXPECT_EQ(writer.pop()->value, 3);
    EXPECT_EQ(values(writer), (std::vector<int>{1, 2}));
    // The writer's new block is sized to the three elements that were there, not to the old
    // capacity of 4.
    EXPECT_EQ(writer.capacity(), 3u);
    EXPECT_EQ(values(reader), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(refcount(reader), 1);
}

TEST_F(SharedVectorTest, ResizeSmallerOnASharedVectorCopiesExactlyTheKeptElements) {
    SharedVector<Tracked> reader = tracked_with(8, {1, 2, 3, 4, 5});
    SharedVector<Tracked> writer = reader;
    // The setup makes no copies, so this takes nothing away from the balance that TearDown checks.
    Tracked::log.copied = 0;
    writer.resize(2, Tracked(0));
    // A shared block is replaced by one of exactly the new length, whereas a sole holder keeps its
    // capacity, as the next test shows.
    EXPECT_EQ(writer.capacity(), 2u);
    EXPECT_EQ(values(writer), (std::vector<int>{1, 2}));
    EXPECT_EQ(Tracked::log.copied, 2); // the kept elements, not the whole block
    EXPECT_EQ(values(reader), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(refcount(reader), 1);
}

TEST_F(SharedVectorTest, ResizeSmallerOnAUniqueVectorDestroysTheTailInPlace) {
    SharedVector<Tracked> vector = tracked_with(8, {1, 2, 3, 4, 5});
    const void* original_block = block(vector);
    // As sole holder the vector can drop elements 3, 4 and 5 where they are, with no new block.
    vector.resize(2, Tracked(0));
    EXPECT_EQ(block(vector), original_block);
    EXPECT_EQ(vector.capacity(), 8u);
    EXPECT_EQ(values(vector), (std::vector<int>{1, 2}));
    // The tail in index order, then the unused value argument.
    EXPECT_EQ(Tracked::log.destruction_order(), (std::vector<int>{3, 4, 5, 0}));
}

TEST_F(SharedVectorTest, ResizeLargerAppendsCopiesOfTheValue) {
    SharedVector<Tracked> vector = tracked_with(2, {1, 2});
    // The value is one of the vector's own elements, in the block that the regrow frees.
    vector.resize(5, vector[1]);
    // Doubling 2 slots would give 4, which is less than the 5 needed, so the need decides.
    EXPECT_EQ(vector.capacity(), 5u);
    EXPECT_EQ(values(vector), (std::vector<int>{1, 2, 2, 2, 2}));
}

TEST_F(SharedVectorTest, ShrinkOnAUniqueVectorKeepsTheBlock) {
    SharedVector<Tracked> vector = tracked_with(4, {1, 2, 3});
    vector.shrink(1);
    EXPECT_EQ(values(vector), (std::vector<int>{1}));
    EXPECT_EQ(Tracked::log.destruction_order(), (std::vector<int>{2, 3}));
    // A length above the current one is ignored, not filled.
    vector.shrink(3); // growing is not shrink's business
    EXPECT_EQ(vector.len(), 1u);
}

// Returns the list from a function because braces do not shield commas in a macro argument: {1, 2,
// 3} written inside EXPECT_DEATH would be split into several arguments.
SharedVector<int> one_two_three() {
    return {1, 2, 3};
}

TEST(SharedVectorDeathTest, ShrinkOnASharedVectorIsFatal) {
    // shrink works in place, so with two holders it would destroy elements that the other one
    // still reads; the assertion stops it first.
    EXPECT_DEATH(
        {
            SharedVector<int> vector = one_two_three();
            SharedVector<int> other = vector;
            vector.shrink(1);
        },
        "^assertion failed: refcount == 1\n$");
}

TEST_F(SharedVectorTest, ClearDestroysInPlaceWhenUniqueAndLetsGoWhenShared) {
    SharedVector<Tracked> unique = tracked_with(4, {1, 2});
    const void* unique_block = block(unique);
    // The sole holder destroys its elements but keeps the block and its 4 slots for reuse.
    unique.clear();
    EXPECT_TRUE(unique.is_empty());
    EXPECT_EQ(block(unique), unique_block);
    EXPECT_EQ(unique.capacity(), 4u);

    SharedVector<Tracked> reader = tracked_with(4, {3, 4});
    SharedVector<Tracked> writer = reader;
    AllocationCounter counter;
    // The writer gives up its share and falls back to the static block, so there is nothing to
    // copy or allocate.
    writer.clear();
    EXPECT_EQ(block(writer), &SHARED_NULL.header);
    EXPECT_EQ(counter.allocations(), 0u);
    EXPECT_EQ(values(reader), (std::vector<int>{3, 4}));
    EXPECT_EQ(refcount(reader), 1);
}

TEST_F(SharedVectorTest, ExtendReservesForTheWholeRangeOnce) {
    SharedVector<float> vector{1, 2, 3};
    const float more[] = {4, 5, 6};
    AllocationCounter counter;
    // A span knows its size, so room for 3 + 3 elements is reserved up front instead of growing by
    // pushes.
    vector.extend(std::span<const float>(more));
    EXPECT_EQ(counter.allocations(), 1u);
    EXPECT_EQ(vector.capacity(), 6u);
    EXPECT_EQ(contents(vector), (std::vector<float>{1, 2, 3, 4, 5, 6}));
}

TEST_F(SharedVectorTest, ExtendWithItsOwnElementsReadsThemBeforeTheRegrowFreesThem) {
    SharedVector<std::uint8_t> bytes{1, 2, 3};
    // The slice points into the full block that has to grow, so its elements must be read before
    // that block is freed.
    bytes.extend(bytes.as_slice());
    EXPECT_EQ(contents(bytes), (std::vector<std::uint8_t>{1, 2, 3, 1, 2, 3}));

    SharedVector<Tracked> tracked = tracked_with(2, {1, 2});
    // The same with a type that has a destructor, where the old elements are also moved from
    // during the regrow.
    tracked.extend(tracked.as_slice());
    EXPECT_EQ(values(tracked), (std::vector<int>{1, 2, 1, 2}));
}

TEST_F(SharedVectorTest, ExtendFromARangeOfUnknownSizeAppendsInOrder) {
    const int source[] = {1, 2, 3, 4, 5, 6, 7};
    SharedVector<int> vector;
    // A filtered view cannot tell its size beforehand, so the vector grows as elements arrive. The
    // first takes the minimum of 4 slots, which the four odd numbers just fill.
    vector.extend(source | std::views::filter([](int x) { return x % 2 == 1; }));
    EXPECT_EQ(contents(vector), (std::vector<int>{1, 3, 5, 7}));
    EXPECT_EQ(vector.capacity(), 4u);
}

TEST_F(SharedVectorTest, FromSliceAndInitializerListCopyInOrderWithExactCapacity) {
    const Tracked source[] = {Tracked(1), Tracked(2), Tracked(3)};
    auto vector = SharedVector<Tracked>::from_slice(source);
    EXPECT_EQ(values(vector), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(vector.capacity(), 3u);
    // The source array stays with the caller, so its elements are copied, once each.
    EXPECT_EQ(Tracked::log.copied, 3);

    SharedVector<double> listed{0.5, 1.5};
    EXPECT_EQ(listed.capacity(), 2u);
    EXPECT_EQ(contents(listed), (std::vector<double>{0.5, 1.5}));
}

TEST_F(SharedVectorTest, MutableSliceOfASharedVectorWritesAPrivateCopy) {
    SharedVector<int> reader{1, 2, 3};
    SharedVector<int> writer = reader;
    // Separates the writer from reader before handing out the span; otherwise the write to
    // elements[1] would show in both.
    std::span<int> elements = writer.make_mut_slice();
    elements[1] = 20;
    EXPECT_EQ(contents(writer), (std::vector<int>{1, 20, 3}));
    EXPECT_EQ(contents(reader), (std::vector<int>{1, 2, 3}));

    const void* writer_block = block(writer);
    // The writer is now the sole holder of its block, so a second call keeps it and makes no
    // further copy.
    writer.make_mut_slice()[0] = 10;
    EXPECT_EQ(block(writer), writer_block);
    EXPECT_EQ(contents(writer), (std::vector<int>{10, 20, 3}));
}

TEST_F(SharedVectorTest, ConsumingAUniqueVectorMovesTheElementsOut) {
    SharedVector<Tracked> vector = tracked_with(4, {1, 2, 3});
    const int copies_before = Tracked::log.copied;
    auto iterator = std::move(vector).into_iter();
    // The iterator has taken over the block, leaving the vector empty.
    EXPECT_EQ(block(vector), &SHARED_NULL.header);
    EXPECT_EQ(iterator.remaining(), 3u);
    std::vector<int> taken;
    // With a single holder, next() moves elements out, as the unchanged copy count below confirms.
    while (std::optional<Tracked> element = iterator.next()) {
        taken.push_back(element->value);
    }
    EXPECT_EQ(taken, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Tracked::log.copied, copies_before);
    // An exhausted iterator can be asked again and still gives nullopt.
    EXPECT_EQ(iterator.next(), std::nullopt);
}

TEST_F(SharedVectorTest, DroppingAPartlyConsumedIteratorDestroysTheRestAndFreesTheBlock) {
    const std::size_t blocks_before = heap_stats().live_blocks;
    {
        auto iterator = tracked_with(4, {1, 2, 3, 4}).into_iter();
        // The element taken out dies at the end of this statement, which puts 1 first in the
        // destruction order; 2, 3 and 4 follow when the iterator ends.
        EXPECT_EQ(iterator.next()->value, 1);
        EXPECT_EQ(heap_stats().live_blocks, blocks_before + 1);
    }
    EXPECT_EQ(heap_stats().live_blocks, blocks_before);
    EXPECT_EQ(Tracked::log.destruction_order(), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(SharedVectorTest, ConsumingASharedVectorCopiesAndLeavesTheBlockToTheOthers) {
    SharedVector<Tracked> reader = tracked_with(4, {1, 2, 3});
    {
        SharedVector<Tracked> consumed = reader;
        auto iterator = std::move(consumed).into_iter();
        // The share held by consumed passed to the iterator, so the holders are reader and the
        // iterator.
        EXPECT_EQ(refcount(reader), 2);
        EXPECT_EQ(iterator.next()->value, 1);
        // Elements are copied when they are handed out, not all at the start: one next(), one
        // copy.
        EXPECT_EQ(Tracked::log.copied, 1);
    }
    EXPECT_EQ(refcount(reader), 1);
    EXPECT_EQ(values(reader), (std::vector<int>{1, 2, 3}));
}

TEST_F(SharedVectorTest, TheLastHolderOfAConsumedSharedBlockDestroysIt) {
    {
        SharedVector<Tracked> reader = tracked_with(2, {1, 2});
        auto iterator = SharedVector<Tracked>(reader).into_iter();
        // Drops the reader's share while the iterator still walks the block, so the iterator
        // becomes the last holder.
        reader = SharedVector<Tracked>();
        EXPECT_EQ(iterator.next()->value, 1);
    }
    // The copy handed out by next(), then the block's own elements, which the iterator's end
    // destroyed as their last holder.
    EXPECT_EQ(Tracked::log.destruction_order(), (std::vector<int>{1, 1, 2}));
}

TEST_F(SharedVectorTest, ElementsAreAlignedForTheirType) {
    // With an alignment of 32, larger than the header needs, both the block and its first element
    // must start on a multiple of 32.
    struct alignas(32) Wide {
        std::uint8_t bytes[32];
        bool operator==(const Wide&) const = default;
    };
    SharedVector<Wide> vector;
    vector.push(Wide{});
    vector.push(Wide{});
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(vector.as_slice().data()) % 32, 0u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block(vector)) % 32, 0u);
}

TEST(SharedVectorEqualityTest, ComparesLengthsThenElementsInOrder) {
    struct Case {
        SharedVector<float> a, b;
        bool equal;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Capacity plays no part: an empty vector equals one with 5 free slots. NaN differs from
    // itself, so a vector holding it is unequal even to one with the same contents.
    const Case cases[] = {
        {{1, 2, 3}, {1, 2, 3}, true},  {{1, 2, 3}, {1, 2}, false},
        {{1, 2, 3}, {1, 2, 4}, false}, {{}, SharedVector<float>::with_capacity(5), true},
        {{nan}, {nan}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.b == c.a, c.equal);
    }
}

TEST(SharedVectorReplaceRangeTest, OverwritesSameLengthPatternsInPlace) {
    struct Case {
        std::string_view text, from, to;
        std::size_t max_count;
        std::string_view expected;
    };
    // The count limits the replacements, so "a.b.c" with 1 changes just the first point, and an
    // empty pattern matches nothing.
    const Case cases[] = {
        {"1.5", ".", ",", 1, "1,5"},
        {"a.b.c", ".", ",", 1, "a,b.c"},
        {"a.b.c", ".", ",", 9, "a,b,c"},
        {"aaa", "aa", "bb", 9, "bba"}, // a match is skipped over, never rescanned
        {"1.5", ".", "ab", 1, "1.5"},  // different lengths change nothing
        {"1.5", ".", ",", 0, "1.5"},
        {"1.5", "", "", 1, "1.5"},
        {"ab", "abc", "xyz", 1, "ab"}, // the pattern is longer than the bytes
    };
    for (const Case& c : cases) {
        auto bytes = SharedVector<std::uint8_t>::from_slice(
            std::span(reinterpret_cast<const std::uint8_t*>(c.text.data()), c.text.size()));
        // Shares the block, so a replacement has to separate bytes first and leave this holder
        // with the original text.
        const SharedVector<std::uint8_t> other = bytes;
        bytes.replace_range(c.from, c.to, c.max_count);
        const std::string_view result(reinterpret_cast<const char*>(bytes.as_slice().data()),
                                      bytes.len());
        EXPECT_EQ(result, c.expected) << c.text << " " << c.from << " " << c.to;
        const std::string_view untouched(reinterpret_cast<const char*>(other.as_slice().data()),
                                         other.len());
        EXPECT_EQ(untouched, c.text);
    }
}

TEST(InnerLayoutTest, HeaderThenElementsRoundedToTheAlignment) {
    struct Case {
        std::size_t capacity, element_size, element_align, size, align;
    };
    // The header takes 12 bytes. The elements start at the next multiple of their alignment, and
    // the total is rounded up to the larger of that alignment and 4. Five 2-byte elements give 12
    // + 10 = 22, rounded to 24; two 8-byte elements start at 16 and give 32.
    const Case cases[] = {
        {0, 1, 1, 12, 4},
        {1000, 1, 1, 1012, 4},
        {3, 1, 1, 16, 4},
        {2, 8, 8, 32, 8},
        {1, 32, 32, 64, 32},
        {5, 2, 2, 24, 4},
        // The largest byte block: 12 + 2147483632 = 2^31 - 4, the last multiple of 4 that fits.
        {2147483632, 1, 1, 2147483644, 4},
    };
    for (const Case& c : cases) {
        const auto layout = compute_inner_layout(c.capacity, c.element_size, c.element_align);
        // Stops here on an error, because value() on an error is fatal and would end the whole
        // test program.
        ASSERT_TRUE(layout.is_ok()) << c.capacity;
        EXPECT_EQ(layout.value().size, c.size) << c.capacity;
        EXPECT_EQ(layout.value().align, c.align) << c.capacity;
    }
    // One byte more than the largest block: 12 + 2147483633 rounds up to 2^31, which is too large.
    EXPECT_TRUE(compute_inner_layout(2147483633, 1, 1).is_err());
    // 12 + 4 * 536870909 is exactly 2^31.
    EXPECT_TRUE(compute_inner_layout(536870909, 4, 4).is_err());
    // Here the multiplication by the element size already exceeds size_t and must be reported, not
    // wrapped to a small size.
    EXPECT_TRUE(compute_inner_layout(std::numeric_limits<std::size_t>::max() / 2, 4, 4).is_err());
}

TEST(SharedVectorDeathTest, AllocationFailureNamesTheBlockSize) {
    // The limit is set in the child process, so later tests keep their heap. It leaves 64 bytes,
    // and the block needs 12 + 1000.
    EXPECT_DEATH(
        {
            set_heap_limit(heap_stats().current_bytes + 64);
            auto bytes = SharedVector<std::uint8_t>::with_capacity(1000);
        },
        "^allocation of 1012 bytes failed\n$");
    // The vector is filled before the limit is set, so the first allocation to fail is the regrow.
    EXPECT_DEATH(
        {
            SharedVector<double> full = SharedVector<double>::with_capacity(4);
            full.resize(4, 0.5);
            set_heap_limit(heap_stats().current_bytes + 64);
            full.push(5); // regrows to 8 slots: 16 header bytes + 64
        },
        "^allocation of 80 bytes failed\n$");
}

TEST(SharedVectorDeathTest, CapacityBeyondTheLargestBlockIsALayoutError) {
    // One slot more than the largest byte block allows, so this fails while computing the layout,
    // before the heap is asked for memory.
    EXPECT_DEATH((void)SharedVector<std::uint8_t>::with_capacity(2147483633),
                 "^called `Result::unwrap\\(\\)` on an `Err` value: LayoutError\n$");
}

TEST(SharedVectorDeathTest, IndexPastTheEndIsFatal) {
    // Index 3 equals the length, the first value out of range; the last valid index is 2.
    EXPECT_DEATH(
        {
            SharedVector<int> vector = one_two_three();
            (void)vector[3];
        },
        "^index out of bounds: the len is 3 but the index is 3\n$");
}

} // namespace
} // namespace korva
