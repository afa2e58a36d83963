/*
 * Records where each line begins when the text is loaded, so that a byte offset is turned into
 * line and column by binary search, and a line is cut out without rescanning.
 */
#include "source_file.h"

#include <algorithm>

namespace korva::ui {

SourceFile::SourceFile(std::string path, std::string text)
    : path_(std::move(path))
    , text_(std::move(text)) {
    line_starts_.push_back(0);
    for (std::size_t i = 0; i < text_.size(); ++i) {
        if (text_[i] == '\n') {
            line_starts_.push_back(i + 1);
        }
    }
}

SourcePosition SourceFile::position(std::size_t offset) const {
    const auto after = std::upper_bound(line_starts_.begin(), line_starts_.end(), offset);
    const std::size_t line_index = static_cast<std::size_t>(after - line_starts_.begin()) - 1;
    return {line_index + 1, offset - line_starts_[line_index] + 1};
}

std::string_view SourceFile::line(std::size_t number) const {
    if (number == 0 || number > line_starts_.size()) {
        return {};
    }
    const std::size_t start = line_starts_[number - 1];
    std::size_t end = number < line_starts_.size() ? line_starts_[number] : text_.size();
    while (end > start && (text_[end - 1] == '\n' || text_[end - 1] == '\r')) {
        --end;
    }
    return std::string_view(text_).substr(start, end - start);
}

} // namespace korva::ui
