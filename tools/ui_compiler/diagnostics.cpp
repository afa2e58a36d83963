/*
 * Collects errors without repeats, prints them with their source lines, and finds the known name
 * nearest to a misspelt one. The search measures edit distance, and `suggestion` turns its result
 * into a tail for an error message.
 */
#include "diagnostics.h"

#include <algorithm>
#include <numeric>

namespace korva::ui {

void Diagnostics::error(Location location, std::string message) {
    // The variants of one description meet its errors once each; they are said once.
    const bool said = std::any_of(errors_.begin(), errors_.end(), [&](const Diagnostic& earlier) {
        return earlier.location.file == location.file &&
               earlier.location.offset == location.offset && earlier.message == message;
    });
    if (!said) {
        errors_.push_back({location, std::move(message)});
    }
}

void Diagnostics::write(std::ostream& out) const {
    for (const Diagnostic& diagnostic : errors_) {
        const SourceFile& file = *diagnostic.location.file;
        const SourcePosition at = file.position(diagnostic.location.offset);
        out << file.path() << ':' << at.line << ':' << at.column
            << ": error: " << diagnostic.message << '\n';
        const std::string_view line = file.line(at.line);
        out << "    " << line << '\n' << "    ";
        // The caret lines up under tabs as the line above does.
        for (std::size_t i = 0; i + 1 < at.column && i < line.size(); ++i) {
            // Column 5 puts four characters before the caret. A column beyond the line's end
            // leaves the caret just after the last character.
            out << (line[i] == '\t' ? '\t' : ' ');
        }
        out << "^\n";
    }
}

namespace {

// Levenshtein distance kept in a single row: before pass i, row[j] is the distance from the first
// i - 1 characters of a to the first j of b. `font_sise` against `font_size` gives 1, one
// substitution.
std::size_t edit_distance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    std::iota(row.begin(), row.end(), std::size_t{0});
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // Saved before row[j] is overwritten, because the next column needs the old value as
            // its diagonal.
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

} // namespace

std::string closest_name(std::string_view name, const std::vector<std::string>& candidates) {
    // A third of the name may be wrong, and at least one character.
    const std::size_t allowed = std::max<std::size_t>(1, name.size() / 3);
    std::string best;
    // One above the limit, so the strict comparison below takes only distances within it; of
    // equally close candidates the first wins. A nine-letter name allows 3 edits.
    std::size_t best_distance = allowed + 1;
    for (const std::string& candidate : candidates) {
        const std::size_t distance = edit_distance(name, candidate);
        if (distance < best_distance) {
            best = candidate;
            best_distance = distance;
        }
    }
    return best;
}

std::string suggestion(std::string_view name, const std::vector<std::string>& candidates) {
    const std::string best = closest_name(name, candidates);
    return best.empty() ? std::string() : "; did you mean `" + best + "`?";
}

} // namespace korva::ui
