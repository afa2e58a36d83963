/*
 * Divides the command line between the preview and the simulator. `parse_preview_options` takes
 * the flags it knows in one sweep, gathers the others in `rest` for `sim::parse_sim_options`, and
 * then makes the checks that need both halves. Unless --help was given, a successful result names
 * a file and a cache folder, but whether the file exists is left to the caller.
 */
#include "board/preview/preview_options.h"

#include <cstdlib>
#include <functional>

namespace korva::preview {
namespace {

// The cache of a file's builds when none is given: one folder per previewed file under the
// user's cache folder.
std::filesystem::path default_cache(const std::filesystem::path& file) {
    std::filesystem::path root;
    // A variable that is set but empty counts as unset, so the choice falls through to the home
    // folder and then to the temporary one.
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache != nullptr && *cache != '\0') {
        root = cache;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        root = std::filesystem::path(home) / ".cache";
    } else {
        root = std::filesystem::temp_directory_path();
    }
    // Hashing the full path keeps files of the same name in different folders apart, while
    // `ui/../a.kui` and `a.kui` share a cache. The path is normalized as text only, so a symbolic
    // link gets a cache of its own.
    const std::string absolute = std::filesystem::absolute(file).lexically_normal().string();
    return root / "korva-preview" /
           (file.stem().string() + "-" + std::to_string(std::hash<std::string>{}(absolute)));
}

} // namespace

std::string preview_usage() {
    return R"(usage: korva-preview FILE.kui [options] [simulator options]

Shows the exported component of FILE.kui (its last one, or --component's) on the simulated
STM32H735G-DK, in the simulator's window or headless, and follows the file and the other
descriptions of its folder: after a save the new UI replaces the old one. A description with
errors keeps the last good UI, with the compiler's messages over it and on standard error.

  --with PATH         also compile the descriptions at PATH (a .kui file or a folder of them)
  --component NAME    show this exported component
  --cache DIR         keep the builds here (default: ~/.cache/korva-preview/FILE-HASH)
  --follow            headless: follow saves too, passing in real time
  --frame-after-build FILE.png
                      write the first frame of every build's UI (or errors) to FILE.png

The simulator's options (--headless, --script, --zoom, --pass-ms, --run-ms, --stats, ...)
mean what they mean for korva-printer-sim; a window always follows saves.
)";
}

Result<PreviewOptions, std::string>
parse_preview_options(std::span<const std::string_view> arguments) {
    PreviewOptions options;
    std::vector<std::string_view> rest;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view flag = arguments[i];
        // Moves `i` past the value it returns: in `--cache out a.kui` it goes from 0 to 1, the
        // loop goes on at 2, and `out` is not read as an option. At the end of the arguments `i`
        // stays put and the result is empty.
        const auto value = [&]() -> std::optional<std::string_view> {
            if (i + 1 < arguments.size()) {
                return arguments[++i];
            }
            return std::nullopt;
        };
        // `flag` was copied before `value` moved `i`, so the message names the option and not its
        // value.
        const auto missing = [&](const char* what) {
            return Err("korva-preview: " + std::string(flag) + " needs " + what);
        };
        if (flag == "--with") {
            const std::optional<std::string_view> path = value();
            if (!path) {
                return missing("a file or folder of descriptions");
            }
            // Repeating --with adds a path; repeating --component or --cache replaces the earlier
            // value.
            options.with.emplace_back(*path);
        } else if (flag == "--component") {
            const std::optional<std::string_view> name = value();
            if (!name) {
                return missing("the name of an exported component");
            }
            options.component = *name;
        } else if (flag == "--cache") {
            const std::optional<std::string_view> path = value();
            if (!path) {
                return missing("a folder");
            }
            options.cache = *path;
        } else if (flag == "--frame-after-build") {
            const std::optional<std::string_view> path = value();
            // The ending is compared exactly, so `shot.PNG` gets the same message as no name at
            // all.
            if (!path || !path->ends_with(".png")) {
                return missing("a file name ending in .png");
            }
            options.frame_after_build = *path;
        } else if (flag == "--follow") {
            options.follow = true;
        } else if (flag == "--help") {
            options.help = true;
        } else if (flag.ends_with(".kui") && !flag.starts_with("-") && options.file.empty()) {
            // Only the first such argument names the previewed file; a second one falls through to
            // the simulator's parser.
            options.file = flag;
        } else {
            rest.push_back(flag); // the simulator's, with the values of its options
        }
    }
    // Comes before the checks below, so --help needs no file and works beside simulator options
    // that would be refused.
    if (options.help) {
        return options;
    }
    // `rest` keeps the order of the command line, so each simulator option still has its value
    // right after it.
    auto simulator = sim::parse_sim_options(rest);
    if (simulator.is_err()) {
        return Err(simulator.error());
    }
    options.simulator = simulator.value();
    if (options.file.empty()) {
        return Err(std::string("korva-preview: name the description to preview (FILE.kui); "
                               "--help lists the options"));
    }
    // Only an explicit window mode conflicts. In automatic mode `main` takes --follow to mean a
    // headless run.
    if (options.follow && options.simulator.mode == sim::SimOptions::Mode::Interactive) {
        return Err(std::string("korva-preview: --follow is for headless runs; a window always "
                               "follows saves"));
    }
    // Filled in last, because the default is derived from the file's path.
    if (options.cache.empty()) {
        options.cache = default_cache(options.file);
    }
    return options;
}

} // namespace korva::preview
