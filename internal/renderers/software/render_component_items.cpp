/*
 * Walks an item tree depth first and has the renderer draw it. The entry point places the root and
 * starts the walk; a visitor then handles the items of one level and calls back into the same
 * function for the level below. The whole walk shares the renderer's current state, so each save
 * needs its matching restore before the next sibling is visited.
 */
#include "renderers/software/render_component_items.h"

#include "core/item_tree/item_rc.h"
#include "core/items/box_shadow.h"
#include "core/items/layer.h"
#include "core/items/opacity.h"
#include "core/items/transform.h"

namespace korva {
namespace {

// Items that are rendered even where they paint nothing themselves, because they change how
// their children are drawn.
bool affects_children(ItemRef item) {
    // An item type missing here is skipped when the filter finds nothing to draw, and its children
    // would then appear without its effect.
    return item.downcast_pin<Layer>() != nullptr || item.downcast_pin<Opacity>() != nullptr ||
           item.downcast_pin<Transform>() != nullptr || item.downcast_pin<BoxShadow>() != nullptr ||
           item.vtable()->clips_children(item);
}

class RenderItemVisitor {
public:
    RenderItemVisitor(ItemRendererRef renderer, WindowAdapter& window_adapter)
        : renderer_(renderer)
        , window_adapter_(window_adapter) {}

    VisitChildrenResult visit_item(const ItemTreeRc& component, std::uint32_t index, ItemRef item) {
        const ItemRendererVTable& r = *renderer_.vtable();
        const ItemRc item_rc(component, index);
        r.save_state(renderer_);
        // Filtered before the translation, while the state still has the parent's origin, to which
        // the item's geometry is relative.
        const ItemFilterResult filter = r.filter_item(renderer_, item_rc, window_adapter_);
        r.translate(renderer_, filter.geometry.origin.to_vector());
        if (!r.global_alpha_transparent(renderer_)) {
            // Stays true for an item that is not rendered, so its children are still visited and
            // filtered on their own.
            bool children = true;
            if (filter.must_draw || affects_children(item)) {
                children = item.vtable()->render(item, renderer_, item_rc, filter.geometry.size) ==
                           RenderingResult::ContinueRenderingChildren;
            }
            if (children) {
                render_item_children(renderer_, component, index, window_adapter_);
            }
        }
        r.restore_state(renderer_);
        // Continues even where the children were left out, so that later siblings are still drawn.
        return VisitChildrenResult::CONTINUE;
    }

private:
    ItemRendererRef renderer_;
    WindowAdapter& window_adapter_;
};

} // namespace

VisitChildrenResult render_item_children(ItemRendererRef renderer, const ItemTreeRc& component,
                                         std::intptr_t index, WindowAdapter& window_adapter) {
    RenderItemVisitor visitor(renderer, window_adapter);
    return component.vtable()->visit_children_item(
        component.borrow(), index, TraversalOrder::Forward, ItemVisitorRefMut::of(visitor));
}

void render_component_items(const ItemTreeRc& component, ItemRendererRef renderer,
                            LogicalPoint origin, WindowAdapter& window_adapter) {
    const ItemRendererVTable& r = *renderer.vtable();
    r.save_state(renderer);
    r.translate(renderer, origin.to_vector());
    render_item_children(renderer, component, -1, window_adapter);
    r.restore_state(renderer);
}

} // namespace korva
