// Partial rendering held against whole redraws. A scene of the built-in items (cards with
// per-corner radii and borders, two clips, an opacity, images of every fit and nine-slice,
// texts, and a list of rows that are inserted, removed and swapped) is shown in a window that
// draws as the board does: only what changed, into two buffers that take turns. After every step
// of changes, what that window shows must equal the same scene drawn whole.
//
// Steps come from a generator of choices: a seeded one for tests and long runs, or a fuzzer's
// bytes. A failing list of steps is shrunk to the fewest changes that still show a difference,
// and printed as text that says what each change did.
//
// No test framework here: the differential test and the fuzz target share it.
#pragma once

#include "core/base/rc.h"
#include "core/graphics/image.h"
#include "core/item_tree/item_rc.h"
#include "core/item_tree/item_tree.h"
#include "core/item_tree/item_tree_component.h"
#include "core/items/border_rectangle.h"
#include "core/items/clip.h"
#include "core/items/image_item.h"
#include "core/items/opacity.h"
#include "core/items/rectangle.h"
#include "core/items/text.h"
#include "core/items/window_item.h"
#include "core/properties/property.h"
#include "core/window/shared_window_adapter.h"
#include "demo/assets/embedded_images.h"
#include "renderers/software/fonts/bitmap_fonts.h"
#include "renderers/software/minimal_software_window.h"
#include "renderers/software/premultiplied_rgba_color.h"
#include "renderers/software/scene_builder.h"
#include "renderers/software/software_renderer.h"
#include "support/choices.h"
#include "support/fonts/inter_test_fonts.h"
#include "support/item_tree_shapes.h"
#include "support/test_platform.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace korva::testing {

// The rows of the list in the order they are drawn. Unlike a repeater over a model, the test
// edits the order itself; every edit is a change that the window's redraw tracking sees, as a
// model's notification is.
template <typename C>
struct EditedInstances {
    using Instance = C;

    template <typename Factory>
    bool ensure_updated(Factory&& factory) {
        bool changed = false;
        while (instances.size() < wanted) {
            instances.push_back(factory());
            changed = true;
        }
        return changed;
    }

    VisitChildrenResult visit(TraversalOrder order, ItemVisitorRefMut visitor) {
        (void)revision.get();
        return visit_instances(instances, order, visitor);
    }

    IndexRange range() const {
        (void)revision.get();
        return {0, static_cast<std::uint32_t>(instances.size())};
    }

    std::optional<VRc<ItemTreeVTable, C>> instance_at(std::uint32_t index) const {
        if (index >= instances.size()) {
            return std::nullopt;
        }
        return instances[index];
    }

    // After every edit of instances: renumbers them and tells the readers.
    void edited() {
        for (std::size_t i = 0; i < instances.size(); ++i) {
            instances[i]->row = static_cast<std::uint32_t>(i);
        }
        wanted = instances.size();
        revision.set(revision.get_untracked() + 1);
    }

    std::size_t wanted = 0;
    std::vector<VRc<ItemTreeVTable, C>> instances;
    Property<std::uint32_t> revision;
};

// A row of the list: a card with a badge that reaches out of it and a label.
struct RedrawRow {
    ItemTreeWeak self_weak;
    ItemWeak parent;
    std::optional<Rc<SharedWindowAdapter>> globals;
    std::uint32_t row = 0;
    BorderRectangle root;
    Rectangle badge;
    SimpleText label;
    std::array<Property<LogicalRect>, 3> geometry;

    static constexpr ItemTreeNode item_tree[] = {
        ItemTreeNode::item_node(2, 1, 0, 0),
        ItemTreeNode::item_node(0, 3, 0, 1),
        ItemTreeNode::item_node(0, 3, 0, 2),
    };
    static constexpr auto item_array() {
        return std::array{KORVA_ITEM(RedrawRow, root), KORVA_ITEM(RedrawRow, badge),
                          KORVA_ITEM(RedrawRow, label)};
    }
    std::uint32_t subtree_index() const { return row; }
    LogicalRect item_geometry(std::uint32_t index) const { return geometry.at(index).get(); }
};

//     0 WindowItem window
//       1 BorderRectangle card
//       2 Clip clip
//         7 BorderRectangle clipped_card
//         8 ImageItem clipped_picture
//       3 Opacity fade
//         9 BorderRectangle faded_card
//         10 SimpleText faded_caption
//       4 ImageItem picture
//       5 SimpleText caption
//       6 Clip list
//         11 rows (dynamic 0): RedrawRow instances
struct RedrawScene {
    ItemTreeWeak self_weak;
    std::optional<Rc<SharedWindowAdapter>> globals;
    WindowItem window;
    BorderRectangle card;
    Clip clip;
    Opacity fade;
    ImageItem picture;
    SimpleText caption;
    Clip list;
    BorderRectangle clipped_card;
    ImageItem clipped_picture;
    BorderRectangle faded_card;
    SimpleText faded_caption;
    EditedInstances<RedrawRow> rows;
    std::array<Property<LogicalRect>, 11> geometry;

    static constexpr std::uint32_t none = 12; // where leaves' children would start
    static constexpr ItemTreeNode item_tree[] = {
        ItemTreeNode::item_node(6, 1, 0, 0),     // 0 window
        ItemTreeNode::item_node(0, none, 0, 1),  // 1 card
        ItemTreeNode::item_node(2, 7, 0, 2),     // 2 clip
        ItemTreeNode::item_node(2, 9, 0, 3),     // 3 fade
        ItemTreeNode::item_node(0, none, 0, 4),  // 4 picture
        ItemTreeNode::item_node(0, none, 0, 5),  // 5 caption
        ItemTreeNode::item_node(1, 11, 0, 6),    // 6 list
        ItemTreeNode::item_node(0, none, 2, 7),  // 7 clipped_card
        ItemTreeNode::item_node(0, none, 2, 8),  // 8 clipped_picture
        ItemTreeNode::item_node(0, none, 3, 9),  // 9 faded_card
        ItemTreeNode::item_node(0, none, 3, 10), // 10 faded_caption
        ItemTreeNode::dynamic_node(0, 6),        // 11 rows
    };
    static constexpr auto item_array() {
        return std::array{KORVA_ITEM(RedrawScene, window),
                          KORVA_ITEM(RedrawScene, card),
                          KORVA_ITEM(RedrawScene, clip),
                          KORVA_ITEM(RedrawScene, fade),
                          KORVA_ITEM(RedrawScene, picture),
                          KORVA_ITEM(RedrawScene, caption),
                          KORVA_ITEM(RedrawScene, list),
                          KORVA_ITEM(RedrawScene, clipped_card),
                          KORVA_ITEM(RedrawScene, clipped_picture),
                          KORVA_ITEM(RedrawScene, faded_card),
                          KORVA_ITEM(RedrawScene, faded_caption)};
    }
    auto dynamic_nodes() { return std::tie(rows); }
    LogicalRect item_geometry(std::uint32_t index) const { return geometry.at(index).get(); }
};

using RedrawSceneRc = VRc<ItemTreeVTable, RedrawScene>;

// One change to the scene. `item` names the item (scene item index, or a row's item); the
// numbers are the change's values, as generated.
struct SceneChange {
    enum class Kind : std::uint8_t {
        Geometry,     // item, values x y w h
        Background,   // item, colour
        Border,       // item, colour, width
        Radii,        // item, four radii
        ClipOn,       // item (a clip), on
        ClipBorder,   // item (a clip), border width
        Opacity,      // value
        ImageSource,  // item, image number, nine-slice or not, edges
        ImageFit,     // item, fit
        Colorize,     // item, colour
        TextContent,  // item, text number, colour, size
        WindowColour, // colour
        InsertRow,    // position
        RemoveRow,    // position
        SwapRows,     // two positions
        RowGeometry,  // row, part, x y w h
        RowColour,    // row, part, colour
    };
    Kind kind = Kind::Geometry;
    std::uint32_t item = 0;
    std::uint32_t other = 0;
    std::uint32_t colour = 0;
    std::array<float, 4> values{};
};

using SceneSteps = std::vector<std::vector<SceneChange>>;

inline constexpr std::int16_t REDRAW_WINDOW_WIDTH = 200;
inline constexpr std::int16_t REDRAW_WINDOW_HEIGHT = 150;
inline constexpr std::uint32_t REDRAW_MAX_ROWS = 5;

namespace detail {

inline const char* kind_name(SceneChange::Kind kind) {
    switch (kind) {
    case SceneChange::Kind::Geometry:
        return "geometry";
    case SceneChange::Kind::Background:
        return "background";
    case SceneChange::Kind::Border:
        return "border";
    case SceneChange::Kind::Radii:
        return "radii";
    case SceneChange::Kind::ClipOn:
        return "clip";
    case SceneChange::Kind::ClipBorder:
        return "clip-border";
    case SceneChange::Kind::Opacity:
        return "opacity";
    case SceneChange::Kind::ImageSource:
        return "image";
    case SceneChange::Kind::ImageFit:
        return "image-fit";
    case SceneChange::Kind::Colorize:
        return "colorize";
    case SceneChange::Kind::TextContent:
        return "text";
    case SceneChange::Kind::WindowColour:
        return "window-background";
    case SceneChange::Kind::InsertRow:
        return "insert-row";
    case SceneChange::Kind::RemoveRow:
        return "remove-row";
    case SceneChange::Kind::SwapRows:
        return "swap-rows";
    case SceneChange::Kind::RowGeometry:
        return "row-geometry";
    case SceneChange::Kind::RowColour:
        return "row-colour";
    }
    return "?";
}

// Tenths of a pixel from lo to hi: fractional positions, and the whole ones among them.
inline float tenths(Choices& choices, int lo, int hi) {
    const std::uint32_t steps = static_cast<std::uint32_t>((hi - lo) * 10 + 1);
    const float whole_or_fraction = choices.one_in(3) ? 10.0f : 1.0f;
    const float raw = static_cast<float>(lo) + static_cast<float>(choices.below(steps)) / 10.0f;
    return whole_or_fraction == 10.0f ? static_cast<float>(static_cast<int>(raw)) : raw;
}

inline std::uint32_t colour(Choices& choices) {
    static constexpr std::uint8_t alphas[] = {0xFF, 0xFF, 0xFF, 0x80, 0x40, 0x00, 0xC8};
    const std::uint32_t alpha = alphas[choices.below(std::size(alphas))];
    return alpha << 24 | (choices.next() & 0xFFFF) << 8 | (choices.next() & 0xFF);
}

inline void rect_values(Choices& choices, std::array<float, 4>& values, int width, int height) {
    values[0] = tenths(choices, -20, width);
    values[1] = tenths(choices, -20, height);
    values[2] = choices.one_in(12) ? 0.0f : tenths(choices, 0, width / 2);
    values[3] = choices.one_in(12) ? 0.0f : tenths(choices, 0, height / 2);
}

} // namespace detail

inline std::string describe(const SceneChange& change) {
    std::string text = detail::kind_name(change.kind);
    text += " item=" + std::to_string(change.item) + " other=" + std::to_string(change.other);
    char colour[16];
    std::snprintf(colour, sizeof colour, "%08X", change.colour);
    text += " colour=";
    text += colour;
    for (float value : change.values) {
        char number[32];
        std::snprintf(number, sizeof number, " %g", static_cast<double>(value));
        text += number;
    }
    return text;
}

inline std::string describe(const SceneSteps& steps) {
    std::string text;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        text += "step " + std::to_string(i) + ":\n";
        for (const SceneChange& change : steps[i]) {
            text += "  " + describe(change) + "\n";
        }
    }
    return text;
}

// One random change.
inline SceneChange random_change(Choices& choices) {
    using Kind = SceneChange::Kind;
    static constexpr std::uint32_t cards[] = {1, 7, 9};
    static constexpr std::uint32_t clips[] = {2, 6};
    static constexpr std::uint32_t pictures[] = {4, 8};
    static constexpr std::uint32_t texts[] = {5, 10};
    SceneChange change;
    change.kind = static_cast<Kind>(choices.below(static_cast<std::uint32_t>(Kind::RowColour) + 1));
    change.colour = detail::colour(choices);
    switch (change.kind) {
    case Kind::Geometry:
        change.item = 1 + choices.below(10);
        detail::rect_values(choices, change.values, REDRAW_WINDOW_WIDTH, REDRAW_WINDOW_HEIGHT);
        break;
    case Kind::Background:
    case Kind::Border:
    case Kind::Radii:
        change.item = cards[choices.below(3)];
        for (float& value : change.values) {
            value = choices.one_in(4) ? 0.0f : detail::tenths(choices, 0, 40);
        }
        if (change.kind == Kind::Border) {
            change.values[0] = detail::tenths(choices, 0, 12);
        }
        break;
    case Kind::ClipOn:
        change.item = clips[choices.below(2)];
        change.other = choices.below(2);
        break;
    case Kind::ClipBorder:
        change.item = clips[choices.below(2)];
        change.values[0] = choices.one_in(2) ? 0.0f : detail::tenths(choices, 0, 10);
        break;
    case Kind::Opacity: {
        static constexpr float opacities[] = {1.0f, 0.0f, 0.5f, 0.005f, 0.3f, 0.9f};
        change.values[0] = opacities[choices.below(std::size(opacities))];
        break;
    }
    case Kind::ImageSource:
        change.item = pictures[choices.below(2)];
        change.other = choices.below(static_cast<std::uint32_t>(EMBEDDED_IMAGES.size()) + 1);
        change.values[0] = static_cast<float>(choices.below(2)); // nine-slice
        for (std::size_t i = 1; i < 4; ++i) {
            change.values[i] = static_cast<float>(choices.below(30));
        }
        break;
    case Kind::ImageFit:
        change.item = pictures[choices.below(2)];
        change.other = choices.below(4);
        break;
    case Kind::Colorize:
        change.item = pictures[choices.below(2)];
        break;
    case Kind::TextContent:
        change.item = texts[choices.below(2)];
        change.other = choices.below(5);
        change.values[0] = choices.one_in(2) ? 12.0f : 14.0f;
        break;
    case Kind::WindowColour:
        change.colour |= 0xFF000000u;
        break;
    case Kind::InsertRow:
    case Kind::RemoveRow:
        change.item = choices.below(REDRAW_MAX_ROWS);
        break;
    case Kind::SwapRows:
        change.item = choices.below(REDRAW_MAX_ROWS);
        change.other = choices.below(REDRAW_MAX_ROWS);
        break;
    case Kind::RowGeometry:
        change.item = choices.below(REDRAW_MAX_ROWS);
        change.other = choices.below(3);
        detail::rect_values(choices, change.values, REDRAW_WINDOW_WIDTH - 40,
                            REDRAW_WINDOW_HEIGHT / 3);
        if (change.other != 0) {
            // Badges and labels inside a row, reaching out of it now and then.
            change.values[0] -= 20;
            change.values[1] -= 10;
        }
        break;
    case Kind::RowColour:
        change.item = choices.below(REDRAW_MAX_ROWS);
        change.other = choices.below(3);
        change.values[0] = detail::tenths(choices, 0, 12);
        break;
    }
    return change;
}

// A scene's first state and its steps, one to three changes each.
inline SceneSteps random_steps(Choices& choices, std::uint32_t step_count) {
    SceneSteps steps;
    // The first step builds the scene the later ones change.
    std::vector<SceneChange> first;
    for (std::uint32_t i = 0; i < 12; ++i) {
        first.push_back(random_change(choices));
    }
    steps.push_back(std::move(first));
    for (std::uint32_t s = 0; s < step_count && !choices.exhausted(); ++s) {
        std::vector<SceneChange> step;
        const std::uint32_t changes = 1 + choices.below(3);
        for (std::uint32_t c = 0; c < changes; ++c) {
            step.push_back(random_change(choices));
        }
        steps.push_back(std::move(step));
    }
    return steps;
}

// The window that draws as the board does, with the scene in it.
class RedrawDifferential {
public:
    RedrawDifferential()
        : adapter_(make_adapter())
        , scene_(make_root_component<RedrawScene>()) {
        RedrawScene& s = *scene_;
        s.geometry[0].set(LogicalRect{{0, 0}, {REDRAW_WINDOW_WIDTH, REDRAW_WINDOW_HEIGHT}});
        s.window.background.set(Color::from_rgb_u8(0xF3, 0xF3, 0xF3));
        s.clip.clip.set(true);
        s.list.clip.set(true);
        s.fade.opacity.set(1.0f);
        for (SimpleText* text : {&s.caption, &s.faded_caption}) {
            text->font_size.set(LogicalLength(12));
        }
        s.globals = Rc<SharedWindowAdapter>::make(ItemTreeWeak(scene_.downgrade()));
        (*s.globals)->attach(adapter_);
    }

    RedrawDifferential(const RedrawDifferential&) = delete;
    RedrawDifferential& operator=(const RedrawDifferential&) = delete;

    RedrawScene& scene() { return *scene_; }
    WindowAdapter& adapter() { return *adapter_; }

    void apply(const SceneChange& change);

    // Draws a frame into the back buffer when the window asks for one, and shows it; answers
    // whether it drew.
    bool draw() {
        MinimalSoftwareWindow& window = *adapter_->downcast<MinimalSoftwareWindow>();
        return window.draw_if_needed([&](SoftwareRenderer& renderer) {
            std::vector<Rgb565Pixel>& back = buffers_[1 - shown_];
            renderer.render(back, static_cast<std::size_t>(REDRAW_WINDOW_WIDTH));
            shown_ = 1 - shown_;
        });
    }

    const std::vector<Rgb565Pixel>& shown() const { return buffers_[shown_]; }

    // The scene drawn whole into a buffer of its own: the background, then every item.
    std::vector<Rgb565Pixel> whole_redraw() {
        std::vector<Rgb565Pixel> buffer(pixel_count());
        const Rgb565Pixel background = Rgb565Pixel::from_opaque(
            PremultipliedRgbaColor::from_color(scene_->window.background.get().color()));
        std::fill(buffer.begin(), buffer.end(), background);
        const FrameGeometry frame{{REDRAW_WINDOW_WIDTH, REDRAW_WINDOW_HEIGHT},
                                  ScaleFactor(adapter_->window().inner().scale_factor()),
                                  RenderingRotation::NoRotation};
        render_component_to_buffer(
            scene_, *adapter_, frame,
            TargetPixelSlice::from_span(buffer, static_cast<std::size_t>(REDRAW_WINDOW_WIDTH)),
            PhysicalRegion(PhysicalRectI16{{0, 0}, {REDRAW_WINDOW_WIDTH, REDRAW_WINDOW_HEIGHT}}));
        return buffer;
    }

    // The pixels in which the shown buffer differs from the whole redraw: how many, and
    // their bounding box.
    struct Difference {
        std::uint32_t pixels = 0;
        std::int32_t min_x = INT32_MAX;
        std::int32_t min_y = INT32_MAX;
        std::int32_t max_x = -1;
        std::int32_t max_y = -1;
    };
    Difference difference() {
        const std::vector<Rgb565Pixel> whole = whole_redraw();
        Difference d;
        for (std::size_t i = 0; i < whole.size(); ++i) {
            if (whole[i] == shown()[i]) {
                continue;
            }
            const auto x = static_cast<std::int32_t>(i % REDRAW_WINDOW_WIDTH);
            const auto y = static_cast<std::int32_t>(i / REDRAW_WINDOW_WIDTH);
            ++d.pixels;
            d.min_x = std::min(d.min_x, x);
            d.min_y = std::min(d.min_y, y);
            d.max_x = std::max(d.max_x, x);
            d.max_y = std::max(d.max_y, y);
        }
        return d;
    }

private:
    static Rc<WindowAdapter> make_adapter() {
        test_support::installed_test_platform();
        static const bool fonts_registered = [] {
            register_bitmap_font(INTER_REGULAR);
            register_bitmap_font(INTER_MEDIUM);
            return true;
        }();
        (void)fonts_registered;
        Rc<WindowAdapter> adapter =
            MinimalSoftwareWindow::create(RepaintBufferType::SwappedBuffers);
        adapter->set_size(
            WindowSize{PhysicalSize{static_cast<std::uint32_t>(REDRAW_WINDOW_WIDTH),
                                    static_cast<std::uint32_t>(REDRAW_WINDOW_HEIGHT)}});
        return adapter;
    }

    static std::size_t pixel_count() {
        return static_cast<std::size_t>(REDRAW_WINDOW_WIDTH) *
               static_cast<std::size_t>(REDRAW_WINDOW_HEIGHT);
    }

    BorderRectangle* card_at(std::uint32_t item) {
        RedrawScene& s = *scene_;
        switch (item) {
        case 1:
            return &s.card;
        case 7:
            return &s.clipped_card;
        case 9:
            return &s.faded_card;
        default:
            return nullptr;
        }
    }
    Clip* clip_at(std::uint32_t item) { return item == 2 ? &scene_->clip : &scene_->list; }
    ImageItem* picture_at(std::uint32_t item) {
        return item == 4 ? &scene_->picture : &scene_->clipped_picture;
    }
    SimpleText* text_at(std::uint32_t item) {
        return item == 5 ? &scene_->caption : &scene_->faded_caption;
    }
    std::vector<VRc<ItemTreeVTable, RedrawRow>>& rows() { return scene_->rows.instances; }
    void renumber_rows() { scene_->rows.edited(); }

    Rc<WindowAdapter> adapter_;
    RedrawSceneRc scene_;
    std::array<std::vector<Rgb565Pixel>, 2> buffers_{std::vector<Rgb565Pixel>(pixel_count()),
                                                     std::vector<Rgb565Pixel>(pixel_count())};
    std::size_t shown_ = 0;
};

inline void RedrawDifferential::apply(const SceneChange& change) {
    using Kind = SceneChange::Kind;
    RedrawScene& s = *scene_;
    const Color colour = Color::from_argb_encoded(change.colour);
    const auto rect = [&change] {
        return LogicalRect{{change.values[0], change.values[1]},
                           {change.values[2], change.values[3]}};
    };
    static constexpr const char* texts[] = {"", "Ready", "Printing 3 of 12",
                                            "Cyan Magenta Yellow Black", "  x  "};
    switch (change.kind) {
    case Kind::Geometry:
        s.geometry.at(change.item).set(rect());
        break;
    case Kind::Background:
        card_at(change.item)->background.set(colour);
        break;
    case Kind::Border:
        card_at(change.item)->border_color.set(colour);
        card_at(change.item)->border_width.set(LogicalLength(change.values[0]));
        break;
    case Kind::Radii: {
        BorderRectangle& card = *card_at(change.item);
        card.border_top_left_radius.set(LogicalLength(change.values[0]));
        card.border_top_right_radius.set(LogicalLength(change.values[1]));
        card.border_bottom_right_radius.set(LogicalLength(change.values[2]));
        card.border_bottom_left_radius.set(LogicalLength(change.values[3]));
        break;
    }
    case Kind::ClipOn:
        clip_at(change.item)->clip.set(change.other != 0);
        break;
    case Kind::ClipBorder:
        clip_at(change.item)->border_width.set(LogicalLength(change.values[0]));
        break;
    case Kind::Opacity:
        s.fade.opacity.set(change.values[0]);
        break;
    case Kind::ImageSource: {
        Image image;
        if (change.other < EMBEDDED_IMAGES.size()) {
            image = Image::from_static_textures(*EMBEDDED_IMAGES[change.other]);
            if (change.values[0] != 0) {
                const auto edge = [&](std::size_t i) {
                    return static_cast<std::uint16_t>(change.values[i]);
                };
                image.set_nine_slice_edges(edge(1), edge(2), edge(3), edge(1));
            }
        }
        picture_at(change.item)->source.set(image);
        break;
    }
    case Kind::ImageFit:
        picture_at(change.item)->image_fit.set(static_cast<ImageFit>(change.other));
        break;
    case Kind::Colorize:
        picture_at(change.item)->colorize.set(colour);
        break;
    case Kind::TextContent: {
        SimpleText& text = *text_at(change.item);
        text.text.set(SharedString(texts[change.other % std::size(texts)]));
        text.color.set(colour);
        text.font_size.set(LogicalLength(change.values[0]));
        break;
    }
    case Kind::WindowColour:
        s.window.background.set(colour);
        break;
    case Kind::InsertRow: {
        if (rows().size() >= REDRAW_MAX_ROWS) {
            break;
        }
        // The list makes the instance at its end; it is moved to its place afterwards.
        s.rows.wanted = rows().size() + 1;
        ensure_item_tree_instantiated(scene_);
        RedrawRow& row = *rows().back();
        const float top = 4.0f + 22.0f * static_cast<float>(change.item);
        row.geometry[0].set(LogicalRect{{6, top}, {120, 18}});
        row.geometry[1].set(LogicalRect{{100, 8}, {30, 16}});
        row.geometry[2].set(LogicalRect{{4, 2}, {90, 14}});
        row.root.background.set(Color::from_rgb_u8(0xFF, 0xFF, 0xFF));
        row.root.border_color.set(Color::from_rgb_u8(0xC8, 0xC8, 0xC8));
        row.root.border_width.set(LogicalLength(1));
        row.badge.background.set(colour);
        row.label.text.set(SharedString("Row"));
        row.label.font_size.set(LogicalLength(12));
        const std::size_t at = std::min<std::size_t>(change.item, rows().size() - 1);
        std::rotate(rows().begin() + static_cast<std::ptrdiff_t>(at), rows().end() - 1,
                    rows().end());
        renumber_rows();
        break;
    }
    case Kind::RemoveRow:
        if (change.item < rows().size()) {
            rows().erase(rows().begin() + change.item);
            renumber_rows();
        }
        break;
    case Kind::SwapRows:
        if (change.item < rows().size() && change.other < rows().size()) {
            std::swap(rows()[change.item], rows()[change.other]);
            renumber_rows();
        }
        break;
    case Kind::RowGeometry:
        if (change.item < rows().size()) {
            rows()[change.item]->geometry.at(change.other).set(rect());
        }
        break;
    case Kind::RowColour:
        if (change.item < rows().size()) {
            RedrawRow& row = *rows()[change.item];
            switch (change.other) {
            case 0:
                row.root.background.set(colour);
                row.root.border_width.set(LogicalLength(change.values[0]));
                break;
            case 1:
                row.badge.background.set(colour);
                break;
            default:
                row.label.color.set(colour);
                break;
            }
        }
        break;
    }
}

// The first step after which the window shows something else than a whole redraw, with the
// count of differing pixels; none when every step agrees.
struct RedrawMismatch {
    std::size_t step = 0;
    RedrawDifferential::Difference difference;
    std::uint32_t pixels = 0;

    std::string where() const {
        return std::to_string(pixels) + " pixels in x " + std::to_string(difference.min_x) +
               " to " + std::to_string(difference.max_x) + ", y " +
               std::to_string(difference.min_y) + " to " + std::to_string(difference.max_y);
    }
};

// How much a run compared: steps, and the frames the window drew among them.
struct RedrawCounts {
    std::uint64_t steps = 0;
    std::uint64_t frames = 0;
};

inline std::optional<RedrawMismatch> first_mismatch(const SceneSteps& steps,
                                                    RedrawCounts* counts = nullptr) {
    RedrawDifferential differential;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        for (const SceneChange& change : steps[i]) {
            differential.apply(change);
        }
        const bool drawn = differential.draw();
        if (counts != nullptr) {
            ++counts->steps;
            counts->frames += drawn ? 1 : 0;
        }
        if (const RedrawDifferential::Difference d = differential.difference(); d.pixels != 0) {
            return RedrawMismatch{i, d, d.pixels};
        }
    }
    return std::nullopt;
}

// The fewest changes of a failing list that still fail: steps after the failing one go, then
// single changes are dropped while the list keeps failing.
inline SceneSteps shrink(SceneSteps steps) {
    std::optional<RedrawMismatch> mismatch = first_mismatch(steps);
    if (!mismatch) {
        return steps;
    }
    steps.resize(mismatch->step + 1);
    bool dropped = true;
    while (dropped) {
        dropped = false;
        for (std::size_t s = 0; s < steps.size(); ++s) {
            for (std::size_t c = 0; c < steps[s].size(); ++c) {
                SceneSteps fewer = steps;
                fewer[s].erase(fewer[s].begin() + static_cast<std::ptrdiff_t>(c));
                if (fewer[s].empty() && fewer.size() > 1) {
                    fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(s));
                }
                if (first_mismatch(fewer)) {
                    steps = std::move(fewer);
                    dropped = true;
                    break;
                }
            }
            if (dropped) {
                break;
            }
        }
    }
    return steps;
}

} // namespace korva::testing
