// Where a random test's decisions come from: a seeded generator, the same steps for a seed on
// every machine and standard library, or a fuzzer's input. No test framework here: tests and
// fuzz targets share it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace korva::testing {

class Choices {
public:
    virtual ~Choices() = default;
    virtual std::uint32_t next() = 0;
    virtual bool exhausted() const { return false; }

    // 0 to n - 1.
    std::uint32_t below(std::uint32_t n) { return n == 0 ? 0 : next() % n; }
    bool one_in(std::uint32_t n) { return below(n) == 0; }
};

// splitmix64: the same steps for a seed on every machine and library.
class SeededChoices final : public Choices {
public:
    explicit SeededChoices(std::uint64_t seed)
        : state_(seed) {}
    std::uint32_t next() override {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
    }

private:
    std::uint64_t state_;
};

// A fuzzer's input, two bytes a choice; zeros once it is used up.
class ByteChoices final : public Choices {
public:
    explicit ByteChoices(std::span<const std::uint8_t> bytes)
        : bytes_(bytes) {}
    std::uint32_t next() override {
        std::uint32_t value = 0;
        for (int i = 0; i < 2; ++i) {
            value = value << 8 | (at_ < bytes_.size() ? bytes_[at_] : 0u);
            ++at_;
        }
        return value;
    }
    bool exhausted() const override { return at_ >= bytes_.size(); }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

} // namespace korva::testing
