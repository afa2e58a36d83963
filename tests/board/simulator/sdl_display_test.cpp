// The window's handling of its events, on SDL's dummy video driver with events pushed into
// SDL's own queue: what the mouse and the keys ask of the simulator.
#include "board/simulator/sdl_display.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>

namespace korva::sim {
namespace {

constexpr std::uint32_t zoom = 2;

class SdlDisplayTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ::setenv("SDL_VIDEODRIVER", "dummy", 1); }

    void SetUp() override { ASSERT_TRUE(display.opened()) << display.open_error(); }

    static void push_button(Uint32 type, int x, int y) {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
    }
    static void push_motion(int x, int y) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = x;
        event.motion.y = y;
        SDL_PushEvent(&event);
    }
    static void push_key(SDL_Keycode key, bool repeat = false) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = key;
        event.key.repeat = repeat ? 1 : 0;
        SDL_PushEvent(&event);
    }

    WindowRequests poll() { return display.poll(finger); }

    SdlDisplay display{zoom, false, "Korva test window"};
    std::optional<TouchPoint> finger;
};

TEST_F(SdlDisplayTest, TheFingerFollowsTheMouseWhileItsButtonIsDown) {
    push_motion(100, 100); // not pressed: no finger
    poll();
    EXPECT_FALSE(finger.has_value());
    push_button(SDL_MOUSEBUTTONDOWN, 48, 157);
    poll();
    ASSERT_TRUE(finger.has_value());
    EXPECT_EQ(*finger, (TouchPoint{24, 78})); // display pixels: window pixels over the zoom
    push_motion(5000, -20);                   // held outside the window: on the panel's edge
    poll();
    EXPECT_EQ(*finger, (TouchPoint{479, 0}));
    push_button(SDL_MOUSEBUTTONUP, 5000, -20);
    poll();
    EXPECT_FALSE(finger.has_value());
}

TEST_F(SdlDisplayTest, AClickOverBeforeThePollStillTouchesForOnePass) {
    push_button(SDL_MOUSEBUTTONDOWN, 48, 484);
    push_button(SDL_MOUSEBUTTONUP, 48, 484);
    poll();
    ASSERT_TRUE(finger.has_value());
    EXPECT_EQ(*finger, (TouchPoint{24, 242}));
    poll();
    EXPECT_FALSE(finger.has_value());
}

TEST_F(SdlDisplayTest, TheKeysAskForScreenshotsAndToggleTheFigures) {
    push_key(SDLK_s);
    push_key(SDLK_s, true); // a held key's repeats are not more screenshots
    push_key(SDLK_s);
    EXPECT_EQ(poll().screenshots, 2u);
    EXPECT_EQ(poll().screenshots, 0u);
    EXPECT_FALSE(display.figures_shown());
    push_key(SDLK_f);
    poll();
    EXPECT_TRUE(display.figures_shown());
    push_key(SDLK_f);
    poll();
    EXPECT_FALSE(display.figures_shown());
}

TEST_F(SdlDisplayTest, ClosingTheWindowEndsTheRequests) {
    EXPECT_FALSE(poll().closed);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_TRUE(poll().closed);
}

} // namespace
} // namespace korva::sim
