/*
 * Builds the component library by one shell command that runs the UI compiler and then ninja, in a
 * child process. start() writes the entry source and build.ninja into the cache and spawns the
 * shell; poll() or wait() reaps it and passes its status to finish(), which reads the log and
 * copies the library out. A shell that cannot be started leaves its outcome in pending_, so
 * callers learn of it by the same two methods. build.log, build.ninja and component.so have fixed
 * names in the cache, so builds there must follow one another.
 */
#include "board/preview/component_build.h"

#include "board/preview/exported_component.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

// POSIX leaves this declaration to the program. Passing it to posix_spawn gives the shell this
// process's environment, PATH included.
extern char** environ;

namespace korva::preview {
namespace {

// The namespace of the generated classes: one for every build, since each build's library is
// loaded on its own.
constexpr const char* GENERATED_NAMESPACE = "korva::previewed";
// At most this many compilers at once: the machine also runs the editor and the window.
constexpr unsigned MOST_JOBS = 6;

// Within single quotes the shell takes each character as it is, except the quote itself, which has
// to be closed, escaped and reopened: it's becomes 'it'\''s'.
std::string quoted(const std::string& word) {
    std::string out = "'";
    for (const char c : word) {
        if (c == '\'') {
            out += "'\\''";
        } else {
            out += c;
        }
    }
    return out + "'";
}

std::string quoted(const std::filesystem::path& path) {
    return quoted(path.string());
}

// Ninja's own escaping of a path in a build line.
std::string ninja_path(const std::filesystem::path& path) {
    std::string out;
    for (const char c : path.string()) {
        // Unescaped, a space would split the path in two, a colon would end the list of outputs
        // and a dollar would start a variable: "a b.o" is written as "a$ b.o".
        if (c == ' ' || c == ':' || c == '$') {
            out += '$';
        }
        out += c;
    }
    return out;
}

// Ninja goes by modification times, so writing the same text again would compile the entry anew.
// The existence check matters for empty text, which read_text also returns for a file that is not
// there.
void write_if_changed(const std::filesystem::path& path, const std::string& text) {
    if (std::filesystem::exists(path) && read_text(path) == text) {
        return;
    }
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// A file as people name it in messages: from the current folder when it lies inside it.
std::filesystem::path as_named(const std::filesystem::path& file) {
    // With /work as the current folder, /work/ui/clock.kui is named ui/clock.kui, while
    // /other/clock.kui would start with ".." and keeps its full path.
    const std::filesystem::path relative = std::filesystem::proximate(file);
    return relative.empty() || *relative.begin() == ".." ? file : relative;
}

// For stem "clock" and component "Face" the source includes "clock.h" and calls Face::create(). C
// linkage keeps the entry's name unmangled, so it can be looked up by that name. The font hook is
// assigned before create(), so that it is in place for whatever create() sets off, and `created`
// is filled only on success.
std::string entry_source(const std::string& stem, const std::string& component) {
    std::ostringstream out;
    out << "// Written by korva-preview: the entry of the previewed component's library.\n"
        << "#include \"" << stem << ".h\"\n"
        << "#include \"board/preview/preview_entry.h\"\n\n"
        << "extern \"C\" bool korva_preview_create(korva::preview::FontRegistration fonts,\n"
        << "                                     std::optional<korva::ItemTreeRc>& created) {\n"
        << "    using namespace " << GENERATED_NAMESPACE << ";\n"
        << "    " << component << "Inner::on_window_adapter_created = fonts;\n"
        << "    auto handle = " << component << "::create();\n"
        << "    if (handle.is_err()) {\n"
        << "        return false;\n"
        << "    }\n"
        << "    created = korva::ItemTreeRc(handle.value().component());\n"
        << "    return true;\n"
        << "}\n";
    return out.str();
}

} // namespace

// The cache path is made absolute because ninja runs inside that folder and would resolve relative
// paths from there. The settings are kept by reference and must outlive this object.
ComponentBuild::ComponentBuild(const BuildSettings& settings, std::filesystem::path cache,
                               std::string component)
    : settings_(settings)
    , cache_(std::filesystem::absolute(cache))
    , component_(std::move(component)) {
    std::filesystem::create_directories(cache_ / "generated");
    std::filesystem::create_directories(cache_ / "objects");
    std::filesystem::create_directories(cache_ / "loaded");
}

ComponentBuild::~ComponentBuild() {
    // finish() sets child_ back to -1, so a process already reaped, whose id the system may have
    // given away again, is not signalled here. The waitpid keeps a stopped shell from staying
    // behind as a zombie.
    if (child_ > 0) {
        ::kill(child_, SIGTERM);
        ::waitpid(child_, nullptr, 0);
    }
}

void ComponentBuild::write_build_files(const DescriptionStamp& descriptions,
                                       const std::string& component) {
    // The previewed file comes first in the stamp, and its stem names the generated header the
    // entry includes.
    const std::string stem = descriptions.files.front().stem().string();
    write_if_changed(cache_ / "preview_entry.cpp", entry_source(stem, component));

    std::ostringstream ninja;
    // The compiler lists the headers each source includes in $out.d, and ninja records them, so a
    // changed generated header recompiles just the sources that use it. The link rule names no
    // runtime library: a shared object may keep undefined symbols, which the loader resolves when
    // it is loaded.
    ninja << "# Written by korva-preview.\n"
          << "cxx = " << settings_.cxx << "\n"
          << "flags = " << settings_.cxx_flags << " -I" << ninja_path(cache_ / "generated")
          << " -include " << ninja_path(settings_.prelude) << " -Winvalid-pch\n"
          << "rule compile\n"
          << "  command = $cxx $flags -MD -MF $out.d -c $in -o $out\n"
          << "  depfile = $out.d\n"
          << "  deps = gcc\n"
          << "rule link\n"
          << "  command = $cxx -shared -o $out $in\n";
    std::vector<std::filesystem::path> objects;
    // Adds the build line of one source and remembers its object for the link line:
    // generated/clock.cpp becomes objects/clock.o.
    const auto compile = [&](const std::filesystem::path& source) {
        const std::filesystem::path object = cache_ / "objects" / (source.stem().string() + ".o");
        ninja << "build " << ninja_path(object) << ": compile " << ninja_path(source) << "\n";
        objects.push_back(object);
    };
    for (const std::filesystem::path& file : descriptions.files) {
        compile(cache_ / "generated" / (file.stem().string() + ".cpp"));
    }
    compile(cache_ / "preview_entry.cpp");
    ninja << "build " << ninja_path(cache_ / "component.so") << ": link";
    for (const std::filesystem::path& object : objects) {
        ninja << ' ' << ninja_path(object);
    }
    ninja << "\n";
    write_if_changed(cache_ / "build.ninja", ninja.str());
}

void ComponentBuild::start(const DescriptionStamp& descriptions) {
    const std::filesystem::path& previewed = descriptions.files.front();
    // Without a name given to the constructor, the file is read again at every start, so a
    // component exported since the last build is picked up.
    const std::string component =
        !component_.empty() ? component_ : last_exported_component(read_text(previewed));

    // The steps are joined by && so that ninja runs only after the UI compiler has succeeded and
    // written the sources that build.ninja names.
    std::string command = quoted(settings_.ui_compiler) + " --output-dir " +
                          quoted(cache_ / "generated") + " --namespace " + GENERATED_NAMESPACE +
                          " --images " + quoted(settings_.image_list) + " --images-header " +
                          quoted(settings_.images_header);
    for (const std::filesystem::path& file : descriptions.files) {
        command += ' ' + quoted(as_named(file));
    }
    // echo itself succeeds; the closing false is what makes the command fail.
    if (component.empty()) {
        // The compiler's errors come first; without any, the file exports nothing to show.
        command += " && echo " +
                   quoted(previewed.filename().string() +
                          ": error: no exported component to preview (`export component`)") +
                   " && false";
    } else {
        write_build_files(descriptions, component);
        // hardware_concurrency() may return 0 when the count is unknown, which becomes 1 job; 4
        // stays 4 and 16 becomes 6.
        const unsigned jobs = std::clamp(std::thread::hardware_concurrency(), 1U, MOST_JOBS);
        command += " && " + quoted(settings_.ninja) + " --quiet -C " + quoted(cache_) + " -j " +
                   std::to_string(jobs);
    }

    const std::string log = (cache_ / "build.log").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The order counts: standard output is opened on the log first, then standard error is made a
    // copy of it, so both end up in one file. O_TRUNC drops the messages of the build before.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    const char* arguments[] = {"sh", "-c", command.c_str(), nullptr};
    pid_t child = -1;
    // posix_spawn returns an error number instead of setting errno. The cast only fits its older
    // signature; the argument strings are not modified.
    const int spawned = posix_spawn(&child, "/bin/sh", &actions, nullptr,
                                    const_cast<char* const*>(arguments), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        pending_ = BuildOutcome{.messages = "korva-preview: cannot start /bin/sh for the build"};
        return;
    }
    child_ = child;
}

std::optional<BuildOutcome> ComponentBuild::poll() {
    // The exchange empties pending_, so the failure is delivered once and running() turns false.
    if (pending_) {
        return std::exchange(pending_, std::nullopt);
    }
    if (child_ <= 0) {
        return std::nullopt;
    }
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child still runs and its id once it has ended.
    if (::waitpid(child_, &status, WNOHANG) != child_) {
        return std::nullopt;
    }
    return finish(status);
}

// Call this only while running() is true: with child_ at -1, waitpid would wait for any child of
// the process.
BuildOutcome ComponentBuild::wait() {
    if (pending_) {
        return *std::exchange(pending_, std::nullopt);
    }
    int status = 0;
    // A signal handled during the wait interrupts it with EINTR, and the wait is taken up again.
    while (::waitpid(child_, &status, 0) < 0 && errno == EINTR) {
    }
    return finish(status);
}

BuildOutcome ComponentBuild::finish(int status) {
    child_ = -1;
    BuildOutcome outcome;
    outcome.messages = read_text(cache_ / "build.log");
    // A shell ended by a signal has no exit status and counts as a failed build.
    outcome.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!outcome.succeeded) {
        if (outcome.messages.empty()) {
            outcome.messages = "korva-preview: the build stopped without a message\n";
        }
        return outcome;
    }
    // dlopen keeps a library by its path: every build is loaded from a file of its own.
    ++builds_;
    // The process id keeps apart previews that share a cache, and the counter keeps apart the
    // builds of one preview: the third build of process 4711 is component-4711-3.so.
    outcome.library =
        cache_ / "loaded" /
        ("component-" + std::to_string(::getpid()) + "-" + std::to_string(builds_) + ".so");
    std::error_code error;
    // Overwriting replaces a file left by an earlier process with the same id. The error code
    // turns a failed copy into a failed outcome instead of an exception.
    std::filesystem::copy_file(cache_ / "component.so", outcome.library,
                               std::filesystem::copy_options::overwrite_existing, error);
    if (error) {
        outcome.succeeded = false;
        outcome.messages = "korva-preview: cannot copy the component library into " +
                           outcome.library.string() + "\n";
    }
    return outcome;
}

} // namespace korva::preview
