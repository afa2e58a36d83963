// The compiler's messages in the preview's window: a dark panel over the lower part of the last
// good UI, its title naming the file and the messages below, wrapped and cut to the panel.
// It is a popup of the shown component's window, so the UI behind it stays as it was. When no
// build has succeeded yet, a blank page stands in for the UI behind it.
#pragma once

#include "core/base/shared_string.h"
#include "core/item_tree/item_tree_vtable.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korva::preview {

// The lines of the compiler's messages that the panel shows: each error's first line, without
// the source lines and carets (which only line up in a fixed-width font), with the characters
// the embedded fonts lack replaced.
std::string panel_messages(std::string_view messages);

class ErrorPanel {
public:
    // Shows the panel over the component's window, or updates the one shown.
    void show(const ItemTreeRc& over, std::string_view title, std::string_view messages);
    void close();
    bool shown() const { return popup_.has_value(); }

private:
    std::optional<ItemTreeRc> over_;
    std::optional<ItemTreeRc> panel_;
    std::optional<std::uint32_t> popup_;
};

// A root component of an empty page, shown until a first build succeeds.
ItemTreeRc show_blank_page();

} // namespace korva::preview
