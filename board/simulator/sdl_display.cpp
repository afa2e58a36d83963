/*
 * Shows the panel's frame in a desktop window and turns the left mouse button into a finger, with
 * zoom_ converting between window and display pixels. Construction opens the window or leaves a
 * reason in open_error_; after that, poll() handles input, and present() copies the frame to a
 * texture and paints the overlays over it. Keys read in poll() flip the flags that present()
 * checks, so a toggle shows at the next present().
 */
#include "board/simulator/sdl_display.h"

#include "board/simulator/overlay_font.h"

#include <SDL.h>
#include <algorithm>
#include <cstdlib>

namespace korva::sim {
namespace {

// An outline stays visible for this many frames, getting fainter.
constexpr int fade_frames = 8;

// The figures overlay: glyph pixels of zoom window pixels, a gap of one glyph pixel between
// characters and three between lines, a margin of four around the text.
constexpr int glyph_advance = OVERLAY_GLYPH_WIDTH + 1;
constexpr int line_advance = OVERLAY_GLYPH_HEIGHT + 3;
constexpr int overlay_margin = 4;

} // namespace

bool SdlDisplay::available() {
    // The dummy driver needs no display server, so asking for it by name counts as having a
    // display; otherwise one of the two variables must be set.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver != nullptr && std::string_view(driver) == "dummy") {
        return true;
    }
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

SdlDisplay::SdlDisplay(std::uint32_t zoom, bool show_dirty, std::string_view application)
    : zoom_(zoom)
    , show_dirty_(show_dirty) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        open_error_ = SDL_GetError();
        return;
    }
    // Where no display answers, SDL falls back to drivers that show nothing; a window nobody
    // can see would run until killed.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const bool invisible = driver != nullptr && (std::string_view(driver) == "offscreen" ||
                                                 std::string_view(driver) == "dummy");
    // An invisible driver is accepted only when the environment named that very one:
    // SDL_VIDEODRIVER=dummy with dummy in use passes, while an unset variable is refused.
    if (invisible && (asked == nullptr || std::string_view(asked) != driver)) {
        open_error_ = "no display answered; SDL found only its ";
        open_error_ += driver;
        open_error_ += " driver";
        return;
    }
    const int width = static_cast<int>(DISPLAY_WIDTH * zoom_);
    const int height = static_cast<int>(DISPLAY_HEIGHT * zoom_);
    std::pmr::string title(application);
    title += TITLE_AFTER_NAME;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                               height, 0);
    if (window_ == nullptr) {
        open_error_ = SDL_GetError();
        return;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_ == nullptr) {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer_ != nullptr) {
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING,
                                     DISPLAY_WIDTH, DISPLAY_HEIGHT);
        // Without blending, SDL would ignore alpha and draw the fading outlines and the
        // translucent box solid.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    // A null texture also covers a missing renderer, since none is created without one.
    if (texture_ == nullptr) {
        open_error_ = SDL_GetError();
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
}

// Released in the reverse order of creation, because destroying a renderer also frees its
// textures.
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

WindowRequests SdlDisplay::poll(std::optional<TouchPoint>& finger) {
    SDL_Event event;
    WindowRequests requests;
    // Second half of a quick click: the poll that saw both press and release left the finger down,
    // so this one lifts it before reading new events, and a fresh press can still put it back.
    if (release_pending_) {
        release_pending_ = false;
        finger.reset();
    }
    bool pressed_now = false;
    auto place_finger = [&](int x, int y) {
        // At zoom 3, x = 7 gives display column 2. A drag can leave the window, so x = -6 gives
        // -2, which is clamped to column 0.
        const int px = std::clamp(x / static_cast<int>(zoom_), 0, int(DISPLAY_WIDTH) - 1);
        const int py = std::clamp(y / static_cast<int>(zoom_), 0, int(DISPLAY_HEIGHT) - 1);
        finger = TouchPoint{static_cast<std::uint16_t>(px), static_cast<std::uint16_t>(py)};
    };
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
        case SDL_QUIT:
            requests.closed = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT) {
                mouse_down_ = true;
                pressed_now = true;
                place_finger(event.button.x, event.button.y);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT) {
                mouse_down_ = false;
                // A click quicker than a loop pass still touches for one pass.
                if (pressed_now) {
                    release_pending_ = true;
                } else {
                    finger.reset();
                }
            }
            break;
        case SDL_MOUSEMOTION:
            if (mouse_down_) {
                place_finger(event.motion.x, event.motion.y);
            }
            break;
        case SDL_KEYDOWN:
            if (event.key.repeat != 0) {
                break;
            }
            if (event.key.keysym.sym == SDLK_s) {
                ++requests.screenshots;
            } else if (event.key.keysym.sym == SDLK_d) {
                show_dirty_ = !show_dirty_;
                // Outlines do not age while hidden, so old ones would reappear at the next
                // switch-on if they stayed in the list.
                fading_.clear();
            } else if (event.key.keysym.sym == SDLK_f) {
                show_figures_ = !show_figures_;
            }
            break;
        default:
            break;
        }
    }
    return requests;
}

void SdlDisplay::present(std::span<const Rgb565Pixel> frame, std::span<const ScreenRect> redrawn,
                         std::span<const std::pmr::string> figures) {
    if (!opened()) {
        return;
    }
    // A span of another size leaves the texture as it was, so the last full frame is shown again
    // under the current overlays. The pitch is in bytes.
    if (frame.size() == FRAME_BUFFER_PIXELS) {
        SDL_UpdateTexture(texture_, nullptr, frame.data(), DISPLAY_WIDTH * sizeof(std::uint16_t));
    }
    // The overlays go onto the window and not into the texture, so rebuilding the whole picture
    // each time leaves nothing of an old overlay behind.
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    if (show_dirty_) {
        draw_outlines(redrawn);
    }
    if (show_figures_) {
        draw_figures(figures);
    }
    SDL_RenderPresent(renderer_);
}

void SdlDisplay::draw_outlines(std::span<const ScreenRect> redrawn) {
    for (const ScreenRect& rect : redrawn) {
        fading_.push_back({rect, 0});
    }
    const auto z = static_cast<int>(zoom_);
    for (FadingRect& fading : fading_) {
        // Age 0 gives 255, age 4 gives 128 and age 7, the last one drawn, gives 32; at 8 the
        // outline is dropped below.
        const auto alpha = static_cast<Uint8>(255 - 255 * fading.age / fade_frames);
        SDL_SetRenderDrawColor(renderer_, 255, 40, 140, alpha);
        const SDL_Rect outline{fading.rect.x * z, fading.rect.y * z, fading.rect.width * z,
                               fading.rect.height * z};
        SDL_RenderDrawRect(renderer_, &outline);
        ++fading.age;
    }
    std::erase_if(fading_, [](const FadingRect& fading) { return fading.age >= fade_frames; });
}

// In the top right corner, light text on a dark, translucent box, one glyph pixel per zoom
// step so that it reads at every zoom.
void SdlDisplay::draw_figures(std::span<const std::pmr::string> lines) {
    const auto z = static_cast<int>(zoom_);
    std::size_t longest = 0;
    for (const std::pmr::string& text : lines) {
        longest = std::max(longest, text.size());
    }
    const int box_width = (static_cast<int>(longest) * glyph_advance + 2 * overlay_margin) * z;
    // line_advance counts a gap under the last line too, so its 3 is taken off: four lines at zoom
    // 2 give (40 + 8 - 3) * 2 = 90 window pixels.
    const int box_height =
        (static_cast<int>(lines.size()) * line_advance + 2 * overlay_margin - 3) * z;
    const int left = static_cast<int>(DISPLAY_WIDTH) * z - box_width;
    const SDL_Rect box{left, 0, box_width, box_height};
    SDL_SetRenderDrawColor(renderer_, 10, 14, 28, 200);
    SDL_RenderFillRect(renderer_, &box);

    std::pmr::vector<SDL_Rect> dots;
    for (std::size_t row = 0; row < lines.size(); ++row) {
        const int top = (overlay_margin + static_cast<int>(row) * line_advance) * z;
        for (std::size_t column = 0; column < lines[row].size(); ++column) {
            const std::optional<OverlayGlyph> glyph = overlay_glyph(lines[row][column]);
            // A character without a glyph still takes up its column, so the text after it keeps
            // its place.
            if (!glyph) {
                continue;
            }
            const int x0 = left + (overlay_margin + static_cast<int>(column) * glyph_advance) * z;
            for (int y = 0; y < OVERLAY_GLYPH_HEIGHT; ++y) {
                for (int x = 0; x < OVERLAY_GLYPH_WIDTH; ++x) {
                    // The leftmost pixel is the highest bit used: x = 0 tests bit 4 and x = 4
                    // tests bit 0.
                    if (((*glyph)[y] >> (OVERLAY_GLYPH_WIDTH - 1 - x) & 1) != 0) {
                        dots.push_back({x0 + x * z, top + y * z, z, z});
                    }
                }
            }
        }
    }
    SDL_SetRenderDrawColor(renderer_, 240, 244, 255, 255);
    SDL_RenderFillRects(renderer_, dots.data(), static_cast<int>(dots.size()));
}

} // namespace korva::sim
