// One compilation: description files in, checked together, generated C++ out, or the errors.
// The command-line program and the tests both run it.
#pragma once

#include "code_generator.h"
#include "component_model.h"
#include "diagnostics.h"
#include "source_file.h"

#include <memory>
#include <string>
#include <vector>

namespace korva::ui {

struct GeneratedOutput {
    std::string stem; // the description's file name without `.kui`
    GeneratedFile files;
};

struct Compilation {
    std::vector<std::unique_ptr<SourceFile>> files;
    Diagnostics diagnostics;
    // Empty when there is an error.
    std::vector<GeneratedOutput> outputs;
};

// files: (path, text) of each description.
Compilation compile_descriptions(const std::vector<std::pair<std::string, std::string>>& files,
                                 const ImageList& images, const GeneratorOptions& options);

} // namespace korva::ui
