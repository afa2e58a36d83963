// The screenshots a touch script takes: the names of its `screenshot NAME` lines, in order, for
// the tests that hold a tour's screenshots against committed frames.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace korva::test_support {

inline std::vector<std::string> screenshots_of(const std::filesystem::path& script) {
    std::vector<std::string> names;
    std::ifstream file(script);
    const std::string keyword = "screenshot ";
    for (std::string line; std::getline(file, line);) {
        if (line.rfind(keyword, 0) == 0) {
            names.push_back(line.substr(keyword.size()));
        }
    }
    return names;
}

} // namespace korva::test_support
