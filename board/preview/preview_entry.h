// What a component library built by korva-preview offers the preview: one C entry that creates
// the description's exported component, with the preview's font registration as its
// `on_window_adapter_created`, and hands the component back. The preview writes the entry's
// source beside the generated code for every build (component_build.cpp).
#pragma once

#include "core/item_tree/item_tree_vtable.h"
#include "core/platform/window_adapter.h"

#include <optional>

namespace korva::preview {

// Registers the fonts the previewed component draws its texts in.
using FontRegistration = void (*)(WindowAdapter&);

// Creates the component in a new window adapter; false when the platform refused one.
using PreviewEntry = bool (*)(FontRegistration fonts, std::optional<ItemTreeRc>& created);

// The entry's symbol in the library.
inline constexpr const char* PREVIEW_ENTRY_SYMBOL = "korva_preview_create";

} // namespace korva::preview
