/*
 * Checks repeaters and conditionals inside a real window tree, from a change in the model to the
 * instances that appear, are fed or go away. Rows log their creation, update, init and destruction
 * to a shared list, and ids from a shared counter tell a reused instance from a new one. Most
 * tests set a model, call ensure() to bring the tree up to date, clear the log, make an edit and
 * compare the log before or after the next ensure(). Later tests cover visiting, focus order,
 * conditional pages and the errors that end the process.
 */
#include "core/base/allocator.h"
#include "core/base/log.h"
#include "core/base/rc.h"
#include "core/item_tree/conditional.h"
#include "core/item_tree/item_tree_component.h"
#include "core/item_tree/repeater.h"
#include "core/models/int_model.h"
#include "core/models/model_notify.h"
#include "core/models/model_rc.h"
#include "core/models/vec_model.h"
#include "support/item_tree_shapes.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace korva {
namespace {

using testing::TestItem;

// What the instances did, in order: "new 3", "update 3 row 1 = 20", "init 3", "drop 3".
std::vector<std::string> events;
// Counts up for each Row built, so an instance made anew for the same row has a different id.
int next_id = 0;

std::string event(const char* what, int id) {
    return std::string(what) + " " + std::to_string(id);
}

// A repeated row: its index and data in properties, as generated rows keep them.
struct Row {
    using Data = int;

    Row()
        : id(next_id++) {
        events.push_back(event("new", id));
    }
    ~Row() { events.push_back(event("drop", id)); }

    ItemTreeWeak self_weak;
    ItemWeak parent;
    TestItem root;
    TestItem label;
    Property<int> index;
    Property<int> model_data;
    int id;

    static constexpr ItemTreeNode item_tree[] = {
        ItemTreeNode::item_node(1, 1, 0, 0),
        ItemTreeNode::item_node(0, 2, 0, 1),
    };
    static constexpr auto item_array() {
        return std::array{KORVA_ITEM(Row, root), KORVA_ITEM(Row, label)};
    }
    // Logs before setting the properties; the log shows that the call came, while shown() reads
    // the properties and shows what the instance now holds.
    void update(std::uint32_t row, const int& data) {
        events.push_back(event("update", id) + " row " + std::to_string(row) + " = " +
                         std::to_string(data));
        index.set(static_cast<int>(row));
        model_data.set(data);
    }
    void init();
    // Reads the index property, so the answer follows the row when earlier rows are removed and
    // update has run.
    std::uint32_t subtree_index() const { return static_cast<std::uint32_t>(index.get()); }
};

// Something init reads, to show that the read records no dependency.
Property<int> read_by_init;

// Defined after the class because it needs read_by_init. The tracked get() would tie a binding
// under evaluation to that property if init ran inside its tracking.
void Row::init() {
    events.push_back(event("init", id));
    (void)read_by_init.get();
}

// A page: a root with one child.
struct Page {
    ItemTreeWeak self_weak;
    ItemWeak parent;
    TestItem root;
    TestItem body;

    static constexpr ItemTreeNode item_tree[] = {
        ItemTreeNode::item_node(1, 1, 0, 0),
        ItemTreeNode::item_node(0, 2, 0, 1),
    };
    static constexpr auto item_array() {
        return std::array{KORVA_ITEM(Page, root), KORVA_ITEM(Page, body)};
    }
};

// The main window's tree: the row repeater at node 6 (dynamic 5) under node 4, and five
// conditional pages at nodes 9 to 13 (dynamic 0 to 4) under node 2, each shown while
// `current_subpage` has its value.
struct Window {
    ItemTreeWeak self_weak;
    TestItem window;
    TestItem side_bar;
    TestItem page_area;
    TestItem frame;
    TestItem icon_column;
    TestItem settings_icon;
    TestItem settings_image;
    TestItem settings_touch;
    std::array<Conditional<Page>, 5> pages;
    Repeater<Row> icons;
    Property<int> current_subpage;

    // Static nodes give child count, first child, parent and place in item_array(); dynamic ones
    // give their dynamic index and parent. Node 2 therefore has five children from node 9 on. Node
    // 7 uses array entry 6 because the dynamic node 6 takes no entry there, so from that point the
    // two numberings differ by one.
    static constexpr ItemTreeNode item_tree[] = {
        ItemTreeNode::item_node(3, 1, 0, 0), ItemTreeNode::item_node(2, 4, 0, 1),
        ItemTreeNode::item_node(5, 9, 0, 2), ItemTreeNode::item_node(0, 14, 0, 3),
        ItemTreeNode::item_node(1, 6, 1, 4), ItemTreeNode::item_node(2, 7, 1, 5),
        ItemTreeNode::dynamic_node(5, 4),    ItemTreeNode::item_node(0, 9, 5, 6),
        ItemTreeNode::item_node(0, 9, 5, 7), ItemTreeNode::dynamic_node(0, 2),
        ItemTreeNode::dynamic_node(1, 2),    ItemTreeNode::dynamic_node(2, 2),
        ItemTreeNode::dynamic_node(3, 2),    ItemTreeNode::dynamic_node(4, 2),
    };
    static constexpr auto item_array() {
        return std::array{
            KORVA_ITEM(Window, window),         KORVA_ITEM(Window, side_bar),
            KORVA_ITEM(Window, page_area),      KORVA_ITEM(Window, frame),
            KORVA_ITEM(Window, icon_column),    KORVA_ITEM(Window, settings_icon),
            KORVA_ITEM(Window, settings_image), KORVA_ITEM(Window, settings_touch),
        };
    }
    // The position in this tuple is the dynamic index used in item_tree, so the five pages must
    // come first and the icons sixth.
    auto dynamic_nodes() {
        return std::tie(pages[0], pages[1], pages[2], pages[3], pages[4], icons);
    }
    void setup(const VRc<ItemTreeVTable, Window>& self) {
        // The window owns the pages, so the bindings cannot outlive it.
        for (int page = 0; page < 5; ++page) {
            Window* owner = self.get();
            // Each page's condition reads current_subpage with a tracked get(), so changing that
            // property is enough to make the conditions stale; the pages themselves change at the
            // next ensure().
            pages[page].model.set_binding(
                [owner, page] { return owner->current_subpage.get() == page; });
        }
    }
};

using VecRows = VecModel<int>;

// "main:4" for the window's node 4, "main.6[1]:0" for the root of row instance 1,
// "main.9[0]:1" for the body of the page at node 9.
std::string item_name(const ItemTreeRc& component, std::uint32_t index) {
    if (component.downcast<Window>()) {
        return "main:" + std::to_string(index);
    }
    // parent_node fills this in with the dynamic node the component hangs from, node 6 for rows
    // and 9 to 13 for pages, which gives the number after "main.".
    ItemWeak parent;
    component.vtable()->parent_node(component.borrow(), parent);
    // A page has at most one instance, so it counts as 0; a row reports its own index.
    const std::uint32_t instance =
        component.downcast<Row>() ? component.vtable()->subtree_index(component.borrow()) : 0;
    return "main." + std::to_string(parent.index()) + "[" + std::to_string(instance) +
           "]:" + std::to_string(index);
}
std::string item_name(const std::optional<ItemRc>& item) {
    return item ? item_name(item->item_tree(), item->index()) : "none";
}

class RepeaterTest : public ::testing::Test {
protected:
    // The home page is shown from the start; rows come with each test's model.
    void SetUp() override {
        // Run before the log and the counter are reset, so each test starts with an empty log and
        // its first row gets id 0.
        ensure();
        events.clear();
        next_id = 0;
    }
    void TearDown() override {
        // The tree has to be destroyed before the items are counted, which is why the fixture
        // holds the window in an optional.
        window = std::nullopt;
        EXPECT_EQ(TestItem::alive, 0);
    }

    Repeater<Row>& icons() { return (*window)->icons; }
    // True when something had to be brought up to date, false when the tree was already current.
    bool ensure() { return ensure_item_tree_instantiated(*window); }
    // Rows shown, as "id:row=data".
    std::vector<std::string> shown() {
        std::vector<std::string> rows;
        for (const auto& instance : icons().instances_vec()) {
            rows.push_back(std::to_string(instance->id) + ":" +
                           std::to_string(instance->index.get()) + "=" +
                           std::to_string(instance->model_data.get()));
        }
        return rows;
    }
    // Sets the model without creating rows; that happens at the next ensure(). The returned handle
    // lets the test edit the model afterwards.
    Rc<VecRows> use_rows(std::vector<int> rows) {
        Rc<VecRows> model = Rc<VecRows>::make(std::move(rows));
        icons().model().set(ModelRc<int>(model));
        return model;
    }

    std::optional<VRc<ItemTreeVTable, Window>> window = make_root_component<Window>();
};

TEST_F(RepeaterTest, FirstUpdateCreatesAnInstancePerRowAndInitsEachOnce) {
    use_rows({10, 20, 30});
    EXPECT_TRUE(ensure());
    // The order within a row matters: update comes before init, so init can already rely on the
    // row's index and data.
    const std::vector<std::string> expected = {
        "new 0", "update 0 row 0 = 10", "init 0", "new 1", "update 1 row 1 = 20", "init 1",
        "new 2", "update 2 row 2 = 30", "init 2",
    };
    EXPECT_EQ(events, expected);
    events.clear();
    // Counting starts here, after the rows exist, and shows that an update with nothing to do
    // costs no allocation.
    const AllocationCounter allocations;
    EXPECT_FALSE(ensure());
    EXPECT_EQ(allocations.allocations(), 0u);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(icons().range(), (IndexRange{0, 3}));
}

TEST_F(RepeaterTest, PushAddsOneInstanceWithoutTouchingTheOthers) {
    const Rc<VecRows> rows = use_rows({10, 20, 30});
    ensure();
    events.clear();
    // The new row goes to the end, so no other row changes its index and the log holds nothing for
    // ids 0 to 2.
    rows->push(40);
    EXPECT_TRUE(ensure());
    const std::vector<std::string> expected = {"new 3", "update 3 row 3 = 40", "init 3"};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(shown(), (std::vector<std::string>{"0:0=10", "1:1=20", "2:2=30", "3:3=40"}));
}

TEST_F(RepeaterTest, RemovingRowZeroDestroysOneInstanceAndUpdatesTheRest) {
    const Rc<VecRows> rows = use_rows({10, 20, 30});
    ensure();
    events.clear();
    rows->remove(0);
    // The instance is destroyed during remove() itself; the remaining ones hear about their new
    // rows at the next ensure().
    EXPECT_EQ(events, std::vector<std::string>{"drop 0"});
    EXPECT_TRUE(ensure());
    // The log was not cleared in between, so the early drop comes first again. Instances 1 and 2
    // are kept and move to rows 0 and 1.
    const std::vector<std::string> expected = {"drop 0", "update 1 row 0 = 20",
                                               "update 2 row 1 = 30"};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(shown(), (std::vector<std::string>{"1:0=20", "2:1=30"}));
}

TEST_F(RepeaterTest, SetRowDataUpdatesThatInstanceDuringTheCall) {
    const Rc<VecRows> rows = use_rows({10, 20, 30});
    ensure();
    events.clear();
    rows->set_row_data(1, 25);
    // Checked before ensure() on purpose: the value reaches the instance within set_row_data,
    // which leaves nothing for the next update.
    EXPECT_EQ(events, std::vector<std::string>{"update 1 row 1 = 25"});
    EXPECT_FALSE(ensure());
    EXPECT_EQ(shown(), (std::vector<std::string>{"0:0=10", "1:1=25", "2:2=30"}));
}

TEST_F(RepeaterTest, RowChangedWhileTheBindingIsDirtyReachesItsInstanceAtTheNextUpdate) {
    const Rc<VecRows> rows = use_rows({10, 20, 30});
    Property<int> selector;
    // Reading selector does not affect which model is returned; it just gives the test a way to
    // make the binding dirty.
    icons().model().set_binding([&selector, rows] {
        (void)selector.get();
        return ModelRc<int>(rows);
    });
    ensure();
    events.clear();
    // The binding is dirty when the row changes, and then gives the same model again.
    selector.set(1);
    rows->set_row_data(1, 25);
    // While the binding is dirty the repeater cannot know whether this model will still be its
    // own, so it must not feed the row yet.
    EXPECT_TRUE(events.empty());
    ensure();
    // The model turned out to be the same object, so the instances are kept and just the marked
    // one is fed, without updates for rows 0 and 2.
    EXPECT_EQ(events, std::vector<std::string>{"update 1 row 1 = 25"});
    EXPECT_EQ(shown(), (std::vector<std::string>{"0:0=10", "1:1=25", "2:2=30"}));
}

// Rows computed from a property: row r is r times `scale`, a tracked read.
struct ScaledRows {
    using Data = int;

    // A fixed count, so that changing scale affects the values but not the number of rows.
    std::uint32_t row_count() const { return 3; }
    std::optional<int> row_data(std::uint32_t row) const {
        return row < 3 ? std::optional<int>(static_cast<int>(row) * scale.get()) : std::nullopt;
    }
    // Announces that the row has a new value, whatever the data.
    void set_row_data(std::uint32_t row, int) { notify.row_changed(row); }
    // The editing calls report success without doing anything; the test uses just set_row_data.
    ModelEditResult push_row(int) { return Ok{}; }
    ModelEditResult remove_row(std::uint32_t) { return Ok{}; }
    ModelEditResult insert_row(std::uint32_t, int) { return Ok{}; }
    ModelTracker model_tracker() const { return notify.tracker(); }
    AnyRef as_any() { return AnyRef::of(*this); }

    Property<int> scale{10};
    ModelNotify notify;
};

TEST_F(RepeaterTest, RowChangedFetchesTheRowWithoutRecordingADependency) {
    const Rc<ScaledRows> rows = Rc<ScaledRows>::make();
    icons().model().set(ModelRc<int>(rows));
    ensure();
    events.clear();
    // A binding whose evaluation announces a changed row.
    int evaluations = 0;
    Property<int> announcer;
    // Evaluating this binding makes the repeater fetch row 1 in the middle of it, and that fetch
    // reads scale through a tracked get().
    announcer.set_binding([&] {
        ModelRc<int>(rows).set_row_data(1, 0);
        return ++evaluations;
    });
    EXPECT_EQ(announcer.get(), 1);
    // Row 1 times scale 10 gives 10; the 0 passed to set_row_data is not used, which shows that
    // the value was fetched from the model.
    EXPECT_EQ(events, std::vector<std::string>{"update 1 row 1 = 10"});
    // The repeater's read of the row is not the binding's.
    rows->scale.set(20);
    // Had the fetch been recorded, setting scale would have made announcer dirty and a second
    // evaluation would have returned 2.
    EXPECT_FALSE(announcer.is_dirty());
    EXPECT_EQ(announcer.get(), 1);
}

TEST_F(RepeaterTest, ADifferentModelObjectRecreatesEveryInstance) {
    const Rc<VecRows> first = use_rows({10, 20});
    ensure();
    events.clear();
    // The same object again keeps the instances.
    icons().model().set(ModelRc<int>(first));
    EXPECT_FALSE(ensure());
    // A binding instead of a plain value makes no difference either, since what counts is the
    // model object it gives.
    icons().model().set_binding([first] { return ModelRc<int>(first); });
    EXPECT_FALSE(ensure());
    EXPECT_TRUE(events.empty());

    // Same contents but another object: the old instances go first, and the new ones get ids 2 and
    // 3 instead of being reused.
    const Rc<VecRows> second = use_rows({10, 20});
    EXPECT_TRUE(ensure());
    const std::vector<std::string> expected = {
        "drop 0",
        "drop 1",
        "new 2",
        "update 2 row 0 = 10",
        "init 2",
        "new 3",
        "update 3 row 1 = 20",
        "init 3",
    };
    EXPECT_EQ(events, expected);
    // The first model no longer reaches the repeater.
    events.clear();
    first->push(30);
    EXPECT_FALSE(ensure());
    EXPECT_TRUE(events.empty());
}

TEST_F(RepeaterTest, AModelWithoutNotificationsDetachesTheOldOne) {
    const Rc<VecRows> first = use_rows({10, 20});
    ensure();
    // The values here equal the row numbers, so instances 2 to 4 show 0 to 2.
    icons().model().set(ModelRc<int>(Rc<IntModel>::make(3)));
    EXPECT_TRUE(ensure());
    EXPECT_EQ(shown(), (std::vector<std::string>{"2:0=0", "3:1=1", "4:2=2"}));
    events.clear();
    // A repeater still attached to the first model would feed its row 0 again or add a row, and
    // one of the checks below would fail.
    first->push(30);
    first->set_row_data(0, 5);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(ensure());
}

TEST_F(RepeaterTest, ResetReplacesEveryInstance) {
    const Rc<VecRows> rows = use_rows({10, 20, 30});
    ensure();
    events.clear();
    // A reset says nothing about which rows survived, so even row 0 gets a new instance, id 3,
    // instead of an update.
    rows->set_vec({5});
    EXPECT_TRUE(ensure());
    const std::vector<std::string> expected = {
        "drop 0", "drop 1", "drop 2", "new 3", "update 3 row 0 = 5", "init 3"};
    EXPECT_EQ(events, expected);
}

// At namespace scope so that the log sink, a lambda without captures, can reach it.
std::vector<std::string> log_lines;

TEST_F(RepeaterTest, TooManyRowsAreLoggedAndGiveNoInstances) {
    // Two rows are shown first, so the test also proves that existing instances go away when the
    // model becomes too large.
    use_rows({1, 2});
    ensure();
    log_lines.clear();
    const LogSink previous =
        set_log_sink([](std::string_view line) { log_lines.emplace_back(line); });
    icons().model().set(ModelRc<int>(Rc<IntModel>::make(2000000)));
    EXPECT_TRUE(ensure());
    // Put back before the checks, so that later output no longer lands in log_lines.
    set_log_sink(previous);
    EXPECT_EQ(log_lines, std::vector<std::string>{
                             "A repeater's model has 2000000 rows: too many to instantiate"});
    EXPECT_TRUE(icons().instances_vec().empty());
    EXPECT_EQ(icons().range(), (IndexRange{0, 0}));
}

// A model of `count` rows, row r holding r, whose size changes in one notification each way.
class ResizableRows {
public:
    using Data = int;

    std::uint32_t row_count() const { return count_; }
    std::optional<Data> row_data(std::uint32_t row) const {
        return row < count_ ? std::optional<Data>(static_cast<Data>(row)) : std::nullopt;
    }
    void set_row_data(std::uint32_t, Data) {}
    // Editing by row is refused here and the other two calls share this answer; the size changes
    // through resize alone.
    ModelEditResult push_row(Data) { return Err(ModelEditError::not_supported("ResizableRows")); }
    ModelEditResult remove_row(std::uint32_t) { return push_row(0); }
    ModelEditResult insert_row(std::uint32_t, Data) { return push_row(0); }
    ModelTracker model_tracker() const { return notify_.tracker(); }
    AnyRef as_any() { return AnyRef::of(*this); }

    // The new count is stored before the notification, so a listener that asks for row_count()
    // already gets it. Going from 4 to 1 announces 3 rows removed at row 1, going from 1 to 3
    // announces 2 rows added at row 1, and an equal count announces nothing.
    void resize(std::uint32_t count) {
        const std::uint32_t old = std::exchange(count_, count);
        if (count < old) {
            notify_.row_removed(count, old - count);
        } else if (count > old) {
            notify_.row_added(old, count - old);
        }
    }

private:
    std::uint32_t count_ = 0;
    ModelNotify notify_;
};

// Once the model is back under the limit, its rows are shown again, however it got there.
TEST_F(RepeaterTest, AModelBackUnderTheRowLimitIsShownAgain) {
    const LogSink previous = set_log_sink([](std::string_view) {});
    for (const bool in_one_step : {false, true}) {
        const Rc<ResizableRows> rows = Rc<ResizableRows>::make();
        icons().model().set(ModelRc<int>(rows));
        rows->resize(2);
        ensure();
        // One row beyond the limit is enough to lose all instances. With none left, the edits that
        // follow start at row 1 or 3, past the end of what is shown, and the repeater must take
        // notice of them all the same.
        rows->resize(REPEATER_MAX_ROWS + 1);
        ensure();
        EXPECT_TRUE(icons().instances_vec().empty());
        if (in_one_step) {
            rows->resize(3);
        } else {
            // The first step goes below the final size, so the return consists of a removal and an
            // addition instead of a single removal.
            rows->resize(1);
            rows->resize(3);
        }
        ensure();
        EXPECT_EQ(icons().range(), (IndexRange{0, 3})) << in_one_step;
        EXPECT_EQ(icons().instances_vec().size(), 3u) << in_one_step;
        // Checks that ordinary growth works again after the recovery, not just the return itself.
        rows->resize(4);
        ensure();
        EXPECT_EQ(icons().instances_vec().size(), 4u) << in_one_step;
    }
    set_log_sink(previous);
}

TEST_F(RepeaterTest, EmptyModelGivesNoInstances) {
    // No model has been set at this point, and that counts as having no rows.
    EXPECT_FALSE(ensure());
    EXPECT_EQ(icons().range(), (IndexRange{0, 0}));
    use_rows({});
    ensure();
    EXPECT_EQ(icons().range(), (IndexRange{0, 0}));
    EXPECT_EQ(icons().instance_at(0), std::nullopt);
}

TEST_F(RepeaterTest, InitRecordsNoDependencyOfTheBindingBeingEvaluated) {
    use_rows({1});
    int evaluations = 0;
    Property<int> outer;
    outer.set_binding([&] {
        // Creates the row, and with it runs init, while outer is being evaluated.
        ensure();
        return ++evaluations;
    });
    EXPECT_EQ(outer.get(), 1);
    // Guards the test against passing for nothing: if init had not run by now, there would be no
    // read that could have been recorded.
    ASSERT_EQ(events, (std::vector<std::string>{"new 0", "update 0 row 0 = 1", "init 0"}))
        << "init ran inside the outer binding";
    // Adding 1 to the untracked value makes sure the property really changes; a recorded read
    // would then evaluate outer again and return 2.
    read_by_init.set(read_by_init.get_untracked() + 1);
    EXPECT_EQ(outer.get(), 1);
}

// Visits the roots of the repeater's instances only; aborts at the instance with that id.
VisitChildrenResult visit_roots(Repeater<Row>& repeater, TraversalOrder order, int stop,
                                std::vector<int>& seen) {
    // The visitor reports the item index, which is 0 for a root; visit() answers with the position
    // of the instance in its place, so stopping at id 2 gives abort(2, 0).
    FnItemVisitor visitor([&](const ItemTreeRc& component, std::uint32_t index, ItemRef) {
        const int id = (*component.downcast<Row>())->id;
        seen.push_back(id);
        return id == stop ? VisitChildrenResult::abort(index, 0) : VisitChildrenResult::CONTINUE;
    });
    return repeater.visit(order, visitor.as_ref());
}

TEST_F(RepeaterTest, ReverseVisitStartsAtTheLastInstance) {
    use_rows({1, 2, 3, 4});
    ensure();
    std::vector<int> seen;
    EXPECT_EQ(visit_roots(icons(), TraversalOrder::Reverse, 2, seen),
              VisitChildrenResult::abort(2, 0));
    EXPECT_EQ(seen, (std::vector<int>{3, 2}));
    seen.clear();
    // Ids start at 0, so -1 matches no instance and the visit runs to the end.
    EXPECT_EQ(visit_roots(icons(), TraversalOrder::Forward, -1, seen),
              VisitChildrenResult::CONTINUE);
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3}));

    // Through the window, the abort names the dynamic node and the instance.
    FnItemVisitor visitor([](const ItemTreeRc& component, std::uint32_t index, ItemRef) {
        return component.downcast<Row>() && (*component.downcast<Row>())->id == 2
                   ? VisitChildrenResult::abort(index, 0)
                   : VisitChildrenResult::CONTINUE;
    });
    // Node 4 has the repeater as its one child, so the visit starts at the last row and stops at
    // instance 2 of node 6.
    EXPECT_EQ((*window).vtable()->visit_children_item(window->borrow(), 4, TraversalOrder::Reverse,
                                                      visitor.as_ref()),
              VisitChildrenResult::abort(6, 2));
}

TEST_F(RepeaterTest, RemovedRowIsNoLongerVisitedAfterTheNextUpdate) {
    const Rc<VecRows> rows = use_rows({1, 2, 3});
    ensure();
    rows->remove(1);
    ensure();
    std::vector<int> seen;
    visit_roots(icons(), TraversalOrder::Forward, -1, seen);
    // The instance with id 1 is gone, while the one with id 2 lives on as the second row.
    EXPECT_EQ(seen, (std::vector<int>{0, 2}));
}

TEST_F(RepeaterTest, InstancesJoinTheNavigationOfTheWindow) {
    use_rows({1, 2, 3});
    ensure();
    const ItemRc first = ItemRc::new_root(*icons().instance_at(0));
    const ItemRc last = ItemRc::new_root(*icons().instance_at(2));
    // The parent item is node 4, since the dynamic node in between is not an item; parent_node
    // further down does name node 6.
    EXPECT_EQ(first.parent_item(ParentItemTraversalMode::StopAtPopups), ItemRc(*window, 4));
    EXPECT_EQ(first.next_sibling(), ItemRc::new_root(*icons().instance_at(1)));
    // The repeater is the only child of node 4, so nothing follows its last row.
    EXPECT_EQ(last.next_sibling(), std::nullopt);
    EXPECT_EQ(ItemRc(*window, 4).last_child(), last);
    EXPECT_EQ(icons().instance_at(2).value()->subtree_index(), 2u);
    ItemWeak parent;
    last.item_tree().vtable()->parent_node(last.item_tree().borrow(), parent);
    EXPECT_EQ(parent, ItemWeak(window->downgrade(), 6));

    // The focus chain runs through every instance and the shown page, and wraps.
    std::vector<std::string> names;
    // Starts at the window's root and stops on coming back to it; the limit of 100 ends the loop
    // if the chain never returns there.
    ItemRc item = ItemRc::new_root(*window);
    do {
        item = item.next_focus_item();
        names.push_back(item_name(item));
    } while (!(item == ItemRc::new_root(*window)) && names.size() < 100);
    // The order is depth first: a node comes before its children, the rows stand where node 6 is
    // and the page where node 9 is. Nodes 10 to 13 add nothing because their pages are not shown,
    // and the root closes the circle.
    const std::vector<std::string> expected = {
        "main:1",      "main:4",      "main.6[0]:0", "main.6[0]:1", "main.6[1]:0", "main.6[1]:1",
        "main.6[2]:0", "main.6[2]:1", "main:5",      "main:7",      "main:8",      "main:2",
        "main.9[0]:0", "main.9[0]:1", "main:3",      "main:0",
    };
    EXPECT_EQ(names, expected);
}

TEST_F(RepeaterTest, ConditionalPagesFollowTheirConditions) {
    ensure();
    // Looks at all five pages instead of stopping at the first hit, so two pages shown at once
    // would fail the test; -1 means that none is shown.
    const auto shown_page = [this]() -> int {
        int shown = -1;
        for (int page = 0; page < 5; ++page) {
            if ((*window)->pages[page].instance_at(0)) {
                EXPECT_EQ(shown, -1) << "two pages shown";
                shown = page;
            }
        }
        return shown;
    };
    EXPECT_EQ(shown_page(), 0);
    // Kept weak, so that the test itself does not keep the page alive after the switch.
    const ItemTreeWeak home = (*(*window)->pages[0].instance_at(0)).downgrade();
    (*window)->current_subpage.set(3);
    EXPECT_TRUE(ensure());
    EXPECT_EQ(shown_page(), 3);
    EXPECT_FALSE(home.upgrade());
    (*window)->current_subpage.set(0);
    EXPECT_TRUE(ensure());
    EXPECT_EQ(shown_page(), 0);
    // Coming back builds a new page; whatever state the first one held is lost.
    EXPECT_FALSE((*(*window)->pages[0].instance_at(0)).downgrade() == home);
    EXPECT_EQ(item_name(ItemRc(*window, 2).first_child()), "main.9[0]:0");
}

// A row written the short way: the row bookkeeping comes from RepeatedRow.
struct PlainRow {
    ItemTreeWeak self_weak;
    ItemWeak parent;
    // Stands in for the index, model_data, update and subtree_index that Row writes out by hand.
    RepeatedRow<int> repeated;
    TestItem root;

    static constexpr ItemTreeNode item_tree[] = {ItemTreeNode::item_node(0, 1, 0, 0)};
    static constexpr auto item_array() { return std::array{KORVA_ITEM(PlainRow, root)}; }
};

TEST(RepeatedRowTest, KeepsTheRowAndItsValueAndAnswersTheSubtreeIndex) {
    Repeater<PlainRow> repeater;
    const Rc<VecRows> rows = Rc<VecRows>::make(std::vector<int>{7, 8, 9});
    repeater.model().set(ModelRc<int>(rows));
    // Without a window the test updates the repeater itself and passes the factory that makes one
    // instance.
    repeater.ensure_updated([] { return make_child_component<PlainRow>(ItemWeak()); });
    const VRc<ItemTreeVTable, PlainRow> second = *repeater.instance_at(1);
    EXPECT_EQ(second->repeated.index.get(), 1);
    EXPECT_EQ(second->repeated.model_data.get(), 8);
    EXPECT_EQ(second.vtable()->subtree_index(second.borrow()), 1u);
    rows->remove(0);
    repeater.ensure_updated([] { return make_child_component<PlainRow>(ItemWeak()); });
    // The instance is the same one as before, now at row 0. Its value is still 8, because that row
    // moved up together with it.
    EXPECT_EQ(second.vtable()->subtree_index(second.borrow()), 0u);
    EXPECT_EQ(second->repeated.model_data.get(), 8);
}

// A row whose update edits the model it is fed from.
struct EditingRow {
    using Data = int;
    ItemTreeWeak self_weak;
    ItemWeak parent;
    TestItem root;
    // Set by the death test before the update; a plain pointer is enough because rows is still in
    // scope while update runs.
    static inline VecRows* model = nullptr;

    static constexpr ItemTreeNode item_tree[] = {ItemTreeNode::item_node(0, 1, 0, 0)};
    static constexpr auto item_array() { return std::array{KORVA_ITEM(EditingRow, root)}; }
    // Runs while the repeater is busy feeding its rows, so the notification of the push comes back
    // to a repeater that is already borrowed.
    void update(std::uint32_t, const int&) { model->push(0); }
};

// The statement runs in a child process, so the static model pointer stays null in the test
// program itself. The pattern spans the whole error output, so any extra text would fail the test.
TEST(RepeaterDeathTest, EditingTheModelFromUpdateIsFatal) {
    EXPECT_DEATH(
        {
            Repeater<EditingRow> repeater;
            const Rc<VecRows> rows = Rc<VecRows>::make(std::vector<int>{1});
            EditingRow::model = rows.get();
            repeater.model().set(ModelRc<int>(rows));
            repeater.ensure_updated([] { return make_child_component<EditingRow>(ItemWeak()); });
        },
        "^already borrowed: BorrowMutError\n$");
}

TEST(RepeaterDeathTest, FactoryErrorIsFatal) {
    EXPECT_DEATH(
        {
            Repeater<Row> repeater;
            repeater.model().set(ModelRc<int>(Rc<VecRows>::make(std::vector<int>{1})));
            repeater.ensure_updated([] { return Result<VRc<ItemTreeVTable, Row>, int>(Err(3)); });
        },
        "^called `Result::unwrap\\(\\)` on an `Err` value\n$");
}

} // namespace
} // namespace korva
