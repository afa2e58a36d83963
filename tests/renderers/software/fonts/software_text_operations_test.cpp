/*
 * Checks how the software renderer's text operations turn a text, a font and a scale into logical
 * sizes, line breaks and cursor places, with a font whose advances can be added up by hand. One
 * window and one registered font serve the whole program, while each test gets a new scene. Tests
 * either call the operations directly with an item of the scene, or ask an item for its layout,
 * which reaches them through the window's renderer. The scale is kept on that shared renderer, so
 * the fixture clears it before a test starts.
 */
#include "core/item_tree/item_tree_component.h"
#include "core/items/text.h"
#include "core/items/text_input.h"
#include "core/items/window_item.h"
#include "renderers/software/fonts/bitmap_fonts.h"
#include "renderers/software/fonts/software_text_operations.h"
#include "support/hand_made_bitmap_font.h"
#include "support/test_window_adapter.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string_view>

namespace korva {
namespace {

// The hand-made font, at 12 and 24 pixels, is the only one registered: "A" advances 7 pixels,
// the space 4 and "…" 10; a character it lacks takes the 12 (or 24) of its pixel size. Its lines
// are 14 pixels high at 12 and 29 at 24; at both sizes the bitmaps and advances are the same.
const testing::HandMadeBitmapFont& hand_made() {
    // Made on first use and never deleted: the list of registered fonts holds pointers, and the
    // last test finds this font there by its address, which must stay valid until the program
    // ends.
    static const testing::HandMadeBitmapFont* font =
        new testing::HandMadeBitmapFont({.sizes = {12, 24}});
    return *font;
}

// The window the texts are measured in, with a renderer whose text operations are the
// software renderer's.
Rc<WindowAdapter>& window() {
    // The initialiser runs once, so the font is registered a single time however many tests ask
    // for the window. Items that measure themselves reach the software functions through the three
    // pointers set here; tests that call those functions directly go past them.
    static Rc<WindowAdapter>* adapter = [] {
        auto* made = new Rc<WindowAdapter>(testing::make_test_window_adapter());
        testing::TestRenderer& renderer = testing::test_renderer(*made);
        renderer.text_size_operation = &software_text_size;
        renderer.text_content_widths_operation = &software_text_content_widths;
        renderer.char_size_operation = &software_char_size;
        software_register_bitmap_font(testing::test_adapter(*made).renderer(), hand_made().font());
        return made;
    }();
    return *adapter;
}

//     0 WindowItem root
//       1 ComplexText complex
//       2 SimpleText simple
//       3 TextInput input
struct MeasuredScene {
    ItemTreeWeak self_weak;
    WindowItem root;
    ComplexText complex;
    SimpleText simple;
    TextInput input;

    // The numbers are the count of children, the index of the first child, the parent and the
    // place in item_array. The root has 3 children starting at 1; a leaf has none and carries 4,
    // one past the last node.
    static constexpr ItemTreeNode item_tree[] = {
        ItemTreeNode::item_node(3, 1, 0, 0), ItemTreeNode::item_node(0, 4, 0, 1),
        ItemTreeNode::item_node(0, 4, 0, 2), ItemTreeNode::item_node(0, 4, 0, 3)};
    // The order must match the last number of the nodes above, or a node would be handled as an
    // item of another type.
    static constexpr auto item_array() {
        return std::array{KORVA_ITEM(MeasuredScene, root), KORVA_ITEM(MeasuredScene, complex),
                          KORVA_ITEM(MeasuredScene, simple), KORVA_ITEM(MeasuredScene, input)};
    }
    // Hands out a borrowed pointer; the static Rc in window() keeps the adapter alive longer than
    // any scene.
    void window_adapter(bool, WindowAdapter*& out) const { out = window().get(); }

    MeasuredScene() {
        // The texts set no family or size, so they take these from the root. Size 12 selects the
        // 12-pixel glyphs at scale 1 and the 24-pixel ones at scale 2.
        root.default_font_family.set(SharedString("Hand"));
        root.default_font_size.set(LogicalLength(12));
    }
};

// Indices into item_tree; they have to follow its order.
constexpr std::uint32_t COMPLEX = 1;
constexpr std::uint32_t SIMPLE = 2;
constexpr std::uint32_t INPUT = 3;

class SoftwareTextOperationsTest : public ::testing::Test {
protected:
    // The window outlives the test, so a scale of 2 left by an earlier test would halve the sizes
    // expected here.
    SoftwareTextOperationsTest() { testing::test_renderer(window()).scale = std::nullopt; }

    RendererRef renderer() { return testing::test_adapter(window()).renderer(); }
    void set_scale(float scale) { testing::test_renderer(window()).scale = ScaleFactor(scale); }

    // The result refers to the scene's item and does not copy it, so a property set on the item
    // afterwards still counts in later measurements.
    RenderTextRef complex_text(std::string_view text) {
        scene->complex.text.set(SharedString(text));
        return RenderTextRef::of(scene->complex);
    }
    // Without max_width the operation gets no width at all, which differs from a width of 0.
    LogicalSize size_of(std::string_view text, std::optional<float> max_width = std::nullopt,
                        TextWrap wrap = TextWrap::NoWrap) {
        std::optional<LogicalLength> width;
        if (max_width) {
            width = LogicalLength(*max_width);
        }
        return software_text_size(renderer(), complex_text(text), item(COMPLEX), width, wrap);
    }
    ItemRc item(std::uint32_t index) const { return ItemRc(scene, index); }
    // cross is the extent along the other axis, such as the width when the height is asked for.
    // The borrowed self depends on text, so text has to live until the call returns.
    LayoutInfo layout(std::uint32_t index, Orientation orientation, float cross = -1) {
        const ItemRc text = item(index);
        const ItemRef self = text.borrow();
        return self.vtable()->layout_info(self, orientation, LogicalLength(cross), *window(), text);
    }

    // GoogleTest builds a new fixture for each test, so properties set on these items do not reach
    // the next one.
    VRc<ItemTreeVTable, MeasuredScene> scene = make_root_component<MeasuredScene>();
};

// "A A" is 7 + 4 + 7 = 18 wide, and an empty text still has the height of one line. Wrapped at 10,
// "A A A" becomes three lines of 7: the space at a break does not count. A max_lines of 0 sets no
// limit, while 2 cuts the height from 42 to 28.
TEST_F(SoftwareTextOperationsTest, TextSizeIsTheWidestLineAndTheLinesInLogicalPixels) {
    const struct {
        std::string_view text;
        std::optional<float> max_width;
        TextWrap wrap;
        std::int32_t max_lines;
        float scale;
        LogicalSize size;
    } cases[] = {
        {"A A", std::nullopt, TextWrap::NoWrap, 0, 1, {18, 14}},
        {"", std::nullopt, TextWrap::NoWrap, 0, 1, {0, 14}},
        {"A\u00E9", std::nullopt, TextWrap::NoWrap, 0, 1, {19, 14}},
        {"A A A", 10, TextWrap::WordWrap, 0, 1, {7, 42}},
        {"A A A", 10, TextWrap::NoWrap, 0, 1, {29, 14}},
        {"A A A", 10, TextWrap::WordWrap, 2, 1, {7, 28}},
        // At twice the scale the 24-pixel glyphs are measured and halved; the width wraps at 20
        // physical pixels, which hold "A A".
        {"A A", std::nullopt, TextWrap::NoWrap, 0, 2, {9, 14.5f}},
        {"A A A", 10, TextWrap::WordWrap, 0, 2, {9, 29}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        SCOPED_TRACE(c.scale);
        set_scale(c.scale);
        // The cases share one scene, so the limit is set on each pass, also back to 0 after the
        // case with 2.
        scene->complex.max_lines.set(c.max_lines);
        EXPECT_EQ(size_of(c.text, c.max_width, c.wrap), c.size);
    }
}

// The smallest width is that of the longest word, "AA" = 14; the largest is the unbroken line, 14
// + 4 + 7 = 25.
TEST_F(SoftwareTextOperationsTest, ContentWidthsAndCharacterSizes) {
    const RenderTextRef text = complex_text("AA A");
    EXPECT_EQ(software_text_content_widths(renderer(), text, item(COMPLEX)),
              (TextContentWidths{LogicalLength(14), LogicalLength(25)}));
    EXPECT_EQ(software_char_size(renderer(), text, item(COMPLEX), U'\u2026'),
              (LogicalSize{10, 14}));
    EXPECT_EQ(software_char_size(renderer(), text, item(COMPLEX), U'\u00E9'),
              (LogicalSize{12, 14}));
    // The same text now measures 14 and 25 physical pixels, halved to 7 and 12.5. With the spacing
    // set below, "A" takes 7 + 2 = 9 physical pixels, or 4.5 logical ones.
    set_scale(2);
    EXPECT_EQ(software_text_content_widths(renderer(), text, item(COMPLEX)),
              (TextContentWidths{LogicalLength(7), LogicalLength(12.5f)}));
    // Letter spacing widens every character: 1 logical pixel is 2 physical ones here.
    scene->complex.letter_spacing.set(LogicalLength(1));
    EXPECT_EQ(software_char_size(renderer(), text, item(COMPLEX), U'A'),
              (LogicalSize{4.5f, 14.5f}));
}

TEST_F(SoftwareTextOperationsTest, FontMetricsAndLineHeightInLogicalPixels) {
    FontRequest request;
    request.family = SharedString("Hand");
    request.pixel_size = LogicalLength(12);
    EXPECT_EQ(
        software_font_metrics(renderer(), request),
        (FontMetrics{LogicalLength(11), LogicalLength(-2), LogicalLength(6), LogicalLength(8)}));
    EXPECT_EQ(software_text_line_height(renderer(), request), LogicalLength(14));
    // The factor multiplies the font's own line height: 1.5 x 14 = 21.
    request.line_height_factor = 1.5f;
    EXPECT_EQ(software_text_line_height(renderer(), request), LogicalLength(21));
    // At 24 pixels: 23.25, -5.79, 12.70 and 17.46 pixels, truncated, then halved.
    set_scale(2);
    // Without the reset the factor of 1.5 would still apply, and the height would not be the plain
    // 29 / 2 = 14.5.
    request.line_height_factor.reset();
    // Truncation goes towards zero and comes before the division by the scale: -5.79 becomes -5
    // and then -2.5.
    EXPECT_EQ(software_font_metrics(renderer(), request),
              (FontMetrics{LogicalLength(11.5f), LogicalLength(-2.5f), LogicalLength(6),
                           LogicalLength(8.5f)}));
    EXPECT_EQ(software_text_line_height(renderer(), request), LogicalLength(14.5f));
}

// With word wrap the least width is the longest word, 14. At a width of 20 the line of 25 breaks
// after "AA", giving two lines and 28. The simple text has no wrapping set, so its least width is
// the full line, 18.
TEST_F(SoftwareTextOperationsTest, TheTextItemsMeasureThroughTheWindowsRenderer) {
    scene->complex.text.set(SharedString("AA A"));
    scene->complex.wrap.set(TextWrap::WordWrap);
    EXPECT_EQ(layout(COMPLEX, Orientation::Horizontal).min, 14);
    EXPECT_EQ(layout(COMPLEX, Orientation::Horizontal).preferred, 25);
    EXPECT_EQ(layout(COMPLEX, Orientation::Vertical, 20).preferred, 28);
    scene->complex.overflow.set(TextOverflow::Elide);
    EXPECT_EQ(layout(COMPLEX, Orientation::Horizontal).min, 10); // the width of "…"

    scene->simple.text.set(SharedString("A A"));
    EXPECT_EQ(layout(SIMPLE, Orientation::Horizontal).min, 18);
    EXPECT_EQ(layout(SIMPLE, Orientation::Vertical).preferred, 14);
    // Logical sizes are rounded up: 9 and 14.5 at twice the scale.
    set_scale(2);
    EXPECT_EQ(layout(SIMPLE, Orientation::Horizontal).preferred, 9);
    EXPECT_EQ(layout(SIMPLE, Orientation::Vertical).preferred, 15);
}

TEST_F(SoftwareTextOperationsTest, TextInputHitTestingAndCursor) {
    TextInput& input = scene->input;
    input.text.set(SharedString("AAAA"));
    input.width.set(LogicalLength(100));
    input.height.set(LogicalLength(40));
    input.text_cursor_width.set(LogicalLength(2));
    const struct {
        // A click in the left half of a glyph gives the offset before it, otherwise the one after.
        // Half of 7 counts as 3 here, so x = 2 gives 0 and x = 3 gives 1; x = 10 is 3 into the
        // second glyph and gives 2. Past the end the offset stays at 4.
        LogicalPoint position;
        std::size_t byte_offset;
    } hits[] = {{{0, 5}, 0}, {{2, 5}, 0}, {{3, 5}, 1}, {{10, 5}, 2}, {{100, 5}, 4}};
    for (const auto& hit : hits) {
        SCOPED_TRACE(hit.position.x);
        EXPECT_EQ(software_text_input_byte_offset_for_position(renderer(), input, item(INPUT),
                                                               hit.position),
                  hit.byte_offset);
    }
    EXPECT_EQ(software_text_input_cursor_rect_for_byte_offset(renderer(), input, item(INPUT), 2),
              (LogicalRect{{14, 0}, {2, 14}}));
    input.horizontal_alignment.set(TextHorizontalAlignment::Right);
    // The line of 28 starts at 72, so the cursor after its last glyph stands at 72 + 28 = 100,
    // just outside the item's width.
    EXPECT_EQ(software_text_input_cursor_rect_for_byte_offset(renderer(), input, item(INPUT), 4),
              (LogicalRect{{100, 0}, {2, 14}}));
    // Twice the scale: the line of 28 ends at 200, and 90 logical pixels are 180, within the
    // left half of the second glyph (179 to 186).
    set_scale(2);
    EXPECT_EQ(software_text_input_byte_offset_for_position(renderer(), input, item(INPUT), {90, 5}),
              1);
}

// The list is not tied to one renderer. The fixture's constructor has already called window(), so
// the font is registered even when this test runs alone.
TEST_F(SoftwareTextOperationsTest, RegisteringAddsTheFontForEveryRenderer) {
    const std::span<const BitmapFont* const> fonts = registered_bitmap_fonts();
    EXPECT_NE(std::find(fonts.begin(), fonts.end(), &hand_made().font()), fonts.end());
}

} // namespace
} // namespace korva
