// Brush: what a shape is painted with, a solid colour or one of three gradients. A one-byte
// kind followed by one word of payload: the colour, or the gradient's shared stop array.
#pragma once

#include "core/graphics/color.h"
#include "core/graphics/gradient.h"

#include <cstdint>
#include <memory>
#include <new>
#include <utility>

namespace korva {

enum class BrushKind : std::uint8_t {
    Solid = 0,
    Linear = 1,
    Radial = 2,
    Conic = 3,
};

class Brush {
public:
    // Solid transparent.
    Brush()
        : Brush(Color{}) {}
    Brush(Color color)
        : kind_(BrushKind::Solid)
        , color_(color) {}
    Brush(LinearGradientBrush gradient)
        : kind_(BrushKind::Linear)
        , linear_(std::move(gradient)) {}
    Brush(RadialGradientBrush gradient)
        : kind_(BrushKind::Radial)
        , radial_(std::move(gradient)) {}
    Brush(ConicGradientBrush gradient)
        : kind_(BrushKind::Conic)
        , conic_(std::move(gradient)) {}

    Brush(const Brush& other)
        : kind_(other.kind_) {
        construct_payload_from(other);
    }
    Brush(Brush&& other) noexcept
        : kind_(other.kind_) {
        construct_payload_from(std::move(other));
    }
    Brush& operator=(const Brush& other) {
        if (this != &other) {
            destroy_payload();
            kind_ = other.kind_;
            construct_payload_from(other);
        }
        return *this;
    }
    Brush& operator=(Brush&& other) noexcept {
        if (this != &other) {
            destroy_payload();
            kind_ = other.kind_;
            construct_payload_from(std::move(other));
        }
        return *this;
    }
    ~Brush() { destroy_payload(); }

    BrushKind kind() const { return kind_; }
    // The payload of that kind, or nullptr.
    const LinearGradientBrush* linear() const {
        return kind_ == BrushKind::Linear ? &linear_ : nullptr;
    }
    const RadialGradientBrush* radial() const {
        return kind_ == BrushKind::Radial ? &radial_ : nullptr;
    }
    const ConicGradientBrush* conic() const {
        return kind_ == BrushKind::Conic ? &conic_ : nullptr;
    }

    // The solid colour; for a gradient the colour of its first stop, or transparent when it
    // has none.
    Color color() const;
    // A solid brush with Color::with_alpha; a gradient rebuilt with it applied to every stop.
    Brush with_alpha(float alpha) const;

    friend bool operator==(const Brush& a, const Brush& b);

private:
    template <typename Source>
    void construct_payload_from(Source&& other) {
        switch (kind_) {
        case BrushKind::Solid:
            std::construct_at(&color_, other.color_);
            return;
        case BrushKind::Linear:
            std::construct_at(&linear_, std::forward<Source>(other).linear_);
            return;
        case BrushKind::Radial:
            std::construct_at(&radial_, std::forward<Source>(other).radial_);
            return;
        case BrushKind::Conic:
            std::construct_at(&conic_, std::forward<Source>(other).conic_);
            return;
        }
    }
    void destroy_payload() {
        switch (kind_) {
        case BrushKind::Solid:
            return;
        case BrushKind::Linear:
            std::destroy_at(&linear_);
            return;
        case BrushKind::Radial:
            std::destroy_at(&radial_);
            return;
        case BrushKind::Conic:
            std::destroy_at(&conic_);
            return;
        }
    }

    BrushKind kind_;
    union {
        Color color_;
        LinearGradientBrush linear_;
        RadialGradientBrush radial_;
        ConicGradientBrush conic_;
    };
};

// A one-byte kind, then the payload at the next word.
static_assert(sizeof(void*) != 4 || sizeof(Brush) == 8);

} // namespace korva
