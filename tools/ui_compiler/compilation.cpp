/*
 * Runs the stages in order: every file is parsed before one check over all the syntax trees
 * together, and code is generated only when neither stage reported an error.
 */
#include "compilation.h"

#include "parser.h"

#include <filesystem>

namespace korva::ui {

Compilation compile_descriptions(const std::vector<std::pair<std::string, std::string>>& files,
                                 const ImageList& images, const GeneratorOptions& options) {
    Compilation compilation;
    std::vector<FileSyntax> syntax;
    for (const auto& [path, text] : files) {
        // Held by pointer, so the SourceFile handed to the parser keeps its address while the
        // vector grows.
        compilation.files.push_back(std::make_unique<SourceFile>(path, text));
        syntax.push_back(parse(*compilation.files.back(), compilation.diagnostics));
    }
    const ProgramModel program = check(syntax, images, compilation.diagnostics);
    if (compilation.diagnostics.has_errors()) {
        return compilation;
    }
    for (const auto& file : compilation.files) {
        const std::string stem = std::filesystem::path(file->path()).stem().string();
        compilation.outputs.push_back({stem, generate(program, *file, stem, options)});
    }
    return compilation;
}

} // namespace korva::ui
