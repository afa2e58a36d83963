/*
 * Shows frames in an SDL window and turns left-button mouse events into a finger position. The
 * constructor builds window, renderer and texture; a failure shows only through opened(), and
 * present then does nothing. poll updates the caller's finger, while present uploads the frame and
 * draws the outlines over it.
 */
#include "board/simulator/sdl_display.h"

#include <SDL.h>
#include <algorithm>
#include <cstdlib>

namespace korva::sim {
namespace {

// An outline stays visible for this many frames, getting fainter.
constexpr int fade_frames = 8;

} // namespace

bool SdlDisplay::available() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // SDL's dummy driver needs no display server, so a window can be created without one.
    if (driver != nullptr && std::string_view(driver) == "dummy") {
        return true;
    }
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

SdlDisplay::SdlDisplay(std::uint32_t zoom, bool show_dirty)
    : zoom_(zoom)
    , show_dirty_(show_dirty) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return;
    }
    const int width = static_cast<int>(DISPLAY_WIDTH * zoom_);
    const int height = static_cast<int>(DISPLAY_HEIGHT * zoom_);
    window_ = SDL_CreateWindow("Korva printer panel (simulated STM32H735G-DK)",
                               SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
    if (window_ == nullptr) {
        return;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_ == nullptr) {
        // A second try with SDL's software renderer, for hosts where the default choice fails.
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer_ != nullptr) {
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING,
                                     DISPLAY_WIDTH, DISPLAY_HEIGHT);
        // Without blending, SDL would ignore the outlines' alpha and they would not fade.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    if (texture_ == nullptr) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
}

// Released in reverse order of creation, since the texture belongs to the renderer and the
// renderer to the window.
SdlDisplay::~SdlDisplay() {
    if (texture_ != nullptr) {
        SDL_DestroyTexture(texture_);
    }
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
    SDL_Quit();
}

// Changes the finger only on an event, so the caller must keep it between calls: a button held
// still sends nothing and stays a touch. A press and release within one call leave no finger.
bool SdlDisplay::poll(std::optional<TouchPoint>& finger) {
    SDL_Event event;
    bool open = true;
    auto place_finger = [&](int x, int y) {
        // Integer division maps each zoomed block to one display pixel: at zoom 2, x = 6 and 7
        // both give 3. The clamp keeps positions outside the window on the panel, and negative
        // ones from wrapping in the unsigned cast.
        const int px = std::clamp(x / static_cast<int>(zoom_), 0, int(DISPLAY_WIDTH) - 1);
        const int py = std::clamp(y / static_cast<int>(zoom_), 0, int(DISPLAY_HEIGHT) - 1);
        finger = TouchPoint{static_cast<std::uint16_t>(px), static_cast<std::uint16_t>(py)};
    };
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
        case SDL_QUIT:
            open = false;
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT) {
                mouse_down_ = true;
                place_finger(event.button.x, event.button.y);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT) {
                mouse_down_ = false;
                finger.reset();
            }
            break;
        case SDL_MOUSEMOTION:
            if (mouse_down_) {
                place_finger(event.motion.x, event.motion.y);
            }
            break;
        default:
            break;
        }
    }
    return open;
}

void SdlDisplay::present(std::span<const Rgb565Pixel> frame, std::span<const ScreenRect> redrawn) {
    if (!opened()) {
        return;
    }
    // A span of another size is not uploaded, so the texture keeps the previous picture.
    if (frame.size() == FRAME_BUFFER_PIXELS) {
        SDL_UpdateTexture(texture_, nullptr, frame.data(), DISPLAY_WIDTH * sizeof(std::uint16_t));
    }
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    if (show_dirty_) {
        for (const ScreenRect& rect : redrawn) {
            fading_.push_back({rect, 0});
        }
        for (FadingRect& fading : fading_) {
            // Age 0 gives alpha 255, age 1 gives 255 - 31 = 224 and age 7 gives 255 - 223 = 32.
            const auto alpha = static_cast<Uint8>(255 - 255 * fading.age / fade_frames);
            SDL_SetRenderDrawColor(renderer_, 255, 40, 140, alpha);
            const auto z = static_cast<int>(zoom_);
            const SDL_Rect outline{fading.rect.x * z, fading.rect.y * z, fading.rect.width * z,
                                   fading.rect.height * z};
            SDL_RenderDrawRect(renderer_, &outline);
            ++fading.age;
        }
        // Age was raised after drawing, so an outline goes after its eighth showing. The fade
        // counts calls to present, not time.
        std::erase_if(fading_, [](const FadingRect& fading) { return fading.age >= fade_frames; });
    }
    SDL_RenderPresent(renderer_);
}

} // namespace korva::sim
