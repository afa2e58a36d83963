// CachedItemBoundingBoxAndTransform: what the partial renderer remembers of an item's geometry
// from the frame that last drew it, to find out whether the item moved or changed size. It also
// keeps the item's place among its siblings, because an item that moves in front of or behind
// a sibling must be drawn again where it is.
//
// An ordinary item keeps its bounding rectangle (the area it may paint, relative to its parent)
// and its origin; an item that clips its children keeps its geometry, because its children are
// cut to it; a transformed item keeps its geometry and transform, and only a renderer that
// applies transformations makes one.
#pragma once

#include "core/geometry/lengths.h"
#include "core/item_tree/item_rc.h"

#include <cstdint>
#include <memory>

namespace korva {

class WindowAdapter;

class CachedItemBoundingBoxAndTransform {
public:
    enum class Kind : std::uint8_t {
        RegularItem = 0,
        ItemWithTransform = 1,
        ClipItem = 2,
    };

    static CachedItemBoundingBoxAndTransform regular_item(const LogicalRect& bounding_rect,
                                                          LogicalVector offset);
    static CachedItemBoundingBoxAndTransform item_with_transform(const LogicalRect& geometry,
                                                                 const LogicalTransform& transform);
    static CachedItemBoundingBoxAndTransform clip_item(const LogicalRect& geometry);

    // The item as it is now, with geometry its current geometry. Computing the bounding
    // rectangle records no dependency of the evaluation in progress.
    static CachedItemBoundingBoxAndTransform of_item(const ItemRc& item,
                                                     const LogicalRect& geometry,
                                                     WindowAdapter& window_adapter,
                                                     bool supports_transformations);

    Kind kind() const { return kind_; }
    // The area the item covers, relative to its parent: the bounding rectangle of a regular
    // item, the geometry of the others.
    const LogicalRect& rect() const { return rect_; }
    // From the item's children's coordinates into its parent's.
    LogicalTransform transform() const;
    // The same for an entry made without transformation support, where it is a translation
    // (an entry with a transform is a fatal error here).
    LogicalVector translation() const {
        switch (kind_) {
        case Kind::RegularItem:
            return offset_;
        case Kind::ClipItem:
            return rect_.origin.to_vector();
        case Kind::ItemWithTransform:
            break;
        }
        transformed_item_without_support();
    }

    // The place among the siblings when the item was last seen.
    std::uint16_t sibling_index() const { return sibling_index_; }
    void set_sibling_index(std::uint16_t index) { sibling_index_ = index; }

    // Same kind and the same rectangles, origin and transform; the sibling index is not
    // geometry.
    bool same_geometry(const CachedItemBoundingBoxAndTransform& other) const;

private:
    [[noreturn]] static void transformed_item_without_support();

    CachedItemBoundingBoxAndTransform(Kind kind, const LogicalRect& rect)
        : kind_(kind)
        , rect_(rect) {}

    Kind kind_;
    std::uint16_t sibling_index_ = 0;
    LogicalRect rect_;
    // A regular item's origin.
    LogicalVector offset_;
    // A transformed item's transform, boxed because no item of the panel has one.
    std::unique_ptr<LogicalTransform> transform_;
};

} // namespace korva
