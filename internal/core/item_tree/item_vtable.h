// ItemVTable: the interface table of a built-in item type, and ItemRef, the reference to an
// item inside its component (the item's table with its address). The item tree, the layout
// code, the input dispatcher and the renderer reach items only through it.
//
// An item type is a standard-layout record of properties with a `cached_rendering_data` field,
// the renderer's per-item cache slot, whose offset is entry 3. The behaviour entries answer the
// defaults below unless the type defines the member function of the same name:
//
//     void init(const ItemRc& self_rc);                       // nothing
//     void deinit(WindowAdapter& window_adapter);             // nothing
//     LayoutInfo layout_info(Orientation, LogicalLength cross_axis_constraint,
//                            WindowAdapter&, const ItemRc&) const;   // LayoutInfo{}
//     InputEventFilterResult input_event_filter_before_children(
//         const MouseEvent&, WindowAdapter&, const ItemRc&, MouseCursor&);  // ForwardAndIgnore
//     InputEventResult input_event(const MouseEvent&, WindowAdapter&, const ItemRc&,
//                                  MouseCursor&);             // EventIgnored
//     FocusEventResult focus_event(const FocusEvent&, WindowAdapter&, const ItemRc&);
//     KeyEventResult capture_key_event(const KeyEvent&, WindowAdapter&, const ItemRc&);
//     KeyEventResult key_event(const KeyEvent&, WindowAdapter&, const ItemRc&);  // ignored
//     RenderingResult render(ItemRendererRef, const ItemRc&, LogicalSize) const;
//                                                             // draws nothing, children go on
//     LogicalRect bounding_rect(WindowAdapter&, const ItemRc&, LogicalRect geometry) const;
//                                                             // the geometry
//     bool clips_children() const;                            // false
//
// Items are pinned inside their component and reached through shared references; the entries
// that may change an item (init, deinit, input, focus and keys) get it through mutable_item,
// as properties are changed through shared references elsewhere.
#pragma once

#include "core/base/vref.h"
#include "core/geometry/lengths.h"
#include "core/input/focus_event.h"
#include "core/input/input_event_result.h"
#include "core/input/key_event.h"
#include "core/input/mouse_cursor.h"
#include "core/input/mouse_event.h"
#include "core/layout/layout_info.h"
#include "core/layout/orientation.h"
#include "core/rendering/cached_rendering_data.h"
#include "core/rendering/item_renderer.h"

#include <cstddef>

namespace korva {

class ItemRc;
class WindowAdapter;

struct ItemVTable {
    using Self = VRef<ItemVTable>;

    // 1, 2: when the component's tree is registered, and when it leaves its window.
    void (*init)(Self self, const ItemRc& self_rc);
    void (*deinit)(Self self, WindowAdapter& window_adapter);
    // 3: where the item keeps its CachedRenderingData.
    std::size_t cached_rendering_data_offset;
    // 4: the item's own constraints along one axis. A negative cross-axis constraint means
    // none is given.
    LayoutInfo (*layout_info)(Self self, Orientation orientation,
                              LogicalLength cross_axis_constraint, WindowAdapter& window_adapter,
                              const ItemRc& self_rc);
    // 5, 6: pointer input, before the children see the event and when it reaches the item.
    InputEventFilterResult (*input_event_filter_before_children)(Self self, const MouseEvent& event,
                                                                 WindowAdapter& window_adapter,
                                                                 const ItemRc& self_rc,
                                                                 MouseCursor& cursor);
    InputEventResult (*input_event)(Self self, const MouseEvent& event,
                                    WindowAdapter& window_adapter, const ItemRc& self_rc,
                                    MouseCursor& cursor);
    // 7-9: focus and keys.
    FocusEventResult (*focus_event)(Self self, const FocusEvent& event,
                                    WindowAdapter& window_adapter, const ItemRc& self_rc);
    KeyEventResult (*capture_key_event)(Self self, const KeyEvent& event,
                                        WindowAdapter& window_adapter, const ItemRc& self_rc);
    KeyEventResult (*key_event)(Self self, const KeyEvent& event, WindowAdapter& window_adapter,
                                const ItemRc& self_rc);
    // 10: draws the item at its size; the answer says whether its children are rendered.
    RenderingResult (*render)(Self self, ItemRendererRef renderer, const ItemRc& self_rc,
                              LogicalSize size);
    // 11: the area the item may paint, relative to its parent, given its geometry.
    LogicalRect (*bounding_rect)(Self self, WindowAdapter& window_adapter, const ItemRc& self_rc,
                                 LogicalRect geometry);
    // 12: whether the children are clipped to the item.
    bool (*clips_children)(Self self);

    template <typename T>
    static constexpr ItemVTable make() {
        return ItemVTable{
            [](Self self, const ItemRc& self_rc) {
                if constexpr (requires(T & item) { item.init(self_rc); }) {
                    mutable_item<T>(self).init(self_rc);
                }
            },
            [](Self self, WindowAdapter& window_adapter) {
                if constexpr (requires(T & item) { item.deinit(window_adapter); }) {
                    mutable_item<T>(self).deinit(window_adapter);
                }
            },
            offsetof(T, cached_rendering_data),
            [](Self self, Orientation orientation, LogicalLength cross_axis_constraint,
               WindowAdapter& window_adapter, const ItemRc& self_rc) {
                if constexpr (requires(const T& item) {
                                  item.layout_info(orientation, cross_axis_constraint,
                                                   window_adapter, self_rc);
                              }) {
                    return item<T>(self).layout_info(orientation, cross_axis_constraint,
                                                     window_adapter, self_rc);
                } else {
                    return LayoutInfo{};
                }
            },
            [](Self self, const MouseEvent& event, WindowAdapter& window_adapter,
               const ItemRc& self_rc, MouseCursor& cursor) {
                if constexpr (requires(T & item) {
                                  item.input_event_filter_before_children(event, window_adapter,
                                                                          self_rc, cursor);
                              }) {
                    return mutable_item<T>(self).input_event_filter_before_children(
                        event, window_adapter, self_rc, cursor);
                } else {
                    return InputEventFilterResult::ForwardAndIgnore;
                }
            },
            [](Self self, const MouseEvent& event, WindowAdapter& window_adapter,
               const ItemRc& self_rc, MouseCursor& cursor) {
                if constexpr (requires(T & item) {
                                  item.input_event(event, window_adapter, self_rc, cursor);
                              }) {
                    return mutable_item<T>(self).input_event(event, window_adapter, self_rc,
                                                             cursor);
                } else {
                    return InputEventResult::EventIgnored;
                }
            },
            [](Self self, const FocusEvent& event, WindowAdapter& window_adapter,
               const ItemRc& self_rc) {
                if constexpr (requires(T & item) {
                                  item.focus_event(event, window_adapter, self_rc);
                              }) {
                    return mutable_item<T>(self).focus_event(event, window_adapter, self_rc);
                } else {
                    return FocusEventResult::FocusIgnored;
                }
            },
            [](Self self, const KeyEvent& event, WindowAdapter& window_adapter,
               const ItemRc& self_rc) {
                if constexpr (requires(T & item) {
                                  item.capture_key_event(event, window_adapter, self_rc);
                              }) {
                    return mutable_item<T>(self).capture_key_event(event, window_adapter, self_rc);
                } else {
                    return KeyEventResult::EventIgnored;
                }
            },
            [](Self self, const KeyEvent& event, WindowAdapter& window_adapter,
               const ItemRc& self_rc) {
                if constexpr (requires(T & item) {
                                  item.key_event(event, window_adapter, self_rc);
                              }) {
                    return mutable_item<T>(self).key_event(event, window_adapter, self_rc);
                } else {
                    return KeyEventResult::EventIgnored;
                }
            },
            [](Self self, ItemRendererRef renderer, const ItemRc& self_rc, LogicalSize size) {
                if constexpr (requires(const T& item) { item.render(renderer, self_rc, size); }) {
                    return item<T>(self).render(renderer, self_rc, size);
                } else {
                    return RenderingResult::ContinueRenderingChildren;
                }
            },
            [](Self self, WindowAdapter& window_adapter, const ItemRc& self_rc,
               LogicalRect geometry) {
                if constexpr (requires(const T& item) {
                                  item.bounding_rect(window_adapter, self_rc, geometry);
                              }) {
                    return item<T>(self).bounding_rect(window_adapter, self_rc, geometry);
                } else {
                    return geometry;
                }
            },
            [](Self self) {
                if constexpr (requires(const T& item) { item.clips_children(); }) {
                    return item<T>(self).clips_children();
                } else {
                    return false;
                }
            },
        };
    }

    template <typename T>
    static const T& item(Self self) {
        return *static_cast<const T*>(self.as_ptr());
    }
    template <typename T>
    static T& mutable_item(Self self) {
        return *const_cast<T*>(static_cast<const T*>(self.as_ptr()));
    }
};

using ItemRef = VRef<ItemVTable>;

// The rendering cache slot of any item.
inline CachedRenderingData& cached_rendering_data(ItemRef item) {
    auto* base = const_cast<std::byte*>(static_cast<const std::byte*>(item.as_ptr()));
    return *static_cast<CachedRenderingData*>(
        static_cast<void*>(base + item.vtable()->cached_rendering_data_offset));
}

} // namespace korva
