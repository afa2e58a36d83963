/*
 * Funnels each host request through one breakpoint trap in call(), which takes an operation number
 * and the address of a block of 32-bit words. The public functions build that block on the stack,
 * trap, and turn the host's answer into a bool, an optional or a view. The handle from open_file
 * goes back to the host as the first word of later file requests.
 */
#include "board/mps2_an500/semihosting.h"

#include <algorithm>
#include <array>

namespace korva::mps2_an500::semihosting {
namespace {

enum class Operation : std::uint32_t {
    Open = 0x01,
    Close = 0x02,
    Write = 0x05,
    Read = 0x06,
    FileLength = 0x0C,
    GetCommandLine = 0x15,
    ExitExtended = 0x20,
};

// The exit reason of an application that ended on its own; the subcode is its status.
constexpr std::uint32_t application_exit = 0x20026;
// Open takes a zero-terminated name; longer paths are refused.
constexpr std::size_t max_path = 255;

std::int32_t call(Operation operation, const void* arguments) {
    // Both values are pinned to the registers the host looks at; r0 is also an output, because the
    // answer replaces the operation number.
    register std::uint32_t r0 asm("r0") = static_cast<std::uint32_t>(operation);
    register const void* r1 asm("r1") = arguments;
    // The memory clobber makes the compiler store the argument block before the trap and reload
    // buffers after it, since the host accesses both.
    asm volatile("bkpt 0xab" : "+r"(r0) : "r"(r1) : "memory");
    return static_cast<std::int32_t>(r0);
}

std::uint32_t word(const void* pointer) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(pointer));
}

// Read and Write answer the number of bytes they did not move.
bool transfer(Operation operation, HostFile file, const void* bytes, std::size_t size) {
    const std::array<std::uint32_t, 3> arguments{static_cast<std::uint32_t>(file.handle),
                                                 word(bytes), static_cast<std::uint32_t>(size)};
    // A partial transfer is a failure: with 100 bytes asked and 60 moved, the answer is 40 and the
    // result false.
    return call(operation, arguments.data()) == 0;
}

} // namespace

std::optional<HostFile> open_file(std::string_view path, FileMode mode) {
    if (path.size() > max_path) {
        return std::nullopt;
    }
    // Zero-filled and one byte longer than the longest path, so a terminator follows even 255
    // characters; the length passed below excludes it.
    std::array<char, max_path + 1> name{};
    std::copy(path.begin(), path.end(), name.begin());
    const std::array<std::uint32_t, 3> arguments{word(name.data()),
                                                 static_cast<std::uint32_t>(mode),
                                                 static_cast<std::uint32_t>(path.size())};
    const std::int32_t handle = call(Operation::Open, arguments.data());
    if (handle < 0) {
        return std::nullopt;
    }
    return HostFile{handle};
}

bool close_file(HostFile file) {
    const std::array<std::uint32_t, 1> arguments{static_cast<std::uint32_t>(file.handle)};
    return call(Operation::Close, arguments.data()) == 0;
}

bool write_file(HostFile file, std::span<const std::uint8_t> bytes) {
    return transfer(Operation::Write, file, bytes.data(), bytes.size());
}

bool read_file(HostFile file, std::span<std::uint8_t> bytes) {
    return transfer(Operation::Read, file, bytes.data(), bytes.size());
}

std::optional<std::size_t> file_length(HostFile file) {
    const std::array<std::uint32_t, 1> arguments{static_cast<std::uint32_t>(file.handle)};
    const std::int32_t length = call(Operation::FileLength, arguments.data());
    if (length < 0) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(length);
}

// The console is opened on the first call and the result kept, so after a failed open later texts
// are dropped silently.
void write_console(std::string_view text) {
    // ":tt" opened for writing is the console's output.
    static const std::optional<HostFile> console = open_file(":tt", FileMode::Write);
    if (console) {
        transfer(Operation::Write, *console, text.data(), text.size());
    }
}

std::string_view command_line(std::span<char> buffer) {
    // Not const: the second word goes in as the buffer's capacity and comes back as the text's
    // length.
    std::array<std::uint32_t, 2> arguments{word(buffer.data()),
                                           static_cast<std::uint32_t>(buffer.size())};
    if (call(Operation::GetCommandLine, arguments.data()) != 0) {
        return {};
    }
    return {buffer.data(), std::min<std::size_t>(arguments[1], buffer.size())};
}

void exit(std::uint32_t status) {
    const std::array<std::uint32_t, 2> arguments{application_exit, status};
    call(Operation::ExitExtended, arguments.data());
    for (;;) {
        // The host ended the run; nothing comes back here.
    }
}

} // namespace korva::mps2_an500::semihosting
