/*
 * Drives one bar from its page and its row of the ink model. The page's `loaded` picks the state,
 * the state picks both the target fill height and the animation towards it, and item_geometry
 * turns the animated height into the ink's rectangle. Width and position come from the cell the
 * page solved for this row, and the height from the page's bars box, so the bar reaches its owner
 * through `parent` for each of them.
 */
#include "demo/ink_bar.h"

#include "core/animations/easing_curve.h"
#include "core/components/component_init.h"
#include "core/items/layout_cells_of_items.h"
#include "demo/ink_page.h"

namespace korva {

namespace {

constexpr PropertyAnimation GROW{
    .delay = 50, .duration = 750, .easing = EasingCurve::cubic_bezier(0.42f, 0, 0.58f, 1)};
constexpr PropertyAnimation DROP{.duration = 200,
                                 .easing = EasingCurve::cubic_bezier(0.42f, 0, 1, 1)};
constexpr PropertyAnimation NO_ANIMATION{.duration = 0};

} // namespace

void InkBar::setup(const VRc<ItemTreeVTable, InkBar>&) {
    const ComponentInit<InkBar> install(self_weak, *this);
    install.bind_state<&InkBar::current_state>(state);
    install.bind_animated<&InkBar::target_fill_height, &InkBar::fill_animation>(fill_height);
    // The outline and the clip's four corners share one radius, half the width, so a bar 40 wide
    // gets fully round ends of radius 20 and the ink is cut along the same curve.
    install.bind<&InkBar::half_width>(outline.border_radius);
    install.bind<&InkBar::half_width>(clip.border_top_left_radius);
    install.bind<&InkBar::half_width>(clip.border_top_right_radius);
    install.bind<&InkBar::half_width>(clip.border_bottom_left_radius);
    install.bind<&InkBar::half_width>(clip.border_bottom_right_radius);
    install.bind<&InkBar::ink>(fill.background);
    install.set(track.background, TRACK_COLOR);
    install.set(outline.border_color, TRACK_COLOR);
    install.set(outline.border_width, LogicalLength(OUTLINE_WIDTH));
    install.set(clip.clip, true);
    install.set(clip.border_width, LogicalLength(OUTLINE_WIDTH));
    install.mark_constant(track.background, outline.border_color, outline.border_width, clip.clip,
                          clip.border_width);
}

AnimationDetails InkBar::fill_animation_for(const StateInfo& info) {
    // Leaving LOADING is tested first: LOADING to LOADED grows, LOADED to LOADING falls through to
    // the drop. With the tests swapped, an info with LOADING on both sides would drop instead of
    // grow.
    if (info.previous_state == LOADING) {
        return {GROW, info.change_time};
    }
    if (info.current_state == LOADING) {
        return {DROP, info.change_time};
    }
    return {NO_ANIMATION, info.change_time};
}

std::int32_t InkBar::current_state() const {
    const std::optional<VRc<ItemTreeVTable, InkPage>> owner = owner_component<InkPage>(parent);
    // A bar whose page can no longer be reached counts as loading.
    return owner && (*owner)->loaded.get() ? LOADED : LOADING;
}

LogicalLength InkBar::target_fill_height() const {
    if (state.get().current_state == LOADING) {
        return LogicalLength(LOADING_FILL_HEIGHT);
    }
    // The level is a fraction of the bar's height: 0.25 in a bar 200 high gives 50. It is not
    // clamped here, so the model must keep it between 0 and 1.
    return LogicalLength(repeated.model_data.get().level * size().height);
}

LogicalLength InkBar::half_width() const {
    return LogicalLength(size().width / 2);
}

LayoutCell InkBar::bars_cell() const {
    const std::optional<VRc<ItemTreeVTable, InkPage>> owner = owner_component<InkPage>(parent);
    if (!owner) {
        return {};
    }
    // The row's index in the repeater selects its cell, so the cache must hold the bars in model
    // order.
    return read_layout_instance((*owner)->bars_cache, 0, repeated.subtree_index());
}

// The cell's size: its width in the bars' row, the bars box's height.
LogicalSize InkBar::size() const {
    const std::optional<VRc<ItemTreeVTable, InkPage>> owner = owner_component<InkPage>(parent);
    if (!owner) {
        return {};
    }
    return {bars_cell().size, (*owner)->bars_box_geometry().size.height};
}

LogicalRect InkBar::item_geometry(std::uint32_t node) const {
    const LogicalSize own = size();
    switch (node) {
    case ROOT:
        return {{bars_cell().pos, 0}, own};
    case BAR:
    case OUTLINE:
    case CLIP:
        return LogicalRect::from_size(own);
    case TRACK:
        return {{(own.width - TRACK_WIDTH) / 2, 0}, {TRACK_WIDTH, own.height}};
    case FILL: {
        const float height = fill_height.get().get();
        // The ink is anchored to the bottom: in a bar 200 high, a fill of 50 starts at y = 150,
        // and as the fill grows its top edge moves up.
        return {{0, own.height - height}, {own.width, height}};
    }
    default:
        return {};
    }
}

} // namespace korva
