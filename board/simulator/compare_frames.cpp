// korva-compare-frames: compares two frames pixel for pixel, as the RGB565 words they hold.
//
//   korva-compare-frames EXPECTED.png ACTUAL.png DIFFERENCE.png
//
// Equal frames: status 0. Frames that differ: the number of differing pixels on standard
// error, the difference image written (frame_difference.h), status 1. A file that cannot be
// read, or frames of different sizes: status 2. The emulated board's tour uses it to hold each
// screenshot against the simulator's.
#include "board/simulator/frame_difference.h"
#include "board/simulator/png_rgb565.h"

#include <cstdio>
#include <optional>
#include <string>

int main(int argc, char** argv) {
    using namespace korva::sim;
    if (argc != 4) {
        std::fprintf(stderr,
                     "usage: korva-compare-frames EXPECTED.png ACTUAL.png DIFFERENCE.png\n");
        return 2;
    }
    const std::optional<Rgb565Image> expected = read_png_rgb565(argv[1]);
    const std::optional<Rgb565Image> actual = read_png_rgb565(argv[2]);
    if (!expected || !actual) {
        std::fprintf(stderr, "korva-compare-frames: cannot read %s\n",
                     expected ? argv[2] : argv[1]);
        return 2;
    }
    if (expected->width != actual->width || expected->height != actual->height) {
        std::fprintf(stderr, "korva-compare-frames: %s is %ux%u, %s is %ux%u\n", argv[1],
                     expected->width, expected->height, argv[2], actual->width, actual->height);
        return 2;
    }
    const FrameDifference difference = frame_difference(actual->pixels, expected->pixels);
    if (difference.differing == 0) {
        return 0;
    }
    std::fprintf(stderr, "korva-compare-frames: %zu pixels of %s differ from %s\n",
                 difference.differing, argv[2], argv[1]);
    if (!write_png_rgb565(argv[3], difference.image, actual->width, actual->height,
                          actual->width)) {
        std::fprintf(stderr, "korva-compare-frames: cannot write %s\n", argv[3]);
        return 2;
    }
    return 1;
}
