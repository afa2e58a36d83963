// Flickable: the item that shows a window onto larger content and scrolls it by dragging. Its
// children are the content, placed at (content_x, content_y), which is 0 or negative, and
// clipped to the flickable's rectangle. The gesture state lives in a heap record beside the
// item, created and destroyed with it.
//
// A press on scrollable content is held back for 100 ms: a finger that moves more than 8
// logical pixels within 500 ms of the press drags the content instead of reaching the items
// below it, even when one of them has received the press by then. When the drag ends with the
// finger still moving, the content glides on, decelerating at 2000 logical pixels per second²,
// until it stops or reaches an edge. The content never scrolls past its edges.
#pragma once

#include "core/base/checked_cell.h"
#include "core/geometry/lengths.h"
#include "core/input/input_event_result.h"
#include "core/input/mouse_cursor.h"
#include "core/input/mouse_event.h"
#include "core/item_tree/item_vtable.h"
#include "core/properties/callback.h"
#include "core/properties/property.h"
#include "core/rendering/cached_rendering_data.h"
#include "core/rendering/item_renderer.h"

#include <cstdint>
#include <memory>
#include <utility>

namespace korva {

struct FlickableData;

// How long a press on scrollable content is held back, how long after it a drag may still take
// the gesture, and how far the finger must move for that.
inline constexpr std::uint64_t FLICKABLE_PRESS_DELAY_MILLIS = 100;
inline constexpr std::uint64_t FLICKABLE_CAPTURE_WINDOW_MILLIS = 500;
inline constexpr float FLICKABLE_CAPTURE_DISTANCE = 8;
// A finger that rested this long before lifting does not flick.
inline constexpr std::uint64_t FLICKABLE_REST_MILLIS = 100;
// Logical pixels per second², how fast a flick slows down.
inline constexpr float FLICKABLE_DECELERATION = 2000;

struct Flickable {
    Flickable();
    ~Flickable();
    Flickable(const Flickable&) = delete;
    Flickable& operator=(const Flickable&) = delete;

    Property<LogicalLength> content_x;
    Property<LogicalLength> content_y;
    Property<LogicalLength> content_width;
    Property<LogicalLength> content_height;
    Property<bool> interactive;
    Property<bool> mouse_drag_pan_enabled;
    Callback<> flicked;
    CheckedCell<FlickableData>* data;
    CachedRenderingData cached_rendering_data;

    // Installs the tracker that keeps the content inside its bounds.
    void init(const ItemRc& self_rc);

    InputEventFilterResult input_event_filter_before_children(const MouseEvent& event,
                                                              WindowAdapter& window_adapter,
                                                              const ItemRc& self_rc,
                                                              MouseCursor& cursor);
    InputEventResult input_event(const MouseEvent& event, WindowAdapter& window_adapter,
                                 const ItemRc& self_rc, MouseCursor& cursor);

    // Children outside the flickable's rectangle are not drawn.
    RenderingResult render(ItemRendererRef renderer, const ItemRc&, LogicalSize size) const {
        renderer.vtable()->combine_clip(renderer, LogicalRect::from_size(size),
                                        LogicalBorderRadius{}, LogicalLength{});
        return RenderingResult::ContinueRenderingChildren;
    }

    bool clips_children() const { return true; }

    // Whether the event may move the content: touch drags (and mouse drags when enabled) of an
    // interactive flickable, and the wheel.
    bool accepts_pan_event(const MouseEvent& event) const;
    // Whether a drag by delta takes the gesture: more than 8 logical pixels along an axis the
    // content can scroll on, in a viewport of the given size.
    bool should_capture_mouse_direction(LogicalVector delta, LogicalSize viewport) const;
    // The content position nearest to position that leaves no gap at the viewport's edges.
    LogicalPoint ensure_in_bound(LogicalPoint position, LogicalSize viewport) const;
    // Where a flick with this velocity stops at the latest on each axis: the far edge, which
    // follows the content's size, for a negative velocity, else the start (0).
    std::pair<std::unique_ptr<Property<LogicalLength>>, std::unique_ptr<Property<LogicalLength>>>
    flick_limits(LogicalVector velocity, const ItemRc& self_rc) const;
    // Lets the content glide on after a drag that ended with the finger moving; true when it
    // does.
    bool animate(FlickableData& state, const ItemRc& self_rc);

    // Scrolls as little as needed for the rectangle spanned by the two points, in content
    // coordinates, to be shown (its top-left corner when it does not fit), without scrolling
    // past the content's edges.
    void reveal_points(const ItemRc& self_rc, LogicalPoint first, LogicalPoint second);

private:
    LogicalPoint content_position() const;
    // Moves the content; true when it moved.
    bool move_content_to(LogicalPoint position);
    // The content can be scrolled: it is larger than the viewport or not at its start.
    bool can_scroll(LogicalSize viewport) const;
};

} // namespace korva
