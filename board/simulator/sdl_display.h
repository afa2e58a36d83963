// SdlDisplay: the simulator's window: the panel's frames at an integer zoom, the mouse as the
// finger, and the window's keys:
//
//   S  asks for a screenshot of the panel's frame (the simulator writes it);
//   D  outlines each frame's redrawn region, fading over a few frames, so that people can see
//      what partial rendering redraws (on from the start with --show-dirty);
//   F  shows the figures overlay: the loop's rates, the last frame and the device heap.
//
// The window's title lists the keys. Only the window shows the overlays; the frames
// themselves, and so the screenshots, stay exact.
#pragma once

#include "board/board_hardware.h"

#include <cstdint>
#include <memory_resource>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace korva::sim {

struct ScreenRect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// What the window's events asked for since the last poll.
struct WindowRequests {
    bool closed = false;
    std::uint32_t screenshots = 0;
};

class SdlDisplay {
public:
    // What the window's title says after the application's name.
    static constexpr std::string_view TITLE_AFTER_NAME =
        " (simulated STM32H735G-DK) - keys: S screenshot, D redrawn regions, F figures";

    // Whether a display is there to open a window on.
    static bool available();

    // The title names the application ("Korva printer panel", "Korva thermostat").
    SdlDisplay(std::uint32_t zoom, bool show_dirty, std::string_view application);
    ~SdlDisplay();
    SdlDisplay(const SdlDisplay&) = delete;
    SdlDisplay& operator=(const SdlDisplay&) = delete;

    bool opened() const { return window_ != nullptr; }
    // Why the window could not be opened: SDL's own words.
    std::string_view open_error() const { return open_error_; }

    // Reads the window's events. The finger follows the mouse while its left button is down;
    // a click that is over before the next poll still touches for one pass.
    WindowRequests poll(std::optional<TouchPoint>& finger_in_display_pixels);

    bool figures_shown() const { return show_figures_; }

    // Shows a frame, with the outlines of the rectangles redrawn for it and the figures'
    // lines where those overlays are on.
    void present(std::span<const Rgb565Pixel> frame, std::span<const ScreenRect> redrawn,
                 std::span<const std::pmr::string> figures);

private:
    struct FadingRect {
        ScreenRect rect;
        int age = 0;
    };

    void draw_outlines(std::span<const ScreenRect> redrawn);
    void draw_figures(std::span<const std::pmr::string> lines);

    std::uint32_t zoom_;
    bool show_dirty_;
    bool show_figures_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    bool mouse_down_ = false;
    bool release_pending_ = false; // a click pressed and released within one poll
    std::pmr::string open_error_;
    std::pmr::vector<FadingRect> fading_; // host memory: outside the device heap
};

} // namespace korva::sim
