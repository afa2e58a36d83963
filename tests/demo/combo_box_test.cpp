#include "demo/combo_box.h"
#include "support/page_host.h"

#include <gtest/gtest.h>

namespace korva {
namespace {

class ComboBoxTest : public ::testing::Test, public test_support::PageHostFixture {
protected:
    ComboBoxTest() { show(Pages::Settings); }
    SettingsPage& page() const { return *(*page_host().settings.instance_at(0)).get(); }
    ComboBox& combo() const { return page().quality; }
};

TEST_F(ComboBoxTest, Experiment) {
    combo().touch_area.pointer_event.call(
        std::tuple<PointerEvent>(PointerEvent{.kind = PointerEventKind::Up}));
    EXPECT_EQ(window().active_popups().borrow()->size(), 1u);
}

TEST_F(ComboBoxTest, Experiment2) {
    tap(centre_of(combo().link.item_rc(ComboBox::VALUE_BOX)));
    EXPECT_EQ(window().active_popups().borrow()->size(), 1u);
}

} // namespace
} // namespace korva
namespace korva {
namespace {
TEST_F(ComboBoxTest, Experiment3) {
    for (int i = 0; i < 4; ++i) {
        show(Pages::Home);
        std::printf("%zu\n", heap_stats().current_bytes);
        show(Pages::Settings);
        static_cast<void>(frame());
    }
    show(Pages::Home);
    for (int i = 0; i < 4; ++i) {
        show(Pages::Ink);
        std::printf("%zu\n", heap_stats().current_bytes);
        show(Pages::Home);
        std::printf("- %zu\n", heap_stats().current_bytes);
    }
}
} // namespace
} // namespace korva
