// The font compiler's command line. One command today:
//
//   font_compiler font --input Inter-Regular.otf --output inter_regular.cpp --symbol NAME
//       --sizes 12,14,16 --chars 0x20-0x7E,0x2026 [--namespace korva::assets]
//       [--family "Inter"] [--weight 400] [--italic | --upright] [--check]
//
// rasterises the font at each pixel size and writes the records of one BitmapFont. --check
// compares with the output file instead of writing it, and fails when they differ.
#include "bitmap_font_source.h"
#include "code_point_ranges.h"
#include "freetype_rasterizer.h"

#include <charconv>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

namespace {

using namespace korva::font_compiler;

constexpr std::string_view USAGE =
    "usage: font_compiler font --input FONT_FILE --output SOURCE.cpp --symbol NAME\n"
    "          --sizes 12,14,... --chars 0x20-0x7E,0x2026,...\n"
    "           [--namespace NAMESPACE] [--family NAME] [--weight N] [--italic | --upright]\n"
    "           [--check]\n";

// Returns the exit status instead of ending the program, so callers must return its result. Usage
// errors exit with 2 instead.
int fail(std::string_view message) {
    std::cerr << "font_compiler: " << message << '\n';
    return 1;
}

// Option values are keyed by name without the leading dashes. The transparent std::less<> lets get
// look up a string_view without building a string.
struct Arguments {
    std::map<std::string, std::string, std::less<>> values;
    bool check = false;
    // Empty when neither --italic nor --upright is given, which leaves the choice to the font
    // file.
    std::optional<bool> italic;

    std::optional<std::string> get(std::string_view name) const {
        const auto found = values.find(name);
        return found == values.end() ? std::nullopt : std::optional(found->second);
    }
};

// Starts at 2, past the program name and the command. When an option is repeated, the last one
// wins.
std::optional<Arguments> parse_arguments(int argc, char** argv) {
    Arguments arguments;
    for (int i = 2; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // The flags must be tested before the general "--" case, which would otherwise take the
        // argument after them as their value.
        if (argument == "--check") {
            arguments.check = true;
        } else if (argument == "--italic" || argument == "--upright") {
            arguments.italic = argument == "--italic";
        } else if (argument.starts_with("--") && i + 1 < argc) {
            // Takes the next argument as the value whatever it looks like, and steps over it. An
            // option at the very end has no value and ends in the usage text.
            arguments.values[std::string(argument.substr(2))] = argv[++i];
        } else {
            return std::nullopt;
        }
    }
    return arguments;
}

// Binary mode keeps line endings as they are, since the check compares byte for byte. An empty
// file gives an empty string, an unreadable one nullopt.
std::optional<std::string> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

int write_or_check(const std::string& path, const std::string& source, bool check) {
    if (check) {
        // An empty optional differs from every string, so a missing output file fails the check
        // just as an outdated one does.
        if (read_file(path) != source) {
            return fail(path + " is not what the font compiler makes of its font today; "
                               "regenerate it");
        }
        return 0;
    }
    std::ofstream out(path, std::ios::binary);
    out << source;
    // A failed open leaves the stream in a failed state and the write does nothing, so this one
    // test covers both.
    return out ? 0 : fail("cannot write " + path);
}

int compile_font(const Arguments& arguments) {
    const std::optional<std::string> input = arguments.get("input");
    const std::optional<std::string> output = arguments.get("output");
    const std::optional<std::string> symbol = arguments.get("symbol");
    const std::optional<std::string> sizes = arguments.get("sizes");
    const std::optional<std::string> chars = arguments.get("chars");
    if (!input || !output || !symbol || !sizes || !chars) {
        return fail("font needs --input, --output, --symbol, --sizes and --chars");
    }
    // The code points and sizes are filled in below, once parsed. An absent family or style stays
    // empty, so rasterize_font takes it from the font file.
    FontRasterization request{
        .font_file = *input, .family_name = arguments.get("family"), .italic = arguments.italic};
    auto code_points = parse_code_points(*chars);
    if (!code_points) {
        return fail(code_points.error());
    }
    request.code_points = std::move(code_points).unwrap();
    auto pixel_sizes = parse_pixel_sizes(*sizes);
    if (!pixel_sizes) {
        return fail(pixel_sizes.error());
    }
    request.pixel_sizes = std::move(pixel_sizes).unwrap();
    if (const std::optional<std::string> weight = arguments.get("weight")) {
        std::uint16_t value = 0;
        // from_chars stops at the first character that is not a digit, so the end is compared too:
        // "400px" parses as 400 but stops at "p" and is refused. A value above 65535, such as
        // 70000, gives an error, as do an empty string and a minus sign.
        const auto [end, error] =
            std::from_chars(weight->data(), weight->data() + weight->size(), value);
        if (error != std::errc() || end != weight->data() + weight->size()) {
            return fail("not a weight: " + *weight);
        }
        request.weight = value;
    }
    auto font = rasterize_font(request);
    if (!font) {
        return fail(font.error());
    }
    // Without --namespace the font goes into namespace korva.
    const SourceSymbol source_symbol{*symbol, arguments.get("namespace").value_or("korva")};
    return write_or_check(*output, bitmap_font_source(font.value(), source_symbol),
                          arguments.check);
}

} // namespace

int main(int argc, char** argv) {
    // The count is tested first, so argv[1] is read only when it is there.
    if (argc < 2 || std::string_view(argv[1]) != "font") {
        std::cerr << USAGE;
        return 2;
    }
    const std::optional<Arguments> arguments = parse_arguments(argc, argv);
    if (!arguments) {
        std::cerr << USAGE;
        return 2;
    }
    return compile_font(*arguments);
}
