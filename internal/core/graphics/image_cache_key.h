// ImageCacheKey: what identifies an image's pixels for a cache of rendered images. Embedded
// images carry theirs; static textures are keyed by the address of their pixel data. Images are
// never loaded from files on this system, so no key names a path.
#pragma once

#include <cstdint>
#include <optional>

namespace korva {

class ImageInner;

class ImageCacheKey {
public:
    static constexpr ImageCacheKey embedded_data(std::uintptr_t address) {
        return ImageCacheKey(address);
    }
    // The key of an image: none for no image and for borrowed textures.
    static std::optional<ImageCacheKey> for_image(const ImageInner& image);

    constexpr std::uintptr_t address() const { return address_; }

    friend constexpr bool operator==(ImageCacheKey, ImageCacheKey) = default;

private:
    constexpr explicit ImageCacheKey(std::uintptr_t address)
        : address_(address) {}

    std::uintptr_t address_;
};

} // namespace korva
