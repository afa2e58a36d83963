// The panel the event-loop fuzz target drives, and the log records it may write. The harness
// installs the board's platform first; show creates the panel and shows its window.
#pragma once

#include "core/item_tree/item_tree_vtable.h"

#include <span>
#include <string_view>

namespace korva {

struct PanelUnderTest {
    ItemTreeRc (*show)();
    // Every log record must start with one of these.
    std::span<const std::string_view> expected_log;
};

extern const PanelUnderTest PANEL_UNDER_TEST;

} // namespace korva
