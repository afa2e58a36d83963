/*
 * Exercises Platform, a handle that joins an object to a table of operations made from the
 * object's type. Two small platforms show the rule for the table: an operation the type has is
 * called on the object, and one it lacks gets a default. Other tests cover the error messages and
 * their equality, moving and destroying the handle, and quitting the loop through a proxy.
 */
#include "core/platform/platform.h"
#include "support/test_platform.h"

#include <cstddef>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <string_view>

namespace korva {
namespace {

using test_support::TestPlatformState;

// Only the operations every platform must have; the table supplies the rest.
struct MinimalPlatform {
    WindowAdapterResult create_window_adapter() { return Err(PlatformError::unsupported()); }
    // The text belongs to this platform alone, so a test that gets it back knows that the call
    // reached the object and not a default.
    Result<Ok, PlatformError> run_event_loop() { return Err(PlatformError::other("no loop")); }
    Duration duration_since_start() { return Duration{3, 500'000'000}; }
    // The text is only a view, so it is copied in order to be read after the call.
    void debug_log(std::string_view text) { last_log = std::string(text); }

    std::string last_log;
};

// Adds two operations whose defaults answer differently, 500 ms and an unsupported error, so the
// result tells which of the two the table holds. The operations inherited from the base count as
// the type's own.
struct PlatformWithOwnIntervals : MinimalPlatform {
    Duration click_interval() { return Duration::from_millis(300); }
    Result<Ok, PlatformError> open_url(std::string_view url) {
        opened = std::string(url);
        return Ok{};
    }
    std::string opened;
};

TEST(PlatformTest, ErrorsShowTheirFixedMessages) {
    struct Case {
        PlatformError error;
        std::string_view message;
    };
    const Case cases[] = {
        {PlatformError::no_platform(),
         "No default Korva platform was selected, and no Korva platform was initialized"},
        {PlatformError::no_event_loop_provider(),
         "The Korva platform does not provide an event loop"},
        {PlatformError::set_platform_error(),
         "The Korva platform was initialized in another thread"},
        {PlatformError::unsupported(), "The operation is not supported by the current platform"},
        {PlatformError::other("the panel is on fire"), "the panel is on fire"},
        {PlatformError::other_error(EventLoopError::EventLoopTerminated),
         "The event loop was already terminated"},
    };
    // other_error has no text of its own and shows the message of the error it wraps, here that of
    // EventLoopTerminated.
    for (const Case& c : cases) {
        EXPECT_EQ(c.error.message(), c.message);
    }
    EXPECT_EQ(message(EventLoopError::NoEventLoopProvider),
              "The Korva platform does not provide an event loop");
    EXPECT_EQ(message(SetPlatformError::AlreadySet), "AlreadySet");
}

TEST(PlatformTest, ErrorsCompareByKindAndMessage) {
    EXPECT_EQ(PlatformError::other("a"), PlatformError::other("a"));
    EXPECT_FALSE(PlatformError::other("a") == PlatformError::other("b"));
    // Both errors read "The Korva platform does not provide an event loop", yet they differ in
    // kind, so equal text alone does not make them equal.
    EXPECT_FALSE(PlatformError::other_error(EventLoopError::NoEventLoopProvider) ==
                 PlatformError::no_event_loop_provider());
}

TEST(PlatformTest, OperationsAPlatformLeavesOutTakeTheirDefaults) {
    Platform platform = Platform::create<MinimalPlatform>();
    EXPECT_EQ(platform.process_events(Duration{}).error(), PlatformError::no_event_loop_provider());
    EXPECT_FALSE(platform.new_event_loop_proxy());
    EXPECT_EQ(platform.click_interval(), Duration::from_millis(500));
    EXPECT_EQ(platform.cursor_flash_cycle(), (Duration{1, 0}));
    // The default drops the text, so reading the same clipboard afterwards finds nothing.
    platform.set_clipboard_text("ignored", Clipboard::DefaultClipboard);
    EXPECT_FALSE(platform.clipboard_text(Clipboard::DefaultClipboard));
    EXPECT_EQ(platform.open_url("https://example.com").error(), PlatformError::unsupported());
    platform.bind_context(Weak<KorvaContextInner>());
    platform.set_event_loop_quit_on_last_window_closed(false); // no context: nothing to count
}

TEST(PlatformTest, OperationsAPlatformProvidesReachIt) {
    Platform platform = Platform::create<PlatformWithOwnIntervals>();
    // object() gives an untyped pointer. The cast is valid only because the platform was created
    // from this same type, so the two must be changed together.
    auto& object = *static_cast<PlatformWithOwnIntervals*>(platform.object());
    EXPECT_EQ(platform.duration_since_start(), (Duration{3, 500'000'000}));
    EXPECT_EQ(platform.run_event_loop().error(), PlatformError::other("no loop"));
    EXPECT_EQ(platform.create_window_adapter().error(), PlatformError::unsupported());
    platform.debug_log("hello");
    EXPECT_EQ(object.last_log, "hello");
    EXPECT_EQ(platform.click_interval(), Duration::from_millis(300));
    EXPECT_TRUE(platform.open_url("file:///manual").is_ok());
    EXPECT_EQ(object.opened, "file:///manual");
    // Defaults are chosen for each operation separately: this one is still the default although
    // click_interval comes from the type.
    EXPECT_EQ(platform.cursor_flash_cycle(), (Duration{1, 0}));
}

TEST(PlatformTest, TheTableIdentifiesTheTypeAndDestroysTheObject) {
    auto state = std::make_shared<TestPlatformState>();
    {
        Platform platform = test_support::make_test_platform(state);
        // Each type has one table, so comparing addresses is enough to tell which type a platform
        // holds. The size and alignment in it are those of the object.
        EXPECT_EQ(&platform.vtable(), &Platform::vtable_for<test_support::TestPlatform>);
        EXPECT_NE(&platform.vtable(), &Platform::vtable_for<MinimalPlatform>);
        EXPECT_EQ(platform.vtable().size, sizeof(test_support::TestPlatform));
        EXPECT_EQ(platform.vtable().align, alignof(test_support::TestPlatform));
        // The move passes the object on without destroying it, so the flag stays false until the
        // scope ends. The state lives outside the scope and is shared with the platform, which
        // lets the flag be read afterwards.
        Platform moved(std::move(platform));
        EXPECT_FALSE(state->destroyed);
    }
    EXPECT_TRUE(state->destroyed);
}

TEST(PlatformTest, AProxyQuitsThroughItsTable) {
    auto state = std::make_shared<TestPlatformState>();
    state->offers_proxy = true;
    Platform platform = test_support::make_test_platform(state);
    std::optional<EventLoopProxy> proxy = platform.new_event_loop_proxy();
    // ASSERT and not EXPECT, because the next line dereferences the optional.
    ASSERT_TRUE(proxy);
    EXPECT_TRUE(proxy->quit_event_loop().is_ok());
    EXPECT_EQ(state->quit_requests, 1);
}

TEST(PlatformDeathTest, QuittingOnTheLastWindowByDefaultIsFatal) {
    Platform platform = Platform::create<MinimalPlatform>();
    // The default accepts only false. A platform on which the loop should end with the last window
    // has to provide this operation itself.
    EXPECT_DEATH(platform.set_event_loop_quit_on_last_window_closed(true),
                 "^assertion failed: !quit_on_last_window_closed\n$");
}

} // namespace
} // namespace korva
