// Semihosting: the emulated processor's calls to the host that runs it. QEMU answers them
// (-semihosting-config enable=on,target=native): files on the host, its console, the command
// line the run was started with, and the end of the run with an exit status. Each call is a
// breakpoint instruction with the operation in r0 and its argument block in r1.
//
// Paths are relative to the directory QEMU runs in. The console is QEMU's semihosting chardev,
// standard output when started with `-chardev stdio,id=sh`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace korva::mps2_an500::semihosting {

enum class FileMode : std::uint32_t {
    ReadBinary = 1,  // "rb"
    Write = 4,       // "w": for the console, ":tt"
    WriteBinary = 5, // "wb": created or truncated
};

// A file on the host, open until close_file.
struct HostFile {
    std::int32_t handle;
};

std::optional<HostFile> open_file(std::string_view path, FileMode mode);
bool close_file(HostFile file);
// True when every byte was written or read.
bool write_file(HostFile file, std::span<const std::uint8_t> bytes);
bool read_file(HostFile file, std::span<std::uint8_t> bytes);
std::optional<std::size_t> file_length(HostFile file);

// Writes the text to the host's console.
void write_console(std::string_view text);

// The command line of the run (`arg=` of -semihosting-config, joined by spaces), in buffer;
// empty if there is none or it does not fit.
std::string_view command_line(std::span<char> buffer);

// Ends the run: QEMU exits with this status.
[[noreturn]] void exit(std::uint32_t status);

} // namespace korva::mps2_an500::semihosting
