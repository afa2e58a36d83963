/*
 * Renders an SVG file into a canvas of premultiplied pixels through librsvg and Cairo. The file is
 * loaded, its declared size compared with the wanted one, and the document drawn on an image
 * surface, whose pixels are then copied out. The library objects are held by unique_ptr with the
 * deleters below, so the canvas owns its pixels and outlives them.
 */
#include "svg_artwork.h"

#include "failure.h"

#include <cairo.h>
#include <cstdio>
#include <cstring>
#include <librsvg/rsvg.h>
#include <memory>
#include <string>

namespace korva::assets {
namespace {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDeleter {
    void operator()(cairo_t* context) const { cairo_destroy(context); }
};
struct HandleDeleter {
    void operator()(RsvgHandle* handle) const { g_object_unref(handle); }
};

// Takes ownership of the error and frees it, so the text is copied first. A null error is
// accepted.
std::string take_message(GError* error) {
    std::string message = error ? error->message : "unknown error";
    if (error) {
        g_error_free(error);
    }
    return message;
}

// The comparison is exact: a declared width of 20.5 does not pass for 20. librsvg reports no pixel
// size when the width or height is missing or a percentage.
void check_declared_size(RsvgHandle* handle, const std::filesystem::path& file, int width,
                         int height) {
    double declared_width = 0;
    double declared_height = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &declared_width, &declared_height)) {
        fail(file.string() + ": the artwork declares no width and height in pixels");
    }
    if (declared_width != width || declared_height != height) {
        char sizes[96];
        std::snprintf(sizes, sizeof sizes, "the artwork is %g x %g pixels, the image %d x %d",
                      declared_width, declared_height, width, height);
        fail(file.string() + ": " + sizes);
    }
}

// Cairo's pixels are 32-bit words 0xAARRGGBB in native byte order, premultiplied.
Canvas canvas_from_surface(cairo_surface_t* surface, int width, int height) {
    // Cairo requires a flush before its pixel memory is read directly, or pending drawing could be
    // missed.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    Canvas canvas{width, height, {}};
    canvas.pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint32_t word = 0;
            // Rows start stride bytes apart, which may be more than width * 4. Copying the word
            // keeps native byte order, so the shifts hold on any machine: 0x80400000 gives red
            // 0x40 and alpha 0x80.
            std::memcpy(&word, data + y * stride + x * 4, sizeof word);
            canvas.pixels.push_back(
                {static_cast<std::uint8_t>(word >> 16), static_cast<std::uint8_t>(word >> 8),
                 static_cast<std::uint8_t>(word), static_cast<std::uint8_t>(word >> 24)});
        }
    }
    return canvas;
}

} // namespace

Canvas render_svg_artwork(const std::filesystem::path& file, int width, int height) {
    GError* error = nullptr;
    const std::unique_ptr<RsvgHandle, HandleDeleter> handle(
        rsvg_handle_new_from_file(file.c_str(), &error));
    if (!handle) {
        fail(file.string() + ": " + take_message(error));
    }
    check_declared_size(handle.get(), file, width, height);

    // A new image surface starts fully transparent, so pixels the artwork leaves alone keep alpha
    // 0, which encode_texture relies on when it looks for lost artwork.
    const std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    const std::unique_ptr<cairo_t, ContextDeleter> context(cairo_create(surface.get()));
    const RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
    if (!rsvg_handle_render_document(handle.get(), context.get(), &viewport, &error)) {
        fail(file.string() + ": " + take_message(error));
    }
    return canvas_from_surface(surface.get(), width, height);
}

} // namespace korva::assets
