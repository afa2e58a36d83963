/*
 * Turns pointer and wheel events into a content position and keeps that position between the far
 * edge and 0. Events pass first through the filter, which records the press and decides whether
 * children see it, then through the item's own handler, which drags and, on release, may start a
 * flick. Both share one heap record, so the handler measures from the press time and positions
 * that the filter wrote. Separately, a tracker set up at init corrects the position when the
 * bounds change under it. Positions are content offsets, so scrolling further in makes them more
 * negative.
 */
#include "core/items/flickable.h"

#include "core/animations/animation_driver.h"
#include "core/animations/physics_animation.h"
#include "core/item_tree/item_rc.h"
#include "core/items/detail/flickable_data.h"

#include <algorithm>
#include <cmath>

namespace korva {
namespace {

// The content position along one axis that shows [low, high] in a viewport of size view,
// preferring low; never beyond [view - content_size, 0].
float revealing_position(float position, float view, float content_size, float low, float high) {
    // With position 0, view 100 and a range of 150 to 180, the far end is hidden, so the position
    // becomes 100 - 180 = -80.
    if (high > view - position) {
        position = view - high;
    }
    // Must come after the far-end check so that low wins when the range does not fit: for 50 to
    // 250 in a view of 100, the first step gives -150 and this one corrects it to -50.
    if (low < -position) {
        position = -low;
    }
    // The cap at 0 is applied last because view - content_size is positive for content smaller
    // than the view, which then stays at its start.
    return std::min(std::max(position, view - content_size), 0.0f);
}

// The lowest content position along one axis: the content's far edge at the viewport's.
float far_edge(float view, float content_size) {
    // Content of 300 in a view of 100 gives -200; content of 60 would give 40 and is capped to 0,
    // so short content has 0 as its only valid position.
    return std::min(view - content_size, 0.0f);
}

// Both ends count as inside: a position exactly at the far edge or at 0 needs no correction.
bool outside_bounds(float position, float view, float content_size) {
    return position < far_edge(view, content_size) || position > 0;
}

// The position is relative to the item's own top-left corner, because the rectangle is built from
// the size alone.
bool inside_viewport(LogicalPoint position, LogicalSize viewport) {
    return LogicalRect::from_size(viewport).contains(position);
}

// What the bounds tracker watches.
struct BoundsWatch {
    // A plain pointer that owns nothing: both tracker functions dereference it only after `self`
    // has been upgraded.
    Flickable* flickable;
    ItemWeak self;
};

// Per axis, whether the content lies outside its bounds.
struct OutOfBounds {
    bool x = false;
    bool y = false;

    friend bool operator==(OutOfBounds, OutOfBounds) = default;
};

// Evaluates both axes from the current geometry, content position and content size. An item that
// is already gone reports nothing out of bounds, so there is nothing to correct.
OutOfBounds out_of_bounds(BoundsWatch& watch) {
    std::optional<ItemRc> self = watch.self.upgrade();
    if (!self) {
        return {};
    }
    const LogicalSize view = self->geometry().size;
    const Flickable& f = *watch.flickable;
    return OutOfBounds{
        outside_bounds(f.content_x.get().get(), view.width, f.content_width.get().get()),
        outside_bounds(f.content_y.get().get(), view.height, f.content_height.get().get()),
    };
}

// A position that an animation or a binding moves is left to it.
void bring_back(Property<LogicalLength>& position, float view, float content_size) {
    // Setting the position would drop the binding and so stop a flick that is still running, which
    // already has its own limit.
    if (position.handle().has_binding()) {
        return;
    }
    const float at = position.get_untracked().get();
    // If content shrinks from 300 to 150 in a view of 100 while at -200, the far edge becomes -50
    // and the content moves there.
    position.set(LogicalLength(std::min(std::max(at, far_edge(view, content_size)), 0.0f)));
}

// Corrects only the axes flagged in `out`, so the other axis keeps its position and its binding.
void bring_back_into_bounds(BoundsWatch& watch, const OutOfBounds& out) {
    std::optional<ItemRc> self = watch.self.upgrade();
    if (!self) {
        return;
    }
    const LogicalSize view = self->geometry().size;
    Flickable& f = *watch.flickable;
    if (out.x) {
        bring_back(f.content_x, view.width, f.content_width.get_untracked().get());
    }
    if (out.y) {
        bring_back(f.content_y, view.height, f.content_height.get_untracked().get());
    }
}

// The limit of a flick along one axis.
std::unique_ptr<Property<LogicalLength>>
axis_limit(float velocity, const Flickable& flickable, const ItemWeak& self,
           Property<LogicalLength> Flickable::*content_size, float LogicalSize::*view) {
    auto limit = std::make_unique<Property<LogicalLength>>();
    // A velocity of zero or more moves the content towards its start, so the property keeps its
    // default value, 0, and needs no binding.
    if (velocity >= 0) {
        return limit;
    }
    // The binding lives inside the flickable's own content position, so the flickable
    // outlives it.
    limit->set_binding([&flickable, self, content_size, view] {
        // The closure holds a weak reference, so it does not keep the item alive. The edge is
        // computed from the sizes at evaluation time, not from those at the moment the flick
        // began.
        std::optional<ItemRc> item = self.upgrade();
        if (!item) {
            return LogicalLength(0);
        }
        return LogicalLength(
            far_edge(item->geometry().size.*view, (flickable.*content_size).get().get()));
    });
    return limit;
}

} // namespace

// Defined here because the header only declares FlickableData, and both creating and deleting the
// record need the complete type.
Flickable::Flickable()
    : data(new CheckedCell<FlickableData>()) {}

// The flickable is the sole owner of the record; the header deletes copying, so no second object
// can free it.
Flickable::~Flickable() {
    delete data;
}

// Stores `this`, so the item must stay at its address from here on. The item reference is weak
// because the tracker lives inside the item's own state.
void Flickable::init(const ItemRc& self_rc) {
    data->borrow_mut()->bounds_tracker.init(BoundsWatch{this, self_rc.downgrade()}, &out_of_bounds,
                                            &bring_back_into_bounds);
}

LogicalPoint Flickable::content_position() const {
    return LogicalPoint{content_x.get().get(), content_y.get().get()};
}

bool Flickable::move_content_to(LogicalPoint position) {
    // Read before the two sets, which also drop the bindings of both axes even when the value
    // stays the same.
    const LogicalPoint before = content_position();
    content_x.set(LogicalLength(position.x));
    content_y.set(LogicalLength(position.y));
    return position != before;
}

// A position other than 0 counts as scrollable even if the content now fits, so it can still be
// dragged back.
bool Flickable::can_scroll(LogicalSize viewport) const {
    return content_width.get().get() > viewport.width ||
           content_height.get().get() > viewport.height || content_x.get().get() != 0 ||
           content_y.get().get() != 0;
}

bool Flickable::accepts_pan_event(const MouseEvent& event) const {
    switch (event.kind()) {
    case MouseEventKind::DragMove:
    case MouseEventKind::Drop:
    case MouseEventKind::PinchGesture:
    case MouseEventKind::RotationGesture:
    case MouseEventKind::Exit:
        return interactive.get();
    case MouseEventKind::Wheel:
        // The wheel scrolls even when the flickable is not interactive.
        return true;
    case MouseEventKind::Pressed:
    case MouseEventKind::Released:
    case MouseEventKind::Moved:
        // Touch needs only `interactive`; a mouse also needs `mouse_drag_pan_enabled`.
        return interactive.get() && (event.is_touch() || mouse_drag_pan_enabled.get());
    }
    return false;
}

bool Flickable::should_capture_mouse_direction(LogicalVector delta, LogicalSize viewport) const {
    const bool horizontal =
        content_width.get().get() > viewport.width || content_x.get().get() != 0;
    const bool vertical =
        content_height.get().get() > viewport.height || content_y.get().get() != 0;
    // Each axis counts only if it can scroll. With content that is only taller than the viewport,
    // a delta of (3, -9) captures, while (12, 2) does not.
    return (horizontal && std::abs(delta.x) > FLICKABLE_CAPTURE_DISTANCE) ||
           (vertical && std::abs(delta.y) > FLICKABLE_CAPTURE_DISTANCE);
}

// With content of 300 in a viewport of 100, -250 becomes -200 and 15 becomes 0. As in far_edge,
// the cap at 0 comes last so that short content stays at its start.
LogicalPoint Flickable::ensure_in_bound(LogicalPoint position, LogicalSize viewport) const {
    return LogicalPoint{
        std::min(std::max(position.x, viewport.width - content_width.get().get()), 0.0f),
        std::min(std::max(position.y, viewport.height - content_height.get().get()), 0.0f),
    };
}

std::pair<std::unique_ptr<Property<LogicalLength>>, std::unique_ptr<Property<LogicalLength>>>
Flickable::flick_limits(LogicalVector velocity, const ItemRc& self_rc) const {
    const ItemWeak self = self_rc.downgrade();
    return {axis_limit(velocity.x, *this, self, &Flickable::content_width, &LogicalSize::width),
            axis_limit(velocity.y, *this, self, &Flickable::content_height, &LogicalSize::height)};
}

// Must be called while the capture state is still Dragging: an idle state, no recorded movement or
// a zero mean velocity all mean no flick.
bool Flickable::animate(FlickableData& state, const ItemRc& self_rc) {
    const std::optional<Instant> last_move = state.velocity.last_time();
    if (state.capture_state == FlickableCaptureState::Idle || !last_move) {
        return false;
    }
    const LogicalVector velocity = state.velocity.mean_velocity();
    if (velocity == LogicalVector{}) {
        return false;
    }
    // A last movement 99 ms ago still flicks; one 100 ms ago does not.
    if (current_tick() - *last_move >= FLICKABLE_REST_MILLIS) {
        return false;
    }
    auto [limit_x, limit_y] = flick_limits(velocity, self_rc);
    set_physic_animation_value(content_x, {velocity.x, FLICKABLE_DECELERATION}, std::move(limit_x));
    set_physic_animation_value(content_y, {velocity.y, FLICKABLE_DECELERATION}, std::move(limit_y));
    return true;
}

InputEventFilterResult Flickable::input_event_filter_before_children(const MouseEvent& event,
                                                                     WindowAdapter&,
                                                                     const ItemRc& self_rc,
                                                                     MouseCursor&) {
    const LogicalSize viewport = self_rc.geometry().size;
    const std::optional<LogicalPoint> position = event.position();
    auto state = data->borrow_mut();
    // Children outside the visible area get nothing.
    if (position && !inside_viewport(*position, viewport) && !state->pressed_time) {
        // A gesture with a recorded press is exempt, so a finger that slides out of the viewport
        // can go on dragging and still be released.
        return InputEventFilterResult::Intercept;
    }
    if (!accepts_pan_event(event)) {
        return InputEventFilterResult::ForwardAndIgnore;
    }
    const bool idle = state->capture_state == FlickableCaptureState::Idle;
    switch (event.kind()) {
    case MouseEventKind::Pressed:
        // When idle with nothing to scroll, the press goes straight to the children without the
        // delay and without starting a gesture.
        if (event.button() != PointerEventButton::Left || (!can_scroll(viewport) && idle)) {
            return InputEventFilterResult::ForwardAndIgnore;
        }
        // Movements of an earlier gesture must not count towards the speed of this one.
        state->velocity.clear();
        state->pressed_time = current_tick();
        state->pressed_pos = *position;
        state->last_pos = *position;
        // The user's scrolling wins over bindings and stops a running flick.
        content_x.remove_binding();
        content_y.remove_binding();
        return idle ? InputEventFilterResult::delay_forwarding(FLICKABLE_PRESS_DELAY_MILLIS)
                    : InputEventFilterResult::Intercept;
    case MouseEventKind::Released:
        if (event.button() != PointerEventButton::Left) {
            return InputEventFilterResult::ForwardAndIgnore;
        }
        [[fallthrough]];
    case MouseEventKind::Exit:
        // Cleared in the filter as well as in the handler, because an idle release is forwarded to
        // the children, and later moves must not be measured from this press.
        state->pressed_time.reset();
        return idle ? InputEventFilterResult::ForwardEvent : InputEventFilterResult::Intercept;
    case MouseEventKind::Moved:
        if (!idle) {
            return InputEventFilterResult::Intercept;
        }
        if (!state->pressed_time) {
            return InputEventFilterResult::ForwardEvent;
        }
        // Distance is taken from the press, not from the last position: a finger 10 pixels down
        // after 120 ms takes the gesture on vertically scrollable content, but the same distance
        // first reached after 501 ms does not.
        if (current_tick() - *state->pressed_time <= FLICKABLE_CAPTURE_WINDOW_MILLIS &&
            should_capture_mouse_direction(*position - state->pressed_pos, viewport)) {
            return InputEventFilterResult::Intercept;
        }
        return InputEventFilterResult::ForwardAndInterceptGrab;
    case MouseEventKind::Wheel:
    case MouseEventKind::PinchGesture:
    case MouseEventKind::RotationGesture:
        return InputEventFilterResult::ForwardEvent;
    case MouseEventKind::DragMove:
    case MouseEventKind::Drop:
        return InputEventFilterResult::ForwardAndIgnore;
    }
    return InputEventFilterResult::ForwardAndIgnore;
}

InputEventResult Flickable::input_event(const MouseEvent& event, WindowAdapter&,
                                        const ItemRc& self_rc, MouseCursor&) {
    if (!accepts_pan_event(event)) {
        return InputEventResult::EventIgnored;
    }
    const LogicalSize viewport = self_rc.geometry().size;
    const std::optional<LogicalPoint> position = event.position();
    const bool press_or_wheel =
        event.kind() == MouseEventKind::Pressed || event.kind() == MouseEventKind::Wheel;
    // Only presses and wheel steps must lie inside; moves and releases are handled outside too, so
    // a drag survives leaving the viewport.
    if (press_or_wheel && !inside_viewport(*position, viewport)) {
        return InputEventResult::EventIgnored;
    }
    // The flicked handler runs after the gesture state is released: it may read the item.
    bool moved = false;
    InputEventResult result = InputEventResult::EventIgnored;
    {
        auto state = data->borrow_mut();
        switch (event.kind()) {
        case MouseEventKind::Pressed:
            // A press that arrives here starts dragging at once, so the moves that follow skip the
            // capture distance.
            state->capture_state = FlickableCaptureState::Dragging;
            result = InputEventResult::GrabMouse;
            break;
        case MouseEventKind::Moved: {
            if (!state->pressed_time) {
                break;
            }
            if (!std::isfinite(position->x) || !std::isfinite(position->y)) {
                // Moves nothing and measures no speed: the next move counts from the last
                // position that was one.
                result = state->capture_state == FlickableCaptureState::Dragging
                             ? InputEventResult::GrabMouse
                             : InputEventResult::EventAccepted;
                break;
            }
            // Until the drag is captured, `last_pos` stays at the press, so small moves add up:
            // from y 50 to 45 gives -5 and is only accepted, then 41 gives -9 and captures.
            const LogicalVector delta = *position - state->last_pos;
            state->velocity.push(current_tick(), delta);
            if (state->capture_state == FlickableCaptureState::Dragging ||
                should_capture_mouse_direction(delta, viewport)) {
                moved = move_content_to(ensure_in_bound(content_position() + delta, viewport));
                // Advances even when the edge swallowed the movement, so reversing a drag at an
                // edge moves the content back immediately.
                state->last_pos = *position;
                state->capture_state = FlickableCaptureState::Dragging;
                result = InputEventResult::GrabMouse;
            } else if (std::abs(delta.x) > FLICKABLE_CAPTURE_DISTANCE ||
                       std::abs(delta.y) > FLICKABLE_CAPTURE_DISTANCE) {
                // The finger moved far enough, but not along an axis that can scroll, so the
                // gesture is left to others.
                result = InputEventResult::EventIgnored;
            } else {
                result = InputEventResult::EventAccepted;
            }
            break;
        }
        case MouseEventKind::Released:
        case MouseEventKind::Exit:
            switch (state->capture_state) {
            case FlickableCaptureState::Dragging:
                // Runs before the state becomes Idle, since animate refuses an idle state. A flick
                // that starts counts as movement and so triggers `flicked`.
                moved = animate(*state, self_rc);
                state->pressed_time.reset();
                state->capture_state = FlickableCaptureState::Idle;
                result = InputEventResult::EventAccepted;
                break;
            case FlickableCaptureState::Idle:
                state->pressed_time.reset();
                break;
            case FlickableCaptureState::ScrollGesture:
                break;
            }
            break;
        case MouseEventKind::Wheel:
            // Scrolls by the wheel's steps at once; smooth wheel scrolling is not needed on a
            // touch panel.
            moved = move_content_to(ensure_in_bound(
                content_position() + LogicalVector{event.delta_x(), event.delta_y()}, viewport));
            // Accepted even at an edge where nothing moves; only `flicked` depends on actual
            // movement.
            result = InputEventResult::EventAccepted;
            break;
        case MouseEventKind::DragMove:
        case MouseEventKind::Drop:
        case MouseEventKind::PinchGesture:
        case MouseEventKind::RotationGesture:
            break;
        }
    }
    if (moved) {
        flicked.call({});
    }
    return result;
}

// The points may come in any order, as each axis sorts them into a low and a high end and is then
// handled independently.
void Flickable::reveal_points(const ItemRc& self_rc, LogicalPoint first, LogicalPoint second) {
    const LogicalSize view = self_rc.geometry().size;
    const float x = revealing_position(content_x.get().get(), view.width, content_width.get().get(),
                                       std::min(first.x, second.x), std::max(first.x, second.x));
    const float y =
        revealing_position(content_y.get().get(), view.height, content_height.get().get(),
                           std::min(first.y, second.y), std::max(first.y, second.y));
    // Setting a position drops its binding, so only a position that moves is set.
    if (x != content_x.get().get()) {
        content_x.set(LogicalLength(x));
    }
    if (y != content_y.get().get()) {
        content_y.set(LogicalLength(y));
    }
}

} // namespace korva
