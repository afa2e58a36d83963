// WindowAdapter: the interface a windowing back end implements, as one table in a fixed slot
// order (after the destroy operation, size and alignment). The back end object owns the
// Window, and so the WindowInner, that the runtime drives; the adapter is reached through a
// counted handle, Rc<WindowAdapter>, which the platform creates and the components of one tree
// share.
//
// A back end type T supplies window(), size(), request_redraw() and renderer() as member
// functions, and optionally the other operations; make_window_adapter_vtable fills the slots it
// leaves out with their defaults (always visible, no position, sizes and properties ignored,
// no internal interface).
#pragma once

#include "core/base/allocator.h"
#include "core/base/heap_owner.h"
#include "core/base/rc.h"
#include "core/base/result.h"
#include "core/base/shared_string.h"
#include "core/base/vrc.h"
#include "core/base/vref.h"
#include "core/geometry/lengths.h"
#include "core/geometry/window_geometry.h"
#include "core/graphics/brush.h"
#include "core/platform/platform.h"
#include "core/platform/renderer.h"

#include <concepts>
#include <cstddef>
#include <new>
#include <optional>
#include <utility>

namespace korva {

class ItemRc;
class Window;
struct ItemTreeVTable;

// What the window tells the adapter about itself, read from its root window item.
struct WindowProperties {
    SharedString title;
    Brush background;
    bool no_frame = false;
    bool always_on_top = false;
    bool full_screen = false;
    bool maximized = false;
    bool minimized = false;

    friend bool operator==(const WindowProperties&, const WindowProperties&) = default;
};

// The optional extension interface of an adapter: the window's safe area, the components
// joining and leaving it, and the keyboard focus moving (either item may be null).
struct WindowAdapterInternalVTable {
    using Self = VRefMut<WindowAdapterInternalVTable>;

    Edges<float, PhysicalPx> (*safe_area_inset)(Self self);
    void (*register_item_tree)(Self self, const VRc<ItemTreeVTable>& component);
    void (*unregister_item_tree)(Self self, VRef<ItemTreeVTable> component);
    void (*handle_focus_change)(Self self, const ItemRc* old_item, const ItemRc* new_item);

    template <typename T>
    static constexpr WindowAdapterInternalVTable make() {
        return WindowAdapterInternalVTable{
            [](Self self) { return static_cast<T*>(self.as_ptr())->safe_area_inset(); },
            [](Self self, const VRc<ItemTreeVTable>& component) {
                static_cast<T*>(self.as_ptr())->register_item_tree(component);
            },
            [](Self self, VRef<ItemTreeVTable> component) {
                static_cast<T*>(self.as_ptr())->unregister_item_tree(component);
            },
            [](Self self, const ItemRc* old_item, const ItemRc* new_item) {
                static_cast<T*>(self.as_ptr())->handle_focus_change(old_item, new_item);
            },
        };
    }
};
using WindowAdapterInternalRef = VRefMut<WindowAdapterInternalVTable>;

struct WindowAdapterVTable {
    void (*destroy)(void* self); // destroys the object and frees its block
    std::size_t object_size;
    std::size_t object_align;
    // 1. The window the adapter holds.
    Window& (*window)(void* self);
    // 2. Shows or hides the native window.
    Result<Ok, PlatformError> (*set_visible)(void* self, bool visible);
    // 3, 4. Where the native window is, in physical pixels; none when it has no position.
    std::optional<PhysicalPosition> (*position)(void* self);
    void (*set_position)(void* self, WindowPosition position);
    // 5, 6.
    void (*set_size)(void* self, WindowSize size);
    PhysicalSize (*size)(void* self);
    // 7. Asks the back end to draw again soon.
    void (*request_redraw)(void* self);
    // 8.
    RendererRef (*renderer)(void* self);
    // 9. The window's properties changed.
    void (*update_window_properties)(void* self, const WindowProperties& properties);
    // 10.
    std::optional<WindowAdapterInternalRef> (*internal)(void* self);
};

static_assert(offsetof(WindowAdapterVTable, window) == 3 * sizeof(void*));
static_assert(offsetof(WindowAdapterVTable, request_redraw) == 9 * sizeof(void*));
static_assert(offsetof(WindowAdapterVTable, internal) == 12 * sizeof(void*));
static_assert(sizeof(WindowAdapterVTable) == 13 * sizeof(void*));

template <typename T>
constexpr WindowAdapterVTable make_window_adapter_vtable() {
    static_assert(requires(T & a) {
        { a.window() } -> std::same_as<Window&>;
        { a.size() } -> std::same_as<PhysicalSize>;
        a.request_redraw();
        { a.renderer() } -> std::same_as<RendererRef>;
    });
    WindowAdapterVTable table{};
    table.destroy = [](void* self) {
        static_cast<T*>(self)->~T();
        heap_deallocate(self);
    };
    table.object_size = sizeof(T);
    table.object_align = alignof(T);
    table.window = [](void* self) -> Window& { return static_cast<T*>(self)->window(); };
    if constexpr (requires(T & a) { a.set_visible(true); }) {
        table.set_visible = [](void* self, bool visible) {
            return static_cast<T*>(self)->set_visible(visible);
        };
    } else {
        table.set_visible = [](void*, bool) { return Result<Ok, PlatformError>(); };
    }
    if constexpr (requires(T & a) { a.position(); }) {
        table.position = [](void* self) { return static_cast<T*>(self)->position(); };
    } else {
        table.position = [](void*) { return std::optional<PhysicalPosition>{}; };
    }
    if constexpr (requires(T & a) { a.set_position(WindowPosition()); }) {
        table.set_position = [](void* self, WindowPosition position) {
            static_cast<T*>(self)->set_position(position);
        };
    } else {
        table.set_position = [](void*, WindowPosition) {};
    }
    if constexpr (requires(T & a) { a.set_size(WindowSize()); }) {
        table.set_size = [](void* self, WindowSize size) { static_cast<T*>(self)->set_size(size); };
    } else {
        table.set_size = [](void*, WindowSize) {};
    }
    table.size = [](void* self) { return static_cast<T*>(self)->size(); };
    table.request_redraw = [](void* self) { static_cast<T*>(self)->request_redraw(); };
    table.renderer = [](void* self) { return static_cast<T*>(self)->renderer(); };
    if constexpr (requires(T & a, const WindowProperties& p) { a.update_window_properties(p); }) {
        table.update_window_properties = [](void* self, const WindowProperties& properties) {
            static_cast<T*>(self)->update_window_properties(properties);
        };
    } else {
        table.update_window_properties = [](void*, const WindowProperties&) {};
    }
    if constexpr (requires(T & a) { a.internal(); }) {
        table.internal = [](void* self) { return static_cast<T*>(self)->internal(); };
    } else {
        table.internal = [](void*) { return std::optional<WindowAdapterInternalRef>{}; };
    }
    return table;
}

class WindowAdapter {
    struct Passkey {};

public:
    // Builds a T in its own heap block behind a new counted handle. T's constructor receives a
    // weak handle to the adapter first, for the window it holds, then args.
    template <typename T, typename... Args>
    static Rc<WindowAdapter> create(Args&&... args) {
        const HeapOwnerScope owner(HeapOwner::Window);
        Rc<WindowAdapter> adapter = Rc<WindowAdapter>::make(Passkey{}, &vtable_for<T>);
        void* block = heap_allocate(sizeof(T), alignof(T));
        adapter->self_ = new (block) T(adapter.downgrade(), std::forward<Args>(args)...);
        return adapter;
    }

    WindowAdapter(Passkey, const WindowAdapterVTable* vtable)
        : vtable_(vtable) {}
    WindowAdapter(const WindowAdapter&) = delete;
    WindowAdapter& operator=(const WindowAdapter&) = delete;
    ~WindowAdapter() {
        if (self_ != nullptr) {
            vtable_->destroy(self_);
        }
    }

    const WindowAdapterVTable& vtable() const { return *vtable_; }
    // The back end as a T when it is one (the table's address says which), else nullptr.
    template <typename T>
    T* downcast() const {
        return vtable_ == &vtable_for<T> ? static_cast<T*>(self_) : nullptr;
    }

    Window& window() const { return vtable_->window(self_); }
    Result<Ok, PlatformError> set_visible(bool visible) const {
        return vtable_->set_visible(self_, visible);
    }
    std::optional<PhysicalPosition> position() const { return vtable_->position(self_); }
    void set_position(WindowPosition position) const { vtable_->set_position(self_, position); }
    void set_size(WindowSize size) const { vtable_->set_size(self_, size); }
    PhysicalSize size() const { return vtable_->size(self_); }
    void request_redraw() const { vtable_->request_redraw(self_); }
    RendererRef renderer() const { return vtable_->renderer(self_); }
    void update_window_properties(const WindowProperties& properties) const {
        vtable_->update_window_properties(self_, properties);
    }
    std::optional<WindowAdapterInternalRef> internal() const { return vtable_->internal(self_); }

    template <typename T>
    static constexpr WindowAdapterVTable vtable_for = make_window_adapter_vtable<T>();

private:
    const WindowAdapterVTable* vtable_;
    void* self_ = nullptr;
};

// Defined by the window, for the item tree, which sits below it: closes every open popup of the
// adapter's window whose parent component can no longer be reached, as when the component that
// opened it is being destroyed.
void close_unreachable_popups(WindowAdapter& adapter);

} // namespace korva
