// What the tests of generated pages compare: a generated host and the hand-written page host,
// each showing its page, and the node arrays, item types, geometry and pixels of the two.
#pragma once

#include "core/base/result.h"
#include "core/components/root_component.h"
#include "core/item_tree/conditional.h"
#include "core/item_tree/item_rc.h"
#include "core/items/rectangle.h"
#include "core/properties/dependency_list.h"
#include "support/page_host.h"
#include "support/scene_frame.h"
#include "support/test_window_adapter.h"

#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <tuple>
#include <utility>

namespace korva::test_support {

// Layout and drawing must use the same fonts: they are registered with the renderer, and the test
// renderer's measuring function is pointed at them too. The adapter has to be a TestWindowAdapter,
// since the result of the downcast is used at once.
inline void use_embedded_fonts(WindowAdapter& adapter) {
    register_embedded_fonts(adapter.renderer());
    adapter.downcast<testing::TestWindowAdapter>()->test_renderer().measure_item =
        &testing::measure_in_embedded_fonts;
}

// Both node arrays and item tables, entry by entry.
template <typename Made, typename Written>
void expect_same_tree() {
    constexpr auto made_items = Made::item_array();
    constexpr auto written_items = Written::item_array();
    // The counts are compile-time constants, so pages of different length stop the build here; the
    // loops below can then index both sides with one counter.
    static_assert(made_items.size() == written_items.size());
    static_assert(std::size(Made::item_tree) == std::size(Written::item_tree));
    for (std::size_t i = 0; i < made_items.size(); ++i) {
        SCOPED_TRACE(i);
        // Equal vtable addresses mean the same item type.
        EXPECT_EQ(made_items[i].vtable, written_items[i].vtable);
    }
    for (std::size_t i = 0; i < std::size(Made::item_tree); ++i) {
        SCOPED_TRACE(i);
        const ItemTreeNode& made = Made::item_tree[i];
        const ItemTreeNode& written = Written::item_tree[i];
        // A node is read either as `item` or as `dynamic_tree`, so the kinds must agree before any
        // field is compared. ASSERT leaves the function at the first mismatch.
        ASSERT_EQ(made.is_item(), written.is_item());
        if (made.is_item()) {
            EXPECT_EQ(made.item.children_count, written.item.children_count);
            // Where a node without children would have them says nothing.
            if (written.item.children_count != 0) {
                EXPECT_EQ(made.item.children_index, written.item.children_index);
            }
            EXPECT_EQ(made.item.parent_index, written.item.parent_index);
            EXPECT_EQ(made.item.item_array_index, written.item.item_array_index);
        } else {
            EXPECT_EQ(made.dynamic_tree.index, written.dynamic_tree.index);
            EXPECT_EQ(made.dynamic_tree.parent_index, written.dynamic_tree.parent_index);
        }
    }
}

inline Frame frame_of(const ItemTreeRc& root) {
    Frame drawn(testing::PAGE_AREA_SIZE.width, testing::PAGE_AREA_SIZE.height);
    test_support::render_frame(root, drawn);
    return drawn;
}

// The head word of a property's dependency list also tells whether it is constant, so the
// property's value need not be read.
inline bool is_constant(const PropertyHandle& handle) {
    return detail::is_constant_head_word(handle.dependencies());
}

// A generated host and the hand-written one, each showing its page.
// The page area of the main window written in C++, holding a generated instance component
// as the hand-written page host holds a hand-written page, and the handle the comparison
// creates it through.
template <typename Page, typename Globals>
struct GeneratedPageHost {
    ItemTreeWeak self_weak;
    // Empty at first, since make_globals() needs a weak reference to the root.
    std::optional<Rc<Globals>> globals;
    Rectangle page_area;
    Conditional<Page> page;

    // Node 0 has one child, at index 1. Node 1 is dynamic tree 0 under parent 0, and that first 0
    // is the place of `page` in dynamic_nodes(); the two must be changed together.
    static constexpr ItemTreeNode item_tree[] = {
        ItemTreeNode::item_node(1, 1, 0, 0), // 0 page area
        ItemTreeNode::dynamic_node(0, 0),    // 1 the page
    };
    static constexpr auto item_array() {
        return std::array{KORVA_ITEM(GeneratedPageHost, page_area)};
    }
    auto dynamic_nodes() { return std::tie(page); }

    // PageComparison sets this on whichever inner component it is given, so the member must exist
    // here; this host gets its fonts through window_adapter_created().
    static inline void (*on_window_adapter_created)(WindowAdapter&) = nullptr;
    static Rc<Globals> make_globals(ItemTreeWeak root) { return Globals::make(std::move(root)); }
    void window_adapter_created(WindowAdapter& adapter) { use_embedded_fonts(adapter); }
    void init(const VRc<ItemTreeVTable, GeneratedPageHost>&) {
        page_area.background.set(testing::PAGE_AREA_BACKGROUND);
        // Turns the condition on; without it there would be no instance 0 for the comparison to
        // read.
        page.model.set(true);
    }
    LogicalRect item_geometry(std::uint32_t index) const {
        return index == 0 ? LogicalRect{{0, 0},
                                        {static_cast<float>(testing::PAGE_AREA_SIZE.width),
                                         static_cast<float>(testing::PAGE_AREA_SIZE.height)}}
                          : LogicalRect{};
    }
};

// Offers the create() and component() that PageComparison calls on a generated host, so either
// kind can be its GeneratedHost.
template <typename Page, typename Globals>
class GeneratedPageHostHandle {
public:
    using Component = VRc<ItemTreeVTable, GeneratedPageHost<Page, Globals>>;
    static Result<GeneratedPageHostHandle, PlatformError> create() {
        Result<Component, PlatformError> made =
            new_root_component<GeneratedPageHost<Page, Globals>>();
        if (made.is_err()) {
            return Err(made.error());
        }
        return GeneratedPageHostHandle(std::move(made).unwrap());
    }
    const Component& component() const { return component_; }

private:
    explicit GeneratedPageHostHandle(Component component)
        : component_(std::move(component)) {}
    Component component_;
};

template <typename GeneratedHost, typename GeneratedInner, typename HandWrittenPage>
class PageComparison : public ::testing::Test {
protected:
    static bool use_test_windows() {
        testing::use_page_area_windows();
        // The hook is a static member of the inner component, so it can be set while no host
        // exists yet.
        GeneratedInner::on_window_adapter_created = &use_embedded_fonts;
        return true;
    }

    // The page instance, once the hosts' windows have instantiated their trees.
    ItemTreeRc made_page() const {
        settle();
        return ItemTreeRc(*host_inner().page.instance_at(0));
    }
    ItemTreeRc written_page() const {
        settle();
        return (*hand_written)->shown_rc();
    }
    // Hands out the instance as it stands: unlike made_page(), it does not settle first.
    auto& made() const { return **host_inner().page.instance_at(0); }
    HandWrittenPage& written() const { return (*hand_written)->shown(); }

    void settle() const {
        (*host_inner().globals)
            ->window_adapter_impl()
            .unwrap()
            ->window()
            .inner()
            .ensure_tree_instantiated();
        (*(*hand_written)->globals)
            ->window_adapter_impl()
            .unwrap()
            ->window()
            .inner()
            .ensure_tree_instantiated();
    }
    // component() gives read access only, while the tests set properties through made(); hence the
    // cast.
    auto& host_inner() const { return const_cast<GeneratedInner&>(*generated.component()); }
    void expect_same_geometry() const {
        const ItemTreeRc made_rc = made_page();
        const ItemTreeRc written_rc = written_page();
        const std::size_t count = made_rc.vtable()->get_item_tree(made_rc.borrow()).len;
        // The loop uses one index for both trees, so unequal counts end the comparison here.
        ASSERT_EQ(count, written_rc.vtable()->get_item_tree(written_rc.borrow()).len);
        for (std::uint32_t node = 0; node < count; ++node) {
            SCOPED_TRACE(node);
            EXPECT_EQ(ItemRc(made_rc, node).geometry(), ItemRc(written_rc, node).geometry());
        }
    }
    void expect_same_pixels() const {
        settle();
        const Frame made_frame = frame_of(ItemTreeRc(generated.component()));
        const Frame written_frame = frame_of(ItemTreeRc(*hand_written));
        // The corner pixel of the made frame is taken as the background. Two blank frames would be
        // equal as well, so a painted count above 1000 is demanded before equality means anything.
        const test_support::PaintedArea painted =
            test_support::painted_area(made_frame, made_frame.at(0, 0));
        EXPECT_GT(painted.count, 1000u);
        EXPECT_TRUE(made_frame.pixels == written_frame.pixels);
    }

    // Members are initialized in declaration order, so this must stay above the two hosts: the
    // window setup and the font hook have to be in place before either is created. The bool exists
    // only to carry the call.
    bool windows_ready = use_test_windows();
    std::optional<testing::PageHostRc<HandWrittenPage>> hand_written =
        testing::make_page_host<HandWrittenPage>();
    GeneratedHost generated = GeneratedHost::create().unwrap();
};

} // namespace korva::test_support
