/*
 * Runs contexts on a test platform whose clock is set by hand and checks what one update pass
 * does: it advances the animations, fires the timers that are due, then runs the change handlers.
 * Installing the process-wide context is tested in a child process, because it can happen only
 * once. The other tests build a context each and cover the keep-alive count, the event loop, the
 * log handler and the properties of the context. The animation update is shared by the whole
 * process, so tests that replace it put the former one back.
 */
#include "core/animations/animated_value_binding.h"
#include "core/animations/animation_driver.h"
#include "core/base/allocator.h"
#include "core/base/log.h"
#include "core/platform/korva_context.h"
#include "core/platform/timer.h"
#include "core/properties/change_tracker.h"
#include "core/properties/property.h"
#include "support/test_platform.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace korva {
namespace {

using test_support::make_test_platform;
using test_support::TestContext;
using test_support::TestPlatformState;

constexpr Duration ms(std::uint64_t millis) {
    return Duration::from_millis(millis);
}

using Events = std::vector<std::string>;

// Installing a platform cannot be undone, so this runs in a fresh process of its own (see
// GlobalContextTest below); the other tests build contexts of their own.
void install_the_platform() {
    // An ASSERT leaves only this function. The caller then turns the recorded failure into exit
    // code 1, which is how the parent process learns of it.
    ASSERT_FALSE(global_context());
    // The function would return Ok, so the error below shows that with_platform failed for want of
    // a platform and did not get it from the call.
    const auto nothing = [](const Platform&) -> Result<Ok, PlatformError> { return Ok{}; };
    EXPECT_EQ(with_platform(nothing).error(), PlatformError::no_platform());
    const Result<Ok, EventLoopError> quit = quit_event_loop();
    EXPECT_EQ(quit.error(), EventLoopError::NoEventLoopProvider);
    EXPECT_EQ(message(quit.error()), "The Korva platform does not provide an event loop");

    // Before installation timers collect in the pending list, under a clock stuck at 0.
    Events fired;
    Timer immediate, soon, later;
    immediate.start(TimerMode::SingleShot, ms(0), [&] { fired.push_back("immediate"); });
    soon.start(TimerMode::SingleShot, ms(10), [&] { fired.push_back("soon"); });
    later.start(TimerMode::SingleShot, ms(5000), [&] { fired.push_back("later"); });
    // Change handlers run too.
    Property<int> watched(1);
    ChangeTracker tracker;
    // init reads the property without calling the handler: "changed to 1" never appears among the
    // events. The handler called for set(2) waits for the next update.
    tracker.init(
        &watched, [](Property<int>* p) { return p->get(); },
        [&](Property<int>*, const int& value) {
            fired.push_back("changed to " + std::to_string(value));
        });
    watched.set(2);
    update_timers_and_animations();
    // At clock 0 a deadline of 0 is already due, while those of 10 and 5000 are not. The change
    // handler comes last although the property was set before the update began.
    EXPECT_EQ(fired, (Events{"immediate", "changed to 2"}));
    fired.clear();
    // Kept to show that installation adopts this very list, timers included, instead of starting
    // the context with an empty one.
    const TimerListRc pending = current_timers();

    auto state = std::make_shared<TestPlatformState>();
    // The clock has to be set before set_platform, which runs an update itself. The deadlines were
    // computed at clock 0, so at 1000 the one of "soon" (10) is overdue and the one of "later"
    // (5000) is still ahead.
    state->set_millis(1000);
    state->offers_proxy = true;
    ASSERT_TRUE(set_platform(make_test_platform(state)).is_ok());
    const std::optional<KorvaContext> context = global_context();
    ASSERT_TRUE(context);
    EXPECT_TRUE(context->timers() == pending);
    EXPECT_TRUE(current_timers() == pending);
    // Installation ran one update at once: the deadline computed at clock 0 has passed.
    EXPECT_EQ(fired, Events{"soon"});
    EXPECT_TRUE(later.running());
    EXPECT_TRUE(*KorvaContext::upgrade(state->bound_context) == *context);

    // From now on deadlines come from the platform's clock.
    Timer fresh;
    // The deadline is 1000 + 10 = 1010. The pass at 1009 therefore leaves "soon" as the only
    // event, and the one at 1010 fires this timer.
    fresh.start(TimerMode::SingleShot, ms(10), [&] { fired.push_back("fresh"); });
    state->set_millis(1009);
    update_timers_and_animations();
    EXPECT_EQ(fired.size(), 1u);
    state->set_millis(1010);
    update_timers_and_animations();
    EXPECT_EQ(fired.back(), "fresh");

    // The runtime's log lines now reach the platform.
    debug_log("Korva: a line for the platform");
    EXPECT_EQ(state->log, Events{"Korva: a line for the platform"});

    // The platform's proxy was kept for quitting.
    EXPECT_EQ(state->proxies_made, 1);
    EXPECT_TRUE(quit_event_loop().is_ok());
    EXPECT_EQ(state->quit_requests, 1);

    // A refused platform is not handed back: it has been destroyed by the time the statement ends,
    // while the installed one and its context stay as they were.
    auto second = std::make_shared<TestPlatformState>();
    const Result<Ok, SetPlatformError> again = set_platform(make_test_platform(second));
    EXPECT_EQ(again.error(), SetPlatformError::AlreadySet);
    EXPECT_TRUE(second->destroyed);
    EXPECT_FALSE(state->destroyed);
    EXPECT_TRUE(*global_context() == *context);

    const auto clock = [](const Platform& platform) -> Result<Duration, PlatformError> {
        return platform.duration_since_start();
    };
    // with_platform hands on what the function returns, here the clock value set last.
    EXPECT_EQ(with_platform(clock).value(), ms(1010));

    // The default of the quit-on-last-window slot keeps one window counted for ever.
    context->platform().set_event_loop_quit_on_last_window_closed(false);
    EXPECT_EQ(*context->window_count().borrow(), 1);
}

TEST(GlobalContextTest, InstallingThePlatformAdoptsThePendingTimersAndHappensOnce) {
    // The threadsafe style starts the child by running this program again, so the child begins
    // without a context whatever the other tests of this process have done. Failures inside it
    // are printed by the child and make it exit with 1.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The statement has to end the process itself, since a death test whose statement returns
    // counts as failed. The empty pattern accepts whatever the child prints, so the exit code
    // alone decides.
    EXPECT_EXIT(
        {
            install_the_platform();
            std::exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

// Each test's context has a clock of its own that starts at 0, while the animation clock is one
// for the process and never goes back: these tests keep the animation driver out of their
// passes.
class KorvaContextTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Setting the update returns the former one. It is kept so that TearDown can restore it
        // for the tests that run later in this process.
        previous_update = set_animation_update([](Instant) {});
    }
    void TearDown() override { set_animation_update(previous_update); }

    AnimationUpdate previous_update = nullptr;
};

TEST_F(KorvaContextTest, ANewContextIsBoundToItsPlatformAndOwnsItsTimers) {
    TestContext test;
    EXPECT_EQ(*test.context.window_count().borrow(), 0);
    // The link is checked from both sides: the platform was given a weak handle to the context,
    // and the timer list names the same context as its owner.
    EXPECT_TRUE(*KorvaContext::upgrade(test.state->bound_context) == test.context);
    EXPECT_TRUE(KorvaContext::upgrade(test.context.timers()->borrow()->owning_context) ==
                test.context);
}

TEST_F(KorvaContextTest, TheUpdateReadsTheClockInWholeMilliseconds) {
    TestContext test;
    Timer timer;
    int fired = 0;
    timer.start_on(test.context, TimerMode::SingleShot, ms(1235), [&] { ++fired; });
    // 1 s and 234'999'999 ns read as 1234 ms, one short of the deadline at 1235. A single
    // nanosecond more makes it 1235 and the timer fires.
    test.state->now = Duration{1, 234'999'999};
    test.context.update_timers_and_animations();
    EXPECT_EQ(fired, 0);
    test.state->now = Duration{1, 235'000'000};
    test.context.update_timers_and_animations();
    EXPECT_EQ(fired, 1);
}

// The update is installed as a plain function, so the log of the running test reaches it through
// this pointer. A test sets it before its first pass and restores the former update before its
// events go out of scope.
Events* animation_log = nullptr;

void record_animation_update(Instant now) {
    animation_log->push_back("animations at " + std::to_string(now));
}

TEST_F(KorvaContextTest, TheUpdateAdvancesAnimationsBeforeItFiresTimers) {
    TestContext test;
    Events events;
    animation_log = &events;
    // Replaces the empty update from SetUp for this test only, so that the animation step leaves a
    // mark in the log.
    const AnimationUpdate previous = set_animation_update(&record_animation_update);
    Timer timer;
    timer.start_on(test.context, TimerMode::SingleShot, ms(20),
                   [&] { events.push_back("timers"); });
    test.state->set_millis(25);
    test.context.update_timers_and_animations();
    set_animation_update(previous);
    // The animations receive the time of the pass, 25, and not the deadline of the timer, 20.
    EXPECT_EQ(events, (Events{"animations at 25", "timers"}));
}

TEST_F(KorvaContextTest, ChangeHandlersRunAfterTheTimersAndSeeWhatTheyDid) {
    TestContext test;
    Events events;
    animation_log = &events;
    const AnimationUpdate previous = set_animation_update(&record_animation_update);
    Property<int> progress(0);
    ChangeTracker tracker;
    tracker.init(
        &progress, [](Property<int>* p) { return p->get(); },
        [&](Property<int>*, const int& value) {
            events.push_back("change handlers see " + std::to_string(value));
        });
    Timer timer;
    timer.start_on(test.context, TimerMode::SingleShot, ms(20), [&] {
        events.push_back("timers");
        // The property changes while timers are firing, and its handler still runs in the same
        // pass, because handlers come after all the timers.
        progress.set(7);
    });
    test.state->set_millis(20);
    test.context.update_timers_and_animations();
    set_animation_update(previous);
    EXPECT_EQ(events, (Events{"animations at 20", "timers", "change handlers see 7"}));
}

TEST_F(KorvaContextTest, APassWithNothingDueAllocatesNothing) {
    TestContext test;
    Timer timer;
    timer.start_on(test.context, TimerMode::Repeated, ms(1000), [] {});
    test.context.update_timers_and_animations(); // creates the change queue on first use
    const AllocationCounter counter;
    // The clock goes 1, 8, 15 and so on up to 995, so the deadline at 1000 is never reached and
    // the pass does nothing but look.
    for (std::uint64_t now = 1; now < 1000; now += 7) {
        test.state->set_millis(now);
        test.context.update_timers_and_animations();
    }
    EXPECT_EQ(counter.allocations(), 0u);
}

TEST_F(KorvaContextTest, TheColourSchemeAndDecimalSeparatorAreProperties) {
    TestContext test;
    EXPECT_EQ(test.context.color_scheme(), ColorScheme::Unknown);
    EXPECT_EQ(test.context.decimal_separator(), '.');

    std::vector<ColorScheme> seen;
    ChangeTracker tracker;
    tracker.init(
        test.context, [](KorvaContext& context) { return context.color_scheme(); },
        [&](KorvaContext&, const ColorScheme& scheme) { seen.push_back(scheme); });
    // The getter read the property through the context, which is enough for the tracker to notice
    // this change. No update pass runs here, so the handlers are run by hand; the initial Unknown
    // is not reported.
    test.context.inner().color_scheme.set(ColorScheme::Dark);
    run_change_handlers();
    EXPECT_EQ(seen, std::vector<ColorScheme>{ColorScheme::Dark});
}

TEST_F(KorvaContextTest, RunEventLoopIsThePlatformsLoop) {
    TestContext test;
    test.state->loop_passes = 4;
    test.state->loop_step_millis = 10;
    Timer timer;
    int fired = 0;
    timer.start_on(test.context, TimerMode::Repeated, ms(15), [&] { ++fired; });
    // Four passes of 10 ms leave the clock at 40. The first deadline, 15, falls between two passes
    // and is met at 20, five milliseconds late.
    EXPECT_TRUE(test.context.run_event_loop().is_ok());
    EXPECT_EQ(test.state->now.as_millis(), 40u);
    EXPECT_EQ(fired, 2); // at 20 (re-armed for 35) and at 40
}

TEST_F(KorvaContextTest, ReleasingTheLastKeepAliveQuitsOnlyThroughAProxy) {
    struct Case {
        bool offers_proxy;
        int references;
        int quits_expected;
        int proxies_expected;
    };
    // Without a proxy there is nothing to quit with, so the count just drops to 0. With one, the
    // last release makes a proxy and quits once. With two references one remains, and no proxy is
    // even asked for.
    const Case cases[] = {
        {false, 1, 0, 0},
        {true, 1, 1, 1},
        {true, 2, 0, 0},
    };
    for (const Case& c : cases) {
        TestContext test;
        // Set after the context was built, and the second case still gets its proxy: it is
        // requested at the release and not when the context is made.
        test.state->offers_proxy = c.offers_proxy;
        *test.context.window_count().borrow_mut() = c.references;
        test.context.release_keepalive();
        EXPECT_EQ(*test.context.window_count().borrow(), c.references - 1);
        EXPECT_EQ(test.state->quit_requests, c.quits_expected)
            << "proxy " << c.offers_proxy << ", references " << c.references;
        EXPECT_EQ(test.state->proxies_made, c.proxies_expected);
    }
}

TEST_F(KorvaContextTest, LogLinesGoToTheHandlerWhileOneIsSet) {
    TestContext test;
    test.context.dispatch_log_message("to the platform");
    Events handled;
    test.context.set_log_handler(
        LogHandler([&](std::string_view text) { handled.emplace_back(text); }));
    test.context.dispatch_log_message("to the handler");
    test.context.set_log_handler(std::nullopt);
    test.context.dispatch_log_message("to the platform again");
    // A line goes to one place only: while the handler is set, the platform does not see the text.
    EXPECT_EQ(handled, Events{"to the handler"});
    EXPECT_EQ(test.state->log, (Events{"to the platform", "to the platform again"}));
}

// The animation clock is one for the process and only goes forward, so this test's platform
// clock starts beyond every tick that an earlier test reached.
TEST(KorvaContextAnimationTest, APassAdvancesTheAnimationClockToThePlatformTime) {
    TestContext test;
    const Instant start = animation_driver().global_instant.get_untracked() + 1000;
    Property<float> height(0);
    test.state->set_millis(start);
    // Brings the animation clock to start before the animation is set, so that the animation
    // begins at start and not at an older tick.
    test.context.update_timers_and_animations();
    set_animated_value(height, 100.0f, PropertyAnimation{0, 200});

    Instant seen_by_timers = 0;
    Timer timer;
    timer.start_on(test.context, TimerMode::SingleShot, ms(50),
                   [&] { seen_by_timers = animation_driver().global_instant.get_untracked(); });
    test.state->set_millis(start + 50);
    // Counting begins after the timer and the animation are set up, so it covers one pass that
    // moves an animation and fires a timer.
    const AllocationCounter counter;
    test.context.update_timers_and_animations();
    EXPECT_EQ(counter.allocations(), 0u);
    EXPECT_EQ(current_tick(), start + 50);
    EXPECT_EQ(seen_by_timers, start + 50) << "timers run after the clock moved";
    // 50 ms of a 200 ms animation from 0 to 100 is a quarter of the way: 25.
    EXPECT_EQ(height.get(), 25);
}

TEST(KorvaContextDeathTest, ALogHandlerReplacingItselfIsABorrowConflict) {
    TestContext test;
    // The handler's cell stays borrowed for as long as the handler runs, so setting or clearing
    // the handler from inside needs a second, mutable borrow and ends the process. A handler has
    // to leave its own replacement until after the call.
    test.context.set_log_handler(
        LogHandler([&](std::string_view) { test.context.set_log_handler(std::nullopt); }));
    EXPECT_DEATH(test.context.dispatch_log_message("x"), "^already borrowed: BorrowMutError\n$");
}

} // namespace
} // namespace korva
