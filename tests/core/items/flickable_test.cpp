#include "core/items/flickable.h"
#include "support/item_scene.h"

#include <gtest/gtest.h>

namespace korva {
namespace {

using testing::WindowScene;

// The scene's flickable: an 80 × 40 viewport onto 80 × 200 of content.
class FlickableTest : public ::testing::Test {
protected:
    FlickableTest() {
        scene->geometry[4] = LogicalRect{{5, 5}, {80, 40}};
        flickable().content_width.set(LogicalLength(80));
        flickable().content_height.set(LogicalLength(200));
    }

    Flickable& flickable() { return scene->flickable; }
    void reveal(LogicalPoint first, LogicalPoint second) {
        flickable().reveal_points(ItemRc(scene, 4), first, second);
    }

    testing::WindowSceneRc scene = make_root_component<WindowScene>();
};

TEST_F(FlickableTest, RevealingScrollsAsLittleAsNeeded) {
    const struct {
        float content_y;
        float top;
        float bottom;
        float revealed_y;
    } cases[] = {
        {0, 10, 20, 0},      // already shown
        {0, 100, 110, -70},  // below: its bottom at the viewport's bottom
        {-100, 10, 20, -10}, // above: its top at the viewport's top
        {-30, 30, 70, -30},  // exactly shown
        {0, 50, 150, -50},   // taller than the viewport: its top
        {0, 190, 230, -160}, // past the content's end: the end
        {-50, -20, -10, 0},  // before the content's start: the start
        {0, 110, 100, -70},  // the points in either order
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.top);
        flickable().content_y.set(LogicalLength(c.content_y));
        reveal({10, c.top}, {20, c.bottom});
        EXPECT_EQ(flickable().content_y.get(), LogicalLength(c.revealed_y));
        EXPECT_EQ(flickable().content_x.get(), LogicalLength(0));
    }
}

TEST_F(FlickableTest, RevealingWorksAlongBothAxes) {
    flickable().content_width.set(LogicalLength(300));
    reveal({250, 100}, {270, 110});
    EXPECT_EQ(flickable().content_x.get(), LogicalLength(-190));
    EXPECT_EQ(flickable().content_y.get(), LogicalLength(-70));
}

TEST_F(FlickableTest, ContentSmallerThanTheViewportNeverScrolls) {
    flickable().content_height.set(LogicalLength(20));
    reveal({10, 30}, {20, 60});
    EXPECT_EQ(flickable().content_y.get(), LogicalLength(0));
}

TEST_F(FlickableTest, RevealingWhatIsShownKeepsTheBindings) {
    Property<LogicalLength> source{LogicalLength(-10)};
    flickable().content_y.set_binding([&source] { return source.get(); });
    reveal({10, 20}, {20, 30});
    source.set(LogicalLength(-20));
    EXPECT_EQ(flickable().content_y.get(), LogicalLength(-20));
}

} // namespace
} // namespace korva
