// korva-preview's command line: the previewed file and the preview's own options; every other
// option is the simulator's and means what it means there.
#pragma once

#include "board/simulator/sim_options.h"
#include "core/base/result.h"

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korva::preview {

struct PreviewOptions {
    std::filesystem::path file;              // the description whose component is shown
    std::vector<std::filesystem::path> with; // further descriptions: files or folders
    std::string component;                   // the exported component to show, if not the last
    std::filesystem::path cache;             // where builds keep what they made
    bool follow = false;                     // headless: follow saves in real time
    std::string frame_after_build;           // each build's first frame into this PNG file
    bool help = false;
    sim::SimOptions simulator;
};

// Reads the arguments after the program name; the error is one line for standard error.
Result<PreviewOptions, std::string>
parse_preview_options(std::span<const std::string_view> arguments);

// What --help prints.
std::string preview_usage();

} // namespace korva::preview
