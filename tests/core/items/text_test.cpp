/*
 * Checks the layout answers, style values and font requests of text items against numbers worked
 * out by hand. Three stub functions stand in for a renderer's measuring and are installed in the
 * one renderer that the scenes share through window(), so the fixture puts the globals and hooks
 * back before each test. A test sets properties on a scene, then asks the item through its vtable,
 * with an ItemRc that names the item's place in the tree. Layout answers come back as whole
 * numbers rounded up from the measured size, while font requests are completed from items further
 * out in the tree.
 */
#include "core/items/empty.h"
#include "core/items/text.h"
#include "support/item_scene.h"
#include "support/test_window_adapter.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string_view>

namespace korva {
namespace {

using testing::RecordingRenderer;

// The window the scenes are shown in, with a renderer that measures in a fixed font.
Rc<WindowAdapter>& window() {
    // Built on the first call and shared by the tests of the process from then on. The Rc is
    // allocated and not deleted, so the adapter is not torn down during static destruction.
    static Rc<WindowAdapter>* adapter = new Rc<WindowAdapter>(testing::make_test_window_adapter());
    return *adapter;
}

// The flag is ignored because window() creates the adapter whenever it is first needed. The raw
// pointer handed out stays usable because the static Rc keeps its share of the adapter.
void shown_in_window(bool, WindowAdapter*& out) {
    out = window().get();
}

//     0 WindowItem outer
//       1 WindowItem inner
//         3 SimpleText simple
//         4 ComplexText complex
//       2 SimpleText loose
struct TextScene {
    ItemTreeWeak self_weak;
    WindowItem outer;
    WindowItem inner;
    SimpleText simple;
    ComplexText complex;
    SimpleText loose;

    // A node gives its child count, first child, parent and position in item_array. Children of
    // one parent must sit next to each other, so loose has tree index 2 but array position 4,
    // while simple has tree index 3 but array position 2.
    static constexpr ItemTreeNode item_tree[] = {
        ItemTreeNode::item_node(2, 1, 0, 0), ItemTreeNode::item_node(2, 3, 0, 1),
        ItemTreeNode::item_node(0, 5, 0, 4), ItemTreeNode::item_node(0, 5, 1, 2),
        ItemTreeNode::item_node(0, 5, 1, 3),
    };
    // The last number of each node in item_tree refers to this order, so moving an entry means
    // changing those numbers too.
    static constexpr auto item_array() {
        return std::array{KORVA_ITEM(TextScene, outer), KORVA_ITEM(TextScene, inner),
                          KORVA_ITEM(TextScene, simple), KORVA_ITEM(TextScene, complex),
                          KORVA_ITEM(TextScene, loose)};
    }
    void window_adapter(bool do_create, WindowAdapter*& out) const {
        shown_in_window(do_create, out);
    }
};

// A text outside any window item.
struct BareTextScene {
    ItemTreeWeak self_weak;
    Empty root;
    SimpleText text;

    static constexpr ItemTreeNode item_tree[] = {ItemTreeNode::item_node(1, 1, 0, 0),
                                                 ItemTreeNode::item_node(0, 2, 0, 1)};
    static constexpr auto item_array() {
        return std::array{KORVA_ITEM(BareTextScene, root), KORVA_ITEM(BareTextScene, text)};
    }
    void window_adapter(bool do_create, WindowAdapter*& out) const {
        shown_in_window(do_create, out);
    }
};

// A popup of the text scene: its own window item around a text.
struct TextPopup {
    ItemTreeWeak self_weak;
    // The link out of the popup's own tree: a font value that root leaves unset is looked for from
    // this item outwards.
    ItemWeak parent;
    WindowItem root;
    SimpleText text;

    static constexpr ItemTreeNode item_tree[] = {ItemTreeNode::item_node(1, 1, 0, 0),
                                                 ItemTreeNode::item_node(0, 2, 0, 1)};
    static constexpr auto item_array() {
        return std::array{KORVA_ITEM(TextPopup, root), KORVA_ITEM(TextPopup, text)};
    }
};

// A renderer's measurements in a font whose characters are 7.5 wide and whose lines are 10.2
// high; wrapping breaks a paragraph into as many lines as its width needs.
constexpr float GLYPH_WIDTH = 7.5f;
constexpr float LINE_HEIGHT = 10.2f;
constexpr float ELLIPSIS_WIDTH = 4.2f;
// When false, fake_content_widths answers nothing, like a renderer that cannot tell these widths.
// The fixture sets it back to true.
bool renderer_has_content_widths = true;
// Counts the calls of fake_text_size, so that a test can tell whether the window's renderer was
// asked.
int measurements = 0;

// Splits the text at newlines and adds up the line heights; the width is that of the widest
// paragraph, or the limit itself once one wraps. For "hello world" in 40 the line is 82.5 wide,
// ceil(82.5 / 40) gives 3 lines and the result is 40 by 30.6. Word boundaries play no part, so
// WordWrap and CharWrap measure alike.
LogicalSize fake_text_size(RenderTextRef text, std::optional<LogicalLength> max_width,
                           TextWrap wrap) {
    ++measurements;
    const SharedString content = text.vtable()->text(text);
    float width = 0;
    float height = 0;
    std::string_view rest = content.as_str();
    while (true) {
        // With no newline left, find returns npos and min turns that into the length of the rest.
        // An empty text therefore still counts as one line, 0 wide and 10.2 high.
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        const float line = static_cast<float>(end) * GLYPH_WIDTH;
        float lines = 1;
        // A line exactly as wide as the limit stays whole; only a wider one wraps.
        if (max_width && wrap != TextWrap::NoWrap && line > max_width->get()) {
            lines = std::ceil(line / max_width->get());
            width = std::max(width, max_width->get());
        } else {
            width = std::max(width, line);
        }
        height += lines * LINE_HEIGHT;
        // This has to come before the removal: past it a newline was found, so end + 1 is at most
        // the size and remove_prefix stays in range. A text that ends in a newline gets one more,
        // empty line.
        if (end == rest.size()) {
            break;
        }
        rest.remove_prefix(end + 1);
    }
    return {width, height};
}

// The first width is the longest run between spaces, the second the whole text on one line: "hello
// world" gives 5 * 7.5 = 37.5 and 11 * 7.5 = 82.5. Only a space ends a word; a newline would count
// as one of its characters.
std::optional<TextContentWidths> fake_content_widths(RenderTextRef text) {
    if (!renderer_has_content_widths) {
        return std::nullopt;
    }
    const SharedString content = text.vtable()->text(text);
    std::size_t longest_word = 0;
    std::size_t word = 0;
    for (char c : content.as_str()) {
        word = c == ' ' ? 0 : word + 1;
        longest_word = std::max(longest_word, word);
    }
    return TextContentWidths{LogicalLength(static_cast<float>(longest_word) * GLYPH_WIDTH),
                             LogicalLength(static_cast<float>(content.len()) * GLYPH_WIDTH)};
}

// Only the ellipsis has a size here. An eliding text can shrink to its 4.2, which the layout
// rounds up to 5.
LogicalSize fake_char_size(RenderTextRef, char32_t character) {
    return character == U'\u2026' ? LogicalSize{ELLIPSIS_WIDTH, LINE_HEIGHT} : LogicalSize{};
}

// Tree indices as ItemRc takes them, not positions in item_array.
constexpr std::uint32_t LOOSE = 2;
constexpr std::uint32_t SIMPLE = 3;
constexpr std::uint32_t COMPLEX = 4;

// Each test gets a new scene, but the renderer behind window_renderer outlives it, so whatever a
// test changes there carries over unless the constructor resets it.
class TextTest : public ::testing::Test {
protected:
    TextTest() {
        renderer_has_content_widths = true;
        measurements = 0;
        window_renderer.measure = &fake_text_size;
        window_renderer.content_widths = &fake_content_widths;
        window_renderer.measure_char = &fake_char_size;
        // Some tests set this to 13. Without the reset, the test that expects no pixel size at all
        // would depend on the order in which the tests run.
        window_renderer.default_font = std::nullopt;
    }

    // The cross value is the size along the other axis, and -1 stands for none given. A wrapping
    // text asked for its height then falls back on its own width property.
    LayoutInfo layout(std::uint32_t index, Orientation orientation, float cross = -1) {
        const ItemRc item(scene, index);
        const ItemRef self = item.borrow();
        return self.vtable()->layout_info(self, orientation, LogicalLength(cross), *window(), item);
    }
    // The three properties stay set on the scene's complex item after the call, so later questions
    // in the same test see them too.
    LayoutInfo complex_layout(Orientation orientation, std::string_view text, TextWrap wrap,
                              TextOverflow overflow, float cross = -1) {
        scene->complex.text.set(SharedString(text));
        scene->complex.wrap.set(wrap);
        scene->complex.overflow.set(overflow);
        return layout(COMPLEX, orientation, cross);
    }
    // The index must name a text: whatever is not a ComplexText is taken for a SimpleText and
    // dereferenced without a check, which leaves LOOSE, SIMPLE and COMPLEX as valid values.
    FontRequest font_of(std::uint32_t index) const {
        const ItemRc item(scene, index);
        const ItemRef self = item.borrow();
        const RenderTextRef text = self.downcast_pin<ComplexText>() != nullptr
                                       ? RenderTextRef::of(*self.downcast_pin<ComplexText>())
                                       : RenderTextRef::of(*self.downcast_pin<SimpleText>());
        return text.vtable()->font_request(text, item);
    }

    testing::TestRenderer& window_renderer = testing::test_renderer(window());
    VRc<ItemTreeVTable, TextScene> scene = make_root_component<TextScene>();
};

TEST_F(TextTest, WidthComesFromTheTextMeasuredByTheWindowsRenderer) {
    constexpr std::string_view text = "hello world"; // 82.5 wide, its longest word 37.5
    const auto clip = TextOverflow::Clip;
    const auto elide = TextOverflow::Elide;
    // Expected values are the measured ones rounded up: 82.5 to 83, 37.5 to 38 and the ellipsis
    // from 4.2 to 5. The minimum tells how far the text can give way: not at all when clipped
    // without wrapping, to its longest word with WordWrap, to 0 with CharWrap or when the renderer
    // has no content widths, and to the ellipsis when elided.
    const struct {
        TextWrap wrap;
        TextOverflow overflow;
        bool content_widths;
        float min;
        float preferred;
    } cases[] = {
        {TextWrap::NoWrap, clip, true, 83, 83},   {TextWrap::WordWrap, clip, true, 38, 83},
        {TextWrap::WordWrap, clip, false, 0, 83}, {TextWrap::CharWrap, clip, true, 0, 83},
        {TextWrap::NoWrap, elide, true, 5, 83},   {TextWrap::WordWrap, elide, true, 5, 83},
    };
    for (const auto& c : cases) {
        // Wrap mode times ten plus overflow mode identifies the row in a failure message, except
        // that the two clipped WordWrap rows share one number.
        SCOPED_TRACE(static_cast<int>(c.wrap) * 10 + static_cast<int>(c.overflow));
        renderer_has_content_widths = c.content_widths;
        const LayoutInfo info = complex_layout(Orientation::Horizontal, text, c.wrap, c.overflow);
        EXPECT_EQ(info.min, c.min);
        EXPECT_EQ(info.preferred, c.preferred);
        EXPECT_EQ(info.stretch, 0);
        // The largest finite float: the text puts no upper limit on its width.
        EXPECT_EQ(info.max, 3.4028235e38f);
    }
    EXPECT_GT(measurements, 0);
}

// The minimum is the smaller of ellipsis and text. An empty text measures 0, so the ellipsis must
// not lift its minimum above its preferred width.
TEST_F(TextTest, AnElidedTextNarrowerThanTheEllipsisMayShrinkToItsOwnWidth) {
    const LayoutInfo info =
        complex_layout(Orientation::Horizontal, "", TextWrap::NoWrap, TextOverflow::Elide);
    EXPECT_EQ(info.min, 0);
    EXPECT_EQ(info.preferred, 0);
}

TEST_F(TextTest, HeightIsThatOfTheLinesForTheWidthTheTextGets) {
    // Matters only for the wrapping row without a cross value: 82.5 fits into 90, hence one line.
    scene->complex.width.set(LogicalLength(90));
    // One, two and three lines measure 10.2, 20.4 and 30.6, rounded up to 11, 21 and 31. Wrapping
    // 82.5 takes ceil(2.06) = 3 lines in 40 and ceil(2.75) = 3 lines in 30.
    const struct {
        std::string_view text;
        TextWrap wrap;
        float cross;
        float height;
    } cases[] = {
        {"a\nb", TextWrap::NoWrap, -1, 21},          // two lines of 10.2
        {"hello world", TextWrap::NoWrap, 40, 11},   // no wrapping: one line
        {"hello world", TextWrap::WordWrap, 40, 31}, // three lines in 40
        {"hello world", TextWrap::WordWrap, -1, 11}, // one line in the width of 90
        {"hello world", TextWrap::CharWrap, 30, 31}, // three lines in 30
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        SCOPED_TRACE(c.cross);
        const LayoutInfo info =
            complex_layout(Orientation::Vertical, c.text, c.wrap, TextOverflow::Clip, c.cross);
        EXPECT_EQ(info.preferred, c.height);
        EXPECT_EQ(info.min, c.height);
        EXPECT_EQ(info.stretch, 0);
    }
}

// A text at its natural size has its width bound to its own preferred width; its layout
// answers may therefore read the width only where they wrap to it.
TEST_F(TextTest, ATextSizedByItsOwnLayoutAnswersDoesNotReadItsWidthBack) {
    scene->complex.text.set(SharedString("hello world"));
    // The wrapping vertical row passes a cross value of 40. With -1 it would need the width
    // itself, and the binding would depend on its own result.
    const struct {
        Orientation orientation;
        TextWrap wrap;
        float cross;
        float width;
    } cases[] = {
        {Orientation::Horizontal, TextWrap::NoWrap, -1, 83},
        {Orientation::Horizontal, TextWrap::WordWrap, -1, 83},
        {Orientation::Vertical, TextWrap::NoWrap, -1, 11},
        {Orientation::Vertical, TextWrap::WordWrap, 40, 31},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.orientation) * 10 + static_cast<int>(c.wrap));
        scene->complex.wrap.set(c.wrap);
        const auto orientation = c.orientation;
        const float cross = c.cross;
        // Each row replaces the binding of the row before. The vertical rows bind the width to a
        // height, which is no useful layout but runs the vertical answer while the width is being
        // evaluated.
        scene->complex.width.set_binding([this, orientation, cross] {
            return LogicalLength(layout(COMPLEX, orientation, cross).preferred);
        });
        EXPECT_EQ(scene->complex.width.get(), LogicalLength(c.width));
    }
}

TEST_F(TextTest, SimpleTextNeverWrapsNorElides) {
    scene->simple.text.set(SharedString("hello world"));
    EXPECT_EQ(layout(SIMPLE, Orientation::Horizontal).min, 83);
    // Wrapped into 10, the text would take ceil(82.5 / 10) = 9 lines; 11 is the height of a single
    // one.
    EXPECT_EQ(layout(SIMPLE, Orientation::Vertical, 10).preferred, 11);

    const RenderTextRef text = RenderTextRef::of(scene->simple);
    const RenderTextVTable& table = *text.vtable();
    EXPECT_EQ(table.wrap(text), TextWrap::NoWrap);
    EXPECT_EQ(table.overflow(text), TextOverflow::Clip);
    // An empty brush of width 0 stands for no stroke, so drawing code can put the same questions
    // to both kinds of text.
    const TextStroke stroke = table.stroke(text);
    EXPECT_EQ(stroke.brush, Brush());
    EXPECT_EQ(stroke.width.get(), 0);
    EXPECT_EQ(stroke.style, TextStrokeStyle::Outside);
}

TEST_F(TextTest, ComplexTextHandsOverItsOwnStyle) {
    ComplexText& complex = scene->complex;
    complex.text.set(SharedString("queued"));
    complex.wrap.set(TextWrap::WordWrap);
    complex.overflow.set(TextOverflow::Elide);
    complex.horizontal_alignment.set(TextHorizontalAlignment::Center);
    complex.vertical_alignment.set(TextVerticalAlignment::Bottom);
    complex.max_lines.set(2);
    complex.color.set(Brush(Color::from_argb_encoded(0xff473f74)));
    complex.stroke.set(Brush(Color::from_argb_encoded(0xff000000)));
    complex.stroke_width.set(LogicalLength(1.5f));
    complex.stroke_style.set(TextStrokeStyle::Center);

    // Reading the values back through the table is what a renderer does; an entry wired to the
    // wrong property shows up as a mismatch.
    const RenderTextRef text = RenderTextRef::of(complex);
    const RenderTextVTable& table = *text.vtable();
    EXPECT_EQ(table.text(text), "queued");
    EXPECT_EQ(table.wrap(text), TextWrap::WordWrap);
    EXPECT_EQ(table.overflow(text), TextOverflow::Elide);
    EXPECT_EQ(table.alignment(text),
              (TextAlignment{TextHorizontalAlignment::Center, TextVerticalAlignment::Bottom}));
    EXPECT_EQ(table.max_lines(text), 2);
    EXPECT_EQ(table.color(text), Brush(Color::from_argb_encoded(0xff473f74)));
    EXPECT_EQ(table.stroke(text), (TextStroke{Brush(Color::from_argb_encoded(0xff000000)),
                                              LogicalLength(1.5f), TextStrokeStyle::Center}));

    // Both kinds draw with a single draw_text call that names the item itself, and both let their
    // children be rendered afterwards.
    for (std::uint32_t index : {SIMPLE, COMPLEX}) {
        const ItemRc item(scene, index);
        const ItemRef self = item.borrow();
        RecordingRenderer renderer;
        EXPECT_EQ(self.vtable()->render(self, renderer.as_ref(), item, {50, 20}),
                  RenderingResult::ContinueRenderingChildren);
        EXPECT_EQ(renderer.calls, std::vector<std::string>{"draw_text"});
        EXPECT_EQ(renderer.item, self.as_ptr());
    }
}

TEST_F(TextTest, OwnFontValuesWin) {
    ComplexText& complex = scene->complex;
    // Family and size are set here with values that differ from the text's own, so a lookup that
    // preferred the window item would be noticed.
    scene->outer.default_font_family.set(SharedString("Inter 24pt Medium"));
    scene->outer.default_font_size.set(LogicalLength(12));
    complex.font_family.set(SharedString("Inter 24pt"));
    complex.font_weight.set(700);
    complex.font_size.set(LogicalLength(15));
    complex.font_italic.set(true);
    complex.letter_spacing.set(LogicalLength(0.5f));
    complex.line_height_factor.set(1);
    const FontRequest request = font_of(COMPLEX);
    EXPECT_EQ(request.family, SharedString("Inter 24pt"));
    EXPECT_EQ(request.weight, 700);
    EXPECT_EQ(request.pixel_size, LogicalLength(15));
    EXPECT_EQ(request.letter_spacing, LogicalLength(0.5f));
    EXPECT_EQ(request.line_height_factor, 1.0f);
    EXPECT_TRUE(request.italic);
}

// Each value is looked up separately: the weight stops at inner with 300, while the family finds
// nothing there and goes on to outer. The size of 22 is the text's own and ends the search at
// once.
TEST_F(TextTest, MissingFontValuesComeFromTheFirstWindowItemOutwardsThatSetsThem) {
    scene->outer.default_font_family.set(SharedString("Inter 24pt Medium"));
    scene->outer.default_font_size.set(LogicalLength(12));
    scene->outer.default_font_weight.set(500);
    scene->inner.default_font_weight.set(300);
    scene->simple.font_size.set(LogicalLength(22));

    const FontRequest simple = font_of(SIMPLE);
    EXPECT_EQ(simple.family, SharedString("Inter 24pt Medium"));
    EXPECT_EQ(simple.weight, 300);
    EXPECT_EQ(simple.pixel_size, LogicalLength(22));
    // Nobody set these two, so they stay empty instead of turning into numbers such as 0 or 1.
    EXPECT_EQ(simple.letter_spacing, std::nullopt);
    EXPECT_EQ(simple.line_height_factor, std::nullopt);

    const FontRequest complex = font_of(COMPLEX);
    EXPECT_EQ(complex.family, SharedString("Inter 24pt Medium"));
    EXPECT_EQ(complex.pixel_size, LogicalLength(12));
    EXPECT_FALSE(complex.italic);

    // A family on inner now hides outer's from the texts inside inner. The loose text is a child
    // of outer and keeps seeing outer's values.
    scene->inner.default_font_family.set(SharedString("Inner"));
    EXPECT_EQ(font_of(SIMPLE).family, SharedString("Inner"));
    EXPECT_EQ(font_of(LOOSE).family, SharedString("Inter 24pt Medium"));
    EXPECT_EQ(font_of(LOOSE).weight, 500);
}

// The steps build on each other: first nobody sets a size, then only the renderer does, then a
// window item does as well and outranks the renderer's 13.
TEST_F(TextTest, WithoutAnyWindowSizeTheRenderersDefaultApplies) {
    EXPECT_EQ(font_of(SIMPLE).pixel_size, std::nullopt);
    EXPECT_EQ(font_of(SIMPLE).family, std::nullopt);
    EXPECT_EQ(font_of(SIMPLE).weight, std::nullopt);
    window_renderer.default_font = LogicalLength(13);
    EXPECT_EQ(font_of(SIMPLE).pixel_size, LogicalLength(13));
    scene->outer.default_font_size.set(LogicalLength(12));
    EXPECT_EQ(font_of(SIMPLE).pixel_size, LogicalLength(12));
}

TEST_F(TextTest, TextsOutsideWindowItemsStillGetTheRenderersDefault) {
    window_renderer.default_font = LogicalLength(13);
    auto bare = make_root_component<BareTextScene>();
    const RenderTextRef text = RenderTextRef::of(bare->text);
    // Index 1 is the text. Its only ancestor is an Empty, so no window item supplies a value and
    // the size is left to the renderer.
    const FontRequest request = text.vtable()->font_request(text, ItemRc(bare, 1));
    EXPECT_EQ(request.pixel_size, LogicalLength(13));
    EXPECT_EQ(request.family, std::nullopt);
}

TEST_F(TextTest, TextsInPopupsReachTheWindowThatDeclaresThePopup) {
    scene->outer.default_font_size.set(LogicalLength(12));
    // Item 0 is outer, so the popup hangs off it. The family is found on the popup's root; the
    // size, unset there, comes from outer in the other tree.
    auto popup = make_child_component<TextPopup>(ItemWeak(scene->self_weak, 0));
    popup->root.default_font_family.set(SharedString("Popup"));
    const RenderTextRef text = RenderTextRef::of(popup->text);
    const FontRequest request = text.vtable()->font_request(text, ItemRc(popup, 1));
    EXPECT_EQ(request.family, SharedString("Popup"));
    EXPECT_EQ(request.pixel_size, LogicalLength(12));
}

} // namespace
} // namespace korva
