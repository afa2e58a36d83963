/*
 * Drives the emulated run from the end of each loop pass. on_pass records the pass just ended,
 * moves the clock and feeds the next touch sample to the board; the script player calls back into
 * screenshot and expect_log through the ScriptActions interface. Failures and the script's normal
 * end all go through finish, which does not return, so code after a call to it runs only on
 * success.
 */
#include "board/mps2_an500/emulator_run.h"

#include "board/board_heap.h"
#include "board/heap_owner_report.h"
#include "board/mps2_an500/pass_markers.h"
#include "board/mps2_an500/semihosting.h"
#include "board/mps2_an500/uncompressed_png.h"

#include <memory_resource>
#include <string>

namespace korva::mps2_an500 {
namespace {

// A host file as the PNG writer's sink.
class HostFileSink final : public ByteSink {
public:
    explicit HostFileSink(semihosting::HostFile file)
        : file_(file) {}
    bool write(std::span<const std::uint8_t> bytes) override {
        return semihosting::write_file(file_, bytes);
    }

private:
    // Borrowed: the sink never closes it, write_screenshot does.
    semihosting::HostFile file_;
};

bool write_screenshot(std::string_view path, std::span<const Rgb565Pixel> frame) {
    const std::optional<semihosting::HostFile> file =
        semihosting::open_file(path, semihosting::FileMode::WriteBinary);
    if (!file) {
        return false;
    }
    HostFileSink sink(*file);
    const bool written = write_uncompressed_png(sink, frame, DISPLAY_WIDTH, DISPLAY_HEIGHT);
    // The close comes first in the condition so that the file is closed even after a failed write;
    // success needs both.
    return semihosting::close_file(*file) && written;
}

bool write_host_file(std::string_view path, std::string_view contents) {
    const std::optional<semihosting::HostFile> file =
        semihosting::open_file(path, semihosting::FileMode::WriteBinary);
    if (!file) {
        return false;
    }
    const bool written = semihosting::write_file(
        *file, {reinterpret_cast<const std::uint8_t*>(contents.data()), contents.size()});
    return semihosting::close_file(*file) && written;
}

// Numbers for messages; the emulator's default memory resource, never the board's heap.
std::pmr::string number(std::uint64_t value) {
    return std::pmr::string(std::to_string(value));
}

} // namespace

// Writes each piece straight to the console without joining them, so the views need to last only
// for the call. Temporaries from number() do, as they live to the end of the calling statement.
void say(std::initializer_list<std::string_view> pieces) {
    semihosting::write_console("korva-emulator: ");
    for (std::string_view piece : pieces) {
        semihosting::write_console(piece);
    }
    semihosting::write_console("\n");
}

// Keeps references to the board and the options, so both must outlive the run.
EmulatorRun::EmulatorRun(EmulatedBoard& board, const EmulatorOptions& options,
                         sim::TouchScript script)
    : board_(board)
    , options_(options)
    , player_(std::move(script)) {
    if (!options.pass_log.empty()) {
        pass_log_ = semihosting::open_file(options.pass_log, semihosting::FileMode::WriteBinary);
        if (!pass_log_) {
            say({"cannot write ", options.pass_log});
            finish(1);
        }
    }
}

std::uint64_t EmulatorRun::now_ms() const {
    return board_.ticks() / (COUNTER_TICKS_PER_SECOND / 1000);
}

// The end marker comes first and the begin marker last, which keeps the work in between out of the
// instruction counter's figure for a pass. A null drawn means the pass drew nothing.
void EmulatorRun::on_pass(const PhysicalRegion* drawn) {
    korva_pass_ends();
    sim::count_pass(stats_, drawn);
    // Logged before the player moves on, so pending_line still names the command this pass waited
    // on.
    log_pass(drawn);
    board_.advance_ms(options_.pass_ms);
    board_.vertical_blanking();
    // Runs after the clock has advanced, so the sample belongs to the new time: with the default
    // step, 10 ms after the previous one.
    const sim::TouchSample finger = player_.next_pass(now_ms(), *this);
    if (finger.touched) {
        board_.touch(finger.x, finger.y);
    } else {
        board_.lift();
    }
    if (player_.finished()) {
        finish(0);
    }
    korva_pass_begins();
}

// One line per pass, numbered as the instruction counter numbers them.
void EmulatorRun::log_pass(const PhysicalRegion* drawn) {
    if (!pass_log_) {
        return;
    }
    std::pmr::string line = number(stats_.passes);
    line += drawn != nullptr ? " 1 " : " 0 ";
    line += number(drawn != nullptr ? sim::pixels_in(*drawn) : 0);
    line += ' ';
    line += number(player_.pending_line());
    line += '\n';
    if (!semihosting::write_file(
            *pass_log_, {reinterpret_cast<const std::uint8_t*>(line.data()), line.size()})) {
        say({"cannot write ", options_.pass_log});
        finish(1);
    }
}

void EmulatorRun::screenshot(const sim::ScriptCommand& command) {
    const std::string_view path = command.text;
    const std::pmr::string line = number(command.line);
    // A script can ask for a picture before the first frame exists; that ends the run with status
    // 1.
    if (!board_.has_frame()) {
        say({"line ", line, ": no frame has been drawn yet for `screenshot ", path, "`"});
        finish(1);
    }
    if (!write_screenshot(path, board_.newest_frame())) {
        say({"line ", line, ": cannot write ", path});
        finish(1);
    }
    say({"wrote ", path, " at ", number(now_ms()), " ms"});
}

void EmulatorRun::expect_log(const sim::ScriptCommand& command) {
    // Looks only at the records present when the command is played; a later match does not count.
    if (!board_.log_contains(command.text)) {
        say({"line ", number(command.line), ": expect-log: no log record contains \"", command.text,
             "\""});
        finish(1);
    }
}

void EmulatorRun::finish(std::uint32_t status) {
    // A failed close turns even a status of 0 into 1, since the pass log may be incomplete.
    if (pass_log_ && !semihosting::close_file(*pass_log_)) {
        say({"cannot write ", options_.pass_log});
        status = 1;
    }
    pass_log_.reset();
    sim::take_heap_figures(stats_, ALLOCATOR.stats());
    sim::take_heap_owner_figures(stats_, board_heap_owners());
    // Printed before the JSON file is tried, so the figures reach the console even if that write
    // fails.
    semihosting::write_console(sim::format_stats_text(stats_));
    if (!options_.stats_json.empty() &&
        !write_host_file(options_.stats_json, sim::format_stats_json(stats_))) {
        say({"cannot write ", options_.stats_json});
        status = 1;
    }
    // Straight out, like the firmware's loop that never returns.
    semihosting::exit(status);
}

} // namespace korva::mps2_an500
