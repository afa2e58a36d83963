// Runs a simulator program as a separate process in a folder of its own, as people and scripts
// do, and collects its status and everything it printed.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace korva::testing {

struct SimRun {
    int status = -1;
    std::string output; // standard output and standard error
};

class SimProcess {
public:
    // A fresh folder named after the running test and this process, so that runs of the same
    // test from two checkouts at once do not share one.
    explicit SimProcess(std::string program)
        : program_(std::move(program))
        , directory_(std::filesystem::path(::testing::TempDir()) /
                     (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                      "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(directory_);
        std::filesystem::create_directories(directory_);
        root_ = directory_;
    }
    // The folder stays for a look after a failure only.
    ~SimProcess() {
        if (!::testing::Test::HasFailure()) {
            std::error_code ignored;
            std::filesystem::remove_all(root_, ignored);
        }
    }
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    const std::filesystem::path& directory() const { return directory_; }
    void set_directory(std::filesystem::path directory) { directory_ = std::move(directory); }

    void write(const std::string& name, const std::string& text) const {
        std::ofstream(directory_ / name) << text;
    }
    std::string read(const std::string& name) const {
        std::stringstream contents;
        contents << std::ifstream(directory_ / name).rdbuf();
        return contents.str();
    }

    // `environment` goes before the program on the shell's line, as in `env -u DISPLAY`.
    SimRun run(const std::string& arguments, const std::string& environment = {}) const {
        const std::string command = "cd '" + directory_.string() + "' && " + environment + " '" +
                                    program_ + "' " + arguments + " 2>&1";
        SimRun result;
        std::FILE* pipe = ::popen(command.c_str(), "r");
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
            result.output += buffer;
        }
        const int status = ::pclose(pipe);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return result;
    }

private:
    std::string program_;
    std::filesystem::path directory_;
    std::filesystem::path root_; // the fresh folder, which set_directory may have left
};

} // namespace korva::testing
