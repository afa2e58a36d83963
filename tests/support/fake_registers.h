// A fake register block for host tests of the discovery board's drivers: a map from address to
// value that records every write, with hooks through which a test models a peripheral (flags
// that follow enables, FIFOs behind data registers). Unhooked registers read back what was last
// written, 0 at first.
#pragma once

#include "board/cortex_m7/mmio.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace korva::test_support {

class FakeRegisters final : public cortex_m7::Mmio {
public:
    struct Write {
        std::uint32_t address;
        std::uint32_t value;
        friend bool operator==(const Write&, const Write&) = default;
    };

    std::uint32_t read(std::uint32_t address) override {
        ++reads;
        const std::uint32_t stored = values[address];
        if (auto hook = read_hooks.find(address); hook != read_hooks.end()) {
            return hook->second(stored);
        }
        return stored;
    }
    void write(std::uint32_t address, std::uint32_t value) override {
        writes.push_back({address, value});
        values[address] = value;
        if (auto hook = write_hooks.find(address); hook != write_hooks.end()) {
            hook->second(value);
        }
    }
    std::uint8_t read8(std::uint32_t address) override {
        if (auto hook = read8_hooks.find(address); hook != read8_hooks.end()) {
            return hook->second();
        }
        return static_cast<std::uint8_t>(values[address]);
    }
    void write8(std::uint32_t address, std::uint8_t value) override {
        writes.push_back({address, value});
        if (auto hook = write8_hooks.find(address); hook != write8_hooks.end()) {
            hook->second(value);
        }
    }

    // Every value written to the address, in order.
    std::vector<std::uint32_t> writes_to(std::uint32_t address) const {
        std::vector<std::uint32_t> found;
        for (const Write& w : writes) {
            if (w.address == address) {
                found.push_back(w.value);
            }
        }
        return found;
    }
    // The position of the first write into [begin, end) in the write log, if any.
    std::optional<std::size_t> first_write_between(std::uint32_t begin, std::uint32_t end) const {
        for (std::size_t i = 0; i < writes.size(); ++i) {
            if (writes[i].address >= begin && writes[i].address < end) {
                return i;
            }
        }
        return std::nullopt;
    }

    std::map<std::uint32_t, std::uint32_t> values;
    std::map<std::uint32_t, std::function<std::uint32_t(std::uint32_t stored)>> read_hooks;
    std::map<std::uint32_t, std::function<void(std::uint32_t value)>> write_hooks;
    std::map<std::uint32_t, std::function<std::uint8_t()>> read8_hooks;
    std::map<std::uint32_t, std::function<void(std::uint8_t value)>> write8_hooks;
    std::vector<Write> writes;
    std::uint64_t reads = 0;
};

} // namespace korva::test_support
