// SdlDisplay: the simulator's window: the panel's frames at an integer zoom, the mouse as the
// finger, and, on request, an outline of each frame's redrawn region that fades over a few
// frames, so that people can see what partial rendering redraws. Only the window shows the
// outlines; the frames themselves, and so the screenshots, stay exact.
#pragma once

#include "board/board_hardware.h"

#include <cstdint>
#include <memory_resource>
#include <optional>
#include <span>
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

class SdlDisplay {
public:
    // Whether a display is there to open a window on.
    static bool available();

    SdlDisplay(std::uint32_t zoom, bool show_dirty);
    ~SdlDisplay();
    SdlDisplay(const SdlDisplay&) = delete;
    SdlDisplay& operator=(const SdlDisplay&) = delete;

    bool opened() const { return window_ != nullptr; }

    // Reads the window's events. The finger follows the mouse while its left button is down;
    // answers false once the window was closed.
    bool poll(std::optional<TouchPoint>& finger_in_display_pixels);

    // Shows a frame, and outlines the rectangles redrawn for it when asked to.
    void present(std::span<const Rgb565Pixel> frame, std::span<const ScreenRect> redrawn);

private:
    struct FadingRect {
        ScreenRect rect;
        int age = 0;
    };

    std::uint32_t zoom_;
    bool show_dirty_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    bool mouse_down_ = false;
    std::pmr::vector<FadingRect> fading_; // host memory: outside the device heap
};

} // namespace korva::sim
