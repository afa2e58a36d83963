// Diagnostics: the errors of one compilation, reported the way a compiler reports them:
//
//     switch.kui:12:9: error: unknown property `font_sise` of `Text`; did you mean `font_size`?
//             font_sise: 16px;
//             ^
//
// Errors are collected, not thrown: the checker reports every independent error it finds and
// goes on, and no output is written while there is one.
#pragma once

#include "source_file.h"

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace korva::ui {

// A place in a source file.
struct Location {
    const SourceFile* file = nullptr;
    std::size_t offset = 0;
};

struct Diagnostic {
    Location location;
    std::string message;
};

class Diagnostics {
public:
    void error(Location location, std::string message);

    bool has_errors() const { return !errors_.empty(); }
    const std::vector<Diagnostic>& errors() const { return errors_; }

    // Every error, in the order they were found, with its source line and a caret.
    void write(std::ostream& out) const;

private:
    std::vector<Diagnostic> errors_;
};

// The candidate closest to a misspelt name, or empty when none is close enough to be meant.
std::string closest_name(std::string_view name, const std::vector<std::string>& candidates);
// "; did you mean `x`?" for the closest candidate, or nothing.
std::string suggestion(std::string_view name, const std::vector<std::string>& candidates);

} // namespace korva::ui
