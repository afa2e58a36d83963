// ComponentBuild: one program of descriptions into a component library the preview loads, in
// a cache folder that keeps what earlier builds made: the UI compiler writes the generated
// sources (only those that changed), ninja compiles them with the host compiler after the
// precompiled prelude, and links them with the preview's entry into a shared object. A build
// runs as a child process, so that the window keeps drawing meanwhile; its messages, the UI
// compiler's or the host compiler's, come back as text.
#pragma once

#include "board/preview/build_settings.h"
#include "board/preview/description_set.h"

#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>

namespace korva::preview {

struct BuildOutcome {
    bool succeeded = false;
    // On success, a copy of the library under a name of its own, for loading.
    std::filesystem::path library;
    // What the compilers said; on failure, why it failed.
    std::string messages;
};

class ComponentBuild {
public:
    // `component` names the exported component to show; empty: the previewed file's last one.
    ComponentBuild(const BuildSettings& settings, std::filesystem::path cache,
                   std::string component);
    ~ComponentBuild();
    ComponentBuild(const ComponentBuild&) = delete;
    ComponentBuild& operator=(const ComponentBuild&) = delete;

    // Starts building the files of the stamp; a build already running must have finished.
    void start(const DescriptionStamp& descriptions);
    bool running() const { return child_ > 0 || pending_.has_value(); }
    // The outcome once the build has finished (once), or nothing while it runs.
    std::optional<BuildOutcome> poll();
    // Waits for the running build.
    BuildOutcome wait();

private:
    BuildOutcome finish(int status);
    void write_build_files(const DescriptionStamp& descriptions, const std::string& component);

    const BuildSettings& settings_;
    std::filesystem::path cache_;
    std::string component_;
    pid_t child_ = -1;
    std::optional<BuildOutcome> pending_; // a build that failed before it could start
    unsigned builds_ = 0;
};

} // namespace korva::preview
