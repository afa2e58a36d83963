/*
 * Holds the built-in elements as static tables, each entry tying the name used in descriptions to
 * a C++ type, its header and its typed members. `builtin_element` searches the main table by name,
 * while the timer has an entry of its own outside it, so a search by name does not find it. Both
 * tables are built on first use and handed out by address rather than copied, so callers can keep
 * the pointer and compare elements by identity.
 */
#include "element_catalog.h"

namespace korva::ui {
namespace {

// For kinds that need no further detail. The second member is the enumeration, which `enumeration`
// below fills in instead.
Type of(TypeKind kind) {
    return Type{kind, nullptr};
}
// The name is plain text passed to enum_type while the catalog is being built, so the C++ compiler
// does not catch a misspelling here.
Type enumeration(const char* name) {
    return Type{TypeKind::Enum, enum_type(name)};
}

// The name in a description and the C++ type can differ: `Text` is a SimpleText, `Image` an
// ImageItem and `Window` a WindowItem. Changing the first string of an entry changes what
// descriptions may write; changing the second changes the type recorded for it.
std::vector<BuiltinElement> make_catalog() {
    const Type length = of(TypeKind::Length);
    const Type brush = of(TypeKind::Brush);
    const Type boolean = of(TypeKind::Bool);
    const Type integer = of(TypeKind::Int);
    // Entries are filled by position, so the order of BuiltinElement's fields must match. The
    // closing flag is natural_size, true for Image, Text and ComplexText alone; is_item is left
    // out and keeps its default of true. In a property, a third value of true makes it read-only,
    // as for `pressed`; where it is missing, the property is not read-only.
    return {
        {"Empty", "Empty", "core/items/empty.h", {}, {}, false},
        {"Rectangle", "Rectangle", "core/items/rectangle.h", {{"background", brush}}, {}, false},
        {"BasicBorderRectangle",
         "BasicBorderRectangle",
         "core/items/border_rectangle.h",
         {{"background", brush},
          {"border_width", length},
          {"border_radius", length},
          {"border_color", brush}},
         {},
         false},
        {"BorderRectangle",
         "BorderRectangle",
         "core/items/border_rectangle.h",
         {{"background", brush},
          {"border_width", length},
          {"border_radius", length},
          {"border_top_left_radius", length},
          {"border_top_right_radius", length},
          {"border_bottom_left_radius", length},
          {"border_bottom_right_radius", length},
          {"border_color", brush}},
         {},
         false},
        {"Image",
         "ImageItem",
         "core/items/image_item.h",
         {{"source", of(TypeKind::Image)},
          {"image_fit", enumeration("ImageFit")},
          {"image_rendering", enumeration("ImageRendering")},
          {"colorize", brush}},
         {},
         true},
        {"Text",
         "SimpleText",
         "core/items/text.h",
         {{"text", of(TypeKind::String)},
          {"font_size", length},
          {"font_weight", integer},
          {"color", brush},
          {"horizontal_alignment", enumeration("TextHorizontalAlignment")},
          {"vertical_alignment", enumeration("TextVerticalAlignment")},
          {"max_lines", integer}},
         {},
         true},
        // The text that wraps, elides, takes a font by family and sets its line height.
        {"ComplexText",
         "ComplexText",
         "core/items/text.h",
         {{"text", of(TypeKind::String)},
          {"font_size", length},
          {"font_weight", integer},
          {"color", brush},
          {"horizontal_alignment", enumeration("TextHorizontalAlignment")},
          {"vertical_alignment", enumeration("TextVerticalAlignment")},
          {"max_lines", integer},
          {"font_family", of(TypeKind::String)},
          {"font_italic", boolean},
          {"wrap", enumeration("TextWrap")},
          {"overflow", enumeration("TextOverflow")},
          {"letter_spacing", length},
          {"line_height_factor", of(TypeKind::Float)},
          {"stroke", brush},
          {"stroke_width", length}},
         {},
         true},
        {"TouchArea",
         "TouchArea",
         "core/items/touch_area.h",
         {{"enabled", boolean},
          {"pressed", boolean, true},
          {"has_hover", boolean, true},
          {"pressed_x", length, true},
          {"pressed_y", length, true},
          {"mouse_x", length, true},
          {"mouse_y", length, true}},
         {{"clicked", {}, of(TypeKind::Void)},
          {"double_clicked", {}, of(TypeKind::Void)},
          {"moved", {}, of(TypeKind::Void)},
          {"pointer_event",
           {Type{TypeKind::Struct, nullptr, &pointer_event_type()}},
           of(TypeKind::Void)}},
         false},
        {"Clip",
         "Clip",
         "core/items/clip.h",
         {{"clip", boolean},
          {"is_visibility_clip", boolean},
          {"border_width", length},
          {"border_top_left_radius", length},
          {"border_top_right_radius", length},
          {"border_bottom_left_radius", length},
          {"border_bottom_right_radius", length}},
         {},
         false},
        // A window onto larger content, which it scrolls by dragging: the children are the
        // content, which the flickable moves (it writes content_x and content_y).
        {"Flickable",
         "Flickable",
         "core/items/flickable.h",
         {{"content_x", length, true},
          {"content_y", length, true},
          {"content_width", length},
          {"content_height", length},
          {"interactive", boolean},
          {"mouse_drag_pan_enabled", boolean}},
         {{"flicked", {}, of(TypeKind::Void)}},
         false},
        {"Opacity",
         "Opacity",
         "core/items/opacity.h",
         {{"opacity", of(TypeKind::Float)}},
         {},
         false},
        {"Window",
         "WindowItem",
         "core/items/window_item.h",
         {{"background", brush}, {"default_font_size", length}, {"default_font_weight", integer}},
         {},
         false},
    };
}

} // namespace

// The comparison is exact and respects case: `Text` is found, `text` is not. An unknown name gives
// null, so test the result before using it.
const BuiltinElement* builtin_element(std::string_view name) {
    // Built once, on the first call, and never changed afterwards. The returned pointers lead into
    // this vector, so they would dangle if it were local to the call or grew later.
    static const std::vector<BuiltinElement> CATALOG = make_catalog();
    for (const BuiltinElement& element : CATALOG) {
        if (element.name == name) {
            return &element;
        }
    }
    return nullptr;
}

// Kept out of CATALOG, so `builtin_element("Timer")` gives null and code that wants the timer must
// ask for it here.
const BuiltinElement& timer_element() {
    // The two closing flags are natural_size and is_item. The second is false because a declared
    // timer has no place in the item tree; the catalog's entries leave that flag at true.
    static const BuiltinElement TIMER = {
        "Timer",
        "DeclaredTimer",
        "core/components/declared_timer.h",
        {{"running", Type{TypeKind::Bool, nullptr}},
         {"interval", Type{TypeKind::Duration, nullptr}}},
        {{"triggered", {}, Type{TypeKind::Void, nullptr}}},
        false,
        false,
    };
    return TIMER;
}

std::vector<std::string> builtin_element_names() {
    return {"Empty",           "Rectangle", "BasicBorderRectangle",
            "BorderRectangle", "Image",     "Text",
            "TouchArea",       "Clip",      "Flickable",
            "Opacity",         "Window"};
}

} // namespace korva::ui
