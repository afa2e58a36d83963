// SourceFile: one description file held in memory, and where a byte offset lies in it (line and
// column, both from 1, the column counted in bytes), for the compiler's messages.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace korva::ui {

struct SourcePosition {
    std::size_t line = 1;
    std::size_t column = 1;
};

class SourceFile {
public:
    SourceFile(std::string path, std::string text);

    const std::string& path() const { return path_; }
    std::string_view text() const { return text_; }

    SourcePosition position(std::size_t offset) const;
    // The text of the line (from 1), without its line break.
    std::string_view line(std::size_t number) const;

private:
    std::string path_;
    std::string text_;
    std::vector<std::size_t> line_starts_;
};

} // namespace korva::ui
