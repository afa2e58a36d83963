// A window adapter for host tests: it records the redraw requests, sizes, positions,
// visibility and window properties the window hands it, and owns a TestRenderer that records
// what the window and the item tree ask of the renderer. The renderer can measure texts with
// functions the test sets (or a real renderer's text operations), and keeps an item cache of its
// own (cache_item), which it forgets for a component when the item tree frees the component's
// graphics resources, as a partial renderer does. When asked to, the adapter also offers an
// internal interface, which writes the components coming and going and the focus moving into the
// adapter's journal, where the renderer writes the components it frees.
//
// Windows need the runtime context, so making the adapter installs the test platform unless a
// platform is installed already.
#pragma once

#include "core/base/rc.h"
#include "core/base/result.h"
#include "core/base/vref.h"
#include "core/item_tree/item_rc.h"
#include "core/item_tree/item_vtable.h"
#include "core/platform/renderer.h"
#include "core/platform/window_adapter.h"
#include "core/rendering/dirty_region.h"
#include "core/window/window.h"
#include "support/test_platform.h"

#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace korva::testing {

struct TestRenderer {
    // The cache generation items carry while the renderer has an entry for them.
    static constexpr std::uintptr_t GENERATION = 7;

    std::vector<DirtyRegion> dirty_marks;
    std::vector<PhysicalSize> resizes;
    std::optional<PlatformError> resize_error;
    int set_window_adapter_calls = 0;
    std::optional<Weak<WindowAdapter>> adapter;
    int freed_components = 0;
    bool fail_to_free = false;
    bool transformations = false;
    std::optional<LogicalLength> default_font;
    // The items the renderer keeps an entry for.
    std::set<const void*> cached_items;
    // Where "free N items" goes; null: nowhere.
    std::vector<std::string>* journal = nullptr;
    // Looks at what is freed, before anything is forgotten.
    void (*inspect_freed)(const void* base, std::span<const VOffset<ItemVTable>> items) = nullptr;

    // Text measurement; unset answers nothing.
    LogicalSize (*measure)(RenderTextRef text, std::optional<LogicalLength> max_width,
                           TextWrap wrap) = nullptr;
    std::optional<TextContentWidths> (*content_widths)(RenderTextRef text) = nullptr;
    LogicalSize (*measure_char)(RenderTextRef text, char32_t character) = nullptr;
    // Or a renderer's own text operations, with their slots' signatures; they win when set.
    decltype(RendererVTable::text_size) text_size_operation = nullptr;
    decltype(RendererVTable::text_content_widths) text_content_widths_operation = nullptr;
    decltype(RendererVTable::char_size) char_size_operation = nullptr;
    // What the scale_factor slot answers.
    std::optional<ScaleFactor> scale;
    // Measurement that resolves the item's font; when set, it answers instead of measure.
    LogicalSize (*measure_item)(RenderTextRef text, const ItemRc& text_rc,
                                std::optional<LogicalLength> max_width, TextWrap wrap) = nullptr;

    // Gives the item an entry, as drawing it would.
    void cache_item(const ItemRc& item) {
        const ItemRef self = item.borrow();
        auto* data = reinterpret_cast<CachedRenderingData*>(
            const_cast<std::uint8_t*>(static_cast<const std::uint8_t*>(self.as_ptr())) +
            self.vtable()->cached_rendering_data_offset);
        data->cache_index = cached_items.size();
        data->cache_generation = GENERATION;
        cached_items.insert(self.as_ptr());
    }

    LogicalSize text_size(RenderTextRef text, const ItemRc& text_rc,
                          std::optional<LogicalLength> max_width, TextWrap wrap) {
        if (text_size_operation != nullptr) {
            return text_size_operation(RendererRef::of(*this), text, text_rc, max_width, wrap);
        }
        if (measure_item != nullptr) {
            return measure_item(text, text_rc, max_width, wrap);
        }
        return measure != nullptr ? measure(text, max_width, wrap) : LogicalSize{};
    }
    std::optional<TextContentWidths> text_content_widths(RenderTextRef text,
                                                         const ItemRc& text_rc) {
        if (text_content_widths_operation != nullptr) {
            return text_content_widths_operation(RendererRef::of(*this), text, text_rc);
        }
        return content_widths != nullptr ? content_widths(text) : std::nullopt;
    }
    LogicalSize char_size(RenderTextRef text, const ItemRc& text_rc, char32_t character) {
        if (char_size_operation != nullptr) {
            return char_size_operation(RendererRef::of(*this), text, text_rc, character);
        }
        return measure_char != nullptr ? measure_char(text, character) : LogicalSize{};
    }
    std::optional<ScaleFactor> scale_factor() const { return scale; }
    Result<Ok, PlatformError> free_graphics_resources(VRef<ItemTreeVTable>, const void* base,
                                                      std::span<const VOffset<ItemVTable>> items) {
        ++freed_components;
        if (journal != nullptr) {
            journal->push_back("free " + std::to_string(items.size()) + " items");
        }
        if (inspect_freed != nullptr) {
            inspect_freed(base, items);
        }
        if (fail_to_free) {
            return Err(PlatformError::other("cannot free"));
        }
        for (const VOffset<ItemVTable>& entry : items) {
            const ItemRef item = entry.apply(base);
            auto* data = reinterpret_cast<CachedRenderingData*>(
                const_cast<std::uint8_t*>(static_cast<const std::uint8_t*>(item.as_ptr())) +
                item.vtable()->cached_rendering_data_offset);
            if (data->cache_generation == GENERATION) {
                cached_items.erase(item.as_ptr());
                *data = CachedRenderingData{};
            }
        }
        return Ok{};
    }
    void mark_dirty_region(const DirtyRegion& region) { dirty_marks.push_back(region); }
    void set_window_adapter(const Rc<WindowAdapter>& window_adapter) {
        ++set_window_adapter_calls;
        adapter = window_adapter.downgrade();
    }
    Result<Ok, PlatformError> resize(PhysicalSize size) {
        resizes.push_back(size);
        if (resize_error) {
            return Err(*resize_error);
        }
        return Ok{};
    }
    bool supports_transformations() const { return transformations; }
    std::optional<LogicalLength> default_font_size() const { return default_font; }
};

// The internal interface: the safe area it is given, and a journal of what it is told.
struct TestAdapterInternal {
    Edges<float, PhysicalPx> safe_area;
    std::vector<std::string>* journal = nullptr;

    Edges<float, PhysicalPx> safe_area_inset() const { return safe_area; }
    void register_item_tree(const ItemTreeRc&) { journal->push_back("registered"); }
    void unregister_item_tree(ItemTreeRef) { journal->push_back("unregistered"); }
    void handle_focus_change(const ItemRc* old_item, const ItemRc* new_item) {
        journal->push_back(std::string("focus ") + (old_item != nullptr ? "item" : "none") +
                           " -> " + (new_item != nullptr ? "item" : "none"));
    }
};

class TestWindowAdapter {
public:
    TestWindowAdapter(Weak<WindowAdapter> self, PhysicalSize size)
        : size_(size)
        , window_(std::move(self)) {
        renderer_.journal = &journal;
        internal_.journal = &journal;
    }

    Window& window() { return window_; }
    PhysicalSize size() const { return size_; }
    // Like a device adapter: stores the physical size and tells its window.
    void set_size(WindowSize size) {
        const ScaleFactor scale(window_.scale_factor());
        size_ = size.to_physical(scale);
        set_sizes.push_back(size_);
        window_.dispatch_event(WindowEvent{WindowEvent::Resized{size.to_logical(scale)}});
    }
    void request_redraw() { ++redraw_requests; }
    RendererRef renderer() { return RendererRef::of(renderer_); }
    Result<Ok, PlatformError> set_visible(bool visible) {
        visibility.push_back(visible);
        if (visibility_error) {
            return Err(*visibility_error);
        }
        return Ok{};
    }
    void set_position(WindowPosition position) { positions.push_back(position); }
    void update_window_properties(const WindowProperties& properties) {
        window_properties.push_back(properties);
    }
    std::optional<WindowAdapterInternalRef> internal() {
        if (!offers_internal) {
            return std::nullopt;
        }
        return WindowAdapterInternalRef::of(internal_);
    }

    TestRenderer& test_renderer() { return renderer_; }
    TestAdapterInternal& test_internal() { return internal_; }

    bool offers_internal = false;
    std::vector<std::string> journal;

    int redraw_requests = 0;
    std::vector<PhysicalSize> set_sizes;
    std::vector<bool> visibility;
    std::optional<PlatformError> visibility_error;
    std::vector<WindowPosition> positions;
    std::vector<WindowProperties> window_properties;

private:
    PhysicalSize size_;
    TestRenderer renderer_;
    TestAdapterInternal internal_;
    // Last, so that what the window releases as it goes still finds the renderer.
    Window window_;
};

// A window needs the runtime context: the test platform is installed first if no platform is.
inline Rc<WindowAdapter> make_test_window_adapter(PhysicalSize size = {480, 272}) {
    test_support::installed_test_platform();
    return WindowAdapter::create<TestWindowAdapter>(size);
}

inline TestWindowAdapter& test_adapter(const Rc<WindowAdapter>& adapter) {
    return *adapter->downcast<TestWindowAdapter>();
}

inline TestRenderer& test_renderer(const Rc<WindowAdapter>& adapter) {
    return test_adapter(adapter).test_renderer();
}

} // namespace korva::testing
