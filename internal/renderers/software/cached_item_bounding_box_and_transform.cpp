/*
 * Builds the record of an item's geometry in one of three shapes and answers questions about it.
 * of_item picks the shape and hands over to the matching factory, which fills only the fields its
 * kind uses. transform and same_geometry then switch on that kind, so offset_ and transform_ are
 * read only for the kind whose factory sets them.
 */
#include "renderers/software/cached_item_bounding_box_and_transform.h"

#include "core/base/fatal.h"
#include "core/items/item_geometry.h"
#include "core/properties/current_binding.h"

namespace korva {

CachedItemBoundingBoxAndTransform
CachedItemBoundingBoxAndTransform::regular_item(const LogicalRect& bounding_rect,
                                                LogicalVector offset) {
    CachedItemBoundingBoxAndTransform data(Kind::RegularItem, bounding_rect);
    data.offset_ = offset;
    return data;
}

CachedItemBoundingBoxAndTransform
CachedItemBoundingBoxAndTransform::item_with_transform(const LogicalRect& geometry,
                                                       const LogicalTransform& transform) {
    CachedItemBoundingBoxAndTransform data(Kind::ItemWithTransform, geometry);
    data.transform_ = std::make_unique<LogicalTransform>(transform);
    return data;
}

CachedItemBoundingBoxAndTransform
CachedItemBoundingBoxAndTransform::clip_item(const LogicalRect& geometry) {
    return CachedItemBoundingBoxAndTransform(Kind::ClipItem, geometry);
}

CachedItemBoundingBoxAndTransform
CachedItemBoundingBoxAndTransform::of_item(const ItemRc& item, const LogicalRect& geometry,
                                           WindowAdapter& window_adapter,
                                           bool supports_transformations) {
    const ItemRef self = item.borrow();
    // Clipping is tested before transforms, so an item that does both is recorded as a clip item.
    if (self.vtable()->clips_children(self)) {
        return clip_item(geometry);
    }
    // Without transformation support, even an item that transforms its children falls through and
    // becomes a regular one.
    if (supports_transformations && children_transform(item)) {
        return item_with_transform(geometry, step_transform(item, true));
    }
    // Only what the item draws depends on its properties here; those reads are the drawing's.
    const LogicalRect bounding = current_binding_storage::set(
        nullptr, [&] { return bounding_rect(item, geometry, window_adapter); });
    // The offset comes from the geometry, not the bounding rectangle: with geometry at (10, 20)
    // and drawing that starts at (8, 18), children still shift by (10, 20).
    return regular_item(bounding, geometry.origin.to_vector());
}

LogicalTransform CachedItemBoundingBoxAndTransform::transform() const {
    switch (kind_) {
    case Kind::RegularItem:
        return LogicalTransform::translation(offset_);
    case Kind::ItemWithTransform:
        return *transform_;
    case Kind::ClipItem:
        return LogicalTransform::translation(rect_.origin.to_vector());
    }
    return LogicalTransform::identity();
}

void CachedItemBoundingBoxAndTransform::transformed_item_without_support() {
    fatal("a transformed item in a renderer without transformation support");
}

bool CachedItemBoundingBoxAndTransform::same_geometry(
    const CachedItemBoundingBoxAndTransform& other) const {
    // Kinds must match before the switch, which reads the same field from both records; a clip
    // item's transform_ is null.
    if (kind_ != other.kind_ || rect_ != other.rect_) {
        return false;
    }
    switch (kind_) {
    case Kind::RegularItem:
        return offset_ == other.offset_;
    case Kind::ItemWithTransform:
        return *transform_ == *other.transform_;
    case Kind::ClipItem:
        return true;
    }
    return false;
}

} // namespace korva
