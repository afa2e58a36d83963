/*
 * Makes the C++ source of one font from command-line options, then writes it or compares it with
 * the existing output. parse_arguments stores the options by name, rasterization checks and
 * converts their values, and rasterize_font and bitmap_font_source produce the text. That text is
 * complete before the output is opened, so a refused value or an unreadable font leaves an
 * existing file untouched. Errors end the process through fail, so run_font_command returns only
 * with status 0.
 */
#include "font_command.h"

#include "bitmap_font_source.h"
#include "code_point_ranges.h"
#include "failure.h"
#include "freetype_rasterizer.h"

#include <charconv>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

namespace korva::assets {
namespace {

constexpr const char* USAGE =
    "usage: korva_asset_compiler font --input FONT_FILE --output SOURCE.cpp --symbol NAME\n"
    "           --sizes 12,14,... --chars 0x20-0x7E,0x2026,...\n"
    "           [--namespace NAMESPACE] [--family NAME] [--weight N] [--italic | --upright]\n"
    "           [--check]";

struct Arguments {
    // Keys have no leading dashes; std::less<> lets find take a std::string_view without building
    // a string.
    std::map<std::string, std::string, std::less<>> values;
    bool check = false;
    // Empty when neither flag is given; rasterize_font then uses the font's own style flags.
    std::optional<bool> italic;

    std::string required(std::string_view name) const {
        const auto found = values.find(name);
        if (found == values.end()) {
            fail(std::string("font needs --") + std::string(name) + "\n" + USAGE);
        }
        return found->second;
    }
    std::optional<std::string> get(std::string_view name) const {
        const auto found = values.find(name);
        return found == values.end() ? std::nullopt : std::optional(found->second);
    }
};

Arguments parse_arguments(int argc, char** argv) {
    Arguments arguments;
    for (int i = 0; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--check") {
            arguments.check = true;
        } else if (argument == "--italic" || argument == "--upright") {
            arguments.italic = argument == "--italic";
        } else if (argument.starts_with("--") && i + 1 < argc) {
            // Takes the next argument as the value whatever it looks like, and a repeated option
            // keeps its last value. An option at the very end has no value and falls through to
            // the failure below.
            arguments.values[std::string(argument.substr(2))] = argv[++i];
        } else {
            fail("unexpected argument \"" + std::string(argument) + "\"\n" + USAGE);
        }
    }
    return arguments;
}

std::optional<std::string> read_file(const std::string& path) {
    // Binary mode here and for writing keeps line ends untranslated, so the comparison is byte for
    // byte.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

FontRasterization rasterization(const Arguments& arguments) {
    FontRasterization request;
    request.font_file = arguments.required("input");
    request.family_name = arguments.get("family");
    request.italic = arguments.italic;
    const std::string chars = arguments.required("chars");
    const auto code_points = parse_code_points(chars);
    if (!code_points) {
        fail("--chars \"" + chars + "\" are not code points and ranges");
    }
    request.code_points = *code_points;
    const std::string sizes = arguments.required("sizes");
    const auto pixel_sizes = parse_pixel_sizes(sizes);
    if (!pixel_sizes) {
        fail("--sizes \"" + sizes + "\" are not pixel sizes");
    }
    request.pixel_sizes = *pixel_sizes;
    if (const std::optional<std::string> weight = arguments.get("weight")) {
        std::uint16_t value = 0;
        const auto [end, error] =
            std::from_chars(weight->data(), weight->data() + weight->size(), value);
        // The whole text must be a number that fits 16 bits: "400x" stops early at the x, and
        // "70000" sets error.
        if (error != std::errc() || end != weight->data() + weight->size()) {
            fail("not a weight: " + *weight);
        }
        request.weight = value;
    }
    return request;
}

} // namespace

int run_font_command(int argc, char** argv) {
    const Arguments arguments = parse_arguments(argc, argv);
    const std::string output = arguments.required("output");
    const std::string source =
        bitmap_font_source(rasterize_font(rasterization(arguments)), arguments.required("symbol"),
                           arguments.get("namespace").value_or("korva"));
    if (arguments.check) {
        // An output file that cannot be opened gives nullopt, which is unequal to every string, so
        // the check fails for it too.
        if (read_file(output) != source) {
            fail(output + " is not what the asset compiler makes of its font today; regenerate it");
        }
        return 0;
    }
    std::ofstream out(output, std::ios::binary);
    // A stream that did not open stays failed and makes the insertion fail, so this test covers
    // that case as well.
    if (!(out << source)) {
        fail("cannot write " + output);
    }
    return 0;
}

} // namespace korva::assets
