/*
 * Checks the operation table that RendererRef::of makes for a renderer type: a method the type has
 * fills its slot, and a missing one gets a neutral default. The slots are plain functions, so the
 * renderer is passed again as the first argument of each call.
 */
#include "core/platform/renderer.h"
#include "core/platform/window_adapter.h"

#include <gtest/gtest.h>

namespace korva {
namespace {

// A renderer with nothing of its own.
struct SilentRenderer {};

// One that answers the two questions items ask most.
struct TransformingRenderer {
    bool supports_transformations() const { return true; }
    std::optional<LogicalLength> default_font_size() const { return LogicalLength(12); }
};

TEST(RendererTest, OperationsLeftOutGiveNeutralAnswers) {
    SilentRenderer silent;
    const RendererRef renderer = RendererRef::of(silent);
    const RendererVTable& table = *renderer.vtable();
    EXPECT_FALSE(table.supports_transformations(renderer));
    EXPECT_EQ(table.default_font_size(renderer), std::nullopt);
    EXPECT_EQ(table.scale_factor(renderer), std::nullopt);
    EXPECT_FALSE(table.window_adapter(renderer));
    EXPECT_EQ(table.font_metrics(renderer, FontRequest{}), FontMetrics{});
    EXPECT_TRUE(table.resize(renderer, PhysicalSize{1, 1}).is_ok());
    // An empty tree reference is enough here, since the default reports success without needing
    // the tree.
    EXPECT_TRUE(
        table.free_graphics_resources(renderer, VRef<ItemTreeVTable>(nullptr, nullptr), nullptr, {})
            .is_ok());
    // Of the operations left out here this is the only one that reports an error, so a caller can
    // tell that its notifier was not taken.
    const Result<Ok, SetRenderingNotifierError> notifier =
        table.set_rendering_notifier(renderer, RenderingNotifier([](RenderingState) {}));
    ASSERT_TRUE(notifier.is_err());
    EXPECT_EQ(notifier.error(), SetRenderingNotifierError::Unsupported);
}

TEST(RendererTest, OperationsOfTheTypeFillTheirSlots) {
    TransformingRenderer transforming;
    const RendererRef renderer = RendererRef::of(transforming);
    EXPECT_TRUE(renderer.vtable()->supports_transformations(renderer));
    EXPECT_EQ(renderer.vtable()->default_font_size(renderer), LogicalLength(12));
}

} // namespace
} // namespace korva
