// What the scan and copy flows' pages need of the language, generated from flows.kui and run
// against the runtime.
#include "core/item_tree/item_rc.h"
#include "flows.h"
#include "support/page_host.h"

#include <gtest/gtest.h>

namespace korva {
namespace {

struct ClampCase {
    float wide;
    LogicalRect centred;
    LogicalRect bar;
};

// max() keeps the box at 0 on a narrow width; min() stops the bar at 50.
TEST(GeneratedExtremesTest, MaxAndMinChooseTheLargerAndTheSmaller) {
    testing::use_page_area_windows();
    const generated::ClampHost host = generated::ClampHost::create().unwrap();
    const ItemTreeRc root(host.component());
    const ClampCase cases[] = {
        {100, {{0, 0}, {144, 10}}, {{0, 20}, {50, 10}}},
        {300, {{78, 0}, {144, 10}}, {{0, 20}, {50, 10}}},
        {20, {{0, 0}, {144, 10}}, {{0, 20}, {20, 10}}},
    };
    for (const ClampCase& clamp : cases) {
        SCOPED_TRACE(clamp.wide);
        host.set_wide(LogicalLength(clamp.wide));
        EXPECT_EQ(ItemRc(root, generated::ClampHostInner::CENTRED).geometry(), clamp.centred);
        EXPECT_EQ(ItemRc(root, generated::ClampHostInner::BAR).geometry(), clamp.bar);
    }
}

} // namespace
} // namespace korva
