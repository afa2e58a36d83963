// The lexer: a source file into tokens, reporting characters that start no token.
#pragma once

#include "diagnostics.h"
#include "source_file.h"
#include "token.h"

#include <vector>

namespace korva::ui {

// The tokens of file, ending with an End token; comments (// and /* */) are skipped.
std::vector<Token> tokenize(const SourceFile& file, Diagnostics& diagnostics);

} // namespace korva::ui
