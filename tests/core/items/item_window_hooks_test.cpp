/*
 * Checks the hooks through which items reach the renderer and the platform, both with none
 * installed and with one replaced. The hooks are shared by the whole process, so a test that
 * installs some has to put the former ones back.
 */
#include "core/items/item_window_hooks.h"
#include "core/items/text.h"
#include "support/item_scene.h"

#include <gtest/gtest.h>

namespace korva {
namespace {

using testing::FakeAdapter;

struct OneText {
    ItemTreeWeak self_weak;
    SimpleText text;

    static constexpr ItemTreeNode item_tree[] = {ItemTreeNode::item_node(0, 1, 0, 0)};
    static constexpr auto item_array() { return std::array{KORVA_ITEM(OneText, text)}; }
};

TEST(ItemWindowHooks, WithoutHooksEverythingHasItsNeutralAnswer) {
    FakeAdapter adapter;
    const auto scene = make_root_component<OneText>();
    const ItemRc item(scene, 0);
    // The text handle refers to the item inside the scene, so the scene has to outlive it.
    const RenderTextRef text = RenderTextRef::of(scene->text);
    EXPECT_TRUE(renderer_supports_transformations(adapter.get()));
    EXPECT_EQ(renderer_text_size(adapter.get(), text, item, std::nullopt, TextWrap::NoWrap),
              LogicalSize{});
    EXPECT_EQ(renderer_text_content_widths(adapter.get(), text, item), std::nullopt);
    EXPECT_EQ(renderer_char_size(adapter.get(), text, item, U'\u2026'), LogicalSize{});
    EXPECT_EQ(platform_default_font_size(), std::nullopt);
    int visited = 0;
    // The visitor is a plain function with a separate data pointer, so the counter travels as a
    // void pointer and is cast back inside.
    visit_embedded_popups(adapter.get(), {[](void* count, const ItemTreeRc&, LogicalPoint) {
                                              ++*static_cast<int*>(count);
                                          },
                                          &visited});
    EXPECT_EQ(visited, 0);
}

TEST(ItemWindowHooks, InstallingHandsBackThePreviousHooks) {
    ItemWindowHooks hooks;
    hooks.default_font_size = [] { return std::optional<LogicalLength>(LogicalLength(13)); };
    const ItemWindowHooks before = set_item_window_hooks(hooks);
    EXPECT_EQ(before.default_font_size, nullptr);
    EXPECT_EQ(platform_default_font_size(), LogicalLength(13));
    // Putting the earlier hooks back also returns the ones just replaced. Without this step, later
    // tests in the same process would get 13 as the default font size.
    const ItemWindowHooks installed = set_item_window_hooks(before);
    EXPECT_EQ(installed.default_font_size, hooks.default_font_size);
    EXPECT_EQ(platform_default_font_size(), std::nullopt);
}

} // namespace
} // namespace korva
