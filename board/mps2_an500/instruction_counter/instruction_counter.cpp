// The instruction counter: a QEMU TCG plugin that counts every instruction the emulated
// processor executes, exactly, and reads the count at the firmware's pass markers
// (board/mps2_an500/pass_markers.h). Each instruction carries an inline add of one to the
// count; the markers' first instructions carry a call that reads it.
//
//   qemu-system-arm ... -plugin libkorva_instruction_counter.so,out=FILE,pass_begins=ADDRESS,
//       pass_ends=ADDRESS,drawing_begins=ADDRESS,drawing_ends=ADDRESS
//
// At exit it writes FILE: one line per loop pass, "PASS DREW PASS_INSTRUCTIONS
// DRAWING_INSTRUCTIONS", where DREW is 1 when the pass drew a frame; the first pass counts
// from reset, so it includes the start-up. The last line is "total INSTRUCTIONS".
//
// With profile=FILE it also counts each instruction address's executions and writes them to
// FILE, "ADDRESS COUNT" in hexadecimal and decimal, for finding where the instructions go.
// With profile_passes=FIRST:LAST as well, the profile counts only the passes FIRST to LAST
// (counted from 1, as in FILE), so that one kind of frame can be looked at alone.
#include "board/mps2_an500/instruction_counter/qemu_plugin_api.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

extern "C" {
[[gnu::visibility("default")]] extern const int qemu_plugin_version;
[[gnu::visibility("default")]] int qemu_plugin_install(qemu_plugin_id_t id, const qemu_info_t* info,
                                                       int argc, char** argv);
}

const int qemu_plugin_version = 1;

namespace {

enum Marker : unsigned { PassBegins, PassEnds, DrawingBegins, DrawingEnds, MarkerCount };

constexpr const char* marker_names[MarkerCount] = {"pass_begins", "pass_ends", "drawing_begins",
                                                   "drawing_ends"};

struct PassRecord {
    std::uint64_t instructions;
    std::uint64_t drawing_instructions;
    bool drew;
};

struct Counter {
    std::uint64_t executed = 0; // every instruction, by the inline adds
    std::uint64_t marker_address[MarkerCount] = {};
    Marker markers[MarkerCount] = {PassBegins, PassEnds, DrawingBegins, DrawingEnds};
    std::string out;

    std::uint64_t pass_start = 0;
    std::uint64_t drawing_start = 0;
    bool drawing = false;
    PassRecord current{};
    std::vector<PassRecord> passes;

    std::string profile;
    std::size_t profile_first = 0; // 0: the whole run
    std::size_t profile_last = 0;
    // The counts as they were when the first profiled pass began.
    std::unordered_map<std::uint64_t, std::uint64_t> profile_base;
    // One count per instruction address; the counts never move, the inline adds point at them.
    std::unordered_map<std::uint64_t, std::uint64_t*> executions;
    // The profiled passes' counts, once the last of them ended.
    std::unordered_map<std::uint64_t, std::uint64_t> profiled;
};

// Never destroyed: QEMU calls the exit callback after the plugin's static destructors ran.
Counter& counter = *new Counter;

void take_profile_base() {
    for (const auto& [address, count] : counter.executions) {
        counter.profile_base[address] = *count;
    }
}

// Keeps the profiled passes' share of every count; the counts go on, unread.
void end_profile() {
    for (const auto& [address, count] : counter.executions) {
        const auto base = counter.profile_base.find(address);
        counter.profiled[address] =
            *count - (base == counter.profile_base.end() ? 0 : base->second);
    }
}

void on_marker(unsigned int, void* userdata) {
    const Marker marker = *static_cast<const Marker*>(userdata);
    switch (marker) {
    case PassBegins:
        counter.pass_start = counter.executed;
        if (counter.profile_first != 0 && counter.passes.size() + 1 == counter.profile_first) {
            take_profile_base();
        }
        break;
    case PassEnds:
        counter.current.instructions = counter.executed - counter.pass_start;
        counter.passes.push_back(counter.current);
        if (counter.profile_first != 0 && counter.passes.size() == counter.profile_last) {
            end_profile();
        }
        counter.current = {};
        break;
    case DrawingBegins:
        // The loop may poll the reload more than once; the step begins at the first poll.
        if (!counter.drawing) {
            counter.drawing = true;
            counter.drawing_start = counter.executed;
        }
        break;
    case DrawingEnds:
        counter.drawing = false;
        counter.current.drew = true;
        counter.current.drawing_instructions += counter.executed - counter.drawing_start;
        break;
    case MarkerCount:
        break;
    }
}

void on_translation(qemu_plugin_id_t, qemu_plugin_tb* tb) {
    const std::size_t count = qemu_plugin_tb_n_insns(tb);
    for (std::size_t i = 0; i < count; ++i) {
        qemu_plugin_insn* insn = qemu_plugin_tb_get_insn(tb, i);
        const std::uint64_t address = qemu_plugin_insn_vaddr(insn);
        for (unsigned m = 0; m < MarkerCount; ++m) {
            if (address == counter.marker_address[m]) {
                qemu_plugin_register_vcpu_insn_exec_cb(insn, on_marker, QEMU_PLUGIN_CB_NO_REGS,
                                                       &counter.markers[m]);
            }
        }
        qemu_plugin_register_vcpu_insn_exec_inline(insn, QEMU_PLUGIN_INLINE_ADD_U64,
                                                   &counter.executed, 1);
        if (!counter.profile.empty()) {
            std::uint64_t*& executions = counter.executions[address];
            if (executions == nullptr) {
                executions = new std::uint64_t(0);
            }
            qemu_plugin_register_vcpu_insn_exec_inline(insn, QEMU_PLUGIN_INLINE_ADD_U64, executions,
                                                       1);
        }
    }
}

void write_profile() {
    std::FILE* file = std::fopen(counter.profile.c_str(), "w");
    if (file == nullptr) {
        qemu_plugin_outs(("instruction counter: cannot write " + counter.profile + "\n").c_str());
        return;
    }
    if (counter.profile_first != 0) {
        for (const auto& [address, count] : counter.profiled) {
            std::fprintf(file, "%llx %llu\n", static_cast<unsigned long long>(address),
                         static_cast<unsigned long long>(count));
        }
    } else {
        for (const auto& [address, count] : counter.executions) {
            std::fprintf(file, "%llx %llu\n", static_cast<unsigned long long>(address),
                         static_cast<unsigned long long>(*count));
        }
    }
    std::fclose(file);
}

void on_exit(qemu_plugin_id_t, void*) {
    if (!counter.profile.empty()) {
        write_profile();
    }
    std::FILE* file = std::fopen(counter.out.c_str(), "w");
    if (file == nullptr) {
        qemu_plugin_outs(("instruction counter: cannot write " + counter.out + "\n").c_str());
        return;
    }
    for (std::size_t i = 0; i < counter.passes.size(); ++i) {
        const PassRecord& pass = counter.passes[i];
        std::fprintf(file, "%zu %d %llu %llu\n", i + 1, pass.drew ? 1 : 0,
                     static_cast<unsigned long long>(pass.instructions),
                     static_cast<unsigned long long>(pass.drawing_instructions));
    }
    std::fprintf(file, "total %llu\n", static_cast<unsigned long long>(counter.executed));
    std::fclose(file);
}

// Reads "name=value"; false for an argument the counter does not know.
bool take_argument(std::string_view argument) {
    const std::size_t equals = argument.find('=');
    if (equals == std::string_view::npos) {
        return false;
    }
    const std::string_view name = argument.substr(0, equals);
    const std::string value(argument.substr(equals + 1));
    if (name == "profile_passes") {
        char* end = nullptr;
        counter.profile_first = std::strtoull(value.c_str(), &end, 10);
        if (*end != ':') {
            return false;
        }
        const char* last = end + 1;
        counter.profile_last = std::strtoull(last, &end, 10);
        return end != last && *end == '\0' && counter.profile_first != 0 &&
               counter.profile_last >= counter.profile_first;
    }
    if (name == "out" || name == "profile") {
        (name == "out" ? counter.out : counter.profile) = value;
        return !value.empty();
    }
    for (unsigned m = 0; m < MarkerCount; ++m) {
        if (name == marker_names[m]) {
            char* end = nullptr;
            // Thumb code: a function's symbol has bit 0 set, its first instruction does not.
            counter.marker_address[m] = std::strtoull(value.c_str(), &end, 0) & ~std::uint64_t{1};
            return end != value.c_str() && *end == '\0';
        }
    }
    return false;
}

} // namespace

int qemu_plugin_install(qemu_plugin_id_t id, const qemu_info_t*, int argc, char** argv) {
    for (int i = 0; i < argc; ++i) {
        if (!take_argument(argv[i])) {
            qemu_plugin_outs("instruction counter: unknown or malformed argument\n");
            return 1;
        }
    }
    for (unsigned m = 0; m < MarkerCount; ++m) {
        if (counter.marker_address[m] == 0 || counter.out.empty()) {
            qemu_plugin_outs("instruction counter: needs out= and the four marker addresses\n");
            return 1;
        }
    }
    qemu_plugin_register_vcpu_tb_trans_cb(id, on_translation);
    qemu_plugin_register_atexit_cb(id, on_exit, nullptr);
    return 0;
}
