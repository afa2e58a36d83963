// The few functions of QEMU's TCG plugin interface (version 1, as QEMU 7.2 offers it) that the
// instruction counter calls, declared from their documented names and signatures. QEMU
// resolves them when it loads the plugin; a plugin states the interface version it was written
// against in `qemu_plugin_version` and starts in `qemu_plugin_install`.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {

using qemu_plugin_id_t = std::uint64_t;

// Opaque to plugins: QEMU hands out pointers to them.
struct qemu_info_t;
struct qemu_plugin_tb;
struct qemu_plugin_insn;

// What an inline operation does to the 64-bit word it is given: add the immediate.
enum qemu_plugin_op {
    QEMU_PLUGIN_INLINE_ADD_U64,
};

// Whether an execution callback reads or writes the processor's registers.
enum qemu_plugin_cb_flags {
    QEMU_PLUGIN_CB_NO_REGS,
    QEMU_PLUGIN_CB_R_REGS,
    QEMU_PLUGIN_CB_RW_REGS,
};

using qemu_plugin_vcpu_tb_trans_cb_t = void (*)(qemu_plugin_id_t id, qemu_plugin_tb* tb);
using qemu_plugin_vcpu_udata_cb_t = void (*)(unsigned int vcpu_index, void* userdata);
using qemu_plugin_udata_cb_t = void (*)(qemu_plugin_id_t id, void* userdata);

// Called for every translation block QEMU translates, before it runs.
void qemu_plugin_register_vcpu_tb_trans_cb(qemu_plugin_id_t id, qemu_plugin_vcpu_tb_trans_cb_t cb);
std::size_t qemu_plugin_tb_n_insns(const qemu_plugin_tb* tb);
qemu_plugin_insn* qemu_plugin_tb_get_insn(const qemu_plugin_tb* tb, std::size_t index);
std::uint64_t qemu_plugin_insn_vaddr(const qemu_plugin_insn* insn);

// An operation emitted into the translated code, done each time the instruction executes.
void qemu_plugin_register_vcpu_insn_exec_inline(qemu_plugin_insn* insn, qemu_plugin_op op,
                                                void* ptr, std::uint64_t imm);
// A call made each time the instruction executes, before it does.
void qemu_plugin_register_vcpu_insn_exec_cb(qemu_plugin_insn* insn, qemu_plugin_vcpu_udata_cb_t cb,
                                            qemu_plugin_cb_flags flags, void* userdata);

// Called when QEMU exits.
void qemu_plugin_register_atexit_cb(qemu_plugin_id_t id, qemu_plugin_udata_cb_t cb, void* userdata);
// Writes to QEMU's log (-d plugin).
void qemu_plugin_outs(const char* string);

} // extern "C"
