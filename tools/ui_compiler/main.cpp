// korva-ui-compiler: descriptions of components (.kui files) into C++ in the component
// pattern.
//
//   korva-ui-compiler --output-dir DIR [--namespace NS] [--include-prefix PREFIX]
//                     [--images IMAGE_LIST --images-header HEADER]
//                     [--translation-domain DOMAIN] FILE.kui...
//
// Every file is checked with the components of all the others in view; each FILE.kui gives
// DIR/FILE.h and DIR/FILE.cpp. Errors go to the standard error stream as
// `file:line:column: error: message` with the line and a caret; a run with errors writes no
// file (and removes what an earlier run wrote for its files) and exits with status 1.
#include "compilation.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace korva::ui {
namespace {

constexpr const char* USAGE =
    "usage: korva-ui-compiler --output-dir DIR [--namespace NS] [--include-prefix PREFIX]\n"
    "                         [--images IMAGE_LIST --images-header HEADER]\n"
    "                         [--translation-domain DOMAIN] FILE.kui...";

struct Arguments {
    std::filesystem::path output_dir;
    GeneratorOptions options;
    std::filesystem::path image_list;
    std::vector<std::string> inputs;
};

bool parse_arguments(int argc, char** argv, Arguments& arguments) {
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* given = nullptr;
        if (argument == "--output-dir" && (given = value()) != nullptr) {
            arguments.output_dir = given;
        } else if (argument == "--namespace" && (given = value()) != nullptr) {
            arguments.options.name_space = given;
        } else if (argument == "--include-prefix" && (given = value()) != nullptr) {
            arguments.options.include_prefix = given;
        } else if (argument == "--images" && (given = value()) != nullptr) {
            arguments.image_list = given;
        } else if (argument == "--images-header" && (given = value()) != nullptr) {
            arguments.options.images_header = given;
        } else if (argument == "--translation-domain" && (given = value()) != nullptr) {
            arguments.options.translation_domain = given;
        } else if (!argument.empty() && argument[0] != '-') {
            arguments.inputs.push_back(argument);
        } else {
            return false;
        }
    }
    return !arguments.output_dir.empty() && !arguments.inputs.empty();
}

bool read_file(const std::filesystem::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

// The image list of the asset compiler: "number artwork ..." per line, '#' starts a comment.
bool read_image_list(const std::filesystem::path& path, ImageList& images) {
    std::string text;
    if (!read_file(path, text)) {
        return false;
    }
    const std::filesystem::path folder = std::filesystem::absolute(path).parent_path();
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        int number = 0;
        std::string artwork;
        if (line.empty() || line[0] == '#' || !(fields >> number >> artwork)) {
            continue;
        }
        images.numbers[std::filesystem::weakly_canonical(folder / artwork).string()] = number;
    }
    return true;
}

// Writes only what changed, so that an unchanged description rebuilds nothing.
bool write_if_changed(const std::filesystem::path& path, const std::string& text) {
    std::string existing;
    if (read_file(path, existing) && existing == text) {
        return true;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

int run(int argc, char** argv) {
    Arguments arguments;
    if (!parse_arguments(argc, argv, arguments)) {
        std::cerr << USAGE << '\n';
        return 2;
    }
    ImageList images;
    images.header = arguments.options.images_header;
    if (!arguments.image_list.empty() && !read_image_list(arguments.image_list, images)) {
        std::cerr << "korva-ui-compiler: cannot read " << arguments.image_list.string() << '\n';
        return 1;
    }
    std::vector<std::pair<std::string, std::string>> inputs;
    for (const std::string& input : arguments.inputs) {
        std::string text;
        if (!read_file(input, text)) {
            std::cerr << "korva-ui-compiler: cannot read " << input << '\n';
            return 1;
        }
        inputs.emplace_back(input, std::move(text));
    }
    const Compilation compilation = compile_descriptions(inputs, images, arguments.options);
    const auto output_of = [&](const std::string& stem, const char* extension) {
        return arguments.output_dir / (stem + extension);
    };
    if (compilation.diagnostics.has_errors()) {
        compilation.diagnostics.write(std::cerr);
        for (const std::string& input : arguments.inputs) {
            const std::string stem = std::filesystem::path(input).stem().string();
            std::filesystem::remove(output_of(stem, ".h"));
            std::filesystem::remove(output_of(stem, ".cpp"));
        }
        return 1;
    }
    std::filesystem::create_directories(arguments.output_dir);
    for (const GeneratedOutput& output : compilation.outputs) {
        if (!write_if_changed(output_of(output.stem, ".h"), output.files.header) ||
            !write_if_changed(output_of(output.stem, ".cpp"), output.files.source)) {
            std::cerr << "korva-ui-compiler: cannot write into " << arguments.output_dir.string()
                      << '\n';
            return 1;
        }
    }
    return 0;
}

} // namespace
} // namespace korva::ui

int main(int argc, char** argv) {
    return korva::ui::run(argc, argv);
}
