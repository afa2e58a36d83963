// Which component of a description the preview shows when not told: its last exported one,
// as the file stands (an export in a comment does not count).
#pragma once

#include <string>

namespace korva::preview {

// The name of the last `export component` of a description's text, or empty.
std::string last_exported_component(const std::string& text);

} // namespace korva::preview
