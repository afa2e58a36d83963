#include "core/base/allocator.h"
#include "core/base/rc.h"
#include "core/graphics/shared_pixel_buffer.h"
#include "core/item_tree/conditional.h"
#include "core/item_tree/repeater.h"
#include "core/items/empty.h"
#include "core/items/image_item.h"
#include "core/items/layout_cells_of_items.h"
#include "core/items/rectangle.h"
#include "core/items/text.h"
#include "core/models/model_rc.h"
#include "core/models/vec_model.h"
#include "core/properties/property_binding.h"
#include "support/item_scene.h"
#include "support/test_window_adapter.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace korva {
namespace {

template <typename T>
using BindingFn = ErasedWeakFn<ItemTreeVTable, T()>;

// Texts measure 8 per byte across and 16 high, by the renderer of the window they are shown in.
constexpr float GLYPH_WIDTH = 8;
constexpr float LINE_HEIGHT = 16;
int measurements = 0;

LogicalSize measure_text(RenderTextRef text, std::optional<LogicalLength>, TextWrap) {
    ++measurements;
    const auto bytes = static_cast<float>(text.vtable()->text(text).len());
    return LogicalSize{bytes * GLYPH_WIDTH, LINE_HEIGHT};
}

Rc<WindowAdapter> measuring_window() {
    Rc<WindowAdapter> window = testing::make_test_window_adapter();
    testing::test_renderer(window).measure = &measure_text;
    return window;
}

struct QueueColumn;

// A row of the queue: a card as high as the row's value, at the place the column's layout
// gives it.
struct QueueRow {
    ItemTreeWeak self_weak;
    ItemWeak parent;
    RepeatedRow<float> repeated;
    Rectangle card;
    Property<float> y;
    Property<float> height;
    int geometry_evaluations = 0;

    static constexpr ItemTreeNode item_tree[] = {ItemTreeNode::item_node(0, 1, 0, 0)};
    static constexpr auto item_array() { return std::array{KORVA_ITEM(QueueRow, card)}; }

    LayoutInfo layout_info(Orientation orientation) const {
        switch (orientation) {
        case Orientation::Horizontal:
            return LayoutInfo{.min = 50, .preferred = 120};
        case Orientation::Vertical:
            return fixed_size_constraint(repeated.model_data.get());
        }
        return LayoutInfo{};
    }
    LogicalRect item_geometry(std::uint32_t) const {
        return LogicalRect{{0, y.get()}, {120, height.get()}};
    }
    void setup(const VRc<ItemTreeVTable, QueueRow>& self);
};

// A column like the print queue's list: a title, the rows, a footer image, laid out from the
// top with padding and spacing.
//
//     0 Empty root
//       1 SimpleText title       pair 0
//       2 rows (dynamic 0)       pair 1
//       3 ImageItem footer       pair 2
struct QueueColumn {
    ItemTreeWeak self_weak;
    Empty root;
    SimpleText title;
    ImageItem footer;
    Repeater<QueueRow> rows;
    // The layout's size along its direction.
    Property<float> height;
    Property<SharedVector<float>> cache;
    Property<LayoutInfo> layout_info_h;
    Property<LayoutInfo> layout_info_v;
    Property<float> title_y;
    Property<float> title_height;
    Property<float> footer_y;
    Property<float> footer_height;
    WindowAdapter* adapter = nullptr;
    int cache_evaluations = 0;
    int geometry_evaluations = 0;
    int info_h_evaluations = 0;
    int info_v_evaluations = 0;

    static constexpr std::uint32_t TITLE_NODE = 1;
    static constexpr std::uint32_t FOOTER_NODE = 3;
    static constexpr std::size_t TITLE_PAIR = 0;
    static constexpr std::size_t ROWS_PAIR = 1;
    static constexpr std::size_t FOOTER_PAIR = 2;
    static constexpr float SPACING = 4;
    static constexpr Padding PADDING{.begin = 10, .end = 6};
    static constexpr Padding PADDING_ACROSS{.begin = 8, .end = 8};
    static constexpr BoxAlignment ALIGNMENT = BoxAlignment::Start;
    // What the column sets on its title.
    static constexpr LayoutInfo TITLE_CONSTRAINT{.min = 20};

    static constexpr ItemTreeNode item_tree[] = {
        ItemTreeNode::item_node(3, 1, 0, 0),
        ItemTreeNode::item_node(0, 4, 0, 1),
        ItemTreeNode::dynamic_node(0, 0),
        ItemTreeNode::item_node(0, 4, 0, 2),
    };
    static constexpr auto item_array() {
        return std::array{KORVA_ITEM(QueueColumn, root), KORVA_ITEM(QueueColumn, title),
                          KORVA_ITEM(QueueColumn, footer)};
    }
    auto dynamic_nodes() { return std::tie(rows); }

    LayoutInfo layout_info(Orientation orientation) const {
        switch (orientation) {
        case Orientation::Horizontal:
            return layout_info_h.get();
        case Orientation::Vertical:
            return layout_info_v.get();
        }
        return LayoutInfo{};
    }
    LogicalRect item_geometry(std::uint32_t index) const {
        switch (index) {
        case TITLE_NODE:
            return LogicalRect{{8, title_y.get()}, {184, title_height.get()}};
        case FOOTER_NODE:
            return LogicalRect{{8, footer_y.get()}, {60, footer_height.get()}};
        default:
            return LogicalRect{};
        }
    }
    void window_adapter(bool, WindowAdapter*& out) const {
        if (adapter != nullptr) {
            out = adapter;
        }
    }
    void setup(const VRc<ItemTreeVTable, QueueColumn>& self);
};

using ColumnRc = VRc<ItemTreeVTable, QueueColumn>;
using RowRc = VRc<ItemTreeVTable, QueueRow>;

// The one list of cells that the cache and both layout infos are computed from.
BoxLayoutCells column_cells(const QueueColumn& self, Orientation orientation) {
    BoxLayoutCells cells;
    cells.add(item_layout_info(self, QueueColumn::TITLE_NODE, orientation) +
              QueueColumn::TITLE_CONSTRAINT);
    add_instance_cells(cells, self.rows, orientation);
    cells.add(item_layout_info(self, QueueColumn::FOOTER_NODE, orientation));
    return cells;
}

SharedVector<float> solve_column(QueueColumn& self) {
    ++self.cache_evaluations;
    return column_cells(self, Orientation::Vertical)
        .solve(self.height.get(), QueueColumn::SPACING, QueueColumn::PADDING,
               QueueColumn::ALIGNMENT);
}

LayoutInfo column_info_v(QueueColumn& self) {
    ++self.info_v_evaluations;
    return column_cells(self, Orientation::Vertical)
        .info(QueueColumn::SPACING, QueueColumn::PADDING, QueueColumn::ALIGNMENT);
}

LayoutInfo column_info_h(QueueColumn& self) {
    ++self.info_h_evaluations;
    return column_cells(self, Orientation::Horizontal).info_ortho(QueueColumn::PADDING_ACROSS);
}

template <std::size_t Pair>
float cell_position(QueueColumn& self) {
    ++self.geometry_evaluations;
    return read_layout_cell(self.cache, Pair).pos;
}

template <std::size_t Pair>
float cell_size(QueueColumn& self) {
    ++self.geometry_evaluations;
    return read_layout_cell(self.cache, Pair).size;
}

void QueueColumn::setup(const ColumnRc&) {
    title.text.set(SharedString("Queue"));
    footer.source.set(Image::from_rgba8(SharedPixelBuffer<Rgba8Pixel>(30, 15)));
    footer.width.set(LogicalLength(60));
    set_property_binding_impl(cache,
                              BindingFn<SharedVector<float>>::bind<&solve_column>(self_weak, this));
    set_property_binding_impl(layout_info_v,
                              BindingFn<LayoutInfo>::bind<&column_info_v>(self_weak, this));
    set_property_binding_impl(layout_info_h,
                              BindingFn<LayoutInfo>::bind<&column_info_h>(self_weak, this));
    set_property_binding_impl(title_y,
                              BindingFn<float>::bind<&cell_position<TITLE_PAIR>>(self_weak, this));
    set_property_binding_impl(title_height,
                              BindingFn<float>::bind<&cell_size<TITLE_PAIR>>(self_weak, this));
    set_property_binding_impl(footer_y,
                              BindingFn<float>::bind<&cell_position<FOOTER_PAIR>>(self_weak, this));
    set_property_binding_impl(footer_height,
                              BindingFn<float>::bind<&cell_size<FOOTER_PAIR>>(self_weak, this));
}

// The row's cell in the column's cache: its instance of the rows' pair.
LayoutCell row_cell(QueueRow& self) {
    ++self.geometry_evaluations;
    const std::optional<ColumnRc> column = owner_component<QueueColumn>(self.parent);
    if (!column) {
        return LayoutCell{};
    }
    return read_layout_instance((*column)->cache, QueueColumn::ROWS_PAIR,
                                self.repeated.subtree_index());
}

void QueueRow::setup(const RowRc&) {
    set_property_binding_impl(
        y,
        BindingFn<float>::bind<[](QueueRow& self) { return row_cell(self).pos; }>(self_weak, this));
    set_property_binding_impl(
        height, BindingFn<float>::bind<[](QueueRow& self) { return row_cell(self).size; }>(
                    self_weak, this));
}

// Where an item is, as the runtime sees it: (y, height).
struct Placed {
    float y;
    float height;
    friend bool operator==(const Placed&, const Placed&) = default;
};

Placed placed(const ItemRc& item) {
    const LogicalRect geometry = item.geometry();
    return Placed{geometry.origin.y, geometry.size.height};
}

class LayoutCellsOfItemsTest : public ::testing::Test {
protected:
    LayoutCellsOfItemsTest() {
        measurements = 0;
        (*column)->adapter = window.get();
        (*column)->height.set(300);
        (*column)->rows.model().set(ModelRc<float>(model));
        ensure_item_tree_instantiated(*column);
    }
    ~LayoutCellsOfItemsTest() override { column = std::nullopt; }

    QueueColumn& self() { return **column; }
    Placed title() { return placed(ItemRc(*column, QueueColumn::TITLE_NODE)); }
    Placed footer() { return placed(ItemRc(*column, QueueColumn::FOOTER_NODE)); }
    RowRc row(std::size_t i) { return self().rows.instances_vec().at(i); }
    Placed row_placed(std::size_t i) { return placed(ItemRc::new_root(row(i))); }
    // The column's constraints as its owner asks for them.
    LayoutInfo layout_info(Orientation orientation) {
        return (*column).vtable()->layout_info(column->borrow(), orientation);
    }
    std::vector<Placed> everything() {
        std::vector<Placed> all{title()};
        for (std::size_t i = 0; i < self().rows.instances_vec().size(); ++i) {
            all.push_back(row_placed(i));
        }
        all.push_back(footer());
        return all;
    }

    Rc<WindowAdapter> window = measuring_window();
    Rc<VecModel<float>> model = Rc<VecModel<float>>::make(std::vector<float>{24, 32});
    std::optional<ColumnRc> column = make_root_component<QueueColumn>();
};

// The title is measured 16 high and held at 20 by the column; the footer image (30 x 15 at
// width 60) prefers 30. From the top padding 10, with 4 between cells.
TEST_F(LayoutCellsOfItemsTest, PlacesStaticChildrenAndInstancesInChildOrder) {
    const std::vector<Placed> expected = {
        {10, 20},
        {10 + 20 + 4, 24},
        {34 + 24 + 4, 32},
        {62 + 32 + 4, 30},
    };
    EXPECT_EQ(everything(), expected);
    EXPECT_GT(measurements, 0);

    const LayoutInfo vertical = layout_info(Orientation::Vertical);
    EXPECT_EQ(vertical.preferred, 10 + 6 + 3 * 4 + 20 + 24 + 32 + 30);
    EXPECT_EQ(vertical.min, 10 + 6 + 3 * 4 + 20 + 24 + 32 + 0);
}

// Each binding that reads the cache runs once on the next read after the row's instance is
// created, and the cache itself once; nothing runs before that read, or on a second one.
TEST_F(LayoutCellsOfItemsTest, PushedRowRelaysOutOnTheNextRead) {
    (void)everything();
    const int cache_before = self().cache_evaluations;
    const int column_before = self().geometry_evaluations;
    const RowRc first = row(0);
    const int first_before = first->geometry_evaluations;

    ASSERT_TRUE(model->push_row(16).is_ok());
    EXPECT_TRUE(ensure_item_tree_instantiated(*column));
    EXPECT_EQ(self().cache_evaluations, cache_before);

    const std::vector<Placed> expected = {
        {10, 20}, {34, 24}, {62, 32}, {62 + 32 + 4, 16}, {98 + 16 + 4, 30},
    };
    EXPECT_EQ(everything(), expected);
    EXPECT_EQ(self().cache_evaluations, cache_before + 1);
    // y and height of the title and the footer, and of every row.
    EXPECT_EQ(self().geometry_evaluations, column_before + 4);
    EXPECT_EQ(first->geometry_evaluations, first_before + 2);
    EXPECT_EQ(row(2)->geometry_evaluations, 2);

    const std::vector<RowRc> rows = self().rows.instances_vec();
    const AllocationCounter allocations;
    EXPECT_EQ(title(), expected[0]);
    EXPECT_EQ(placed(ItemRc::new_root(rows[2])), expected[3]);
    EXPECT_EQ(footer(), expected[4]);
    EXPECT_EQ(allocations.allocations(), 0u);
    EXPECT_EQ(self().cache_evaluations, cache_before + 1);
}

// A row whose height changes is updated at once; the column re-solves along its direction
// only, since nothing across it changed.
TEST_F(LayoutCellsOfItemsTest, ChangedRowRelaysOutAlongTheColumnOnly) {
    (void)everything();
    (void)layout_info(Orientation::Horizontal);
    (void)layout_info(Orientation::Vertical);
    const int cache_before = self().cache_evaluations;
    const int info_v_before = self().info_v_evaluations;
    const int info_h_before = self().info_h_evaluations;

    model->set_row_data(0, 40);
    EXPECT_EQ(row_placed(0), (Placed{34, 40}));
    EXPECT_EQ(row_placed(1), (Placed{34 + 40 + 4, 32}));
    EXPECT_EQ(footer(), (Placed{78 + 32 + 4, 30}));
    EXPECT_EQ(self().cache_evaluations, cache_before + 1);
    EXPECT_EQ(layout_info(Orientation::Vertical).preferred, 10 + 6 + 3 * 4 + 20 + 40 + 32 + 30);
    EXPECT_EQ(self().info_v_evaluations, info_v_before + 1);
    (void)layout_info(Orientation::Horizontal);
    EXPECT_EQ(self().info_h_evaluations, info_h_before);
}

// Across the column every cell gets the full width: the column needs the largest minimum (the
// rows' 50 over the title's 40) and prefers the largest preference (the rows' 120), plus its
// padding; the title and the footer do not stretch, so neither does the column.
TEST_F(LayoutCellsOfItemsTest, AcrossTheColumnTheWidestCellDecides) {
    const LayoutInfo across = layout_info(Orientation::Horizontal);
    EXPECT_EQ(across.min, 8 + 8 + 50);
    EXPECT_EQ(across.preferred, 8 + 8 + 120);
    EXPECT_EQ(across.stretch, 0);
    EXPECT_EQ(across.max, LAYOUT_UNBOUNDED);

    // Without rows, the title's measured width (five bytes) is the widest, over the footer
    // image's natural 30.
    ASSERT_TRUE(model->remove_row(1).is_ok());
    ASSERT_TRUE(model->remove_row(0).is_ok());
    ensure_item_tree_instantiated(*column);
    EXPECT_EQ(layout_info(Orientation::Horizontal).min, 8 + 8 + 5 * GLYPH_WIDTH);
    EXPECT_EQ(layout_info(Orientation::Horizontal).preferred, 8 + 8 + 5 * GLYPH_WIDTH);
}

// A repeater without rows still holds its pair: the footer follows the title with one gap
// and keeps pair 2.
TEST_F(LayoutCellsOfItemsTest, EmptyRepeaterKeepsItsPair) {
    self().rows.model().set(ModelRc<float>(Rc<VecModel<float>>::make()));
    ensure_item_tree_instantiated(*column);
    EXPECT_TRUE(self().rows.instances_vec().empty());
    EXPECT_EQ(everything(), (std::vector<Placed>{{10, 20}, {10 + 20 + 4, 30}}));
    EXPECT_EQ(self().cache.get().len(), 3u * 2);
    EXPECT_EQ(layout_info(Orientation::Vertical).preferred, 10 + 6 + 4 + 20 + 30);
}

// Solved between the push and the settle that creates the instance, the new row's slot is
// there without an instance: it asks for nothing and gets no height.
TEST_F(LayoutCellsOfItemsTest, RowWithoutItsInstanceYetTakesNoHeight) {
    ASSERT_TRUE(model->push_row(16).is_ok());
    self().height.set(200);
    EXPECT_EQ(self().rows.instances_vec().size(), 2u);
    const BoxLayoutCells cells = column_cells(self(), Orientation::Vertical);
    ASSERT_EQ(cells.cells().size(), 5u);
    EXPECT_EQ(cells.cells()[3].constraint, ABSENT_INSTANCE_CONSTRAINT);
    EXPECT_EQ(read_layout_instance(self().cache, QueueColumn::ROWS_PAIR, 2).size, 0);

    ensure_item_tree_instantiated(*column);
    EXPECT_EQ(row_placed(2), (Placed{98, 16}));
}

using LayoutCellsOfItemsDeathTest = LayoutCellsOfItemsTest;

TEST_F(LayoutCellsOfItemsDeathTest, ItemsNeedAWindowToBeMeasuredIn) {
    self().adapter = nullptr;
    EXPECT_DEATH((void)title(), "^called `Result::unwrap\\(\\)` on an `Err` value\n$");
    self().adapter = window.get();
}

// A button like the panel's push button: a conditional icon, held at 17 however large its
// image, then the caption, side by side with 10 between them. The conditional is one slot
// while the icon exists and none otherwise; either way the caption is pair 1.
struct ButtonIcon {
    ItemTreeWeak self_weak;
    ItemWeak parent;
    Rectangle image;

    static constexpr ItemTreeNode item_tree[] = {ItemTreeNode::item_node(0, 1, 0, 0)};
    static constexpr auto item_array() { return std::array{KORVA_ITEM(ButtonIcon, image)}; }
    // The image's natural size.
    LayoutInfo layout_info(Orientation) const { return LayoutInfo{.preferred = 24, .stretch = 0}; }
};

struct IconButton {
    ItemTreeWeak self_weak;
    Empty root;
    Rectangle caption;
    Conditional<ButtonIcon> icon;
    Property<SharedVector<float>> cache;
    WindowAdapter* adapter = nullptr;

    static constexpr std::size_t CAPTION_PAIR = 1;
    static constexpr float ICON_SIZE = 17;

    static constexpr ItemTreeNode item_tree[] = {
        ItemTreeNode::item_node(2, 1, 0, 0),
        ItemTreeNode::dynamic_node(0, 0),
        ItemTreeNode::item_node(0, 3, 0, 1),
    };
    static constexpr auto item_array() {
        return std::array{KORVA_ITEM(IconButton, root), KORVA_ITEM(IconButton, caption)};
    }
    auto dynamic_nodes() { return std::tie(icon); }
    void window_adapter(bool, WindowAdapter*& out) const { out = adapter; }
    void setup(const VRc<ItemTreeVTable, IconButton>&) {
        set_property_binding_impl(cache, BindingFn<SharedVector<float>>::bind<[](IconButton& self) {
                                      BoxLayoutCells cells;
                                      add_instance_cells(cells, self.icon, Orientation::Horizontal,
                                                         LayoutInfo{.max = ICON_SIZE});
                                      cells.add(item_layout_info(self, 2, Orientation::Horizontal) +
                                                fixed_size_constraint(60));
                                      return cells.solve(200, 10, Padding{}, BoxAlignment::Start);
                                  }>(self_weak, this));
    }
};

TEST(LayoutCellsOfConditionalTest, ConditionalIsOneSlotWhileItsInstanceExists) {
    const Rc<WindowAdapter> window = measuring_window();
    const VRc<ItemTreeVTable, IconButton> button = make_root_component<IconButton>();
    button->adapter = window.get();
    EXPECT_EQ(read_layout_cell(button->cache, IconButton::CAPTION_PAIR).pos, 0);

    button->icon.model.set(true);
    ensure_item_tree_instantiated(button);
    EXPECT_EQ(read_layout_instance(button->cache, 0, 0).size, IconButton::ICON_SIZE);
    EXPECT_EQ(read_layout_cell(button->cache, IconButton::CAPTION_PAIR).pos,
              IconButton::ICON_SIZE + 10);

    button->icon.model.set(false);
    ensure_item_tree_instantiated(button);
    EXPECT_EQ(read_layout_cell(button->cache, IconButton::CAPTION_PAIR).pos, 0);
    EXPECT_EQ(read_layout_cell(button->cache, IconButton::CAPTION_PAIR).size, 60);
}

} // namespace
} // namespace korva
