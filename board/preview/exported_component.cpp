/*
 * Blanks out the comments, then lets each regex match overwrite the one before, so the last export
 * in the text wins.
 */
#include "board/preview/exported_component.h"

#include <regex>

namespace korva::preview {
namespace {

// Comments out, so that a commented-out export does not count.
std::string without_comments(const std::string& text) {
    static const std::regex comments(R"(//[^\n]*|/\*[\s\S]*?\*/)");
    return std::regex_replace(text, comments, " ");
}

} // namespace

std::string last_exported_component(const std::string& text) {
    static const std::regex exported(R"(\bexport\s+component\s+([A-Za-z_][A-Za-z0-9_]*))");
    const std::string code = without_comments(text);
    std::string last;
    for (auto match = std::sregex_iterator(code.begin(), code.end(), exported);
         match != std::sregex_iterator(); ++match) {
        last = (*match)[1].str();
    }
    return last;
}

} // namespace korva::preview
